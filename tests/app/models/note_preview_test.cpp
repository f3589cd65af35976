// The preview of a note's body in lists and cards: the stored document's text, else the text
// with its markdown cleaned off, cut at 200 user-perceived characters.

#include "app/models/note.h"

#include <gtest/gtest.h>

namespace {

using models::Note;

// All notes built here share the id n1 and the default version. In the table below, a preview kept
// for one row therefore must not be handed out for the next one on the strength of id and version
// alone.
Note noteWith(std::optional<QString> content, std::optional<QString> delta = std::nullopt)
{
    Note note;
    note.id = QStringLiteral("n1");
    note.content = std::move(content);
    note.contentDelta = std::move(delta);
    return note;
}

QString repeated(const QString &piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Added only when something was cut. A body of exactly 200 clusters ends without it.
const QString kEllipsis = QString(QChar(0x2026));

TEST(NotePreview, Table)
{
    // One cluster made of two code points, which take four UTF-16 units. Cutting by code units or
    // by code points could split it or count it twice.
    const QString thumb = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // with a skin tone
    // A letter and nine combining marks make one cluster of ten code units, so 150 of them are
    // 1500 units long and still under the limit of 200.
    const QString marked = QStringLiteral("e") + repeated(QString(QChar(0x0301)), 9); // nine accents
    // Two blocks, so the expected text has one line break. The placeholder characters do not show:
    // the mention gives "@Ada" and the tag gives "#q3".
    const QString document = QStringLiteral(
        R"({"document":{"type":"page","children":[)"
        R"({"type":"heading","data":{"level":1,"delta":[{"insert":"Plan"}]}},)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"Call "},)"
        R"({"insert":"\ufffc","attributes":{"mention":{"id":"p1","type":"person","name":"Ada","triggerType":"at"}}},)"
        R"({"insert":" about "},{"insert":"\ufffc","attributes":{"tag":{"name":"q3"}}}]}}]}})");
    const QString longDocument =
        QStringLiteral(R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":")")
        + repeated(QStringLiteral("x"), 250) + QStringLiteral(R"("}]}}]}})");
    struct Case {
        const char *name;
        Note note;
        QString preview;
    };
    // The document wins over the content when it yields text, so "stale" is not shown beside a
    // readable one. Broken JSON, the bare delta list and a document without children all lead back
    // to the content, cleaned of its markdown: "**kept**" gives "kept".
    const Case cases[] = {
        {"no body", noteWith(std::nullopt), QString()},
        {"empty body", noteWith(QString()), QString()},
        {"headings and marks", noteWith(QStringLiteral("# Title\n### Sub\nA **bold** and *italic* ~~old~~ `code` word")),
         QStringLiteral("Title\nSub\nA bold and italic old code word")},
        {"list marks and quotes", noteWith(QStringLiteral("- one\n  * two\n+ three\n12. four\n> quoted")),
         QStringLiteral("one\ntwo\nthree\nfour\nquoted")},
        {"links", noteWith(QStringLiteral("See [the docs](https://example.test/a) and [x](y)")),
         QStringLiteral("See the docs and x")},
        {"rules, tables and blank runs", noteWith(QStringLiteral("Top\n---\n| a | b |\n\n\n\nEnd\n")),
         QStringLiteral("Top\n\nEnd")},
        {"document text with mention and tag tokens", noteWith(QStringLiteral("stale"), document),
         QStringLiteral("Plan\nCall @Ada about #q3")},
        {"document of 250 characters", noteWith(std::nullopt, longDocument),
         repeated(QStringLiteral("x"), 200) + kEllipsis},
        {"unreadable document falls back to the text", noteWith(QStringLiteral("**kept**"), QStringLiteral("{not json")),
         QStringLiteral("kept")},
        {"older delta list falls back to the text", noteWith(QStringLiteral("kept"), QStringLiteral(R"([{"insert":"x\n"}])")),
         QStringLiteral("kept")},
        {"empty document falls back to the text",
         noteWith(QStringLiteral("kept"), QStringLiteral(R"({"document":{"type":"page","children":[]}})")),
         QStringLiteral("kept")},
        {"200 emoji stay whole", noteWith(repeated(thumb, 200)), repeated(thumb, 200)},
        {"250 emoji cut between clusters", noteWith(repeated(thumb, 250)), repeated(thumb, 200) + kEllipsis},
        // Clusters of ten code units: past the first stretch that is read for clusters.
        {"150 long clusters stay whole", noteWith(repeated(marked, 150)), repeated(marked, 150)},
        {"210 long clusters cut after 200", noteWith(repeated(marked, 210)), repeated(marked, 200) + kEllipsis},
    };
    for (const Case &c : cases) {
        // The direct computation and the call that may answer from a kept copy must agree on each
        // row.
        EXPECT_EQ(models::computeNotePlainTextPreview(c.note), c.preview) << c.name;
        EXPECT_EQ(models::notePlainTextPreview(c.note), c.preview) << c.name;
    }
}

TEST(NotePreview, KeptCopyFollowsTheVersionAndTheText)
{
    Note note = noteWith(QStringLiteral("first"));
    // An id of its own keeps this test apart from the previews read for n1 elsewhere.
    note.id = QStringLiteral("kept-copy");
    EXPECT_EQ(models::notePlainTextPreview(note), QStringLiteral("first"));
    // Version and text change together first; after that only the text changes, and the preview
    // has to follow both times.
    note.version = 2;
    note.content = QStringLiteral("second");
    EXPECT_EQ(models::notePlainTextPreview(note), QStringLiteral("second"));
    // A local change that has not reached the server yet keeps the version.
    note.content = QStringLiteral("third");
    EXPECT_EQ(models::notePlainTextPreview(note), QStringLiteral("third"));
}

TEST(NotePreview, KeptCopiesReadInOrderFollowEachNote)
{
    QList<Note> notes;
    for (int i = 0; i < 4; ++i) {
        Note note = noteWith(QStringLiteral("body %1").arg(i));
        note.id = QStringLiteral("in-order-%1").arg(i);
        notes.append(note);
    }
    // Captures the list by reference, so each call reads the notes as they stand then, including
    // later edits and swaps.
    const auto previews = [&] {
        QStringList shown;
        for (const Note &note : notes)
            shown.append(models::notePlainTextPreview(note));
        return shown;
    };
    EXPECT_EQ(previews(), QStringList({"body 0", "body 1", "body 2", "body 3"}));
    // Edited in place at the same version, then read again in order and out of it.
    notes[2].content = QStringLiteral("edited");
    EXPECT_EQ(previews(), QStringList({"body 0", "body 1", "edited", "body 3"}));
    // The first and last notes trade places, so a copy looked up by its position in the list would
    // now show the wrong body.
    std::swap(notes[0], notes[3]);
    EXPECT_EQ(previews(), QStringList({"body 3", "body 1", "edited", "body 0"}));
    // The same texts as copies of their own (a list fetched again) read the same.
    for (Note &note : notes)
        note.content = QString(note.content->data(), note.content->size());
    // Building a QString from a pointer and a length copies the characters. Each text is now equal
    // to the old one but sits in a new buffer, and the previews must not change because of that.
    EXPECT_EQ(previews(), QStringList({"body 3", "body 1", "edited", "body 0"}));
}

} // namespace
