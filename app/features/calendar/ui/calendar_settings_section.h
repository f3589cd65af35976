#pragma once
// The settings page's Google Calendar section (the accounts with their status, connecting with
// a chosen access, reconnecting and disconnecting, and each calendar shown or hidden in its
// colour) and the "Meeting notes" section with the save location of notes made from events.

#include "app/components/theme/state/palette.h"
#include "app/features/calendar/state/calendar_units.h"
#include "toolkit/state/watch.h"

#include <QWidget>

#include <functional>

class QVBoxLayout;
class QLabel;

namespace calendar {

// "#3E5766" for no text or text that is not a colour; "#" signs dropped, read as RGB.
[[nodiscard]] QColor parseCalendarColor(const std::optional<QString> &text);

struct CalendarColorChoice {
    QString name;
    QString value; // "__auto__" for the calendar's own colour
};
[[nodiscard]] const QList<CalendarColorChoice> &calendarColorChoices();

// "Checking…", "Unable to check status.", "Not connected." or "2 accounts connected.".
[[nodiscard]] QString calendarStatusText(const toolkit::state::AsyncValue<QList<GoogleAccount>> &accounts);

class GoogleCalendarSettingsSection final : public QWidget {
public:
    explicit GoogleCalendarSettingsSection(toolkit::state::Container &container, QWidget *parent = nullptr);

    // Connect with the chosen access; true when the browser was opened.
    QCoro::Task<bool> connectGoogleCalendar(bool readOnly, bool forceReauth);
    void disconnectAccount(const GoogleAccount &account);
    // A visibility or colour change, with an error toast offering Retry when it fails.
    void runCalendarSettingChange(std::function<QCoro::Task<>()> change);

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();
    void showAccessChooser();

    toolkit::state::Container &m_container;
    toolkit::state::Watch m_watch;
    // The palette the rows were drawn in: another one (the theme switched, or the first one of
    // the window the section went into) draws them again.
    std::optional<theme::AppColors> m_drawnIn;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_status = nullptr;
    QWidget *m_body = nullptr;
    QSet<QString> m_closedGroups;
    toolkit::async::Lifetime m_lifetime;
};

class EventNoteDestinationRow final : public QWidget {
public:
    explicit EventNoteDestinationRow(toolkit::state::Container &container, QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;

private:
    void rebuild();

    toolkit::state::Container &m_container;
    toolkit::state::Watch m_watch;
    QWidget *m_holder = nullptr;
    QWidget *m_control = nullptr;
    std::optional<theme::AppColors> m_drawnIn;
};

void registerCalendarSettingsSections();

} // namespace calendar
