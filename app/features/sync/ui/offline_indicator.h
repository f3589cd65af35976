#pragma once
// Shows itself while the application counts as offline, as `offlineIndicatorProvider` says
// (which looks again every 30 s while offline: the end of a failure window publishes nothing).

#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

class QLabel;

namespace theme {
class TextLabel;
}

namespace sync_ui {

class OfflineIndicator final : public QWidget {
public:
    // The words beside the icon, asked again at every look of the unit (so an age in them
    // stays current); none gives the icon alone.
    using Describe = std::function<QString()>;

    explicit OfflineIndicator(toolkit::state::Container &container, Describe describe = {},
                              QWidget *parent = nullptr);
    ~OfflineIndicator() override;

    [[nodiscard]] QString text() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showOffline(bool offline);
    // The icon and words in the colours of the theme in force where the widget is now.
    void paintLook();

    Describe m_describe;
    QLabel *m_icon = nullptr;
    theme::TextLabel *m_text = nullptr;
    bool m_offline = false;
    toolkit::state::Watch m_watch; // last: stops first
};

} // namespace sync_ui
