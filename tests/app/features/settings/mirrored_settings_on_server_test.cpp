// Every setting kept in the account's preference map, row by row against a real server: the
// first state, the signed-in load, a mistyped server value, a refused change and its Retry, a
// change queued offline, and a load that races a change.
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/theme/state/theme_mode_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/updates/state/update_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/privacy_settings.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/reminders/state/reminder_passes.h"
#include "app/features/settings/state/settings_units.h"
#include "app/features/xp/xp_module.h"
#include "tests/app/features/settings/settings_on_server.h"
#include "toolkit/log/log.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace mirrored_settings_test {

using preferences::SettingLoad;
using preferences::SettingSet;
using tasks_test::Json;
using tasks_test::runTask;
using tasks_test::waitUntil;
using toolkit::state::Container;

// One row, its values carried as the server writes them.
struct SettingCase {
    const char *name;
    // The prefix of the row's log lines, brackets and trailing space included, so that a test can
    // append the message to it.
    QString tag;
    QString localKey;
    std::string serverKey; // empty: this device's alone
    QString path;
    // What the unit shows when neither the mirror nor the server has a value.
    Json defaultValue;
    // Must differ from defaultValue, or the tests could not tell a kept change from a reverted
    // one. Its JSON type also picks the wrong-typed value in the mistyped-value test.
    Json other;
    // Decides which log line a failed fetch writes, and whether the row belongs to the test of the
    // shared read.
    SettingLoad load;
    // Decides what is expected of a change while signed out and which log line a refusal writes; a
    // strict row refuses signed-out changes.
    SettingSet set;
    std::function<Json(Container &)> state;
    std::function<QCoro::Task<>(Container &, Json)> change;
    // Runs the unit's load again and finishes when it does, so a test need not wait for the load
    // that a sign-in starts.
    std::function<QCoro::Task<>(Container &)> reload;
    std::function<Json(toolkit::prefs::PreferenceStore *)> mirror;
    // Writes to the store past the unit, so a value planted this way has to be there before the
    // unit is first read.
    std::function<void(toolkit::prefs::PreferenceStore &, Json)> writeMirror;
};

// Tells privacy rows by whether the row type has a kPath member at all; its value is not used
// here.
template<class Row>
constexpr bool privacyRow = requires { Row::kPath; };

// Hides the row's value type behind JSON, so that switches, numbers, texts and lists can go
// through the same loops. The functions keep a reference to unit, which therefore has to outlive
// the returned case; the callers pass the providers themselves.
template<class Row, class Unit>
SettingCase caseOf(const char *name, const Unit &unit, Json defaultValue, Json other)
{
    using Codec = typename Row::Codec;
    // Filled by position, so the order here must follow the fields of SettingCase. A null
    // kServerKey is turned into an empty string explicitly, because a std::string cannot be built
    // from a null pointer.
    return SettingCase{
        name,
        QStringLiteral("[") + QString::fromLatin1(Row::kTag) + QStringLiteral("] "),
        QString::fromLatin1(Row::kLocalKey),
        Row::kServerKey ? std::string(Row::kServerKey) : std::string(),
        QString::fromLatin1(privacyRow<Row> ? "/users/me/privacy-settings" : "/users/me/preferences"),
        std::move(defaultValue),
        std::move(other),
        Row::kLoad,
        Row::kSet,
        [&unit](Container &c) { return Codec::toServer(c.read(unit)); },
        [&unit](Container &c, Json value) {
            // fromServer takes a pointer to the value, and here that is the lambda's own copy, so
            // the conversion happens before the lambda returns its task.
            return c.notifier(unit).set(Codec::fromServer(&value, Row::defaultValue()));
        },
        [&unit](Container &c) { return c.notifier(unit).load(); },
        [](toolkit::prefs::PreferenceStore *store) {
            // Converted back to the server's form, so that mirror and state can be compared with
            // the same JSON value.
            return Codec::toServer(Codec::readMirror(store, QString::fromLatin1(Row::kLocalKey), Row::defaultValue()));
        },
        [](toolkit::prefs::PreferenceStore &store, Json value) {
            Codec::writeMirror(store, QString::fromLatin1(Row::kLocalKey), Codec::fromServer(&value, Row::defaultValue()));
        },
    };
}

