/*
 * Covers notes in both directions between server JSON and records, the bodies sent to create and
 * update them, attachments, and the helpers that order archived notes and handle the change of
 * day. Reading tests copy a complete JSON text and alter one key at a time, through the readers
 * from record_checks. Update bodies run as a parameterised suite whose rows pair a request with
 * the exact JSON it must produce. The helper tests build notes from the three required keys and
 * then set the dates that matter.
 */
#include "app/models/note.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {

// Carries all sixteen keys a note is written with, none of them null. The content_delta value is a
// string that itself holds JSON, hence the escaped quotes.
const char *kFullNote = R"({"id": "n1", "title": "Standup", "content": "Ship it",
  "content_delta": "{\"blocks\":[]}", "area_id": "a1", "project_id": "p1", "is_pinned": true,
  "sort_order": 5, "created_at": "2025-03-01T10:00:00.000Z",
  "updated_at": "2025-03-02T11:30:00.250Z", "archived_at": "2025-03-03T08:00:00.000Z",
  "is_daily_note": true, "daily_note_date": "2025-03-09", "is_scratch_pad": false,
  "version": 4, "google_event_id": "evt-9"})";


// Gives the smallest object that can be read as a note: id and the two timestamps. All other
// fields are at their defaults, so a test sees only what it sets afterwards.
Note minimalNote(const QString &id)
{
    return readBoth<Note>(Json{{"id", id.toStdString()},
                               {"created_at", "2025-03-01T10:00:00.000Z"},
                               {"updated_at", "2025-03-01T10:00:00.000Z"}});
}

TEST(NoteRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Json server = Json::parse(kFullNote);
    const Note note = readBoth<Note>(server);
    EXPECT_EQ(note.title, QStringLiteral("Standup"));
    EXPECT_EQ(note.contentDelta, QStringLiteral("{\"blocks\":[]}")) << "kept as text, not parsed";
    EXPECT_TRUE(note.isPinned);
    // The fraction .250 in updated_at has to survive the read as 250 milliseconds.
    EXPECT_EQ(note.updatedAt.fields().millisecond, 250);
    EXPECT_EQ(note.googleEventId, QStringLiteral("evt-9"));
    const Json written = toJson(note);
    // The key lists are compared before the whole objects, so a lost or misplaced key shows up by
    // name.
    EXPECT_EQ(keysOf(written), keysOf(server));
    EXPECT_EQ(written, server);
    // Goes once more through the encoded text, so writing and reading again must end in an equal
    // record.
    EXPECT_EQ(readBoth<Note>(Json::parse(encode(note))), note);
}

TEST(NoteRecord, MissingKeysTakeTheirDefaultsAndNumbersDropFractions)
{
    // Fractions are cut and not rounded: 2.7 becomes 2, where rounding would give 3. The null
    // title reads as an empty string, and the timestamps are accepted without a fraction of a
    // second.
    const Note n = readBoth<Note>(Json::parse(
        R"({"id": "n", "created_at": "2025-03-01T10:00:00Z", "updated_at": "2025-03-01T10:00:00Z",
            "title": null, "sort_order": 2.7, "version": 3.0})"));
    EXPECT_EQ(n.title, QString());
    EXPECT_FALSE(n.isPinned);
    EXPECT_EQ(n.sortOrder, 2);
    EXPECT_FALSE(n.isDailyNote);
    EXPECT_FALSE(n.isScratchPad);
    EXPECT_EQ(n.version, 3);
    EXPECT_EQ(n.archivedAt, std::nullopt);

    const Note bare = minimalNote(QStringLiteral("n"));
    // The version starts at 1 and not at 0 when the server sends none.
    EXPECT_EQ(bare.version, 1);
    EXPECT_EQ(bare.sortOrder, 0);
    const Json written = toJson(bare);
    // A note read from three keys is still written with all sixteen.
    EXPECT_EQ(written.size(), 16u);
    ASSERT_TRUE(written.contains("archived_at"));
    EXPECT_TRUE(written["archived_at"].is_null()) << "written as null, not left out";
}

