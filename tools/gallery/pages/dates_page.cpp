// The month grid, the day navigator with its popup, the deadline sheet and the created-date
// link, with the long date labels they show.

#include "tools/gallery/pages/pages.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/dates/ui/created_date_link.h"
#include "app/components/schedule/ui/day_navigator.h"
#include "app/components/schedule/ui/deadline_sheet.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/theme/ui/text_label.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"
#include "toolkit/time/today.h"

#include <QPointer>

#include <memory>
#include <QPushButton>
#include <QVBoxLayout>

namespace gallery {
namespace {

using schedule::LocalDate;
using Log = std::function<void(const QString &)>;

// The section builds two grids side by side: one wired to a callback that logs each pick and hands
// it back, and one with an empty callback that only shows its month.
QWidget *gridSection(const Log &log)
{
    // The owner keeps the selection: a picked day is passed back in.
    auto owner = std::make_shared<QPointer<schedule::MonthGrid>>();
    // The callback has to reach the grid it is passed to, which does not exist yet while its
    // constructor arguments are built. It therefore captures a shared holder that is filled in
    // right after construction.
    auto *wired = new schedule::MonthGrid(toolkit::time::todayLocalDate().addDays(3), [owner, log](const LocalDate &day) {
        log(QStringLiteral("grid: ") + day.toKey());
        // The holder is empty until the grid is stored in it, and QPointer turns null again once
        // the grid is destroyed, so this one test covers both cases.
        if (*owner)
            (*owner)->setSelectedDate(day);
    });
    *owner = wired;
    wired->setFixedWidth(276);
    // A 28-day February from a Sunday: four weeks.
    auto *february = new schedule::MonthGrid(LocalDate(2026, 2, 14), {});
    february->setFixedWidth(276);
    return row({wired, february}, 32, Qt::AlignTop);
}

QWidget *navigatorSection(const Log &log)
{
    // Both callbacks below share this holder, so a pick and a clear reach the same navigator. It
    // is filled after construction, as in gridSection.
    auto owner = std::make_shared<QPointer<schedule::DayNavigator>>();
    // The screen's part: it keeps the day and passes it back.
    auto picked = [owner, log](const LocalDate &day) {
        log(QStringLiteral("navigator: ") + day.toKey());
        if (*owner)
            (*owner)->setShownDate(day);
    };
    // Clearing passes back std::nullopt instead of a date, which leaves the navigator with no
    // shown day.
    auto cleared = [owner, log] {
        log(QStringLiteral("navigator: cleared"));
        if (*owner)
            (*owner)->setShownDate(std::nullopt);
    };
    auto *navigator = new schedule::DayNavigator(toolkit::time::todayLocalDate().addDays(-2), picked, cleared);
    *owner = navigator;
    // With empty callbacks this navigator neither logs nor gets a day back; it is there for its
    // fixed date in 2024.
    auto *otherYear = new schedule::DayNavigator(LocalDate(2024, 11, 5), {}, {});
    return column({row({navigator}), row({otherYear})}, 8);
}

QWidget *deadlineSection(const Log &log)
{
    auto *open = new QPushButton(QStringLiteral("Deadline…"));
    QObject::connect(open, &QPushButton::clicked, open, [open, log] {
        // The coroutine lambda captures nothing and takes what it needs as parameters. Parameters
        // are copied into the coroutine frame, while captures would live in this local closure,
        // which is gone once the click handler returns with the sheet still open.
        auto asking = [](QPointer<QPushButton> owner, Log log) -> QCoro::Task<> {
            // An empty result means the sheet was dismissed, which is kept apart from a pick whose
            // action is cleared. For any other action the last branch reads date, so it must hold
            // a value there.
            const std::optional<schedule::DeadlinePick> pick = co_await schedule::showDeadlineSheet(
                owner, schedule::anchorOf(owner), toolkit::time::todayLocalDate().addDays(5));
            if (!pick)
                log(QStringLiteral("deadline: dismissed"));
            else if (pick->action == schedule::DeadlinePickerAction::cleared)
                log(QStringLiteral("deadline: cleared"));
            else
                log(QStringLiteral("deadline: ") + pick->date->toKey());
        };
        // The click handler returns at once and the task runs on by itself. The button travels as
        // a QPointer, so its destruction can be noticed in the meantime.
        toolkit::async::runDetached(asking(QPointer<QPushButton>(open), log), QStringLiteral("[Gallery]"));
    });
    return row({open});
}

QWidget *labelsSection()
{
    const LocalDate today = toolkit::time::todayLocalDate();
    // 86400 seconds times 40 puts the creation moment 40 days before now.
    auto *created = new dates::CreatedDateLink(toolkit::time::clock().now().addSeconds(-86400 * 40));
    const theme::TextStyle style{12, 400, 0, 1.4, {}};
    auto *thisYear = new theme::TextLabel(dates::longDateLabel(today), style);
    // The first of January of the following year, so the two labels differ in year on whatever day
    // the page is opened. With today in 2026 this is 2027-01-01.
    auto *nextYear = new theme::TextLabel(dates::longDateLabel(LocalDate(today.year() + 1, 1, 1)), style);
    return column({created, thisYear, nextYear}, 6);
}

} // namespace

Page datesPage()
{
    // The sections are built only when this function is called with a context. Their callbacks
    // copy the log function, so they do not refer to the context afterwards.
    return {QStringLiteral("dates"), QStringLiteral("Dates"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                layout->addWidget(section(QStringLiteral("Month grids"), gridSection(context.log)));
                layout->addWidget(section(QStringLiteral("Day navigator"), navigatorSection(context.log)));
                layout->addWidget(section(QStringLiteral("Deadline sheet"), deadlineSection(context.log)));
                layout->addWidget(section(QStringLiteral("Created-date link and long dates"), labelsSection()));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
