// The schedule picker with a date, a time and a weekly rule, opened inline and as its popover,
// and the time dial and date dialog it uses. Every report is printed in the log.

#include "tools/gallery/pages/pages.h"

#include "app/components/overlay/ui/surface_card.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/today.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

using schedule::LocalDate;
using Log = std::function<void(const QString &)>;

// Tomorrow at 9:30 for an hour, reminded 15 minutes before, every week on its weekday.
schedule::ScheduleInputs sampleInputs()
{
    // Reckoned from today at each call, so the sample never grows stale and lies in the future
    // whenever the page is built or a button clicked.
    const LocalDate day = toolkit::time::todayLocalDate().addDays(1);
    schedule::ScheduleInputs in;
    in.dueAt = toolkit::time::Timestamp::local(day.year(), day.month(), day.day(), 9, 30);
    // dueAt carries a clock time in any case; this flag is set along with it to mark that time as
    // meant.
    in.hasTime = true;
    in.durationMinutes = 60;
    in.reminderOffsets = {15};
    models::SetRecurrenceRequest rule;
    rule.frequency = models::RecurrenceFrequency::weekly;
    // The rule's weekday numbers are one lower than those of weekday(): a value of 3 is stored as
    // 2. Using the same day as dueAt keeps the date and the rule in agreement.
    rule.weekdays = QList<qint64>{day.weekday() - 1};
    in.recurrence = rule;
    // Set together with the rule above; the two fields describe one fact and have to be changed as
    // a pair.
    in.isRecurring = true;
    return in;
}

// Wraps the log as the picker's report callback. The log is copied in, because the picker keeps
// reporting after the caller's reference has gone.
schedule::SchedulePickerState::Report logged(const Log &log)
{
    return [log](const schedule::ScheduleChange &change) { log(schedule::describe(change)); };
}

// The inline form: the picker sits in a card with a fixed size and stays there for as long as the
// page does.
QWidget *framedPicker(const Log &log)
{
    auto *card = new overlay::SurfaceCard;
    const theme::AppColors colors = theme::appColorsOf(card);
    card->setLook({colors.surface, colors.border, 10, false, colors.shadowLarge});
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 4, 0, 4);
    auto *picker = new schedule::SchedulePicker(sampleInputs(), logged(log), [] { return QList<qint64>{0}; });
    // Here a request to close is just logged; nothing hides or deletes the picker.
    picker->setOnClose([log] { log(QStringLiteral("picker: close")); });
    picker->setFixedHeight(720);
    layout->addWidget(picker);
    card->setFixedWidth(300);
    return card;
}

// Four buttons, each opening one overlay. The two pickers report through callbacks, while the time
// and the date come back as the result of an awaited call and need a coroutine.
QWidget *openers(const Log &log)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *popover = new QPushButton(QStringLiteral("Schedule…"));
    QObject::connect(popover, &QPushButton::clicked, popover, [popover, log] {
        // The inputs are built inside the handler, so "tomorrow" is counted from the day of the
        // click and not from when the page was made.
        schedule::openSchedulePicker(schedule::anchorOf(popover), popover,
                                     {sampleInputs(), logged(log), [] { return QList<qint64>{0}; }});
    });
    auto *empty = new QPushButton(QStringLiteral("Schedule a task without a date…"));
    QObject::connect(empty, &QPushButton::clicked, empty, [empty, log] {
        // The empty braces give default inputs: no date, time or rule, unlike the popover above.
        schedule::openSchedulePicker(schedule::anchorOf(empty), empty, {{}, logged(log), [] { return QList<qint64>{0}; }});
    });
    auto *dial = new QPushButton(QStringLiteral("Pick a time…"));
    QObject::connect(dial, &QPushButton::clicked, dial, [dial, log] {
        const QPointer<QPushButton> guard(dial);
        // The owner and the log are parameters and not captures. Parameters are copied into the
        // coroutine's frame, while captures stay in the lambda object, which dies when the click
        // handler returns, with the dial still open.
        auto asking = [](QPointer<QPushButton> owner, Log log) -> QCoro::Task<> {
            const std::optional<schedule::TimeOfDay> time = co_await schedule::pickTime(owner, {9, 0});
            // The minute is padded to two digits and the hour is not: 9 and 5 give "9:05". An
            // empty result means the dial was dismissed.
            log(time ? QStringLiteral("time: %1:%2").arg(time->hour).arg(time->minute, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("time: dismissed"));
        };
        toolkit::async::runDetached(asking(guard, log), QStringLiteral("[Gallery]"));
    });
    auto *date = new QPushButton(QStringLiteral("Pick a date…"));
    QObject::connect(date, &QPushButton::clicked, date, [date, log] {
        auto asking = [](QPointer<QPushButton> owner, Log log) -> QCoro::Task<> {
            // One reading serves all three dates below, so they agree even if midnight passes.
            const LocalDate today = toolkit::time::todayLocalDate();
            // The range runs from 365 days back to 1825 days ahead, which is five times 365, with
            // today inside it.
            const std::optional<LocalDate> day =
                co_await schedule::pickDate(owner, today.addDays(-365), today, today.addDays(1825));
            log(day ? QStringLiteral("date: ") + day->toKey() : QStringLiteral("date: dismissed"));
        };
        // Same pattern as for the time: the QPointer and the log travel as arguments into the
        // coroutine's frame.
        toolkit::async::runDetached(asking(QPointer<QPushButton>(date), log), QStringLiteral("[Gallery]"));
    });
    // The order in this list is the order on the page. Left alignment keeps each button at its own
    // width instead of stretching it across the column.
    for (QPushButton *b : {popover, empty, dial, date})
        column->addWidget(b, 0, Qt::AlignLeft);
    column->addStretch(1);
    return box;
}

} // namespace

Page schedulePage()
{
    return {QStringLiteral("schedule"), QStringLiteral("Schedule picker"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                // Aligned at the top, because the picker is 720 high and the buttons beside it are
                // far shorter.
                layout->addWidget(section(QStringLiteral("The schedule picker: a date, a time and a weekly rule"),
                                          row({framedPicker(context.log), openers(context.log)}, 32, Qt::AlignTop)));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