// Positions matter: later tests take the first row as their sample and index 5 as the daily note,
// and the sign-in test treats even and odd rows differently. Inserting a row before the daily note
// would break that lookup.
std::vector<SettingCase> allSettings()
{
    return {
        caseOf<desktop::SystemTrayRow>("tray", desktop::systemTrayEnabledProvider, true, false),
        caseOf<desktop::CompletionSoundsRow>("sounds", desktop::completionSoundsProvider, true, false),
        caseOf<tasks::TaskReminderNotificationsRow>("task reminders", tasks::taskReminderNotificationsProvider,
                                                    true, false),
        caseOf<tasks::DefaultReminderOffsetsRow>("default offsets", tasks::defaultReminderOffsetsProvider,
                                                 Json::array({0}), Json::array({5, 30})),
        caseOf<reminders::OverdueTaskAlertsRow>("overdue alerts", reminders::overdueTaskAlertsProvider, true, false),
        caseOf<settings::DailyNoteEnabledRow>("daily note", settings::dailyNoteEnabledProvider, true, false),
        caseOf<assistant::AiEnabledRow>("assistant", assistant::aiEnabledProvider, false, true),
        caseOf<habits::HabitTrackingRow>("habit tracking", habits::habitTrackingProvider, false, true),
        caseOf<reminders::EventReminderNotificationsRow>("event reminders",
                                                         reminders::eventReminderNotificationsProvider, false, true),
        caseOf<reminders::EventReminderOffsetRow>("event offset", reminders::eventReminderOffsetProvider, 10, 15),
        caseOf<assistant::AiIncludeTasksRow>("privacy tasks", assistant::aiIncludeTasksProvider, true, false),
        caseOf<assistant::AiIncludePeopleRow>("privacy people", assistant::aiIncludePeopleProvider, false, true),
        caseOf<assistant::AiIncludeNotesRow>("privacy notes", assistant::aiIncludeNotesProvider, true, false),
        caseOf<assistant::AiIncludeKnowledgeRow>("privacy knowledge", assistant::aiIncludeKnowledgeProvider, true,
                                                 false),
        caseOf<assistant::AiIncludeCalendarRow>("privacy calendar", assistant::aiIncludeCalendarProvider, true,
                                                false),
        caseOf<theme::ThemeModeRow>("theme", theme::themeModeProvider, "system", "dark"),
        caseOf<calendar::EventNoteDestinationSettingRow>("event note destination",
                                                         calendar::eventNoteDestinationProvider, "inbox",
                                                         "area:5b1e"),
        caseOf<settings::RiseEnabledRow>("rise", settings::riseEnabledProvider, true, false),
        caseOf<settings::MemoryEnabledRow>("looking back", settings::memoryEnabledProvider, true, false),
        caseOf<updates::AutoUpdateRow>("auto update", updates::autoUpdateEnabledProvider, true, false),
    };
}

