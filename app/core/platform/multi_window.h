#pragma once
// The application's side of the multi-window plug-in: the windows of this process (the main
// window is id 0), their argument strings, creating and closing them, and the calls between
// them. A client speaks for the engine that owns its messenger.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/encodable_value.h"
#include "toolkit/engine/method_channel.h"

#include <QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform {

using WindowId = std::int64_t;

inline constexpr WindowId kMainWindowId = 0;

// What the plug-in knows of this engine's window.
struct WindowDefinition {
    WindowId windowId = kMainWindowId;
    QString argument;
    friend bool operator==(const WindowDefinition &, const WindowDefinition &) = default;
};

// One window of the process as every window sees it.
struct WindowListEntry {
    WindowId windowId = kMainWindowId;
    QString argument;
    friend bool operator==(const WindowListEntry &, const WindowListEntry &) = default;
};

// A window message the receiving window refused; its text is what the sender gets.
class WindowMessageError final : public std::runtime_error {
public:
    explicit WindowMessageError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class MultiWindow final {
public:
    // Answers a call another window made on this one; what it throws answers an error.
    using MessageHandler = std::function<QCoro::Task<toolkit::engine::EncodableValue>(
        QString method, toolkit::engine::EncodableValue arguments, WindowId fromWindowId)>;

    explicit MultiWindow(toolkit::engine::BinaryMessenger *messenger);
    ~MultiWindow();
    MultiWindow(const MultiWindow &) = delete;
    MultiWindow &operator=(const MultiWindow &) = delete;

    // Throws "Failed to get window definition" when the plug-in answers nothing.
    [[nodiscard]] QCoro::Task<WindowDefinition> windowDefinition() const;
    [[nodiscard]] QCoro::Task<WindowId> createWindow(QString argument, bool hiddenAtLaunch) const;
    // Every window, the main window first.
    [[nodiscard]] QCoro::Task<std::vector<WindowListEntry>> allWindows() const;
    [[nodiscard]] QCoro::Task<toolkit::engine::EncodableValue>
    invokeMethod(WindowId windowId, QString method,
                 toolkit::engine::EncodableValue arguments = {}) const;
    [[nodiscard]] QCoro::Task<> closeWindow(WindowId windowId) const;
    [[nodiscard]] QCoro::Task<> showWindow(WindowId windowId) const;
    // From now on this engine's calls on the channel named reach that window's handler of it.
    [[nodiscard]] QCoro::Task<> connectChannel(QString name, WindowId windowId) const;

    // The handler of this window's own channel, while this client lives; none removes it.
    void setMessageHandler(MessageHandler handler);

private:
    [[nodiscard]] QCoro::Task<toolkit::engine::EncodableValue>
    call(QString method, toolkit::engine::EncodableValue arguments = {}) const;

    std::shared_ptr<toolkit::engine::MethodChannel> m_channel;
    toolkit::engine::MethodChannel m_events;
};

} // namespace platform