TEST(NoteRecord, RequiredKeysAndWrongKindsFailTheRead)
{
    for (const char *key : {"id", "created_at", "updated_at"}) {
        // Null, a number and an object are each refused for the three required keys. The absent
        // key is a case of its own after this loop.
        for (const Json &bad : {Json(nullptr), Json(7), Json::object()}) {
            Json object = Json::parse(kFullNote);
            object[key] = bad;
            EXPECT_FALSE(tryReadBoth<Note>(object)) << key << " = " << bad.dump();
        }
        Json object = Json::parse(kFullNote);
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<Note>(object)) << key << " missing";
    }
    // Fields that may be missing still have to be of the right kind when present. A null title is
    // fine but 5 is not, "1" is not turned into a number, and 20250309 is not taken for a date.
    const std::vector<std::pair<const char *, Json>> wrongKinds = {
        {"title", 5}, {"content", true}, {"is_pinned", "yes"}, {"sort_order", "1"},
        {"archived_at", "last week"}, {"daily_note_date", 20250309}, {"version", false}};
    for (const auto &[key, bad] : wrongKinds) {
        Json object = Json::parse(kFullNote);
        object[key] = bad;
        EXPECT_FALSE(tryReadBoth<Note>(object)) << key;
    }
}

TEST(NoteRecord, DailyNoteDateIsTheCalendarDayAsWritten)
{
    // A date, or the date part of a UTC or a local timestamp: west of UTC midnight UTC is still
    // that day, and no change of the machine's zone moves it.
    for (const char *written : {"2025-03-09", "2025-03-09T00:00:00Z", "2025-03-09T00:00:00.000"}) {
        Json object = Json::parse(kFullNote);
        object["daily_note_date"] = written;
        const Note note = readBoth<Note>(object);
        EXPECT_EQ(note.dailyNoteDate, LocalDate(2025, 3, 9)) << written;
        // Whichever form was read, only the plain date is written back.
        EXPECT_EQ(toJson(note)["daily_note_date"], "2025-03-09") << written;
    }
}

