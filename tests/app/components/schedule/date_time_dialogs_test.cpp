// The time dial and the date dialog as a user drives them: typed entry, keys on the dial, the
// face, the buttons, the barrier; the date dialog's range.

#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/schedule/ui/time_dial.h"
#include "app/core/services/timezone_service.h"

#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace schedule;
using overlay_testing::HostWindow;

namespace {

// Opens the time and date dialogs over a host window, works them through their named child
// widgets, and compares the answer with what was entered. A picker call returns a task and has
// already put its surface on top of the host's overlay stack; the test then acts on that surface,
// and only afterwards runs the task to collect the result. An empty optional means the dialog was
// dismissed. The clock format is global state, so a scoped setting chooses it before the dialog
// opens and hands back `std::nullopt` at the end of the scope, which keeps one case's format out
// of the next.
class ClockSetting final {
public:
    explicit ClockSetting(bool use24Hour) { services::setUse24HourClock(use24Hour); }
    ~ClockSetting() { services::setUse24HourClock(std::nullopt); }
};

class DialogTest : public overlay_testing::OverlayTest {};

// Searches the whole widget tree under the surface by object name. The result is null when no
// child has that name or when the one that has it is not a `W`, so the type matters as much as the
// name.
template<typename W>
W *child(overlay::Surface *surface, const char *name)
{
    return surface->findChild<W *>(QString::fromLatin1(name));
}

// Clicks the centre of the named widget. A missing widget ends this helper but not the calling
// test, which goes on and then fails on its later expectations as well.
void click(overlay::Surface *surface, const char *name)
{
    QWidget *target = child<QWidget>(surface, name);
    ASSERT_NE(target, nullptr) << name;
    QTest::mouseClick(target, Qt::LeftButton);
}

void typeInto(overlay::Surface *surface, const char *name, const QString &text)
{
    auto *field = child<QLineEdit>(surface, name);
    ASSERT_NE(field, nullptr) << name;
    // Selecting first makes the typed keys replace the old content. With an empty `text` no key is
    // sent, so the old content stays, merely selected.
    field->selectAll();
    QTest::keyClicks(field, text);
}

// One way of using the dial: `act` runs while the dialog is open, and `expected` is empty where
// that act dismisses it.
struct DialCase {
    const char *name;
    bool use24Hour;
    TimeOfDay initial;
    std::function<void(HostWindow &, overlay::Surface *)> act;
    std::optional<TimeOfDay> expected;
};

} // namespace

