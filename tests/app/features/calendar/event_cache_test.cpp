// The per-user event cache on disk: a range read back in a new object, the last account list
// beside the ranges, two windows' ranges kept in one file, the 33rd range dropping the oldest
// written (an entry without "ts" first), a file that does not read giving nothing, and clearing
// every user's file.
#include "app/features/calendar/state/event_cache.h"

#include "app/features/task_views/task_views_module.h"
#include "toolkit/state/state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace event_cache_test {

using calendar::CalendarEventCache;
using models::GoogleCalendarEvent;
using toolkit::time::Timestamp;

// Exercises a disk cache of calendar events that keeps one file per user and looks events up by
// exact time range. Writes are visible in memory at once and reach the disk later on a worker, so
// tests settle before a second cache object reads the same file. New objects stand for a restart
// or another window, and hand-written files stand for old or damaged content. Ranges are built
// from whole days counted from 1 January 2026 in UTC, so day(0) to day(1) is the first of them.
Timestamp day(int n)
{
    return Timestamp::utc(2026, 1, 1).addSeconds(std::int64_t(n) * 86400);
}

// Colour and override flag are set to non-default values, so that comparing whole events after a
// reload also proves that these two were saved.
GoogleCalendarEvent event(const char *id)
{
    GoogleCalendarEvent e;
    e.id = QString::fromLatin1(id);
    e.calendarColor = QStringLiteral("#7A8560");
    e.colorOverridden = true;
    return e;
}

// Replaces the whole file. A failed open is reported and ends only this helper, not the test that
// called it.
void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class EventCache : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Each call makes a new object with nothing in memory yet, so what it reads comes from the
    // user's file.
    CalendarEventCache cache(const char *user) { return CalendarEventCache(folder.path(), QString::fromLatin1(user)); }
    // Lets the coalesced write go out and waits for the worker.
    static void settle()
    {
        // The order matters: the event loop has to hand the pending write to the worker before
        // waiting for the worker means anything.
        QCoreApplication::processEvents();
        CalendarEventCache::waitForWorker();
    }
};

TEST_F(EventCache, ARangeComesBackWithItsStamps)
{
    {
        CalendarEventCache one = cache("u1");
        one.write(day(0), day(1), {event("a"), event("b")});
        // The second list takes the place of the first for the same range, so one event is
        // expected and not three.
        one.write(day(0), day(1), {event("c")}); // the same turn: one file write, the last list
        EXPECT_EQ(one.read(day(0), day(1))->size(), 1) << "read from memory at once";
        settle();
    }
    CalendarEventCache again = cache("u1");
    const auto events = again.read(day(0), day(1));
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 1);
    EXPECT_EQ(events->first(), event("c")) << "the colour and its flag survive";
    // day(0) to day(2) contains the stored range but is not equal to it, and the cache does not
    // piece together or cut ranges.
    EXPECT_FALSE(again.read(day(0), day(2))) << "only exactly the range";
    EXPECT_FALSE(cache("u2").read(day(0), day(1))) << "another user's file";
    EXPECT_FALSE(CalendarEventCache(folder.path(), std::nullopt).read(day(0), day(1))) << "no user, no cache";
}

TEST_F(EventCache, TheLastAccountListIsKeptBesideTheRanges)
{
    models::GoogleAccount account;
    account.id = QStringLiteral("acc-1");
    account.email = QStringLiteral("me@example.com");
    account.connectedAt = day(0);
    {
        CalendarEventCache one = cache("u1");
        // Never written gives no value at all, which callers can tell apart from an account list
        // that is empty.
        EXPECT_FALSE(one.accounts()) << "never written";
        one.write(day(0), day(1), {event("a")});
        one.writeAccounts({account});
        settle();
    }
    CalendarEventCache again = cache("u1");
    EXPECT_EQ(again.accounts(), (QList<models::GoogleAccount>{account}));
    ASSERT_TRUE(again.read(day(0), day(1)));
    // This write comes from an object that loaded the file itself, so the account list must be
    // carried along when the file is written out again.
    again.write(day(1), day(2), {event("b")});
    settle();
    EXPECT_EQ(cache("u1").accounts(), (QList<models::GoogleAccount>{account})) << "kept through a range's write";
    EXPECT_FALSE(cache("u2").accounts());
}