class MirroredSettingsOnServer : public settings_test::SettingsOnServer {
protected:
    Json serverValue(const SettingCase &row)
    {
        const Json map = send("GET", row.path);
        // An absent key comes back as null, so a test can tell "never written" from a stored
        // false.
        return map.contains(row.serverKey) ? map[row.serverKey] : Json();
    }
    void putServer(const SettingCase &row, Json value)
    {
        // The body names one key, so the other settings on the server are left for their own rows
        // to set.
        Json body = Json::object();
        body[row.serverKey] = std::move(value);
        (void)send("PUT", row.path, body);
    }
    std::optional<QString> notice()
    {
        const auto &toast = window().read(feedback::currentToastProvider);
        return toast ? std::optional<QString>(toast->message()) : std::nullopt;
    }
    void retryNotice()
    {
        // This is a reference into the unit's state, so the callback is copied out before the
        // notice is dismissed.
        const auto &toast = window().read(feedback::currentToastProvider);
        ASSERT_TRUE(toast && toast->action().callback);
        const auto retry = toast->action().callback;
        // Dismissed before the retry runs; afterwards, a new notice raised by the retry could be
        // mistaken for the old one.
        dismissNotice();
        retry();
    }
    void dismissNotice()
    {
        // Does nothing when no notice is shown, so loops can call it after each row regardless.
        if (const auto &toast = window().read(feedback::currentToastProvider))
            window().notifier(feedback::currentToastProvider).dismiss(toast->identity());
    }
    // Plants the answer to one coming request with this method and path. Despite the name it need
    // not be a refusal: status 200 with a reply makes the server answer with a map of the test's
    // choosing. Later requests are handled normally, which the Retry test depends on.
    void refuseNext(const SettingCase &row, const char *method, int status, Json reply = nullptr)
    {
        Json body{{"method", method}, {"path", row.path.toStdString()}, {"status", status}};
        if (!reply.is_null())
            body["reply"] = std::move(reply);
        (void)send("POST", QStringLiteral("/_test/refuse"), body);
    }
    Json mirror(const SettingCase &row) { return row.mirror(m_store.get()); }

};

// Nobody is signed in, so a change goes no further than the state and the mirror. A strict row
// declines it, keeps its default in both places and shows a notice; the other rows take it
// silently.
TEST_F(MirroredSettingsOnServer, SignedOutEachRowShowsItsDefaultAndAChangeStaysLocalUnlessStrict)
{
    for (const SettingCase &row : allSettings()) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.state(window()), row.defaultValue);
        runTask(row.change(window(), row.other));
        const bool refused = row.set == SettingSet::strict;
        EXPECT_EQ(row.state(window()), refused ? row.defaultValue : row.other);
        EXPECT_EQ(mirror(row), refused ? row.defaultValue : row.other);
        EXPECT_EQ(notice().has_value(), refused);
        if (!row.serverKey.empty())
            EXPECT_NE(serverValue(row), row.other);
        // Clears the notice of a strict row, which would otherwise be counted against the next
        // row.
        dismissNotice();
    }
}

// Keys the server holds replace the mirror; keys it lacks read as the default and replace it too.
TEST_F(MirroredSettingsOnServer, SigningInTakesTheServersValueOrTheDefaultForAnAbsentKey)
{
    // Even rows get a server value and an untouched mirror; odd rows get a mirror value and no
    // server key. The daily note is row 5: its mirror says false, the server has nothing, and
    // signing in must bring both state and mirror back to true.
    const std::vector<SettingCase> rows = allSettings();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i % 2 == 0)
            putServer(rows[i], rows[i].other);
        else
            rows[i].writeMirror(*m_store, rows[i].other);
    }
    // Reading the state here also builds each unit from its mirror while still signed out, so what
    // changes later comes from the sign-in.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].state(window()), i % 2 == 0 ? rows[i].defaultValue : rows[i].other) << rows[i].name;
    setSignedIn(true);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const SettingCase &row = rows[i];
        SCOPED_TRACE(row.name);
        // This device's own rows ask nobody.
        const Json expected = row.serverKey.empty() ? (i % 2 == 0 ? row.defaultValue : row.other)
                                                    : (i % 2 == 0 ? row.other : row.defaultValue);
        // State and mirror are waited for together, since the load that sets them runs on its own
        // after the sign-in.
        EXPECT_TRUE(waitUntil([&] { return row.state(window()) == expected && mirror(row) == expected; }))
            << row.state(window()) << " mirror " << mirror(row);
    }
}

