// The day's event lists: their order and colours, the tile's menu, the https link (or the
// server's own page) to Google Calendar, and what the compact list and the agenda box show.

#include "app/components/events/state/event_agenda.h"
#include "app/components/events/ui/compact_event_list.h"
#include "app/components/events/ui/event_agenda_box.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/core/api/api_config.h"
#include "app/core/services/external_link.h"
#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>
#include <QContextMenuEvent>

namespace {

using models::GoogleCalendarEvent;
using models::GoogleEventDateTime;
using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

// Filling the date-time and leaving the plain date empty is what makes an event timed. The id
// doubles as the summary, so a failed check names the event.
GoogleCalendarEvent timedEvent(const QString &id, const QString &dateTime)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.summary = id;
    event.start = GoogleEventDateTime{std::nullopt, dateTime, std::nullopt};
    return event;
}

// The counterpart of timedEvent(): a plain date and no time, which the agenda treats as all-day.
GoogleCalendarEvent allDayEvent(const QString &id)
{
    GoogleCalendarEvent event;
    event.id = id;
    event.summary = id;
    event.start = GoogleEventDateTime{QStringLiteral("2026-01-15"), std::nullopt, std::nullopt};
    return event;
}

// Reduces events to their ids in the given order, so that an order can be compared as a list of
// strings.
QStringList idsOf(const QList<GoogleCalendarEvent> &events)
{
    QStringList ids;
    for (const GoogleCalendarEvent &e : events)
        ids.append(e.id);
    return ids;
}

TEST(EventAgendaOrder, AllDayFirstInTheirOrderThenByStartThenWithoutStart)
{
    // Its start is never filled in. Such an event must still be listed, after those that have a
    // time.
    GoogleCalendarEvent noStart;
    noStart.id = QStringLiteral("none");
    // The order is mixed on purpose: 14:00 stands before 09:00 to force a sort, and the two
    // all-day events are apart to show that they move to the front without changing places, A
    // before B.
    const QList<GoogleCalendarEvent> given = {
        timedEvent(QStringLiteral("14:00"), QStringLiteral("2026-01-15T14:00:00")),
        allDayEvent(QStringLiteral("all-day A")),
        timedEvent(QStringLiteral("09:00"), QStringLiteral("2026-01-15T09:00:00")),
        allDayEvent(QStringLiteral("all-day B")),
        noStart,
    };
    EXPECT_EQ(idsOf(events::orderEventsForAgenda(given)),
              (QStringList{"all-day A", "all-day B", "09:00", "14:00", "none"}));
}

TEST(EventAgendaOrder, TheCompactListLeavesOutDismissedEvents)
{
    const QList<GoogleCalendarEvent> given = {
        timedEvent(QStringLiteral("b"), QStringLiteral("2026-01-15T10:00:00")),
        timedEvent(QStringLiteral("a"), QStringLiteral("2026-01-15T08:00:00")),
        allDayEvent(QStringLiteral("c")),
    };
    // The dismissed "c" is all-day and would otherwise come first. What remains is also sorted,
    // "a" at 08:00 before "b" at 10:00, so the function both filters and orders.
    EXPECT_EQ(idsOf(events::compactEvents(given, {QStringLiteral("c")})), (QStringList{"a", "b"}));
}

TEST(CompactEventColor, OnlyAnOverriddenSixDigitColourReplacesSlate)
{
    struct Case {
        const char *name;
        bool overridden;
        std::optional<QString> color;
        QRgb expected;
    };
    // The "#" may be missing but the digit count may not vary: five digits are refused, and so are
    // eight, even though they could be read as a colour with alpha. In the last row the colour is
    // valid and slate still wins, because the override flag is off.
    const Case cases[] = {
        {"overridden six digits", true, QStringLiteral("#D99C3B"), 0xFFD99C3B},
        {"overridden without #", true, QStringLiteral("7A8560"), 0xFF7A8560},
        {"overridden five digits", true, QStringLiteral("#12345"), events::kSlate},
        {"overridden eight digits", true, QStringLiteral("#FF123456"), events::kSlate},
        {"overridden without colour", true, std::nullopt, events::kSlate},
        {"not overridden", false, QStringLiteral("#D99C3B"), events::kSlate},
    };
    for (const Case &c : cases) {
        GoogleCalendarEvent event = allDayEvent(QStringLiteral("e"));
        event.colorOverridden = c.overridden;
        event.calendarColor = c.color;
        // rgba() includes the alpha byte, so the expected values begin with FF for an opaque
        // colour.
        EXPECT_EQ(events::compactEventColor(event).rgba(), c.expected) << c.name;
    }
}