TEST(NoteRecord, EqualityHashAndPrintedForm)
{
    const Note a = readBoth<Note>(Json::parse(kFullNote));
    Note b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    b.version = 5;
    EXPECT_NE(a, b);
    // Resets b, so that the next inequality comes from the content alone and not from the version
    // changed above.
    b = a;
    b.content = std::nullopt;
    EXPECT_NE(a, b);
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Note(id: n1, title: Standup, content: Ship it, ")))
        << printed.toStdString();
    // Timestamps print with a space between date and time, while the JSON form has a T there.
    EXPECT_TRUE(printed.contains(QStringLiteral(", archivedAt: 2025-03-03 08:00:00.000Z, ")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral(", version: 4, googleEventId: evt-9)")));
}

TEST(CreateNoteRequest, WritesItsEightKeysAlwaysAndNeverTheImportFields)
{
    CreateNoteRequest r;
    r.id = QStringLiteral("c1");
    r.title = QStringLiteral("Idea");
    // The import fields are filled on purpose: the body must leave them out even when they hold a
    // value, while the printed form shows them.
    r.importSource = QStringLiteral("never sent");
    r.importExternalId = QStringLiteral("never sent");
    EXPECT_EQ(toJson(r), Json::parse(R"({"id": "c1", "title": "Idea", "content": null,
        "content_delta": null, "area_id": null, "project_id": null, "is_pinned": false,
        "google_event_id": null})"));
    // The list is in writing order, so this fails if a key moves as well as if one is added or
    // lost.
    EXPECT_EQ(keysOf(toJson(r)),
              (std::vector<std::string>{"id", "title", "content", "content_delta", "area_id",
                                        "project_id", "is_pinned", "google_event_id"}));
    // An id left unset is written as null and its key stays in the body.
    CreateNoteRequest serverChoosesId;
    EXPECT_TRUE(toJson(serverChoosesId)["id"].is_null());
    EXPECT_TRUE(toString(r).endsWith(
        QStringLiteral(", importSource: never sent, importExternalId: never sent)")))
        << "printed though not written";
}

// One row of the update suite: the request to write and the body it must give, as JSON text that
// is parsed when the test runs.
struct NoteUpdateCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores, as GoogleTest demands.
    const char *name;
    UpdateNoteRequest request;
    const char *body;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const NoteUpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Lets a table row fill in a request within a single expression. The function is called at once on
// a fresh request, so fields it does not touch stay unset, and it must not be empty, since calling
// an empty std::function throws.
UpdateNoteRequest makeNoteUpdate(const std::function<void(UpdateNoteRequest &)> &set)
{
    UpdateNoteRequest r;
    set(r);
    return r;
}

// Holds no state; it exists to hand the row to the test body.
class NoteUpdateBody : public ::testing::TestWithParam<NoteUpdateCase> {};

TEST_P(NoteUpdateBody, WritesTheSetKeysInOrder)
{
    const Json body = toJson(GetParam().request);
    const Json expected = Json::parse(GetParam().body);
    EXPECT_EQ(body, expected) << body.dump();
    // Compares the keys in sequence, so the order inside each row's expected text matters too.
    EXPECT_EQ(keysOf(body), keysOf(expected)) << body.dump();
}

// An update field such as the area has three states: unset leaves its key out, a value writes that
// value, and cleared writes null. The rows below go through these states and then through the
// fields that are kept out of the body.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoteUpdateBody,
    ::testing::Values(
        NoteUpdateCase{"nothing", {}, "{}"},
        NoteUpdateCase{"titleOnly", makeNoteUpdate([](auto &r) { r.title = QStringLiteral("T"); }),
                   R"({"title": "T"})"},
        NoteUpdateCase{"clearAreaReachesTheServer", makeNoteUpdate([](auto &r) { r.areaId = cleared; }),
                   R"({"area_id": null})"},
        NoteUpdateCase{"clearAreaWinsOverAValue",
                   makeNoteUpdate([](auto &r) {
                       // The later assignment replaces the earlier one, so the body has null and
                       // no trace of "a2".
                       r.areaId = QStringLiteral("a2");
                       r.areaId = cleared;
                   }),
                   R"({"area_id": null})"},
        NoteUpdateCase{"clearProject", makeNoteUpdate([](auto &r) { r.projectId = cleared; }),
                   R"({"project_id": null})"},
        NoteUpdateCase{"clearProjectWinsOverAValue",
                   makeNoteUpdate([](auto &r) {
                       r.projectId = QStringLiteral("p2");
                       r.projectId = cleared;
                   }),
                   R"({"project_id": null})"},
        NoteUpdateCase{"pinAndOrderAreNeverSent",
                   makeNoteUpdate([](auto &r) {
                       // The request can hold the pin and the order, but neither is written, so
                       // the body stays an empty object.
                       r.isPinned = true;
                       r.sortOrder = 3;
                   }),
                   "{}"},
        NoteUpdateCase{"convertDailyNote",
                   makeNoteUpdate([](auto &r) {
                       r.title = QStringLiteral("Mon");
                       r.contentDelta = QStringLiteral("[]");
                       // False must reach the body. If it were treated like an unset field, a
                       // daily note could not be turned into a plain one by this request.
                       r.isDailyNote = false;
                       r.expectedVersion = 6;
                   }),
                   R"({"title": "Mon", "content_delta": "[]", "is_daily_note": false,
                       "expected_version": 6})"},
        NoteUpdateCase{"everything",
                   makeNoteUpdate([](auto &r) {
                       // The fields are set in exactly the reverse of the writing order, which
                       // shows that the order of keys does not depend on the order of assignments.
                       r.expectedVersion = 2;
                       r.isDailyNote = true;
                       r.projectId = QStringLiteral("p");
                       r.areaId = QStringLiteral("a");
                       r.contentDelta = QStringLiteral("{}");
                       r.title = QStringLiteral("T");
                   }),
                   R"({"title": "T", "content_delta": "{}", "area_id": "a", "project_id": "p",
                       "is_daily_note": true, "expected_version": 2})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UpdateNoteRequest, JsonFormHoldsOnlyTheSetFields)
{
    UpdateNoteRequest r;
    // A field that is written next to two that are not: the result must be the title alone.
    r.title = QStringLiteral("T");
    r.isPinned = true;
    r.sortOrder = 9;
    EXPECT_EQ(toJson(r), Json::parse(R"({"title": "T"})"));
    EXPECT_FALSE(toJson(r).contains("content")) << "an update never carries plain text";
}