// The rows that load together at a sign-in share one read of the map: while that read is held
// none of them has the server's value (a row asking on its own would be answered at once), and
// once it is answered every one has.
TEST_F(MirroredSettingsOnServer, RowsLoadingTogetherShareOneReadOfTheMap)
{
    std::vector<SettingCase> rows;
    for (const SettingCase &row : allSettings())
        if (!row.serverKey.empty() && row.path == QLatin1String("/users/me/preferences")
            && row.load == SettingLoad::standard)
            rows.push_back(row);
    // With few or no rows left by the filter, the loops below would pass without showing that
    // anything is shared.
    ASSERT_GT(rows.size(), 2u);
    for (const SettingCase &row : rows) {
        putServer(row, row.other);
        // This read builds the unit too, so that every listed row is already there to load when
        // the sign-in comes.
        EXPECT_EQ(row.state(window()), row.defaultValue) << row.name;
    }
    // Held before the sign-in, or the read could be answered before the test gets to look.
    hold("map", "GET", QStringLiteral("/users/me/preferences"));
    setSignedIn(true);
    ASSERT_TRUE(waitUntil([&] { return caught("map"); }));
    (void)waitUntil([] { return false; }, std::chrono::milliseconds(300));
    for (const SettingCase &row : rows)
        EXPECT_EQ(row.state(window()), row.defaultValue) << row.name << " asked on its own";
    release("map");
    // One release has to serve all of them: no other read is held or let go.
    for (const SettingCase &row : rows)
        EXPECT_TRUE(waitUntil([&] { return row.state(window()) == row.other; })) << row.name;
}

// The wrong value is a text for switches and numbers, the number 7 for texts, and a list holding a
// text for lists. The fetch must then fail as a whole, be logged, and leave both state and mirror
// alone.
TEST_F(MirroredSettingsOnServer, AMistypedServerValueIsAFetchFailureAndTheMirrorStays)
{
    setSignedIn(true);
    for (const SettingCase &row : allSettings()) {
        // The privacy map takes booleans only.
        if (row.serverKey.empty() || row.path != QLatin1String("/users/me/preferences"))
            continue;
        SCOPED_TRACE(row.name);
        // Moves the row off its default first; otherwise a load that wrongly fell back to the
        // default would look the same as one that kept the value.
        runTask(row.change(window(), row.other));
        // Rows with a shared load are logged under a common tag with their server key, the others
        // under their own tag.
        const QString line = row.load == SettingLoad::shared
                                 ? QStringLiteral("[Preferences] Server fetch failed for ")
                                       + QString::fromStdString(row.serverKey) + QStringLiteral(": ")
                                 : row.tag + QStringLiteral("Server fetch failed: ");
        // A list is read element by element: one that is not a number fails the read.
        putServer(row, row.other.is_array()    ? Json::array({"a text"})
                       : row.other.is_string() ? Json(7)
                                               : Json("a text"));
        // Started after the change and the planted value, so the line can come from this row's
        // reload and not from earlier steps.
        toolkit::log::Capture log;
        runTask(row.reload(window()));
        EXPECT_TRUE(log.contains(line)) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(row.state(window()), row.other);
        EXPECT_EQ(mirror(row), row.other);
    }
}

