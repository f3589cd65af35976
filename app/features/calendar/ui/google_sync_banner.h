#pragma once
// Why events are missing, under the time grid's day row and the day agenda's title: the state
// from the sync status and the error of the view's event load, its icon, message and action
// ("Connect" or "Reconnect" open the settings; "Try again" loads the accounts and the events
// again). Nothing at all without a state.

#include "app/features/calendar/state/calendar_units.h"

#include <QWidget>

#include <exception>
#include <optional>

class QPushButton;

namespace theme {
class TextLabel;
}
namespace feedback {
class GlyphView;
}

namespace calendar {

struct SyncBannerLook {
    char32_t icon = 0;
    bool problem = false; // the accent colour; else the muted one
    QString message;
    QString action;
};
[[nodiscard]] SyncBannerLook syncBannerLook(GoogleSyncState state, const std::optional<QString> &email);

class GoogleSyncBanner final : public QWidget {
public:
    explicit GoogleSyncBanner(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~GoogleSyncBanner() override;

    // The error of the shown view's event load; none once it loads.
    void setLoadError(std::exception_ptr error);

    [[nodiscard]] std::optional<GoogleSyncState> state() const { return m_state; }
    [[nodiscard]] QString message() const;
    [[nodiscard]] QPushButton *actionButton() const { return m_action; }
    // Runs now and whenever whether it shows changes.
    void setOnShownChanged(std::function<void(bool)> changed);

private:
    void refresh();
    void act();

    toolkit::state::Container &m_container;
    std::exception_ptr m_error;
    std::optional<GoogleSyncStatus> m_status;
    std::optional<GoogleSyncState> m_state;
    feedback::GlyphView *m_icon = nullptr;
    theme::TextLabel *m_message = nullptr;
    QPushButton *m_action = nullptr;
    std::function<void(bool)> m_shownChanged;
    toolkit::state::Watch m_watch; // last
};

} // namespace calendar