TEST_F(EventCache, TwoWindowsOfOneUserKeepBothTheirRanges)
{
    std::vector<std::unique_ptr<toolkit::state::Container>> windows;
    for (int i = 0; i < 2; ++i) {
        auto window = std::make_unique<toolkit::state::Container>();
        // Each container makes its own cache object, but folder and user are the same, so both end
        // up at one file.
        window->overrideValue(calendar::calendarDataFolderProvider, folder.path());
        window->overrideValue(task_views::preferenceScopeProvider,
                              task_views::PreferenceScope{QStringLiteral("u1"), models::AuthStatus::authenticated});
        windows.push_back(std::move(window));
    }
    const auto first = windows[0]->read(calendar::calendarEventCacheProvider);
    const auto second = windows[1]->read(calendar::calendarEventCacheProvider);
    // Both windows have read the file before either writes.
    (void)first->read(day(5), day(6));
    (void)second->read(day(5), day(6));
    first->write(day(0), day(1), {event("a")});
    settle();
    // The second window last read the file before the first one's range was in it. Writing only
    // what it remembers would wipe that range, so the write has to take in what is on disk.
    second->write(day(1), day(2), {event("b")});
    settle();
    CalendarEventCache onDisk = cache("u1");
    EXPECT_TRUE(onDisk.read(day(0), day(1))) << "the first window's range";
    EXPECT_TRUE(onDisk.read(day(1), day(2)));
}

TEST_F(EventCache, TheThirtyThirdRangeDropsTheOldestWritten)
{
    // One entry without "ts" and one old one, as another build may have left them.
    const QString path = folder.filePath(CalendarEventCache::fileNameFor(QStringLiteral("u1")));
    // Days 800 and 900 are far from those written below, so no later write can replace these two
    // entries by using the same range.
    writeFile(path, QByteArray(R"({")") + CalendarEventCache::rangeKey(day(900), day(901)).toUtf8()
                        + R"(": {"events": []}, ")" + CalendarEventCache::rangeKey(day(800), day(801)).toUtf8()
                        + R"(": {"ts": 5, "events": []}})");
    CalendarEventCache c = cache("u1");
    // Thirty new ranges and the two from the file make 32, the most that are kept.
    for (int i = 0; i < 30; ++i)
        c.write(day(i), day(i + 1), {event("x")});
    EXPECT_TRUE(c.read(day(900), day(901))) << "32 entries: nothing dropped yet";
    c.write(day(40), day(41), {event("y")});
    // The entry was read just before and is dropped all the same: its age follows from the write
    // stamp, and reading does not renew it.
    EXPECT_FALSE(c.read(day(900), day(901))) << "the entry without ts goes first";
    EXPECT_TRUE(c.read(day(800), day(801)));
    // The count was back at 32, so this range is again one too many. The stamp of 5 is now the
    // smallest, below those of the ranges written in this test.
    c.write(day(50), day(51), {event("z")});
    EXPECT_FALSE(c.read(day(800), day(801))) << "then the smallest ts";
    EXPECT_TRUE(c.read(day(0), day(1)));
}

TEST_F(EventCache, AFileThatDoesNotReadGivesNothing)
{
    const QString path = folder.filePath(CalendarEventCache::fileNameFor(QStringLiteral("u1")));
    const QByteArray key = CalendarEventCache::rangeKey(day(0), day(1)).toUtf8();
    // Each text breaks at another level: the JSON itself, the top value, a single event, and the
    // type of the events field.
    struct Case {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"cut short", "{\"" + key + "\": {\"ts\": 1, \"events\": [{\"id\": \"a\""},
        {"not an object", "[]"},
        {"an event without an id", "{\"" + key + "\": {\"ts\": 1, \"events\": [{\"summary\": \"x\"}]}}"},
        {"events not a list", "{\"" + key + "\": {\"ts\": 1, \"events\": 3}}"},
    };
    for (const Case &c : cases) {
        writeFile(path, c.text);
        // A new object for each case makes sure the file just written is read, not something
        // remembered from the case before.
        EXPECT_FALSE(cache("u1").read(day(0), day(1))) << c.what;
    }
    CalendarEventCache c = cache("u1");
    // The file still holds the last bad text here, so the write has to cope with it and leave a
    // readable one.
    c.write(day(0), day(1), {event("a")});
    settle();
    EXPECT_TRUE(cache("u1").read(day(0), day(1))) << "a write replaces what did not read";
}

TEST_F(EventCache, ClearRemovesEveryUsersFile)
{
    CalendarEventCache first = cache("u1");
    CalendarEventCache second = cache("u2");
    first.write(day(0), day(1), {event("a")});
    second.write(day(0), day(1), {event("b")});
    settle();
    // A file of another name in the same folder shows that clearing goes by the cache's own file
    // names and does not empty the folder.
    writeFile(folder.filePath(QStringLiteral("other.json")), "{}");
    ASSERT_EQ(QDir(folder.path()).entryList({QStringLiteral("gcal_event_cache_v1*")}, QDir::Files).size(), 2);
    // The object has no user, so it has no file of its own, yet clear() must still remove the
    // files of both users.
    CalendarEventCache(folder.path(), std::nullopt).clear();
    settle();
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("gcal_event_cache_v1*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("other.json"))));
    // A new object is asked, so the answer comes from the disk and not from what the second cache
    // still has in memory.
    EXPECT_FALSE(cache("u2").read(day(0), day(1)));
}

} // namespace event_cache_test