TEST_F(MirroredSettingsOnServer, ARefusedChangeGoesBackWithRetryAndRetrySavesIt)
{
    setSignedIn(true);
    for (const SettingCase &row : allSettings()) {
        if (row.serverKey.empty())
            continue;
        SCOPED_TRACE(row.name);
        // Finishes a load before the refusal is planted, so the change starts from a settled value
        // and no load is still under way to cover up the result.
        runTask(row.reload(window()));
        refuseNext(row, "PUT", 422);
        toolkit::log::Capture log;
        runTask(row.change(window(), row.other));
        EXPECT_EQ(row.state(window()), row.defaultValue);
        EXPECT_EQ(mirror(row), row.defaultValue);
        EXPECT_EQ(notice(), feedback::kSaveFailedMessage);
        // The wording depends on the row: reverting rows say so, privacy rows speak of a save and
        // the rest of a sync. For a strict row the line is built as well, but it must not appear.
        const QString line = row.set == SettingSet::reverting
                                 ? row.tag + QStringLiteral("Server sync failed, reverting: ")
                                 : row.tag + (row.path.contains(QLatin1String("privacy")) ? QStringLiteral("Server save failed: ")
                                                                                          : QStringLiteral("Server sync failed: "));
        EXPECT_EQ(log.contains(line), row.set != SettingSet::strict) << log.lines().join(QLatin1Char('\n')).toStdString();
        // Compared with the refused value and not with the default, since the key may be missing
        // from the map altogether.
        EXPECT_NE(serverValue(row), row.other);

        // The planted refusal was used up by the first PUT, so this second attempt reaches the
        // map.
        retryNotice();
        // Nothing hands back the retry's task, so its result has to be polled for.
        EXPECT_TRUE(waitUntil([&] { return serverValue(row) == row.other; })) << serverValue(row);
        EXPECT_EQ(row.state(window()), row.other);
        EXPECT_EQ(mirror(row), row.other);
    }
}

TEST_F(MirroredSettingsOnServer, AChangeQueuedOfflineStandsAndReplaysWithTheSameValue)
{
    setSignedIn(true);
    const std::vector<SettingCase> rows = allSettings();
    // Comes after the sign-in, so the changes are made by a signed-in user who has merely lost the
    // connection.
    goOffline();
    for (const SettingCase &row : rows) {
        if (row.serverKey.empty())
            continue;
        SCOPED_TRACE(row.name);
        runTask(row.change(window(), row.other));
        EXPECT_EQ(row.state(window()), row.other);
        EXPECT_EQ(mirror(row), row.other);
        // A queued write counts as accepted: no notice, and no going back to the old value.
        EXPECT_FALSE(notice().has_value());
    }
    goOnline();
    replayQueue();
    // Checked in a loop of its own, because the writes of all rows wait in one queue and are
    // replayed together.
    for (const SettingCase &row : rows)
        if (!row.serverKey.empty())
            EXPECT_EQ(serverValue(row), row.other) << row.name;
}

// The server answers the read with the map as it was before the change reached it; the change
// made meanwhile stays, whichever of the two began first.
TEST_F(MirroredSettingsOnServer, ALoadBegunBeforeAChangeFinishedKeepsTheChange)
{
    setSignedIn(true);
    // Lets every row finish a load first, so that a load left over from the sign-in does not use
    // up a stale answer planted below.
    for (const SettingCase &row : allSettings())
        if (!row.serverKey.empty())
            runTask(row.reload(window()));
    for (bool loadFirst : {false, true}) {
        for (const SettingCase &row : allSettings()) {
            if (row.serverKey.empty())
                continue;
            SCOPED_TRACE(std::string(row.name) + (loadFirst ? ", load first" : ", change first"));
            // The pass before left the row at its other value; this puts state, mirror and server
            // back to the default.
            runTask(row.change(window(), row.defaultValue));
            Json stale = Json::object();
            stale[row.serverKey] = row.defaultValue;
            // The next read is answered with the old value. For the daily note the change sets
            // false while the read still says true, and the load must not bring true back.
            refuseNext(row, "GET", 200, stale);
            // A QCoro task starts running as soon as it is made, so the place where it is put in
            // here decides which of the two begins first.
            std::optional<QCoro::Task<>> loading;
            if (loadFirst)
                loading.emplace(row.reload(window()));
            QCoro::Task<> changing = row.change(window(), row.other);
            if (!loadFirst)
                loading.emplace(row.reload(window()));
            runTask(std::move(*loading));
            runTask(std::move(changing));
            EXPECT_EQ(row.state(window()), row.other);
            EXPECT_EQ(mirror(row), row.other);
            // The stale answer was spent on the load, so this read sees the real map.
            EXPECT_EQ(serverValue(row), row.other);
        }
    }
}

