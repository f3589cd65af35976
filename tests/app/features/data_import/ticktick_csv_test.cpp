// The other app's CSV export read into rows: the byte-order mark and preamble, line ends inside
// quoted cells, forgiving quotes, repeated headers, empty records and the two failures; the
// digest's fixed encoding, the external ids of rows alike, checklist splitting and the kind check.
#include "app/features/data_import/state/ticktick_csv.h"

#include <QFile>
#include <QSet>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

using namespace data_import;

// Reads a whole fixture file and decodes it as UTF-8. A file that cannot be opened is recorded as
// a failure without stopping the test, so the caller goes on with an empty text and its own checks
// fail next.
QString fixture(const char *name)
{
    QFile file(QStringLiteral(DATA_IMPORT_FIXTURES "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    // The mark kept, as a decoder may hand it over.
    QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decode(file.readAll());
}

// Gathers warnings for a test to look at afterwards. The sink holds a pointer to this object, so
// the object must stay where it is for as long as the sink is used.
struct Collected {
    QList<ImportWarning> warnings;
    WarningSink sink() { return [this](ImportWarning w) { warnings.append(std::move(w)); }; }
    QStringList codes() const
    {
        QStringList all;
        for (const ImportWarning &w : warnings)
            all.append(w.code);
        return all;
    }
};

// Builds a row by hand, without the reader. Only the texts are set, so kind keeps its default even
// though kindText says TEXT. A null pointer, as the {} arguments below pass, gives a null QString,
// which compares equal to an empty one.
TickTickRow row(const char *title, const char *created, const char *completed = "", const char *due = "")
{
    TickTickRow r;
    r.title = QString::fromUtf8(title);
    r.createdTime = QString::fromUtf8(created);
    r.completedTime = QString::fromUtf8(completed);
    r.dueDate = QString::fromUtf8(due);
    r.kindText = QStringLiteral("TEXT");
    return r;
}

TEST(TickTickCsv, APreambleBehindAByteOrderMarkAndCrLfLineEnds)
{
    const QString text = fixture("preamble_bom_crlf.csv");
    // Without the mark in the decoded text the test would still pass, yet prove nothing about
    // skipping it.
    ASSERT_TRUE(text.startsWith(QChar(0xFEFF)));
    const QList<TickTickRow> rows = readTickTickCsv(text);
    // An assertion and not an expectation, since the checks below index up to rows[3].
    ASSERT_EQ(rows.size(), 4) << "the all-empty last record is no row; the one of a blank is";

    // The emoji lies outside the basic plane: four bytes in the file and a surrogate pair in the
    // QString, so a decoder or reader that cut it in half would show here.
    EXPECT_EQ(rows[0].title, QStringLiteral("Write the \U0001F600 report"));
    EXPECT_EQ(rows[0].folderName, QStringLiteral("Work"));
    EXPECT_EQ(rows[0].content, QStringLiteral("Line one\nLine two\nLine three")) << "CR LF and a lone CR read as LF";
    EXPECT_EQ(rows[0].tags, QStringList({QStringLiteral("urgent"), QStringLiteral("q1")}));
    EXPECT_EQ(rows[0].priority, 5);
    EXPECT_EQ(rows[0].timezone, QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(rows[0].dueDate, QStringLiteral("2024-03-04T09:00:00+0000"));
    EXPECT_EQ(rows[0].taskId, QStringLiteral("1"));

    EXPECT_EQ(rows[1].title, QStringLiteral("Say \"hello\"")) << "a doubled quote is one";
    EXPECT_EQ(rows[1].kind, TickTickKind::note);
    EXPECT_TRUE(rows[1].tags.isEmpty());

    EXPECT_EQ(rows[2].kind, TickTickKind::checklist);
    // A priority that does not parse falls back to 0 and the row is kept; the reader does not
    // throw for it.
    EXPECT_EQ(rows[2].priority, 0) << "not a number";
    EXPECT_EQ(rows[2].status, 2);
    EXPECT_TRUE(rows[2].isAllDay) << "TRUE in any case";
    EXPECT_FALSE(rows[2].isFloating);

    EXPECT_EQ(rows[3].folderName, QStringLiteral(" ")) << "cells are not trimmed";
    EXPECT_EQ(rows[3].title, QString());

    // Drops the mark, then all that stands before the quoted first header cell, which leaves the
    // same records with no preamble.
    QString bare = text.mid(1);
    bare = bare.mid(bare.indexOf(QStringLiteral("\"Folder Name\"")));
    // The same file without its preamble reads the same, behind the mark or not.
    for (const QString &same : {bare, QChar(0xFEFF) + bare}) {
        // Whole rows are compared with ==, so a preamble or mark that leaked into any compared
        // field would show, not just in those checked above.
        const QList<TickTickRow> read = readTickTickCsv(same);
        ASSERT_EQ(read.size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i)
            EXPECT_EQ(read[i], rows[i]) << i;
    }
}

TEST(TickTickCsv, ForgivingQuotesRepeatedHeadersAndCaseInTheKind)
{
    const QList<TickTickRow> rows = readTickTickCsv(fixture("header_first_unclosed.csv"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].title, QStringLiteral("second title")) << "the later Title column wins";
    EXPECT_EQ(rows[0].kind, TickTickKind::text) << "note in lower case is no note";
    EXPECT_EQ(rows[1].content, QStringLiteral("unclosed, runs\nto the end")) << "an unclosed quote runs to the end";
    EXPECT_EQ(rows[1].timezone, QString()) << "an absent column reads empty";

    Collected found;
    // Reading never warns about a kind: the row is read as text with its kindText kept, and
    // checkKind reports it afterwards. Two rows go in and one warning comes out, so a recognised
    // kind is silent.
    for (const TickTickRow &r : rows)
        checkKind(r, found.sink());
    ASSERT_EQ(found.warnings.size(), 1);
    EXPECT_EQ(found.warnings[0],
              (ImportWarning{QStringLiteral("kind_unrecognized"),
                             QStringLiteral("Unrecognized Kind \"note\" for \"second title\"; imported as a text task"),
                             QStringLiteral("second title")}));

    // titleCell and contentCell are raw CSV text, quotes included; title and content are what must
    // be read from them. A quote opens a quoted part only at the start of a cell, so ab"c"d keeps
    // its quotes, while "ab"cd loses them and joins the rest on to give abcd.
    const struct {
        const char *name;
        QString titleCell;
        QString contentCell;
        QString title;
        QString content;
    } quoting[] = {
        {"a quote inside an unquoted field", QStringLiteral("ab\"c\"d"), QStringLiteral("x"), QStringLiteral("ab\"c\"d"),
         QStringLiteral("x")},
        {"text after a closing quote", QStringLiteral("\"ab\"cd"), QStringLiteral("x"), QStringLiteral("abcd"), QStringLiteral("x")},
        {"a separator and a line end quoted", QStringLiteral("\"a,\nb\""), QStringLiteral("\"\""), QStringLiteral("a,\nb"),
         QString()},
    };
    for (const auto &c : quoting) {
        SCOPED_TRACE(c.name);
        // The text stops right after the content cell with no line end, so each case also checks
        // that the last record is taken at the end of the text. In the third case the line end
        // inside the title must not split the record in two.
        const QList<TickTickRow> read = readTickTickCsv(QStringLiteral("Folder Name,Title,Kind,Status,Created Time,Content\nF,")
                                                        + c.titleCell + QStringLiteral(",TEXT,0,t,") + c.contentCell);
        // A count of 2 here would mean that a quoted line end had been taken for the end of a
        // record.
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].title, c.title);
        EXPECT_EQ(read[0].content, c.content);
    }
}

TEST(TickTickCsv, AFileThatIsNoExportFailsWithItsReason)
{
    // The header is the record whose first cell is Folder Name; the same text in a later cell does
    // not count. Once it is found, the required columns are looked up by exact text, so "Title "
    // with its blank is not Title. With both Title and Kind absent, the message names Title.
    const struct {
        const char *name;
        QString text;
        QString message;
    } cases[] = {
        {"no header", QStringLiteral("Title,Kind\na,TEXT\n"), QString::fromLatin1(kNoHeaderMessage)},
        {"a header not first in its record", QStringLiteral("x,Folder Name,Title\n"), QString::fromLatin1(kNoHeaderMessage)},
        {"an empty file", QString(), QString::fromLatin1(kNoHeaderMessage)},
        {"no Created Time", QStringLiteral("Folder Name,Title,Kind,Status\n"),
         QStringLiteral("TickTick CSV header is missing required column \"Created Time\"")},
        {"no Title and no Kind", QStringLiteral("Folder Name,Status,Created Time\n"),
         QStringLiteral("TickTick CSV header is missing required column \"Title\"")},
        {"a header text with a blank", QStringLiteral("Folder Name,Title ,Kind,Status,Created Time\n"),
         QStringLiteral("TickTick CSV header is missing required column \"Title\"")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Caught by hand and not with EXPECT_THROW, because both texts of the exception are
        // compared: message() is the bare reason, and what() puts the type's name before it.
        try {
            (void)readTickTickCsv(c.text);
            // Reached only when the reader returned rows for a text it had to refuse.
            ADD_FAILURE() << "read";
        } catch (const TickTickParseException &error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(QString::fromUtf8(error.what()), QStringLiteral("TickTickParseException: ") + c.message);
        }
    }
}

// The separator is the pair of comma and blank. "home,work" therefore stays one tag, and "a, , b"
// splits into "a", "" and "b" with the empty middle kept. An empty cell gives no tags at all,
// where a plain split would give one empty tag.
TEST(TickTickCsv, TagsSplitAtACommaAndABlankOnly)
{
    const struct {
        QString cell;
        QStringList tags;
    } cases[] = {
        {QStringLiteral("home, work"), {QStringLiteral("home"), QStringLiteral("work")}},
        {QStringLiteral("home,work"), {QStringLiteral("home,work")}},
        {QStringLiteral("a, , b"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        // The cell is wrapped in quotes so that its commas stay inside the Tags column and do not
        // start new ones.
        const QList<TickTickRow> rows = readTickTickCsv(QStringLiteral("Folder Name,Title,Kind,Status,Created Time,Tags\nF,t,TEXT,0,c,\"")
                                                        + c.cell + u'"');
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].tags, c.tags);
    }
}

// The literal values pin the encoding: every part is written as its length, a colon and its text.
// The external ids of rows and of checklist items are built from this digest, so a change here
// would give the same rows other ids on a later import.
TEST(TickTickCsv, TheDigestsEncodingIsFixed)
{
    EXPECT_EQ(importDigest({QStringLiteral("a"), QStringLiteral("bc")}), QStringLiteral("5310a58788781ab2")) << "over 1:a2:bc";
    EXPECT_EQ(importDigest({QStringLiteral("\U0001F600"), QString()}), QStringLiteral("aa43798baff29a52"))
        << "lengths in UTF-16 code units: 2:😀0:";
    // One empty part still contributes "0:", so it is not the digest of nothing.
    EXPECT_EQ(importDigest({QString()}), QStringLiteral("ba768b331fd86cec"));
    // The lengths keep the borders between parts: 2:ab1:c against 1:a2:bc, where joining the bare
    // texts would give abc for both.
    EXPECT_NE(importDigest({QStringLiteral("ab"), QStringLiteral("c")}), importDigest({QStringLiteral("a"), QStringLiteral("bc")}));
}

// The base id is a digest of created time, title, completed time and due date. Rows that share it
// are ordered by their contents, the first keeps the base and the later ones get -2, -3 and so on.
// Ordering by contents and not by place keeps the ids stable when an export lists the same rows in
// another order.
TEST(TickTickCsv, RowsAlikeOnTheIdFieldsAreToldApartByTheirContents)
{
    TickTickRow tagged = row("Plan", "2024-01-01T00:00:00+0000");
    tagged.tags = {QStringLiteral("b")};
    TickTickRow other = tagged;
    other.tags = {QStringLiteral("a")};
    // An open row puts empty text in the last two places. They must be there all the same, since
    // each part adds its length to the digest.
    const QString base = importDigest({tagged.createdTime, tagged.title, QString(), QString()});
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        const QList<TickTickRow> rows = reversed ? QList<TickTickRow>{other, tagged} : QList<TickTickRow>{tagged, other};
        Collected found;
        const QStringList ids = assignRowExternalIds(rows, found.sink());
        // The row whose tags sort first ("a") keeps the base id, whatever the file order.
        EXPECT_EQ(ids[reversed ? 0 : 1], base);
        // The ids come back in the order of the rows given, not in the sorted order that hands out
        // the suffixes. In order, that is {base-2, base}; reversed, {base, base-2}.
        EXPECT_EQ(ids[reversed ? 1 : 0], base + QStringLiteral("-2"));
        // Two rows alike give one warning, for the row that got the suffix; the one with the base
        // id is not reported.
        ASSERT_EQ(found.warnings.size(), 1);
        EXPECT_EQ(found.warnings[0].code, QStringLiteral("external_id_collision"));
        EXPECT_EQ(found.warnings[0].message,
                  QStringLiteral("Row \"Plan\" is identical to another row in this export on every field the importer uses to "
                                 "tell rows apart (Created Time, Title, Completed Time, Due Date); assigned id ")
                      + base + QStringLiteral("-2 so it still imports as its own item"));
        EXPECT_EQ(found.warnings[0].subject, QStringLiteral("Plan"));
    }

    const char *created = "2024-01-01T00:00:00+0000";
    // The due date counts only for a completed row. Two open rows differing in it alone collide,
    // so moving an open task's due date does not change its id, while two completed rows with
    // other due dates are distinct from the start.
    const struct {
        const char *name;
        QList<TickTickRow> rows;
        bool collide;
    } cases[] = {
        {"open tasks due on other days", {row("T", created, {}, "2024-02-01"), row("T", created, {}, "2024-02-02")}, true},
        {"completed tasks due on other days",
         {row("T", created, "2024-03-01", "2024-02-01"), row("T", created, "2024-03-01", "2024-02-02")}, false},
        {"another title", {row("T", created), row("U", created)}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Collected found;
        const QStringList ids = assignRowExternalIds(c.rows, found.sink());
        // In the colliding case the rows are already in contents order, with 2024-02-01 before
        // 2024-02-02, so the suffix falls to the second one.
        EXPECT_EQ(ids[1].endsWith(QStringLiteral("-2")), c.collide) << ids.join(u' ').toStdString();
        EXPECT_EQ(found.warnings.size(), c.collide ? 1 : 0);
    }

    // Three alike: -2 and -3, one warning each, groups in the order first met.
    Collected found;
    // X stands at 0, 2 and 4, Y at 1 and 3. X needs two suffixes and Y one, which makes three
    // warnings, and both for X come before the one for Y although the rows alternate.
    const QList<TickTickRow> three = {row("X", created), row("Y", created), row("X", created), row("Y", created), row("X", created)};
    const QStringList ids = assignRowExternalIds(three, found.sink());
    // These rows are equal in every field, so contents cannot order them; what must hold is that
    // no two share an id.
    EXPECT_EQ(QSet<QString>({ids[0], ids[2], ids[4]}).size(), 3);
    EXPECT_EQ(found.warnings.size(), 3);
    EXPECT_EQ(found.warnings[0].subject, QStringLiteral("X"));
    EXPECT_EQ(found.warnings[1].subject, QStringLiteral("X"));
    EXPECT_EQ(found.warnings[2].subject, QStringLiteral("Y"));
}

// Text before the first marked line is the description, and each marked line is an item with the
// mark and the white space around it removed. In the first case "  ▪ eggs " becomes "eggs", and
// "later" is dropped because it follows an item and has no mark.
TEST(TickTickCsv, AChecklistsDescriptionAndItems)
{
    const QString id = QStringLiteral("abc");
    // The expected id of an item depends on its parent's id, its position and its text. The
    // position counts empty items too: in "▪\n▪tea" the empty one is dropped but tea keeps
    // position 1, not 0.
    const auto item = [&](const char *text, int position) {
        return ImportChecklistItem{QString::fromUtf8(text),
                                   importDigest({QStringLiteral("subtask"), id, QString::number(position), QString::fromUtf8(text)})};
    };
    const struct {
        const char *name;
        QString content;
        // No value means that nothing stood before the first item, which is told apart from a
        // description of empty text.
        std::optional<QString> description;
        QList<ImportChecklistItem> items;
    } cases[] = {
        {"a description, items, a dropped line", QStringLiteral("Buy\n▪milk\n  ▪ eggs \nlater"), QStringLiteral("Buy"),
         {item("milk", 0), item("eggs", 1)}},
        {"an empty item keeps its place", QStringLiteral("▪\n▪tea"), std::nullopt, {item("tea", 1)}},
        {"CR LF and CR line ends, a final line end", QStringLiteral("  Note  \r\n▪a\r▪b\n"), QStringLiteral("Note"),
         {item("a", 0), item("b", 1)}},
        {"a description alone", QStringLiteral("Just text\nmore"), QStringLiteral("Just text\nmore"), {}},
        {"white space of its own before the mark", QStringLiteral("\u3000▪x\u00A0"), std::nullopt, {item("x", 0)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TickTickRow checklist = row("Groceries", "c");
        checklist.kind = TickTickKind::checklist;
        checklist.content = c.content;
        Collected found;
        const ChecklistSplit split = splitChecklist(checklist, id, found.sink());
        EXPECT_EQ(split.description, c.description);
        EXPECT_EQ(split.items, c.items);
        // The unknown state is reported once per checklist, not once per item, and not at all
        // where no item was found.
        if (c.items.isEmpty()) {
            EXPECT_TRUE(found.warnings.isEmpty());
        } else {
            ASSERT_EQ(found.warnings.size(), 1);
            EXPECT_EQ(found.warnings[0],
                      (ImportWarning{QStringLiteral("checklist_item_state_unknown"),
                                     QStringLiteral("Checklist item completion state is not present in the TickTick CSV "
                                                    "export for \"Groceries\"; every item imported as incomplete"),
                                     QStringLiteral("Groceries")}));
        }
    }
}

TEST(TickTickCsv, LineEndsAndWhiteSpace)
{
    // Each of CR LF, a lone CR and a lone LF gives one LF. After the c come LF, CR and CR LF,
    // hence three line ends; taking CR and LF separately would give four.
    EXPECT_EQ(normaliseLineEnds(QStringLiteral("a\r\nb\rc\n\r\r\n")), QStringLiteral("a\nb\nc\n\n\n"));
    // Only the ends are trimmed, so the blank between x and y stays. The mark U+FEFF counts as
    // white space here, as do the next-line and line separator characters.
    EXPECT_EQ(trimImportWhiteSpace(QStringLiteral("\uFEFF\u3000 x y\u2028\u0085\u202F")), QStringLiteral("x y"));
    EXPECT_FALSE(isImportWhiteSpace(QChar(0x200B))) << "a zero-width space is a character";
    // The Mongolian vowel separator was white space in older Unicode versions and is not now;
    // trimming must leave it in place.
    EXPECT_FALSE(isImportWhiteSpace(QChar(0x180E)));
}

} // namespace
