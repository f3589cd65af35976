/*
 * Pins the exact text produced by the span printer and the model exceptions. The two table tests
 * pair a printed value with its expected string and compare them row by row. The last test goes
 * through std::exception to check that what() gives the same text in UTF-8, then reads the
 * accessors of three exceptions directly.
 */
#include "app/models/exceptions.h"

#include <gtest/gtest.h>

#include <limits>

using namespace models;
using namespace std::chrono_literals;

namespace {

// Used for the bare row and for the row with a detail suffix, so both depend on the same wording.
const QString kOfflineMessage = QStringLiteral(
    "Cannot import while offline. Connect to the internet and run it again. An import is never "
    "queued for background sync, so nothing was left half-done and a re-run skips whatever "
    "already landed.");

TEST(AppExceptions, SpansPrintAsHoursMinutesSecondsAndMicroseconds)
{
    // Hours do not roll over into days, so 100h prints as 100, and a negative span gets one minus
    // in front of the whole text. The last row is the smallest 64-bit count, whose magnitude does
    // not fit in the same type: a printer that simply negates its input would overflow there.
    const std::vector<std::pair<std::chrono::microseconds, const char *>> cases = {
        {0us, "0:00:00.000000"},
        {30s, "0:00:30.000000"},
        {1500ms, "0:00:01.500000"},
        {1h + 2min + 3s + 4us, "1:02:03.000004"},
        {59min + 59s + 999999us, "0:59:59.999999"},
        {100h, "100:00:00.000000"},
        {-30s, "-0:00:30.000000"},
        {std::chrono::microseconds(std::numeric_limits<std::int64_t>::min()),
         "-2562047788:00:54.775808"},
    };
    for (const auto &[span, printed] : cases)
        EXPECT_EQ(printSpan(span), QString::fromLatin1(printed)) << printed;
}

TEST(AppExceptions, MessageIsThePrintedForm)
{
    // The optional second argument adds a suffix in brackets, and without it the text ends with no
    // empty brackets.
    const std::vector<std::pair<QString, QString>> cases = {
        {CircuitOpenException(30s).toString(),
         QStringLiteral("CircuitOpenException(retryAfter: 0:00:30.000000)")},
        {OfflineQueuedException().toString(), QStringLiteral("Operation queued for offline sync.")},
        {TokenPersistException(QStringLiteral("write failed")).toString(),
         QStringLiteral("TokenPersistException: write failed")},
        {TokenPersistException(QStringLiteral("write failed"), QStringLiteral("Locked")).toString(),
         QStringLiteral("TokenPersistException: write failed (Locked)")},
        {ImportOfflineException().toString(), kOfflineMessage},
        {ImportOfflineException(QStringLiteral("no connection")).toString(),
         kOfflineMessage + QStringLiteral(" (no connection)")},
        {ImportSessionExpiredException().toString(),
         QStringLiteral("The import stopped because the session expired. Sign in again and run it "
                        "once more, anything already imported is skipped.")},
        {TickTickParseException(QStringLiteral("missing header")).toString(),
         QStringLiteral("TickTickParseException: missing header")},
        {UpdateInstallerException(QStringLiteral("digest mismatch")).toString(),
         QStringLiteral("UpdateInstallerException: digest mismatch")},
    };
    for (const auto &[printed, expected] : cases)
        EXPECT_EQ(printed, expected);
}

TEST(AppExceptions, WhatGivesThePrintedFormAndFieldsStayReadable)
{
    try {
        throw TokenPersistException(QStringLiteral("sécurité"), QStringLiteral("cause"));
    } catch (const std::exception &e) {
        // A Latin-1 what() would not decode back to the accented letters here.
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("TokenPersistException: sécurité (cause)"));
    }
    const CircuitOpenException open(90s);
    EXPECT_EQ(open.retryAfter(), 90s);
    const ImportOfflineException offline;
    // A detail or cause that was not given stays nullopt, which is distinct from an empty string.
    EXPECT_EQ(offline.detail(), std::nullopt);
    const TokenPersistException persist(QStringLiteral("m"));
    EXPECT_EQ(persist.message(), QStringLiteral("m"));
    EXPECT_EQ(persist.cause(), std::nullopt);
}

} // namespace