// A refusal that comes back after a later change was accepted leaves the later one.
TEST_F(MirroredSettingsOnServer, AnEarlierRefusalNeverUndoesALaterAcceptedChange)
{
    setSignedIn(true);
    // A copy, because the vector returned by allSettings is gone at the end of this statement.
    SettingCase row = allSettings().front();
    runTask(row.reload(window()));
    refuseNext(row, "PUT", 422);
    QCoro::Task<> refused = row.change(window(), row.other);
    // Made before the first change is waited for, so both are under way when the refusal arrives.
    // The refusal belongs to the first; undoing it must not touch what the second has set.
    QCoro::Task<> later = row.change(window(), row.defaultValue);
    runTask(std::move(refused));
    runTask(std::move(later));
    EXPECT_EQ(serverValue(row), row.defaultValue);
    EXPECT_EQ(row.state(window()), row.defaultValue);
    EXPECT_EQ(mirror(row), row.defaultValue);
}

// Two quick changes: the second goes out once the first is answered, so the server ends with
// the last choice whatever order its workers would have taken them in.
TEST_F(MirroredSettingsOnServer, AChangeWaitsForTheEarlierOnesAnswerSoTheServerKeepsTheLast)
{
    setSignedIn(true);
    SettingCase row = allSettings().front();
    runTask(row.reload(window()));
    hold("first", "PUT", row.path);
    QCoro::Task<> first = row.change(window(), row.other);
    // Going on before the server has the first PUT would leave the order of the two open, and the
    // check on the server's value below could fail for that reason alone.
    ASSERT_TRUE(waitUntil([&] { return caught("first"); }));
    QCoro::Task<> second = row.change(window(), row.defaultValue);
    // Time for a second PUT to arrive if it were wrongly sent at once; without the pause the next
    // check could pass too early.
    QTest::qWait(150);
    EXPECT_EQ(serverValue(row), row.other) << "the second change went out before the first was answered";
    // Only the sending waits. The state already shows the second choice while the first answer is
    // still held.
    EXPECT_EQ(row.state(window()), row.defaultValue) << "shown at once all the same";
    release("first");
    runTask(std::move(first));
    runTask(std::move(second));
    EXPECT_EQ(serverValue(row), row.defaultValue);
    EXPECT_EQ(row.state(window()), row.defaultValue);
}

} // namespace mirrored_settings_test

namespace mirrored_settings_test {

// Daily notes switched on while the write cannot reach the server (the device offline, or the
// server gone while the device believes it is online): the shared client queues the write, so
// the change stands, and the journal is made once the queue replays.
TEST_F(MirroredSettingsOnServer, DailyNotesOnWithoutTheServerStandAndMakeTheJournalOnReplay)
{
    auto &daily = window().notifier(settings::dailyNoteEnabledProvider);
    setSignedIn(true);
    runTask(daily.load());
    // Starts from off, so that switching on below is a real change both for the setting and for
    // the journal.
    runTask(daily.set(false));
    ASSERT_FALSE(window().read(settings::dailyNoteEnabledProvider));

    goOffline();
    runTask(daily.set(true));
    EXPECT_TRUE(window().read(settings::dailyNoteEnabledProvider));
    EXPECT_FALSE(notice().has_value());
    QStringList queued;
    // Method and endpoint are joined so that one lookup checks both; a queued request of another
    // kind to the same path would not match.
    for (const auto &operation : m_queue->operations())
        queued << operation.method + QLatin1Char(' ') + operation.endpoint;
    EXPECT_TRUE(queued.contains(QStringLiteral("PUT /users/me/preferences"))) << queued.join(", ").toStdString();
    goOnline();
    replayQueue();
    EXPECT_EQ(send("GET", QStringLiteral("/users/me/preferences"))["daily_note_enabled"], true);
    // The journal is made by a request that follows the setting's own, so it may turn up after the
    // replay has returned. The reply is read either as a bare list or as an object holding the
    // list under "areas".
    EXPECT_TRUE(waitUntil([&] {
        const Json areas = send("GET", QStringLiteral("/areas"));
        for (const Json &area : areas.is_array() ? areas : areas["areas"])
            if (area["name"] == "Journal")
                return true;
        return false;
    }));

    // A queued journal request is no failure.
    runTask(daily.set(false));
    // Unlike goOffline, this leaves the device believing it is online, so the write is tried and
    // fails on the way.
    server().stop();
    toolkit::log::Capture log;
    runTask(daily.set(true));
    EXPECT_TRUE(window().read(settings::dailyNoteEnabledProvider));
    // Index 5 of allSettings is the daily note row.
    EXPECT_EQ(mirror(allSettings()[5]), true);
    EXPECT_FALSE(notice().has_value());
    EXPECT_TRUE(waitUntil([&] {
        // The emptiness test has to come first, as last() may not be called on an empty list. The
        // journal request is queued after the setting's write, hence the look at the end of the
        // queue.
        return !m_queue->operations().isEmpty()
            && m_queue->operations().last().endpoint == QLatin1String("/areas/journal");
    }));
    // Checked after the wait, when the journal request has been tried and queued; any earlier, the
    // line could be missing simply because nothing had happened yet.
    EXPECT_FALSE(log.contains(QStringLiteral("Journal provisioning failed")));
}

} // namespace mirrored_settings_test

