// Renders the date-entry views in the light and the dark theme: the schedule picker with a
// date, a time and a weekly rule, the time dial in both entry modes, the day navigator's popup,
// the deadline sheet and the value entry dialog.

#include "app/components/icons/ui/icons.h"
#include "app/components/schedule/ui/day_navigator.h"
#include "app/components/schedule/ui/deadline_sheet.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "app/core/services/timezone_service.h"
#include "app/models/task_changes.h"
#include "toolkit/async/detached.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/screen_shots.h"
#include "tests/toolkit/time/zone_guard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>

namespace {

using schedule::LocalDate;
using toolkit::time::Timestamp;

// Each test here opens one date-entry view over a plain window and leaves a picture of it per
// theme. The fixture fixes what such a picture can depend on: fonts and style once for the suite,
// then language, clock format, zone, time and motion for each test. A test hands render() a name,
// a window size and a callback that opens the view, and fails if the view does not open.
class ScheduleRenders : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        icons::ensureFontsLoaded();
        theme::installThemeStyle();
    }
    void SetUp() override
    {
        // The default locale is process-wide state, and it decides month names and the first day
        // of the week, so it must be set before a view is built.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        services::TimezoneService::instance().resetForTesting();
        services::setUse24HourClock(false);
    }
    // Takes back the 12-hour choice made in SetUp, which is global and would otherwise reach later
    // tests in the same process.
    void TearDown() override { services::setUse24HourClock(std::nullopt); }

    // Opens `open` over the shown window, once per theme.
    void render(const QString &name, QSize size, const std::function<void(QWidget *window)> &open,
                const std::function<void(QWidget *window)> &fill = {})
    {
        // The second callback is given no window, so the first one stores it here. The first must
        // therefore run before the second, otherwise `open` would be called with null.
        QWidget *window = nullptr;
        screen_shots::renderInBothThemes(
            name, size,
            [&window, &fill](QWidget *w) {
                window = w;
                if (fill)
                    fill(w);
            },
            [&window, &open] {
                open(window);
                // Qt posts layout requests as events. Handling them here lets the opened view take
                // its final geometry before control goes back to the picture code.
                QApplication::processEvents();
            });
    }

    // Members are built before SetUp runs, so motion, zone and time are already fixed there. With
    // the zone at UTC, the fake 10:00 is also 10:00 local time.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    ZoneGuard m_zone{"UTC"};
    // Wednesday 14 January 2026.
    toolkit::time::FakeTime m_time{Timestamp::utc(2026, 1, 14, 10)};
};

// Due at 09:30 on 15 January, the day after the fixture's 14 January 10:00, so the date is still
// ahead. The weekdays are deliberately given out of ascending order, and the rule ends by a count,
// not by a date.
schedule::ScheduleInputs weeklyAtHalfPastNine()
{
    schedule::ScheduleInputs in;
    in.dueAt = Timestamp::utc(2026, 1, 15, 9, 30);
    in.hasTime = true;
    in.durationMinutes = 60;
    in.reminderOffsets = {0, 15};
    models::SetRecurrenceRequest rule;
    rule.frequency = models::RecurrenceFrequency::weekly;
    rule.weekdays = QList<qint64>{3, 0};
    rule.endCount = 12;
    in.recurrence = rule;
    in.isRecurring = true;
    return in;
}

} // namespace

