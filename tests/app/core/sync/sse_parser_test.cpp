/*
 * Tests the path from raw server-sent event bytes to typed events. The parser turns chunks into
 * the data text of complete frames, and a second step turns each text into an event or into
 * nothing. One table of streams is replayed with many different cuts, because the network may
 * split the bytes anywhere. Further tests pin down line endings, broken UTF-8, logging and the
 * reminder key.
 */
#include "app/core/sync/realtime_event.h"
#include "app/core/sync/sse_parser.h"

#include "toolkit/log/log.h"

#include <gtest/gtest.h>

namespace {

using core::sync::RealtimeEvent;
using core::sync::ReminderEvent;
using core::sync::SseDecodeError;
using core::sync::SseParser;
using core::sync::SyncInvalidateEvent;
using core::sync::UpdateAvailableEvent;
using toolkit::time::Timestamp;

SyncInvalidateEvent invalidate(std::initializer_list<const char *> keys)
{
    SyncInvalidateEvent event;
    for (const char *k : keys)
        event.entities.insert(QString::fromUtf8(k));
    return event;
}

// Turns events into text so that a failed comparison is readable. The keys are sorted because a
// QSet has no fixed order. An event that is neither a reminder nor an invalidation must be an
// update, or std::get throws.
std::string describe(const QList<RealtimeEvent> &events)
{
    std::string out;
    for (const auto &e : events) {
        if (const auto *r = std::get_if<ReminderEvent>(&e))
            out += "reminder(" + core::sync::reminderKey(*r).toStdString() + ", "
                   + r->title.toStdString() + ", " + r->body.toStdString() + ") ";
        else if (const auto *s = std::get_if<SyncInvalidateEvent>(&e)) {
            QStringList keys(s->entities.begin(), s->entities.end());
            keys.sort();
            out += "invalidate(" + keys.join(u',').toStdString() + ") ";
        } else
            out += "update(" + std::get<UpdateAvailableEvent>(e).platform.toStdString() + ") ";
    }
    return out;
}

// Texts that yield no event are dropped here, so a skipped frame shows up only as a shorter list.
QList<RealtimeEvent> eventsOf(const QStringList &blocks)
{
    QList<RealtimeEvent> events;
    for (const QString &data : blocks)
        if (auto event = core::sync::realtimeEventFromData(data))
            events.push_back(std::move(*event));
    return events;
}

// The events of the whole stream, read to its end, cut at those offsets.
QList<RealtimeEvent> feedInChunks(const QByteArray &bytes, const QList<qsizetype> &cuts)
{
    SseParser parser;
    QStringList blocks;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        blocks += parser.feed(QByteArrayView(bytes).sliced(from, cut - from));
        from = cut;
    }
    blocks += parser.feed(QByteArrayView(bytes).sliced(from));
    // A last frame that lacks its blank line comes out only here.
    if (std::optional<QString> last = parser.finish())
        blocks.push_back(*last);
    return eventsOf(blocks);
}

struct SseCase {
    const char *name;
    QByteArray stream;
    QList<RealtimeEvent> events;
};

QList<SseCase> sseCases()
{
    // The stream gives the time as 10:00 at +01:00, which is 9:00 UTC. Its body is the number 3,
    // which is treated as no text and does not make the event invalid.
    const ReminderEvent reminder{QStringLiteral("task"), QStringLiteral("t1"),
                                 Timestamp::utc(2026, 1, 15, 9, 0), QStringLiteral("Café ☕"),
                                 QString()};
    return {
        {"single frame", "data: {\"type\":\"sync_invalidate\",\"entities\":[\"tasks\"]}\n\n",
         {invalidate({"tasks"})}},
        {"no space after colon, event line ignored",
         "event: reminder\nid: 7\nretry: 100\ndata:{\"type\":\"update_available\",\"platform\":\"linux\"}\n\n",
         {UpdateAvailableEvent{QStringLiteral("linux")}}},
        {"data lines joined with a line feed",
         "data: {\"type\":\"sync_invalidate\",\ndata: \"entities\":[\"notes\",\"tasks\"]}\n\n",
         {invalidate({"notes", "tasks"})}},
        {"comments and empty frames", ": ping\n\n\n\n: hi\ndata: {\"type\":\"sync_invalidate\"}\n\n",
         {invalidate({})}},
        {"entities not a list means everything",
         "data: {\"type\":\"sync_invalidate\",\"entities\":\"tasks\"}\n\n", {invalidate({})}},
        {"multibyte text and reminder fields",
         "data: {\"type\":\"reminder\",\"entity_type\":\"task\",\"entity_id\":\"t1\","
         "\"fire_at\":\"2026-01-15T10:00:00+01:00\",\"title\":\"Café ☕\",\"body\":3}\n\n",
         {reminder}},
        {"reminder without a required field or with a bad time is no event",
         "data: {\"type\":\"reminder\",\"entity_type\":\"task\",\"fire_at\":\"2026-01-15T10:00:00Z\"}\n\n"
         "data: {\"type\":\"reminder\",\"entity_type\":\"task\",\"entity_id\":\"t\",\"fire_at\":\"soon\"}\n\n"
         "data: {\"type\":\"update_available\"}\n\n"
         "data: {\"type\":\"nope\"}\n\ndata: {\"type\":1}\n\n",
         {}},
        {"malformed JSON is skipped, the next frame still read",
         "data: {oops\n\ndata: [1]\n\ndata: {\"type\":\"sync_invalidate\",\"entities\":[\"tags\"]}\n\n",
         {invalidate({"tags"})}},
        {"CRLF and a lone CR end lines as LF does",
         "data: {\"type\":\"sync_invalidate\",\"entities\":[\"a\"]}\r\n\r\n"
         ": ping\r\rdata: {\"type\":\"sync_invalidate\",\r\ndata: \"entities\":[\"b\"]}\r\r"
         "data: {\"type\":\"sync_invalidate\",\"entities\":[\"c\"]}\n\n",
         {invalidate({"a"}), invalidate({"b"}), invalidate({"c"})}},
        {"a last frame without a blank line is read at the end",
         "data: {\"type\":\"sync_invalidate\",\"entities\":[\"a\"]}\n\ndata: {\"type\":\"sync_invalidate\"}\n",
         {invalidate({"a"}), invalidate({})}},
        {"blank rest at the end is nothing", ": ping\n\n \n", {}},
        {"data without a value", "data:\n\ndata: \n\n", {}},
    };
}

