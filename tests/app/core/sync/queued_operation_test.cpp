/*
 * Checks how requests made offline are named, selected for queueing and stored. Tables of cases
 * pair a method and path with the expected type name or verdict, and stream the inputs into the
 * failure message. The JSON and decoding tests mostly start from one filled-in sample operation
 * and change a single field, so a failure points at that field. Decoding receives the current time
 * as an argument, so expiry is tested against a fixed moment and not the machine's clock.
 */
#include "app/core/sync/queued_operation.h"

#include <gtest/gtest.h>

namespace {

using core::sync::decodeOfflineQueue;
using core::sync::encodeOfflineQueue;
using core::sync::isOfflineQueueable;
using core::sync::Json;
using core::sync::QueuedOperation;
using core::sync::queuedOperationType;
using toolkit::time::Timestamp;

// POST, PUT and DELETE become create, update and delete in either letter case, while other methods
// are just lowercased. Only the first path segment counts, with or without a leading slash and
// without the query: "/notes/1/links?force=1" gives "notes", and "/?x=1" leaves nothing after the
// underscore.
TEST(QueuedOperationType, NamesMethodAndFirstSegment)
{
    struct Case {
        const char *method;
        const char *path;
        const char *type;
    };
    const Case cases[] = {
        {"POST", "/tasks", "create_tasks"},
        {"PUT", "/tasks/7", "update_tasks"},
        {"DELETE", "/notes/1/links?force=1", "delete_notes"},
        {"PATCH", "/users/me", "patch_users"},
        {"post", "/tasks", "create_tasks"},
        {"OPTIONS", "/tasks", "options_tasks"},
        {"POST", "/", "create_"},
        {"POST", "habits/3", "create_habits"},
        {"POST", "/?x=1", "create_"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(queuedOperationType(QString::fromLatin1(c.method), QString::fromLatin1(c.path)),
                  QString::fromLatin1(c.type))
            << c.method << " " << c.path;
}

TEST(OfflineQueueable, MethodsFlagAndExemptPaths)
{
    struct Case {
        const char *method;
        const char *path;
        // The caller's own opt-out. It wins over an otherwise queueable request, as the two POST
        // "/tasks" rows show.
        bool never;
        bool queueable;
    };
    // Exemption is not decided by the first segment alone: "/users/me" may be queued, while
    // "/users/me/password" and "/users/me/import/file" may not. The query is cut off before the
    // comparison, so "/imports?x=1" is still exempt.
    const Case cases[] = {
        {"POST", "/tasks", false, true},
        {"patch", "/tasks/1", false, true},
        {"DELETE", "/tasks/1?x=1", false, true},
        {"GET", "/tasks", false, false},
        {"HEAD", "/tasks", false, false},
        {"POST", "/tasks", true, false},
        {"POST", "/chat", false, false},
        {"POST", "/chat/sessions/1/messages", false, false},
        {"POST", "/chats", false, true}, // only whole segments are exempt
        {"POST", "/attachments/upload", false, false},
        {"POST", "/imports?x=1", false, false},
        {"POST", "/graph/relationships", false, false},
        {"POST", "/graph/clicks/batch", false, false},
        {"POST", "/auth/google/complete", false, false},
        {"POST", "/auth/login", false, false},
        {"POST", "/health", false, false},
        {"POST", "/users/me/import/file", false, false},
        // Password-bearing bodies never go to the queue file.
        {"POST", "/users/me/password", false, false},
        {"POST", "/users/me/email", false, false},
        {"PATCH", "/users/me", false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isOfflineQueueable(QString::fromLatin1(c.method), QString::fromLatin1(c.path),
                                     c.never),
                  c.queueable)
            << c.method << " " << c.path << " never=" << c.never;
}

// The retry count and the restamp flag differ from their defaults of 0 and false, so a field lost
// on the way through JSON breaks the equality checks.
QueuedOperation sampleOperation()
{
    QueuedOperation op;
    op.id = QStringLiteral("0123456789abcdef0123456789abcdef");
    op.type = QStringLiteral("update_tasks");
    op.endpoint = QStringLiteral("/tasks/1");
    op.method = QStringLiteral("PUT");
    op.data = Json{{"title", "é x"}, {"expected_version", 5}};
    op.createdAt = Timestamp::local(2026, 1, 14, 9, 30, 0, 250);
    op.retryCount = 2;
    op.versionRestamped = true;
    return op;
}

TEST(QueuedOperationJson, WritesLocalTimeAndReadsBackEqual)
{
    const QueuedOperation op = sampleOperation();
    const Json json = op.toJson();
    EXPECT_EQ(json["createdAt"], "2026-01-14T09:30:00.250");
    // fromJson returns an optional, and an empty one never equals an operation, so this also fails
    // when reading fails.
    EXPECT_EQ(QueuedOperation::fromJson(json), op);

    // The microsecond digits are written only when needed: 250 ms alone ends in ".250", and 7 µs
    // more make it ".250007".
    QueuedOperation micro = op;
    micro.createdAt = Timestamp::local(2026, 1, 14, 9, 30, 0, 250, 7);
    EXPECT_EQ(micro.toJson()["createdAt"], "2026-01-14T09:30:00.250007");
}

TEST(QueuedOperationJson, OptionalFieldsDefaultAndTextsAreRequired)
{
    const Json minimal = {{"id", "a"},         {"type", "create_tasks"},
                          {"endpoint", "/tasks"}, {"method", "POST"},
                          {"createdAt", "2026-01-15T11:00:00.000"}};
    const auto op = QueuedOperation::fromJson(minimal);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->retryCount, 0);
    EXPECT_FALSE(op->versionRestamped);
    EXPECT_TRUE(op->data.is_null());

    // Each key is tried first with a number, which must not be converted to text, and then
    // missing. Copying the minimal object each time keeps the other four keys valid.
    for (const char *key : {"id", "type", "endpoint", "method", "createdAt"}) {
        Json broken = minimal;
        broken[key] = 5;
        EXPECT_FALSE(QueuedOperation::fromJson(broken)) << key;
        broken.erase(key);
        EXPECT_FALSE(QueuedOperation::fromJson(broken)) << key;
    }
    Json badTime = minimal;
    badTime["createdAt"] = "yesterday";
    EXPECT_FALSE(QueuedOperation::fromJson(badTime));
}

TEST(DecodeOfflineQueue, WholeTextUnreadableIsDiscarded)
{
    const Timestamp now = Timestamp::local(2026, 1, 15, 12);
    for (const char *text : {"not json", "{\"a\":1}", "\"text\"", ""}) {
        const auto decoded = decodeOfflineQueue(QByteArray(text), now);
        EXPECT_TRUE(decoded.discarded) << text;
        EXPECT_TRUE(decoded.kept.isEmpty()) << text;
    }
}

TEST(DecodeOfflineQueue, DamagedEntryIsSkippedAndOthersKeptInOrder)
{
    const Timestamp now = Timestamp::local(2026, 1, 15, 12);
    QueuedOperation first = sampleOperation();
    QueuedOperation second = sampleOperation();
    second.id = QStringLiteral("second");
    // The two damaged entries differ in kind, an object with a numeric id and a bare string. Both
    // add to the unreadable count without setting the discarded flag, which is kept for a text
    // that is no list at all.
    Json list = Json::array({first.toJson(), Json{{"id", 3}}, "junk", second.toJson()});
    const auto decoded = decodeOfflineQueue(toolkit::json::dumpBytes(list), now);
    EXPECT_FALSE(decoded.discarded);
    EXPECT_EQ(decoded.unreadable, 2);
    ASSERT_EQ(decoded.kept.size(), 2);
    EXPECT_EQ(decoded.kept[0], first);
    EXPECT_EQ(decoded.kept[1], second);
}

TEST(DecodeOfflineQueue, ExpiresAtSevenDays)
{
    const Timestamp now = Timestamp::local(2026, 1, 15, 12);
    struct Case {
        std::int64_t ageMicros;
        bool kept;
    };
    // The limit itself is already too old: 604,800,000,000 µs expires and one microsecond less is
    // kept. The LL suffix stands on the first factor so that the whole product is computed in 64
    // bits.
    const std::int64_t week = 7LL * 24 * 3600 * 1'000'000;
    const Case cases[] = {{week - 1, true}, {week, false}, {2 * 24 * 3600 * 1'000'000LL, true},
                          {8 * 24 * 3600 * 1'000'000LL, false}, {-3'600'000'000LL, true}};
    for (const auto &c : cases) {
        QueuedOperation op = sampleOperation();
        // A negative age puts the creation time after now, as when the clock was set back. Such an
        // operation is kept.
        op.createdAt = now.addMicroseconds(-c.ageMicros);
        // The case just under a week also needs the microseconds to survive encoding. Cut to
        // milliseconds, its creation time would lie exactly a week back and expire.
        const auto decoded = decodeOfflineQueue(encodeOfflineQueue({op}), now);
        EXPECT_EQ(decoded.kept.size(), c.kept ? 1 : 0) << c.ageMicros;
        EXPECT_EQ(decoded.expired.size(), c.kept ? 0 : 1) << c.ageMicros;
    }
}

} // namespace
