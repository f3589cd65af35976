// The four title-reading settings kept on this device per user: stored texts that read as their
// values or defaults, the day-first default from the locale, and a change reaching the parser's
// options at once.
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace title_reading_test {

using namespace quick_add;
using models::AuthState;
using models::AuthStatus;

// Stands in for the app's sign-in state. It begins with a default AuthState, which the settings
// treat as a sign-in that has not settled yet, and set lets a test replace that state from
// outside.
class AuthSource final : public toolkit::state::Notifier<AuthState> {
public:
    void set(AuthState state) { setState(std::move(state)); }

protected:
    AuthState build() override { return {}; }
};
const toolkit::state::NotifierUnit<AuthSource> authSource(QStringLiteral("authSource"), toolkit::state::Life::Kept);

// The user has to be created before its id can be written. The id matters most here, since it
// becomes part of the keys under which settings are stored.
AuthState signedInAs(const QString &id)
{
    AuthState state;
    state.status = AuthStatus::authenticated;
    state.user = models::User{};
    state.user->id = id;
    state.accessToken = QStringLiteral("token");
    return state;
}

// Each test gets its own folder, store and container, so nothing saved or cached by one test
// reaches the next.
class TitleReadingSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_shared<toolkit::prefs::PreferenceStore>(m_dir.filePath(QStringLiteral("p.json")));
        c.notifier(core::sync::sharedPreferencesProvider).set(m_store);
        task_views::ListPreferencesWiring wiring;
        // Watching ties the settings to the sign-in state, so they are rebuilt when the user
        // changes; the plain read below just takes the current state.
        wiring.watchAuth = [](const toolkit::state::Ref &ref) { return ref.watch(authSource); };
        wiring.readAuth = [](const toolkit::state::Ref &ref) { return ref.read(authSource); };
        // The client is a null pointer, so these tests have no connection to a server.
        wiring.client = [](const toolkit::state::Ref &) { return std::shared_ptr<api::HttpClient>(); };
        // The lambda holds a plain pointer and does not keep the store alive; m_store does that
        // for the whole test.
        wiring.store = [store = m_store.get()](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & {
            return *store;
        };
        c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
    }
    // Dependents rebuild on the container's next flush.
    void signIn(const QString &id)
    {
        c.notifier(authSource).set(signedInAs(id));
        c.flush();
    }
    void signOut()
    {
        AuthState out;
        out.status = AuthStatus::unauthenticated;
        c.notifier(authSource).set(out);
        c.flush();
    }
    // Writes straight to the store under the keys of user 7f3a, whoever is signed in. The
    // providers are not told, so a test that has already read a value must invalidate its provider
    // first.
    void store(const QString &key, const QString &text)
    {
        m_store->setString(QStringLiteral("title_parsing_u_7f3a_") + key, text);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> m_store;
    // Declared last and so destroyed first, while the store and its folder still exist.
    toolkit::state::Container c;
};

// Times are stored as minutes since midnight. One bad entry costs just that entry its value, while
// unreadable text gives all defaults.
TEST_F(TitleReadingSettings, StoredTimesReadAsMinutesOrTheirDefaults)
{
    const TimeOfDayPresets defaults;
    struct Case {
        const char *stored;
        TimeOfDayPresets expected;
        bool logged;
    };
    TimeOfDayPresets morningAt8 = defaults;
    morningAt8.morning = {8, 0};
    // 480 minutes are 8:00. 1110.9 loses its fraction, and 1110 is 18:30. Numbers outside the day,
    // such as 1500 and -1, fall back without a log line, and so does a list in place of an object.
    // Text that is not JSON, or a string where a number belongs, is logged.
    const Case cases[] = {
        // 1500 is past the day's last minute: night keeps its default.
        {R"({"morning":480,"night":1500})", morningAt8, false},
        {R"({"morning":"8"})", defaults, true},
        {R"([480, 840])", defaults, false},
        {R"(not json)", defaults, true},
        {R"({"evening":1110.9,"end_of_day":-1})", [&] {
             TimeOfDayPresets p = defaults;
             p.evening = {18, 30};
             return p;
         }(),
         false},
    };
    signIn(QStringLiteral("7f3a"));
    for (const Case &row : cases) {
        SCOPED_TRACE(row.stored);
        store(QStringLiteral("times"), QString::fromUtf8(row.stored));
        // The capture must exist before the read, because the value is parsed, and a failure
        // logged, during that read.
        toolkit::log::Capture log;
        c.invalidate(titleParsingTimesProvider);
        EXPECT_EQ(c.read(titleParsingTimesProvider), row.expected);
        EXPECT_EQ(log.contains(QStringLiteral("TitleParsingTimes: cache read failed: ")), row.logged)
            << log.lines().join(QLatin1Char('\n')).toStdString();
    }
}

// "TRUE" gives true because it is not recognised and true is the default; "false" is the text that
// switches the setting off. A week end of "4" or "seven" likewise falls back to 7.
TEST_F(TitleReadingSettings, FlagsAndTheWeekEndReadOnlyTheirExactTexts)
{
    signIn(QStringLiteral("7f3a"));
    struct Case {
        const char *enabled;
        bool expectedEnabled;
        const char *weekEnd;
        int expectedWeekEnd;
    };
    const Case cases[] = {
        {"false", false, "5", 5}, {"TRUE", true, "4", 7}, {"true", true, "6", 6}, {"", true, "seven", 7},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.enabled);
        store(QStringLiteral("enabled"), QString::fromLatin1(row.enabled));
        store(QStringLiteral("week_ends_on"), QString::fromLatin1(row.weekEnd));
        c.invalidate(titleParsingEnabledProvider);
        c.invalidate(weekEndsOnProvider);
        EXPECT_EQ(c.read(titleParsingEnabledProvider), row.expectedEnabled);
        EXPECT_EQ(c.read(weekEndsOnProvider), row.expectedWeekEnd);
    }
}

