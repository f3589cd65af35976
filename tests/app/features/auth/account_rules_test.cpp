// The account screens' pure rules: device names, initials, "Member since", the dialogs' field
// checks, the deletion proof and the deletion error text; and relativeEditTime's labels.

#include "app/components/dates/state/day_labels.h"
#include "app/features/auth/state/account_rules.h"
#include "app/core/api/api_error.h"

#include <gtest/gtest.h>

using namespace auth;

namespace {

TEST(DeviceLabel, ReadsOurOwnAgentBrowsersAndOtherClients)
{
    struct Case {
        const char *agent;
        const char *label;
    };
    // Agents often name several browsers or systems, and the more specific one has to win: Edge
    // and Opera also say Chrome, Android also says Linux, and the iPhone says "like Mac OS X". An
    // unknown client is named by the part before the slash, cut to 24 characters plus an ellipsis,
    // so 30 characters end at "x…". With nothing before the slash the device is unknown.
    const Case cases[] = {
        {"Varnoset/1.0 (Qt; linux)", "Varnoset on Linux"},
        {"Varnoset/2.3.1 (Qt; windows) extra", "Varnoset on Windows"},
        {"Varnoset/1.0 (Qt;macos)", "Varnoset on macOS"},
        {"Varnoset/1.0 (Qt; plan9)", "Varnoset"},
        // An upper-case platform is not our own form: the markers read it.
        {"Varnoset/1.0 (Qt; Windows)", "Varnoset on Windows"},
        {"Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/120.0 Safari/537.36 Edg/120.0",
         "Edge on Windows"},
        {"Mozilla/5.0 (Linux; Android 14) AppleWebKit/537.36 Chrome/120.0 Mobile Safari/537.36",
         "Chrome on Android"},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) Gecko/20100101 Firefox/121.0",
         "Firefox on macOS"},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Version/17.0 Safari/604.1",
         "Safari on iPhone"},
        {"Mozilla/5.0 (X11; CrOS x86_64) Chrome/120.0 OPR/106.0", "Opera on ChromeOS"},
        {"curl/8.4.0", "curl"},
        {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx…"},
        {"   ", "Unknown device"},
        {"", "Unknown device"},
        {"/1.0 something", "Unknown device"},
        {"  okhttp/4.9 ", "okhttp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.agent);
        EXPECT_EQ(deviceLabel(QString::fromUtf8(c.agent)), QString::fromUtf8(c.label));
    }
    EXPECT_EQ(deviceLabel(std::nullopt), QStringLiteral("Unknown device"));
}

TEST(AvatarInitials, TakeTheFirstAndLastWords)
{
    struct Case {
        std::optional<QString> name;
        const char *initials;
    };
    // Middle words are skipped, so "Ann Lee Smith" gives AS, and extra spaces don't count as
    // words. A single word gives one letter, and a blank or absent name a question mark.
    const Case cases[] = {
        {QStringLiteral("Ann Lee Smith"), "AS"},
        {QStringLiteral("  ann   lee  "), "AL"},
        {QStringLiteral("ada"), "A"},
        {QStringLiteral("   "), "?"},
        {std::nullopt, "?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(avatarInitials(c.name), QString::fromLatin1(c.initials));
    }
}

TEST(MemberSince, UsesTheMonthAndYearAsTheServerWroteThem)
{
    // The two moments sit at the edges of a month on purpose. Converted to local time, the first
    // would become April east of UTC and the second November west of it, so either slip would show
    // on a machine in such a zone.
    EXPECT_EQ(memberSinceText(*toolkit::time::Timestamp::parse(u"2024-03-31T23:30:00Z")),
              QStringLiteral("Member since March 2024"));
    EXPECT_EQ(memberSinceText(*toolkit::time::Timestamp::parse(u"2023-12-01T00:00:00Z")),
              QStringLiteral("Member since December 2023"));
}

TEST(AccountFieldRules, EmailPasswordAndConfirmation)
{
    struct Case {
        const char *text;
        const char *message; // empty: accepted
    };
    // The domain needs a dot, there may be one @ only, and a space inside is refused, while spaces
    // around the address are dropped before the check. Spaces alone count as nothing entered.
    const Case emails[] = {
        {"a@b", "Enter a valid email"},  {"a@@b.c", "Enter a valid email"},
        {"a b@c.d", "Enter a valid email"}, {" a@b.c ", ""},
        {"a@b.c.d", ""},                  {"   ", "Required"},
    };
    for (const Case &c : emails) {
        SCOPED_TRACE(c.text);
        // No message means the text was accepted; value_or turns that into an empty string so that
        // it can be compared with the table's "".
        EXPECT_EQ(validateNewEmail(QString::fromLatin1(c.text)).value_or(QString()),
                  QString::fromLatin1(c.message));
    }
    // Seven and eight characters stand on either side of the minimum.
    const Case passwords[] = {{"", "Required"}, {"1234567", "At least 8 characters"}, {"12345678", ""}};
    for (const Case &c : passwords) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(validateChangedPassword(QString::fromLatin1(c.text)).value_or(QString()),
                  QString::fromLatin1(c.message));
    }
    // The confirmation comes first and the new password second. The trailing space makes them
    // differ, as neither is trimmed.
    EXPECT_EQ(validateChangedConfirmation(QStringLiteral("12345678 "), QStringLiteral("12345678")),
              QStringLiteral("Passwords do not match"));
    // An empty confirmation is reported as missing, ahead of the mismatch it would also be.
    EXPECT_EQ(validateChangedConfirmation(QString(), QStringLiteral("x")), QStringLiteral("Required"));
    EXPECT_FALSE(validateChangedConfirmation(QStringLiteral("same one"), QStringLiteral("same one")));
    // The current password is not trimmed: spaces are a password.
    EXPECT_FALSE(validateRequired(QStringLiteral("  ")));
}