TEST(SseParser, SameEventsWhereverTheStreamIsCut)
{
    for (const auto &c : sseCases()) {
        const std::string expected = describe(c.events);
        EXPECT_EQ(describe(feedInChunks(c.stream, {})), expected) << c.name;
        // Both ends are included, so an empty first or last chunk is tried too. The cuts in
        // between also fall inside multibyte characters and between CR and LF.
        for (qsizetype cut = 0; cut <= c.stream.size(); ++cut)
            EXPECT_EQ(describe(feedInChunks(c.stream, {cut})), expected) << c.name << " cut " << cut;
        QList<qsizetype> everyByte;
        // Starts at 1 and stops before the end so that each chunk holds exactly one byte. The last
        // byte is fed after the final cut.
        for (qsizetype i = 1; i < c.stream.size(); ++i)
            everyByte.push_back(i);
        EXPECT_EQ(describe(feedInChunks(c.stream, everyByte)), expected) << c.name << " bytewise";
    }
}

TEST(SseParser, EventArrivesOnlyWithItsFrameEnd)
{
    SseParser parser;
    EXPECT_TRUE(parser.feed("data: {\"type\":\"update_available\",\"platform\":\"x\"}").isEmpty());
    EXPECT_TRUE(parser.feed("\n").isEmpty());
    // The first line feed ended the data line and this one is the blank line that completes the
    // frame.
    EXPECT_EQ(parser.feed("\n").size(), 1);
    EXPECT_TRUE(parser.pending().isEmpty());
    // A CR at a chunk's end has ended its line already; the LF that follows adds no second one.
    EXPECT_TRUE(parser.feed("data: 1\r").isEmpty());
    EXPECT_TRUE(parser.feed("\n").isEmpty());
    // This CR ends an empty line and so completes the frame with the data "1". Had the lone LF
    // before it counted as a line end, the frame would have come out one call earlier.
    EXPECT_EQ(parser.feed("\r\n"), QStringList{QStringLiteral("1")});
}

TEST(SseParser, BlockDataFollowsTheLineRules)
{
    // Only one space after the colon is removed, so "data:  c" keeps a leading space. A single
    // data line without a value gives nothing, but two of them are joined by a line feed, and that
    // is data.
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"data: a\ndata:b\ndata:  c", QStringLiteral("a\nb\n c")},
        {": only a comment", std::nullopt},
        {"event: x\nid: 3\nretry: 10", std::nullopt},
        {"data", std::nullopt},
        {"data:", std::nullopt},
        {"data: ", std::nullopt},
        {"data:\ndata:", QStringLiteral("\n")},
        {"  \n ", std::nullopt},
    };
    for (const auto &[block, data] : cases)
        EXPECT_EQ(core::sync::sseBlockData(QString::fromUtf8(block)), data) << block;
}

TEST(SseParser, MalformedUtf8EndsTheStream)
{
    // Three ways to break UTF-8: a byte that never occurs in it, a lead byte without its
    // continuation byte, and an encoded surrogate.
    for (const QByteArray &bad : {QByteArray("data: \xff\n\n"), QByteArray("data: \xc3\x28\n\n"),
                                 QByteArray("data: \xed\xa0\x80\n\n")}) {
        SseParser parser;
        EXPECT_THROW((void)parser.feed(bad), SseDecodeError) << bad.toHex().toStdString();
        // Once broken, the parser does not resume mid-stream.
        EXPECT_THROW((void)parser.feed(": ok\n\n"), SseDecodeError);
    }
    SseParser cut;
    // Two bytes of a three-byte character are no error yet, since the third may come with the next
    // chunk. Only the end of the stream settles it.
    EXPECT_NO_THROW((void)cut.feed("data: \xe2\x98"));
    EXPECT_THROW((void)cut.finish(), SseDecodeError);
    SseParser whole;
    (void)whole.feed("data: \xe2\x98\x95\n\n");
    EXPECT_NO_THROW((void)whole.finish());
}

TEST(SseParser, ParseErrorIsLogged)
{
    toolkit::log::Capture log;
    // Malformed JSON yields no event and does not throw, so one bad frame cannot end the stream.
    EXPECT_FALSE(core::sync::realtimeEventFromData(QStringLiteral("{x")));
    EXPECT_TRUE(log.contains(QStringLiteral("[Realtime] SSE parse error: ")));
}

TEST(ReminderKey, UsesUtcFireTime)
{
    // 10:15 at +02:00 is written as 08:15 UTC. The same moment given with another offset therefore
    // yields the same key, which recognising a repeated reminder depends on.
    EXPECT_EQ(core::sync::reminderKey(QStringLiteral("task"), QStringLiteral("42"),
                                      *Timestamp::parse(u"2026-03-01T10:15:00+02:00")),
              QStringLiteral("task:42|2026-03-01T08:15:00.000Z"));
}

} // namespace