// "en_US" and "en_GB" share a language and differ in result, and "fr_CA" follows Canada. Without a
// country the day comes first. "en-us" shows that a hyphen and small letters are accepted.
TEST(DayFirstForLocale, OnlyTheCountryCounts)
{
    const std::pair<const char *, bool> cases[] = {
        {"en_US", false}, {"en_CA", false}, {"fr_CA", false}, {"es_PH", false}, {"pt_BR", true},
        {"de_DE", true},  {"en_GB", true},  {"", true},       {"en_", true},    {"en-us", false},
    };
    for (const auto &[locale, dayFirst] : cases)
        EXPECT_EQ(dayFirstForLocale(QString::fromLatin1(locale)), dayFirst) << locale;
}

// A change made while signed out holds in memory, so the screen can follow it, but there is no
// user to store it for.
TEST_F(TitleReadingSettings, SignedOutEachShowsItsDefaultAndAChangeIsNotStored)
{
    signOut();
    EXPECT_TRUE(c.read(titleParsingEnabledProvider));
    EXPECT_EQ(c.read(titleParsingTimesProvider), TimeOfDayPresets{});
    EXPECT_EQ(c.read(dayFirstDatesProvider), dayFirstForLocale(platformLocale()));
    EXPECT_EQ(c.read(weekEndsOnProvider), 7);
    toolkit::log::Capture log;
    c.notifier(weekEndsOnProvider).set(5);
    c.notifier(titleParsingEnabledProvider).set(false);
    EXPECT_EQ(c.read(weekEndsOnProvider), 5);
    // Looks at all keys, not just the two settings changed, so a write under an unexpected name
    // fails too.
    EXPECT_TRUE(m_store->keys().isEmpty()) << m_store->keys().join(',').toStdString();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

// Before the sign-in settles the last active user's values are read; each user reads their own.
TEST_F(TitleReadingSettings, BeforeTheSignInSettlesTheLastActiveUsersValuesAreRead)
{
    store(QStringLiteral("week_ends_on"), QStringLiteral("6"));
    m_store->setString(QStringLiteral("title_parsing_u_b2_week_ends_on"), QStringLiteral("5"));
    m_store->setString(QStringLiteral("last_active_user_id_v1"), QStringLiteral("7f3a"));
    // Nobody has signed in yet, so the id saved as last active picks the 6 of user 7f3a. After an
    // explicit sign-out the same setting reads 7: that state is settled, and the last user's value
    // no longer applies.
    EXPECT_EQ(c.read(weekEndsOnProvider), 6);
    signIn(QStringLiteral("b2"));
    EXPECT_EQ(c.read(weekEndsOnProvider), 5);
    signOut();
    EXPECT_EQ(c.read(weekEndsOnProvider), 7);
}

// Follows one change along both its paths: into the options the parser receives and into the
// store.
TEST_F(TitleReadingSettings, AChangeReachesTheParsersOptionsAndIsStoredForTheUser)
{
    signIn(QStringLiteral("7f3a"));
    NaturalLanguageOptions options = c.read(naturalLanguageOptionsProvider);
    EXPECT_EQ(options.morning, (TimeOfDay{9, 0}));
    c.notifier(titleParsingTimesProvider).set(models::TitleParsingWord::morning, {8, 0});
    c.notifier(weekEndsOnProvider).set(5);
    // 3 is not an accepted week end and is ignored. The earlier 5 must remain both in the options
    // and in the store.
    c.notifier(weekEndsOnProvider).set(3);
    c.notifier(dayFirstDatesProvider).set(true);
    // Read again without a flush in between, which shows that the options are already up to date
    // on the next read.
    options = c.read(naturalLanguageOptionsProvider);
    EXPECT_EQ(options.morning, (TimeOfDay{8, 0}));
    EXPECT_EQ(options.afternoon, (TimeOfDay{14, 0}));
    EXPECT_EQ(options.weekEndsOn, 5);
    EXPECT_TRUE(options.dayFirst);
    // Changing the morning writes all five times: 8:00 is 480, and the untouched ones are saved
    // with their defaults, such as 14:00 as 840 and 17:00 as 1020.
    EXPECT_EQ(m_store->getString(QStringLiteral("title_parsing_u_7f3a_times")),
              QStringLiteral(R"({"morning":480,"afternoon":840,"evening":1080,"night":1260,"end_of_day":1020})"));
    EXPECT_EQ(m_store->getString(QStringLiteral("title_parsing_u_7f3a_week_ends_on")), QStringLiteral("5"));
    EXPECT_EQ(m_store->getString(QStringLiteral("title_parsing_u_7f3a_day_first")), QStringLiteral("true"));
}

} // namespace title_reading_test
