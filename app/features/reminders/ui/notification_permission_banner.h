#pragma once
// The strip that says reminders will not appear because no notification service answers on this
// desktop, with "Enable" to look again. It takes no room while notifications are usable and
// looks again each time the application comes back to the front.

#include <QWidget>

namespace toolkit::state {
class Container;
}
namespace feedback {
class WarningBanner;
}
namespace interaction {
class Pressable;
}

namespace reminders {

inline constexpr char kUnreachableText[] =
    "Varnoset can't reach a notification service on this desktop. Reminders you've set won't appear here.";
inline constexpr char kStartServiceToast[] = "Start your desktop's notification service, then come back to Varnoset.";

class NotificationPermissionBanner final : public QWidget {
public:
    explicit NotificationPermissionBanner(toolkit::state::Container &container, QWidget *parent = nullptr);

    void enable();
    void recheck();
    [[nodiscard]] interaction::Pressable *enableButton() const { return m_enable; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    toolkit::state::Container &m_container;
    feedback::WarningBanner *m_banner = nullptr;
    interaction::Pressable *m_enable = nullptr;
};

} // namespace reminders