TEST_F(DialogTest, TimeDialGivesWhatWasEnteredAndNothingWhenDismissed)
{
    const auto keys = [](std::initializer_list<Qt::Key> pressed) {
        // The initializer list refers to a temporary array, while the returned action runs later
        // in the loop, so the keys are copied into a vector the closure owns.
        return [sequence = std::vector<Qt::Key>(pressed)](HostWindow &host, overlay::Surface *) {
            // The focused widget is looked up again for each key, because a key may move the
            // focus.
            for (Qt::Key key : sequence)
                QTest::keyClick(host.focused(), key);
        };
    };
    // The less obvious rows: 5, 4, 5 gives 5:45, since no hour up to 23 starts with 5 and has two
    // digits, so the 4 already belongs to the minute. Typing 12 at 15:00 gives 12:00 rather than
    // 0:00, because the afternoon is kept. From 23:59, Up wraps the hour to 0 and the second Up
    // wraps the minute to 0 without carrying, so the answer is 0:00 and not 1:00. The barrier
    // click lands at (3, 3), near the surface's corner and away from the card.
    const DialCase cases[] = {
        {"typed 17:30 on the 24-hour clock", true, {9, 0},
         [](HostWindow &, overlay::Surface *s) {
             click(s, "timePickerEntryToggle");
             typeInto(s, "timePickerHourField", QStringLiteral("17"));
             typeInto(s, "timePickerMinuteField", QStringLiteral("30"));
             click(s, "timePickerOk");
         },
         TimeOfDay{17, 30}},
        {"typed 5:30 PM on the 12-hour clock", false, {9, 0},
         [](HostWindow &, overlay::Surface *s) {
             click(s, "timePickerEntryToggle");
             typeInto(s, "timePickerHourField", QStringLiteral("5"));
             typeInto(s, "timePickerMinuteField", QStringLiteral("30"));
             // The initial 9:00 is in the morning, so 5 has to be switched to PM to become 17.
             click(s, "timePickerPm");
             // Return in a field confirms the dialog just as the OK button does.
             QTest::keyClick(child<QLineEdit>(s, "timePickerMinuteField"), Qt::Key_Return);
         },
         TimeOfDay{17, 30}},
        {"digits on the dial, then Enter", true, {9, 0},
         keys({Qt::Key_1, Qt::Key_7, Qt::Key_3, Qt::Key_0, Qt::Key_Return}), TimeOfDay{17, 30}},
        {"a first hour digit that takes no second", true, {9, 0},
         keys({Qt::Key_5, Qt::Key_4, Qt::Key_5, Qt::Key_Enter}), TimeOfDay{5, 45}},
        {"12 on the 12-hour clock keeps the afternoon", false, {15, 0},
         keys({Qt::Key_1, Qt::Key_2, Qt::Key_Return}), TimeOfDay{12, 0}},
        {"arrows step the hour, Right moves to the minute", false, {23, 59},
         keys({Qt::Key_Up, Qt::Key_Right, Qt::Key_Up, Qt::Key_Return}), TimeOfDay{0, 0}},
        {"the initial time unchanged", false, {9, 0},
         [](HostWindow &, overlay::Surface *s) { click(s, "timePickerOk"); }, TimeOfDay{9, 0}},
        {"Cancel", true, {9, 0}, [](HostWindow &, overlay::Surface *s) { click(s, "timePickerCancel"); },
         std::nullopt},
        {"Escape", true, {9, 0}, [](HostWindow &host, overlay::Surface *) { host.pressEscape(); }, std::nullopt},
        {"a click on the barrier", true, {9, 0},
         [](HostWindow &, overlay::Surface *s) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(3, 3)); },
         std::nullopt},
    };
    for (const DialCase &c : cases) {
        // Set before the dialog is opened, so that it is built for this case's clock.
        ClockSetting clock(c.use24Hour);
        HostWindow host;
        // The coroutine runs at once up to its first wait, which is why the surface can be fetched
        // on the next line without turning the event loop.
        QCoro::Task<std::optional<TimeOfDay>> asked = pickTime(host.field, c.initial);
        overlay::Surface *surface = host.stack()->top();
        ASSERT_NE(surface, nullptr) << c.name;
        c.act(host, surface);
        EXPECT_EQ(testing_support::runTask(std::move(asked)), c.expected) << c.name;
        // However the dialog ended, no surface may stay behind on the host.
        EXPECT_TRUE(host.surfaces().isEmpty()) << c.name;
    }
}

TEST_F(DialogTest, TimeDialFaceSetsTheHourThenTheMinute)
{
    ClockSetting clock(true);
    HostWindow host;
    // The quotation marks check that a custom help text reaches the label unchanged.
    QCoro::Task<std::optional<TimeOfDay>> asked = pickTime(host.field, {9, 0}, QStringLiteral("Time for \"evening\""));
    overlay::Surface *surface = host.stack()->top();
    EXPECT_EQ(child<QLabel>(surface, "timePickerHelp")->text(), QStringLiteral("Time for \"evening\""));
    auto *panel = child<TimePickerPanel>(surface, "timePicker");
    ClockFace *face = panel->face();
    // The inner ring holds 12 to 23 on the 24-hour clock.
    QTest::mouseClick(face, Qt::LeftButton, {}, face->positionOf(20).toPoint());
    EXPECT_EQ(panel->time().hour, 20);
    // Choosing an hour moves the dial on by itself, so the next click on the same face picks a
    // minute.
    EXPECT_EQ(panel->mode(), DialMode::minute);
    // The position is asked for again because the face now shows minutes; 15 here is a quarter
    // past, giving 20:15.
    QTest::mouseClick(face, Qt::LeftButton, {}, face->positionOf(15).toPoint());
    click(surface, "timePickerOk");
    EXPECT_EQ(testing_support::runTask(std::move(asked)), (TimeOfDay{20, 15}));
}