TEST(DeletionProof, PasswordAsTypedCodeTrimmedToSixAndTheWord)
{
    // The first argument picks the proof, a password or an emailed code, and the last says whether
    // a code was sent. In the result the code comes first and the password second, with the unused
    // one left unset. The password keeps its spaces; the code loses them.
    EXPECT_EQ(collectDeletionCredentials(true, QStringLiteral(" pw "), {}, false).credentials,
              (DeletionCredentials{std::nullopt, QStringLiteral(" pw ")}));
    EXPECT_EQ(collectDeletionCredentials(true, QString(), {}, false).error,
              QStringLiteral("Enter your password to confirm"));
    EXPECT_EQ(collectDeletionCredentials(false, {}, QStringLiteral(" 123456 "), true).credentials,
              (DeletionCredentials{QStringLiteral("123456"), std::nullopt}));
    EXPECT_EQ(collectDeletionCredentials(false, {}, QStringLiteral("12345"), true).error,
              QStringLiteral("Enter the 6-digit code from your email"));
    // Before a code was sent the message asks for that step, since "Enter the 6-digit code" would
    // point to an email that doesn't exist.
    EXPECT_EQ(collectDeletionCredentials(false, {}, QString(), false).error,
              QStringLiteral("Send yourself a code first, then enter it here"));

    // Case, extra characters and inner spaces all count against the word; only spaces around it
    // are forgiven, as the last check shows.
    for (const char *word : {"delete", "", "DELETE!", "De LETE"})
        EXPECT_EQ(checkDeletionWord(QString::fromLatin1(word)),
                  QStringLiteral("Type DELETE exactly to confirm"))
            << word;
    EXPECT_FALSE(checkDeletionWord(QStringLiteral(" DELETE ")));
}

TEST(DeletionErrorText, OfflineQueuedOrNetworkSaysOfflineElseTheMessageOrFallback)
{
    const auto error = [](const char *message, bool network) {
        api::ApiRequestError::Fields fields;
        fields.message = QString::fromLatin1(message);
        fields.isNetworkError = network;
        return api::ApiRequestError(fields);
    };
    const QString fallback = QStringLiteral("fallback");
    // Either sign is enough: the special message without the network flag, or the flag with a
    // message of its own, which is then not shown.
    EXPECT_EQ(deletionErrorText(error("OFFLINE_QUEUED", false), fallback), kOfflineDeletionText);
    EXPECT_EQ(deletionErrorText(error("No connection", true), fallback), kOfflineDeletionText);
    EXPECT_EQ(deletionErrorText(error("Password is incorrect.", false), fallback),
              QStringLiteral("Password is incorrect."));
    EXPECT_EQ(deletionErrorText(error("", false), fallback), fallback);
}

TEST(RelativeEditTime, LabelsByLocalDayMinutesAndHours)
{
    using toolkit::time::Timestamp;
    // `now` is fixed and in local time, since the labels go by the local calendar day; the results
    // don't depend on when or in which zone the test runs.
    const Timestamp now = Timestamp::local(2026, 5, 20, 15, 0);
    struct Case {
        Timestamp moment;
        QString label;
    };
    // The future counts as "just now" up to 5:59 minutes ahead and as a date from 6:00. Hours are
    // rounded down, so 00:05 to 15:00, 14 h 55 min, is 14 hours. 23:59 the evening before is only
    // about 15 hours back but reads "yesterday", because the day changed. Six days back is still
    // counted; seven turns into a date.
    const Case cases[] = {
        {now.addSeconds(-30), QStringLiteral("just now")},
        {now.addSeconds(5 * 60 + 59), QStringLiteral("just now")},
        {now.addSeconds(6 * 60), dates::formattedDateLabel(toolkit::time::LocalDate(2026, 5, 20), 2026)},
        {now.addSeconds(-60), QStringLiteral("1 minute ago")},
        {now.addSeconds(-59 * 60), QStringLiteral("59 minutes ago")},
        {now.addSeconds(-60 * 60), QStringLiteral("1 hour ago")},
        {Timestamp::local(2026, 5, 20, 0, 5), QStringLiteral("14 hours ago")},
        {Timestamp::local(2026, 5, 19, 23, 59), QStringLiteral("yesterday")},
        {Timestamp::local(2026, 5, 14, 9, 0), QStringLiteral("6 days ago")},
        {Timestamp::local(2026, 5, 13, 9, 0), dates::formattedDateLabel(toolkit::time::LocalDate(2026, 5, 13), 2026)},
        {Timestamp::local(2025, 5, 21, 9, 0), dates::formattedDateLabel(toolkit::time::LocalDate(2025, 5, 21), 2026)},
        {Timestamp::local(2026, 6, 1, 9, 0), dates::formattedDateLabel(toolkit::time::LocalDate(2026, 6, 1), 2026)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.moment.toString().toStdString());
        EXPECT_EQ(dates::relativeEditTime(c.moment, now), c.label);
    }
    // The second argument is the current year; a date from another year has its own year added.
    EXPECT_TRUE(dates::formattedDateLabel(toolkit::time::LocalDate(2025, 5, 21), 2026).endsWith(u", 2025"));
}

} // namespace