namespace mirrored_settings_test {

// Counts the passes the settings ask of the sync service.
class CountedPasses final : public core::sync::ReminderPasses {
public:
    // The sync service owns this object, so the count lives in a shared integer that the test can
    // read without reaching into the service.
    explicit CountedPasses(std::shared_ptr<int> eventPasses) : m_eventPasses(std::move(eventPasses)) {}
    // The passes that do not matter here finish at once; co_return is what makes each of them a
    // coroutine with a task to return.
    QCoro::Task<> rescheduleTaskReminders() override { co_return; }
    QCoro::Task<> rescheduleAll(bool) override { co_return; }
    QCoro::Task<> runOverdueAlerts() override { co_return; }
    QCoro::Task<> rescheduleEventReminders(bool) override
    {
        ++*m_eventPasses;
        co_return;
    }
    void resetEventRunTime() override {}
    void resetOverdueAlerts() override {}
    void dispose() override {}

private:
    std::shared_ptr<int> m_eventPasses;
};

TEST_F(MirroredSettingsOnServer, TheSameEventOffsetChosenTwiceReschedulesOnce)
{
    auto passes = std::make_shared<int>(0);
    core::sync::SyncWiring wiring;
    wiring.watchSignedIn = [](const toolkit::state::Ref &) { return false; };
    wiring.createReminders = [passes](core::sync::ContainerAccess) { return std::make_unique<CountedPasses>(passes); };
    // The wiring is set before the service is first read below, so that the service gets the
    // counting passes.
    window().notifier(core::sync::syncWiringProvider).set(std::move(wiring));
    const std::shared_ptr<core::sync::SyncService> sync = window().read(core::sync::syncServiceProvider);
    sync->start(nullptr, &window());
    auto &offset = window().notifier(reminders::eventReminderOffsetProvider);
    // The test needs 15 to be a change from the current value; had it been 15 already, the first
    // set would have nothing to reschedule.
    ASSERT_EQ(window().read(reminders::eventReminderOffsetProvider), 10);
    runTask(offset.set(15));
    // The pass is asked for apart from the set itself, so the count is polled. Reaching exactly 1
    // here also makes sure that a late first pass is not taken for a second one.
    EXPECT_TRUE(waitUntil([&] { return *passes == 1; }));
    runTask(offset.set(15));
    // Gives a wrongly requested second pass time to be counted before the check.
    QTest::qWait(50);
    EXPECT_EQ(*passes, 1);
    EXPECT_EQ(m_store->getInt(QStringLiteral("notif_event_reminder_offset")), 15);
    // The service was started with a pointer to the container, so it is stopped while the
    // container still exists.
    sync->halt();
}

} // namespace mirrored_settings_test
