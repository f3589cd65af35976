#pragma once
// The count of due tasks on the program's window icon, asked for by the application over the
// badge channel. The icon gets a small round badge ("1" to "9", "9+" from 10); docks that read
// the launcher-entry D-Bus signal get the full count too. The last count is kept even while
// nothing can show it, so it can be applied again.

#include "toolkit/engine/binary_messenger.h"
#include "toolkit/engine/encodable_value.h"
#include "toolkit/engine/method_call.h"
#include "toolkit/engine/method_channel.h"
#include "toolkit/engine/method_result.h"

#include <QDBusMessage>
#include <QIcon>
#include <QImage>

#include <functional>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace runner {

inline constexpr char kBadgeChannel[] = "app.getvarnoset/badge";
inline constexpr std::uint32_t kBadgeColor = 0xFFE57F5A;
inline constexpr int kBadgeSize = 16;

class TaskbarBadge final {
public:
    // The window's icon at this moment is the base the badge is drawn on.
    explicit TaskbarBadge(QWidget *window);
    ~TaskbarBadge();
    TaskbarBadge(const TaskbarBadge &) = delete;
    TaskbarBadge &operator=(const TaskbarBadge &) = delete;

    // Takes "app.getvarnoset/badge" on the messenger; a previous channel is dropped.
    void attach(toolkit::engine::BinaryMessenger *messenger);
    void detach();

    void handleBadgeCall(const toolkit::engine::MethodCall &call,
                         toolkit::engine::MethodResult result);
    // False when the dock's launcher entry could not be told; the window's icon shows it anyway.
    bool setBadge(std::int32_t count);
    // Sends the launcher-entry signal; the session bus unless replaced (tests).
    void setSender(std::function<bool(const QDBusMessage &)> send) { m_send = std::move(send); }
    // Shows the last count again (the window's icon or the bus came back).
    void reapply() { setBadge(m_lastCount); }
    // Puts the window's own icon back; the last count is kept.
    void clear();

    [[nodiscard]] std::int32_t lastCount() const { return m_lastCount; }
    // The badge now drawn, or a null image when none is.
    [[nodiscard]] const QImage &overlay() const { return m_overlay; }
    [[nodiscard]] const QString &description() const { return m_description; }

    // {"count": integer} gives its low 32 bits as a signed count; anything else gives 0.
    [[nodiscard]] static std::int32_t countFromArguments(const toolkit::engine::EncodableValue &arguments);
    // "1" to "9", "9+" from 10.
    [[nodiscard]] static QString badgeText(std::int32_t count);
    // The badge at `size` pixels (16 is the design size), transparent around the circle.
    [[nodiscard]] static QImage makeBadgeImage(const QString &text, int size = kBadgeSize);
    // The window icon with the badge over its lower right corner.
    [[nodiscard]] static QIcon badgedIcon(const QIcon &base, const QImage &badge);
    // The Unity launcher-entry update for this count (count 0 hides the count).
    [[nodiscard]] static QDBusMessage launcherEntryUpdate(std::int32_t count);

private:
    bool sendLauncherEntry(std::int32_t count);

    std::function<bool(const QDBusMessage &)> m_send;
    QPointer<QWidget> m_window;
    QIcon m_baseIcon;
    std::unique_ptr<toolkit::engine::MethodChannel> m_channel;
    std::int32_t m_lastCount = 0;
    QImage m_overlay;
    QString m_description;
};

} // namespace runner