TEST_F(ScheduleRenders, SchedulePicker)
{
    render(QStringLiteral("schedule_picker"), {760, 900}, [](QWidget *window) {
        // A failed ASSERT returns from this lambda alone, which is why the lambda returns void.
        // The failure is still recorded for the test.
        ASSERT_NE(schedule::openSchedulePicker(QRectF(220, 24, 120, 28), window, {weeklyAtHalfPastNine(), {}, {}}),
                  nullptr);
    });
    // Scrolled down to the reminders and the weekly rule.
    render(QStringLiteral("schedule_picker_repeat"), {760, 900}, [](QWidget *window) {
        overlay::Surface *surface =
            schedule::openSchedulePicker(QRectF(220, 24, 120, 28), window, {weeklyAtHalfPastNine(), {}, {}});
        ASSERT_NE(surface, nullptr);
        // The scroll range is known once the layout has run. Before that the maximum could still
        // be 0, and setValue, which clamps to the range, would leave the view at the top.
        QApplication::processEvents();
        auto *scroll = surface->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    });
    // Without a date: the day presets and the grid only.
    render(QStringLiteral("schedule_picker_no_date"), {760, 620}, [](QWidget *window) {
        ASSERT_NE(schedule::openSchedulePicker(QRectF(220, 24, 120, 28), window, {{}, {}, {}}), nullptr);
    });
}

TEST_F(ScheduleRenders, TimeDial)
{
    render(QStringLiteral("time_dial"), {640, 720}, [](QWidget *window) {
        ASSERT_NE(schedule::openTimePicker(window, {9, 41}), nullptr);
    });
    // 17:30 covers the afternoon half of the 12-hour clock, as 9:41 above covers the morning. The
    // toggle is found by its object name and activated directly, so the picture does not depend on
    // where it sits.
    render(QStringLiteral("time_dial_typed"), {640, 480}, [](QWidget *window) {
        overlay::Surface *surface = schedule::openTimePicker(window, {17, 30}, QStringLiteral("Time for \"evening\""));
        ASSERT_NE(surface, nullptr);
        auto *toggle = surface->findChild<interaction::Pressable *>(QStringLiteral("timePickerEntryToggle"));
        ASSERT_NE(toggle, nullptr);
        toggle->activate();
    });
}

TEST_F(ScheduleRenders, DayNavigatorPopup)
{
    // `open` comes before `fill` in the argument list but runs after it. Both capture this pointer
    // by reference, so `open` sees the navigator that `fill` has just made for the current theme.
    schedule::DayNavigator *navigator = nullptr;
    render(
        QStringLiteral("day_navigator_popup"), {720, 520},
        [&navigator](QWidget *) { toolkit::async::runDetached(navigator->openJumpToDay(), QStringLiteral("[Render]")); },
        [&navigator](QWidget *window) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(24, 16, 24, 0);
            row->addStretch(1);
            // Made without a parent. It gets the window as its parent when the row joins the
            // window's layout, and is deleted with it.
            navigator = new schedule::DayNavigator(LocalDate(2026, 1, 9), {}, {});
            row->addWidget(navigator);
            row->addSpacing(200);
            // The casts rely on the shown window already having a QVBoxLayout when `fill` is
            // called.
            static_cast<QVBoxLayout *>(window->layout())->addLayout(row);
            static_cast<QVBoxLayout *>(window->layout())->addStretch(1);
        });
}

TEST_F(ScheduleRenders, DeadlineSheet)
{
    render(QStringLiteral("deadline_sheet"), {640, 520}, [](QWidget *window) {
        ASSERT_NE(schedule::openDeadlineSheet(window, QRectF(160, 24, 100, 28), LocalDate(2026, 1, 23)), nullptr);
    });
}

TEST_F(ScheduleRenders, ValueEntryDialog)
{
    render(QStringLiteral("value_dialog"), {640, 440}, [](QWidget *window) {
        // 140 with a % unit has to be a value the rule turns down, or there would be no message to
        // show.
        value_entry::ValueEntryRequest request{QStringLiteral("Update progress"), QStringLiteral("Update"),
                                               {QStringLiteral("New value"), QStringLiteral("140"), QStringLiteral("%")},
                                               value_entry::goalValueRule(true),
                                               value_entry::ValueFieldInfo{QStringLiteral("Note (optional)"), QString(),
                                                                           std::nullopt}};
        overlay::Surface *surface = value_entry::openValueEntryDialog(window, request);
        ASSERT_NE(surface, nullptr);
        // The rule's message under the field, as after a first try.
        surface->findChild<value_entry::ValueEntryDialog *>(QStringLiteral("valueEntryDialog"))->submit();
    });
}