TEST_F(DialogTest, TimeDialKeepsTypedEntryOpenUntilItReadsAsATime)
{
    ClockSetting clock(true);
    HostWindow host;
    QCoro::Task<std::optional<TimeOfDay>> asked = pickTime(host.field, {9, 0});
    overlay::Surface *surface = host.stack()->top();
    click(surface, "timePickerEntryToggle");
    typeInto(surface, "timePickerHourField", QString());
    // Typing an empty string only selected the old hour; Backspace is what deletes it.
    QTest::keyClick(child<QLineEdit>(surface, "timePickerHourField"), Qt::Key_Backspace);
    click(surface, "timePickerOk");
    // OK with an empty hour neither closes the dialog nor completes the task; it shows the error
    // instead.
    EXPECT_TRUE(surface->isOpen());
    EXPECT_TRUE(child<QWidget>(surface, "timePickerError")->isVisible());
    typeInto(surface, "timePickerHourField", QStringLiteral("8"));
    // The error goes as soon as the hour can be read again, without another press of OK.
    EXPECT_FALSE(child<QWidget>(surface, "timePickerError")->isVisible());
    // Back on the dial, the typed hour shows there.
    click(surface, "timePickerEntryToggle");
    // The minute was not touched, so it is still the 0 of the initial 9:00.
    EXPECT_EQ(child<TimePickerPanel>(surface, "timePicker")->time(), (TimeOfDay{8, 0}));
    click(surface, "timePickerOk");
    EXPECT_EQ(testing_support::runTask(std::move(asked)), (TimeOfDay{8, 0}));
}

TEST_F(DialogTest, DateDialogLimitsItsDaysAndGivesThePickedOne)
{
    struct Case {
        const char *name;
        // Same order as the arguments of `pickDate`: the earliest day, the day to start on, the
        // latest day.
        LocalDate first, initial, last;
        std::function<void(overlay::Surface *, QCalendarWidget *)> act;
        std::optional<LocalDate> expected;
    };
    // An initial day outside the range is moved to the nearer end: 1 December 2025 with a range
    // from 10 January 2026 starts on 10 January, and 1 May 2027 with a range to 31 December 2026
    // starts on 31 December.
    const Case cases[] = {
        {"OK on the initial day", {2026, 1, 1}, {2026, 3, 14}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *) { click(s, "datePickerOk"); }, LocalDate(2026, 3, 14)},
        {"another day, then OK", {2026, 1, 1}, {2026, 3, 14}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *c) {
             // Set on the calendar directly, so the case does not depend on where a day is drawn
             // or which month is showing.
             c->setSelectedDate(QDate(2026, 4, 2));
             click(s, "datePickerOk");
         },
         LocalDate(2026, 4, 2)},
        {"an initial day before the first starts on the first", {2026, 1, 10}, {2025, 12, 1}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *) { click(s, "datePickerOk"); }, LocalDate(2026, 1, 10)},
        {"an initial day after the last starts on the last", {2026, 1, 1}, {2027, 5, 1}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *) { click(s, "datePickerOk"); }, LocalDate(2026, 12, 31)},
        {"Cancel", {2026, 1, 1}, {2026, 3, 14}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *) { click(s, "datePickerCancel"); }, std::nullopt},
        {"the barrier", {2026, 1, 1}, {2026, 3, 14}, {2026, 12, 31},
         [](overlay::Surface *s, QCalendarWidget *) { QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(3, 3)); },
         std::nullopt},
    };
    for (const Case &c : cases) {
        HostWindow host;
        QCoro::Task<std::optional<LocalDate>> picked = pickDate(host.field, c.first, c.initial, c.last);
        overlay::Surface *surface = host.stack()->top();
        ASSERT_NE(surface, nullptr) << c.name;
        auto *calendar = child<QCalendarWidget>(surface, "datePickerCalendar");
        ASSERT_NE(calendar, nullptr) << c.name;
        // Both ends are checked exactly, so the first and the last day can themselves be picked.
        EXPECT_EQ(calendar->minimumDate(), QDate(c.first.year(), c.first.month(), c.first.day())) << c.name;
        EXPECT_EQ(calendar->maximumDate(), QDate(c.last.year(), c.last.month(), c.last.day())) << c.name;
        c.act(surface, calendar);
        EXPECT_EQ(testing_support::runTask(std::move(picked)), c.expected) << c.name;
        EXPECT_TRUE(host.surfaces().isEmpty()) << c.name;
    }
}

TEST_F(DialogTest, DialogsWithoutAWindowGiveNothing)
{
    // With no widget to open over, the task finishes with an empty answer instead of waiting for
    // input.
    EXPECT_EQ(testing_support::runTask(pickTime(nullptr, {9, 0})), std::nullopt);
    EXPECT_EQ(testing_support::runTask(pickDate(nullptr, {2026, 1, 1}, {2026, 1, 2}, {2026, 2, 1})), std::nullopt);
}