TEST(EventMenu, OffersToCreateOrOpenTheMeetingNote)
{
    // The entries have a fixed order: the note first, then the calendar, then the dismissal. The
    // flag says whether a meeting note exists and changes the label and icon of the first entry.
    EXPECT_EQ(events::eventMenuEntries(false).front().label, QStringLiteral("Create meeting note"));
    EXPECT_EQ(events::eventMenuEntries(false).front().icon, char32_t(0xF00D));
    EXPECT_EQ(events::eventMenuEntries(true).front().label, QStringLiteral("Open meeting note"));
    EXPECT_EQ(events::eventMenuEntries(true).front().icon, char32_t(0xEFAE));
    EXPECT_EQ(events::eventMenuEntries(true).at(1).label, QStringLiteral("Open in Google Calendar"));
    EXPECT_EQ(events::eventMenuEntries(true).at(2).label, QStringLiteral("Dismiss for today"));
}

TEST(CalendarLink, OnlyAnHttpsLinkReachesTheSystem)
{
    struct Case {
        const char *link;
        bool launched;
    };
    // The refused links cover plain http to a foreign host, other schemes, and an https link
    // without a host. The last three rows depend on the base URL set below: http passes for the
    // same host and port, port 9999 is another origin, and ftp fails although host and port match.
    const Case cases[] = {
        {"https://calendar.google.com/event?eid=abc", true},
        {"http://calendar.google.com/event?eid=abc", false},
        {"file:///home/user/.bashrc", false},
        {"javascript:alert(1)", false},
        {"x-custom-handler://run", false},
        {"https://", false},
        {"", false},
        // The server's own page, its port included.
        {"http://127.0.0.1:8787/calendar/google/stand-in/event?eid=abc", true},
        {"http://127.0.0.1:9999/calendar/google/stand-in/event?eid=abc", false},
        {"ftp://127.0.0.1:8787/event", false},
    };
    // The base URL is shared by the whole process, so it is set before the first link is opened
    // and reset after the loop. The checks in between are EXPECTs, which carry on after a failure,
    // so the reset is still reached.
    api::ApiConfig::setBaseUrl(QStringLiteral("http://127.0.0.1:8787"));
    for (const Case &c : cases) {
        QList<QUrl> opened;
        // While this object lives, links land in the list and not in the system's browser. It is
        // declared after the list it writes to, so it is destroyed first.
        services::UrlLauncherOverride launcher([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        GoogleCalendarEvent event = allDayEvent(QStringLiteral("e"));
        event.htmlLink = QString::fromLatin1(c.link);
        // Opening is asynchronous; runTask() waits for the task and hands back its result, which
        // must agree with the number of links that reached the launcher.
        const bool ok = testing_support::runTask(events::openEventInCalendar(event));
        EXPECT_EQ(ok, c.launched) << c.link;
        EXPECT_EQ(opened.size(), c.launched ? 1 : 0) << c.link;
    }
    api::ApiConfig::resetToDefault();
}

// ---- widgets ------------------------------------------------------------------------------

QAbstractButton *menuRow(HostWindow &host, const QString &label)
{
    // With no surface open there is no menu, and back() on an empty list would be undefined.
    // Callers assert on the null before they click.
    if (host.surfaces().isEmpty())
        return nullptr;
    // Searches the last surface in the list and matches on the accessible name, so the menu labels
    // are tested as a screen reader would get them.
    for (auto *button : host.surfaces().back()->findChildren<QAbstractButton *>())
        if (button->accessibleName() == label)
            return button;
    return nullptr;
}

void rightClick(QWidget *widget)
{
    // A point 20 pixels in and halfway down, given in both local and global coordinates because
    // the event carries both.
    const QPoint at(20, widget->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    // sendEvent() returns once the handler has run; this round lets work that was queued for the
    // menu happen before a caller looks for its rows.
    testing_support::processEvents();
}

// Records which action ran and for which event, as "open ev-2" for example. The callbacks capture
// this, so the log must stay where it is, uncopied, for as long as a tile may call them.
struct ActionLog {
    QStringList calls;
    events::CompactEventActions actions()
    {
        // The order follows the fields of CompactEventActions. The second one is left empty, as no
        // test here triggers it.
        return {
            [this](const GoogleCalendarEvent &e) { calls.append("note " + e.id); },
            {},
            [this](const QString &id) { calls.append("dismiss " + id); },
            [this](const GoogleCalendarEvent &e) { calls.append("open " + e.id); },
        };
    }
};

TEST_F(OverlayTest, DismissFromTheTileMenuPassesTheEventId)
{
    HostWindow host;
    ActionLog log;
    // The host window is the parent and so owns the list; the test must not delete it.
    auto *list = new events::CompactEventList(host.window.get());
    list->setInputs({{timedEvent(QStringLiteral("ev-1"), QStringLiteral("2026-01-15T09:00:00"))}, {}, {},
                     log.actions()});
    host.window->layout()->addWidget(list);
    testing_support::processEvents();
    // An ASSERT, since front() below needs at least one tile.
    ASSERT_EQ(list->tiles().size(), 1);

    rightClick(list->tiles().front());
    ASSERT_NE(menuRow(host, QStringLiteral("Dismiss for today")), nullptr);
    QTest::mouseClick(menuRow(host, QStringLiteral("Dismiss for today")), Qt::LeftButton);
    // The action may arrive after the click has returned, so the log is polled before its content
    // is compared.
    EXPECT_TRUE(testing_support::waitUntil([&] { return !log.calls.isEmpty(); }));
    EXPECT_EQ(log.calls, QStringList{"dismiss ev-1"});
}

TEST_F(OverlayTest, TheTileOpensOnATapAndOnEnterAndTheMenuKeyOpensTheMenu)
{
    HostWindow host;
    ActionLog log;
    // The flag says that the event has a meeting note. It shows up twice below, in the row's
    // accessible description and in the menu label "Open meeting note".
    auto *tile = new events::CompactEventTile(allDayEvent(QStringLiteral("ev-2")), true, log.actions(),
                                              host.window.get());
    host.window->layout()->addWidget(tile);
    testing_support::processEvents();
    QTest::mouseClick(tile->row(), Qt::LeftButton);
    tile->row()->setFocus();
    QTest::keyClick(tile->row(), Qt::Key_Return);
    EXPECT_EQ(log.calls, (QStringList{"open ev-2", "open ev-2"}));
    EXPECT_EQ(tile->row()->accessibleDescription(), QStringLiteral("Has a meeting note"));

    // The keyboard reason marks this as the menu key. It goes to the row, which is where the focus
    // is, and must lead to the same menu as a right click.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(4, 4), tile->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(tile->row(), &key);
    testing_support::processEvents();
    ASSERT_NE(menuRow(host, QStringLiteral("Open meeting note")), nullptr);
    QTest::mouseClick(menuRow(host, QStringLiteral("Open meeting note")), Qt::LeftButton);
    // Two "open" entries are already logged, so the menu's action has to be the third.
    EXPECT_TRUE(testing_support::waitUntil([&] { return log.calls.size() == 3; }));
    EXPECT_EQ(log.calls.back(), QStringLiteral("note ev-2"));
}

TEST_F(OverlayTest, ArrowKeysMoveAlongTheTiles)
{
    HostWindow host;
    auto *list = new events::CompactEventList(host.window.get());
    list->setInputs({{allDayEvent(QStringLiteral("a")), allDayEvent(QStringLiteral("b"))}, {}, {}, {}});
    host.window->layout()->addWidget(list);
    testing_support::processEvents();
    ASSERT_EQ(list->tiles().size(), 2);
    // hasFocus() holds just for the focus widget of the active window, so the list must sit in the
    // shown host before focus is moved.
    list->tiles().at(0)->row()->setFocus();
    QTest::keyClick(list->tiles().at(0)->row(), Qt::Key_Down);
    EXPECT_TRUE(list->tiles().at(1)->row()->hasFocus());
    QTest::keyClick(list->tiles().at(1)->row(), Qt::Key_Up);
    EXPECT_TRUE(list->tiles().at(0)->row()->hasFocus());
}

TEST_F(OverlayTest, OpenInGoogleCalendarHandsNoFileLinkToTheSystem)
{
    // The rule of the CalendarLink test again, this time through the tile's menu, with one link
    // that must be held back and one that must pass.
    for (const auto &[link, launched] : {std::pair{"file:///etc/passwd", false},
                                         std::pair{"https://calendar.google.com/e/1", true}}) {
        // A new host for each link, so that menuRow() cannot find a menu left over from the round
        // before.
        HostWindow host;
        QList<QUrl> opened;
        services::UrlLauncherOverride launcher([&opened](const QUrl &url) {
            opened.append(url);
            return true;
        });
        GoogleCalendarEvent event = allDayEvent(QStringLiteral("ev-3"));
        event.htmlLink = QString::fromLatin1(link);
        // No actions are passed, so the calendar entry has to work without a callback from the
        // owner.
        auto *tile = new events::CompactEventTile(event, false, {}, host.window.get());
        host.window->layout()->addWidget(tile);
        testing_support::processEvents();
        rightClick(tile);
        ASSERT_NE(menuRow(host, QStringLiteral("Open in Google Calendar")), nullptr);
        QTest::mouseClick(menuRow(host, QStringLiteral("Open in Google Calendar")), Qt::LeftButton);
        // The result is ignored because the refused link never arrives: that round waits the full
        // 300 ms, while the https round ends as soon as the link is caught.
        testing_support::waitUntil([&] { return !opened.isEmpty(); }, std::chrono::milliseconds(300));
        EXPECT_EQ(opened.size(), launched ? 1 : 0) << link;
    }
}

TEST_F(OverlayTest, ADismissedEventLeavesTheCompactListAndStaysInTheAgendaBoxToRestore)
{
    HostWindow host;
    const QList<GoogleCalendarEvent> day = {
        timedEvent(QStringLiteral("kept"), QStringLiteral("2026-01-15T09:00:00")),
        timedEvent(QStringLiteral("gone"), QStringLiteral("2026-01-15T10:00:00")),
    };
    GoogleCalendarEvent declined = timedEvent(QStringLiteral("declined"), QStringLiteral("2026-01-15T11:00:00"));
    // A declined invitation is told by the attendee entry marked as the user's own, not by a field
    // of the event.
    models::GoogleEventAttendee self;
    self.isSelf = true;
    self.responseStatus = QStringLiteral("declined");
    declined.attendees = QList<models::GoogleEventAttendee>{self};
    QList<GoogleCalendarEvent> withDeclined = day;
    withDeclined.append(declined);

    auto *list = new events::CompactEventList(host.window.get());
    // The second input holds the dismissed ids. "gone" is hidden by it, whereas declining is a
    // different state and hides nothing.
    list->setInputs({withDeclined, {QStringLiteral("gone")}, {}, {}});
    QStringList shown;
    for (auto *tile : list->tiles())
        shown.append(tile->calendarEvent().id);
    // The declined event keeps its row.
    EXPECT_EQ(shown, (QStringList{"kept", "declined"}));

    QStringList restored;
    events::MeetingNoteActions actions;
    actions.restore = [&restored](const QString &id) { restored.append(id); };
    auto *box = new events::EventAgendaBox(host.window.get());
    // The box gets the two events of the day without the declined one, and the same dismissed id.
    // It must still build two cards, since the dismissed one is where the event can be restored.
    box->setInputs({day, {QStringLiteral("gone")}, {}, actions, QStringLiteral("No events today")});
    host.window->layout()->addWidget(box);
    testing_support::processEvents();
    ASSERT_EQ(box->cards().size(), 2);
    EXPECT_EQ(box->emptyLine(), nullptr);
    // The button is found by its object name and belongs to the dismissed card alone; the kept
    // card must have none.
    auto *restore = box->cards().at(1)->findChild<QWidget *>(QStringLiteral("Restore"));
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(box->cards().at(0)->findChild<QWidget *>(QStringLiteral("Restore")), nullptr);
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_EQ(restored, QStringList{"gone"});
}

TEST_F(OverlayTest, ADayWithoutEventsShowsOnlyTheEmptyText)
{
    HostWindow host;
    auto *list = new events::CompactEventList(host.window.get());
    list->setInputs({});
    EXPECT_TRUE(list->tiles().isEmpty());
    // isVisibleTo() asks whether the list would show if the window did, so the answer comes from
    // the list's own state and not from the host's.
    EXPECT_FALSE(list->isVisibleTo(host.window.get()));

    auto *box = new events::EventAgendaBox(host.window.get());
    // Unlike the list, the box stays to show a line of text, and the wording comes from the caller
    // as the last input.
    box->setInputs({{}, {}, {}, {}, QStringLiteral("No events tomorrow")});
    EXPECT_TRUE(box->cards().isEmpty());
    ASSERT_NE(box->emptyLine(), nullptr);
    EXPECT_EQ(box->emptyLine()->accessibleName(), QStringLiteral("No events tomorrow"));
}

} // namespace
