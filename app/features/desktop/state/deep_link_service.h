#pragma once
// Links of the "varnoset" scheme that reach the program: the one it was started with and the
// ones later starts hand over. Each is classified and given to the root's handler; anything
// else is logged and dropped.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <variant>

namespace desktop {

struct CalendarCallbackLink {
    QString code;
    QString state;
    friend bool operator==(const CalendarCallbackLink &, const CalendarCallbackLink &) = default;
};
struct SignInCallbackLink {
    QString code;
    QString state;
    friend bool operator==(const SignInCallbackLink &, const SignInCallbackLink &) = default;
};
struct SignInErrorLink {
    QString error;
    friend bool operator==(const SignInErrorLink &, const SignInErrorLink &) = default;
};
struct TaskLink {
    QString taskId;
    friend bool operator==(const TaskLink &, const TaskLink &) = default;
};
using LaunchLink = std::variant<CalendarCallbackLink, SignInCallbackLink, SignInErrorLink, TaskLink>;

class DeepLinkService final {
public:
    using Handler = std::function<void(const LaunchLink &link)>;

    explicit DeepLinkService(toolkit::engine::BinaryMessenger *messenger);

    [[nodiscard]] static std::optional<LaunchLink> parseLink(const QUrl &link);
    // Unclassified links are logged and dropped.
    static void handle(const QUrl &link, const Handler &handler);

    // Once: listens for later links first, then handles the initial one, so none falls between.
    QCoro::Task<> start(Handler handler);
    [[nodiscard]] bool isStarted() const { return m_started; }

private:
    toolkit::engine::MethodChannel m_channel;
    toolkit::engine::MethodChannel m_events;
    bool m_started = false;
};

} // namespace desktop