// An image, so width and height are filled in; the test below turns it into a file without them.
const char *kAttachment = R"({"id": "f1", "filename": "f1.png", "original_filename": "cat.png",
  "mime_type": "image/png", "size_bytes": 2048, "width": 640, "height": 480,
  "created_at": "2025-03-01T10:00:00.000Z", "download_url": "https://files.example/f1"})";

TEST(AttachmentRecord, ReadsAndWritesItsNineKeys)
{
    const Json server = Json::parse(kAttachment);
    const Attachment a = readBoth<Attachment>(server);
    EXPECT_EQ(a.originalFilename, QStringLiteral("cat.png"));
    EXPECT_EQ(a.width, 640);
    EXPECT_EQ(toJson(a), server);
    EXPECT_EQ(keysOf(toJson(a)), keysOf(server));

    // Width is absent and height is null, and both read as unset. The size 2048.9 loses its
    // fraction and becomes 2048.
    Json document = server;
    document.erase("width");
    document["height"] = nullptr;
    document["size_bytes"] = 2048.9;
    const Attachment file = readBoth<Attachment>(document);
    EXPECT_EQ(file.sizeBytes, 2048);
    EXPECT_EQ(file.width, std::nullopt);
    // Both sizes come back as null, including the width whose key was not there on reading.
    const Json written = toJson(file);
    EXPECT_TRUE(written["width"].is_null());
    EXPECT_TRUE(written["height"].is_null());

    // Seven of the nine keys are required. Width and height are left out of this list because a
    // file may lack them.
    for (const char *key : {"id", "filename", "original_filename", "mime_type", "size_bytes",
                            "created_at", "download_url"}) {
        Json missing = server;
        missing.erase(key);
        EXPECT_FALSE(tryReadBoth<Attachment>(missing)) << key;
    }
    EXPECT_TRUE(toString(a).startsWith(QStringLiteral("Attachment(id: f1, filename: f1.png, ")));
}

TEST(ArchivedNotes, NewestFirstWithUnstampedNotesByTheirLastChange)
{
    // Sets the two times that decide the order; a note without an archive time is placed by its
    // last update.
    const auto note = [](const char *id, std::optional<Timestamp> archived, Timestamp updated) {
        Note n = minimalNote(QString::fromLatin1(id));
        n.archivedAt = archived;
        n.updatedAt = updated;
        return n;
    };
    const Timestamp today = Timestamp::utc(2025, 3, 10, 9);
    const Timestamp yesterday = Timestamp::utc(2025, 3, 9, 9);
    // The sort key is the archive time, or the update time when there is none. "archivedLastYear"
    // was updated latest of all, at 12:00 on 10 March, yet its stamp of June 2024 puts it last.
    // The unstamped note counts as 9:00 that day and comes first. The two notes archived yesterday
    // have equal keys and must keep the order they came in.
    const QList<Note> notes = {
        note("archivedYesterday", yesterday, Timestamp::utc(2025, 1, 1)),
        note("neverStampedUpdatedToday", std::nullopt, today),
        note("archivedLastYear", Timestamp::utc(2024, 6, 1), Timestamp::utc(2025, 3, 10, 12)),
        note("tieKeepsOrder", yesterday, Timestamp::utc(2025, 1, 1)),
    };
    QStringList order;
    for (const Note &n : archivedNotesNewestFirst(notes))
        order << n.id;
    EXPECT_EQ(order, (QStringList{"neverStampedUpdatedToday", "archivedYesterday", "tieKeepsOrder",
                                  "archivedLastYear"}));
}

