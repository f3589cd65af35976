/*
 * Checks the sentence shown when a queued operation could not be replayed, and whether it asks for
 * a sync. Each row fills in only the method, endpoint, status and message of the outcome.
 */
#include "app/core/sync/replay_outcome_notice.h"

#include <gtest/gtest.h>

namespace {

using core::sync::ReplayOutcome;

TEST(ReplayOutcomeNotice, VerbAndItemFromTheOperation)
{
    struct Case {
        const char *method;
        const char *endpoint;
        // Absent when no HTTP status belongs to the outcome, as for an operation that expired in
        // the queue.
        std::optional<int> status;
        const char *message;
        const char *text;
        bool sync;
    };
    // The item is the first path segment without its plural s, so "/habits/3/checkins" speaks of a
    // habit. "s" and "people" stay as they are, and a bare "/" becomes "item". Only the 409 row
    // replaces the message with fixed wording and requests a sync.
    const Case cases[] = {
        {"POST", "/habits/3/checkins", 409, "conflict (server-side version is newer)",
         "Couldn't create habit, the saved version is newer than your edit. Refreshing so you "
         "can try again.",
         true},
        {"DELETE", "/tasks/9", 404, "server rejected (404)",
         "Couldn't delete task, server rejected (404)", false},
        {"patch", "/notes/1?x=1", std::nullopt, "expired: queued offline for over 7 days",
         "Couldn't update note, expired: queued offline for over 7 days", false},
        {"PUT", "/s", 500, "server error (500)", "Couldn't update s, server error (500)", false},
        {"OPTIONS", "/", std::nullopt, "unsupported method OPTIONS",
         "Couldn't sync item, unsupported method OPTIONS", false},
        {"POST", "/people", 400, "server rejected (400)", "Couldn't create people, server rejected (400)",
         false},
    };
    for (const auto &c : cases) {
        ReplayOutcome outcome;
        outcome.operation.method = QString::fromLatin1(c.method);
        outcome.operation.endpoint = QString::fromLatin1(c.endpoint);
        outcome.status = c.status;
        outcome.message = QString::fromLatin1(c.message);
        const auto notice = core::sync::replayOutcomeNotice(outcome);
        EXPECT_EQ(notice.text, QString::fromLatin1(c.text)) << c.endpoint;
        EXPECT_EQ(notice.requestsSync, c.sync) << c.endpoint;
    }
}

} // namespace