TEST(DailyNoteDays, RefreshAtMidnightOnlyAfterEditingHasPaused)
{
    const Timestamp midnight = Timestamp::local(2025, 3, 10);
    // Each number is the time from the last edit to midnight in microseconds. Whole seconds are
    // compared with a pause of 60, so 59'999'999 counts as 59 and is not due, while 60'000'000 is.
    const std::vector<std::pair<std::optional<qint64>, bool>> cases = {
        {std::nullopt, true},     // no edit yet
        {59'000'000, false},      // 59 s ago
        {59'999'999, false},      // whole seconds: still 59
        {60'000'000, true},       // exactly the pause
        {3'600'000'000, true},    // an hour ago
        {-5'000'000, false},      // an edit stamped after now (clock moved back)
    };
    for (const auto &[agoMicros, due] : cases) {
        // Taking the span away from midnight gives the time of the edit. For the negative row this
        // adds five seconds, so the edit lies after now, and no refresh is due.
        const std::optional<Timestamp> lastEdit =
            agoMicros ? std::optional(midnight.addMicroseconds(-*agoMicros)) : std::nullopt;
        // In the failure text, -1 stands for the row without an edit.
        EXPECT_EQ(dayChangeRefreshDue(lastEdit, midnight), due)
            << (agoMicros ? *agoMicros : -1);
    }
}

TEST(DailyNoteDays, AHeldNoteOfAnEarlierDayIsStale)
{
    const LocalDate today(2025, 3, 10);
    // Wraps the note in an optional because the check also accepts having no note held at all.
    const auto dailyOn = [](std::optional<LocalDate> day) {
        Note n = minimalNote(QStringLiteral("d"));
        n.isDailyNote = true;
        n.dailyNoteDate = day;
        return std::optional<Note>(n);
    };
    const std::optional<Note> none;
    EXPECT_FALSE(isDailyNoteOfEarlierDay(none, today));
    // A daily note without a date cannot be placed before today, so it is not stale.
    EXPECT_FALSE(isDailyNoteOfEarlierDay(dailyOn(std::nullopt), today));
    EXPECT_FALSE(isDailyNoteOfEarlierDay(dailyOn(LocalDate(2025, 3, 10)), today)) << "a note dated today starts no timer";
    EXPECT_TRUE(isDailyNoteOfEarlierDay(dailyOn(LocalDate(2025, 3, 9)), today));
}

TEST(DailyNoteDays, NextLocalMidnightRollsOverMonthAndYear)
{
    // The result is strictly later than now: exactly midnight on 10 March gives 11 March and not
    // the same moment again. The second row crosses from 28 February into March, as 2025 is no
    // leap year, and the third crosses into the next year.
    const std::vector<std::pair<Timestamp, Timestamp>> cases = {
        {Timestamp::local(2025, 3, 10, 14, 30), Timestamp::local(2025, 3, 11)},
        {Timestamp::local(2025, 2, 28, 23, 59, 59), Timestamp::local(2025, 3, 1)},
        {Timestamp::local(2024, 12, 31, 0, 0, 1), Timestamp::local(2025, 1, 1)},
        {Timestamp::local(2025, 3, 10), Timestamp::local(2025, 3, 11)},
    };
    for (const auto &[now, expected] : cases) {
        EXPECT_EQ(nextLocalMidnight(now), expected) << now.toString().toStdString();
        // toUtc keeps the instant and changes only how it is expressed. If the day were taken from
        // the UTC fields, the answer could be off by a day in zones away from UTC.
        EXPECT_EQ(nextLocalMidnight(now.toUtc()), expected) << "the local day, whatever the flag";
    }
}

} // namespace
