/*
 * Turns a field's text, its mentions and its highlights into format runs and checks how they split
 * the text. The cases build spans with person(), pass them to paintMentionText and compare the
 * result with short strings made by describe(), so a failure shows the runs at a glance. Further
 * tests cover the format of a mention run, the replacement of broken surrogates without shifting
 * offsets, and the text a mention shows in each form. The last test compares two readers of hex
 * colours, which treat alpha, a missing # and unusable input differently.
 */
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/mention_text/state/mention_painting.h"
#include "app/components/theme/state/color_hex.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

using mention_text::HighlightRange;
using mention_text::MentionSpan;
using mention_text::MentionTriggerType;

const QColor kText = QColor(0x20, 0x20, 0x20);
const QColor kRed = QColor(0xC0, 0x30, 0x30);
const QColor kBlue = QColor(0x30, 0x30, 0xC0);

// Builds a mention that fits its own text. The end is set in a second step because it depends on
// displayText(), whose length varies with the form: "@Ann" takes 4 characters, "[[Ann]]" takes 7.
MentionSpan person(const QString &title, qsizetype start, MentionTriggerType form = MentionTriggerType::at)
{
    MentionSpan span{"p1", "person", title, start, 0, form};
    span.end = start + span.displayText().size();
    return span;
}

// Each run as "start+length:kind", kind being base, mention or the highlight's colour name.
QStringList describe(const mention_text::MentionPainting &painting)
{
    QStringList out;
    // A background marks a mention, so it is tested first; only runs without one are told apart by
    // their text colour.
    for (const QTextLayout::FormatRange &run : painting.runs) {
        QString kind = QStringLiteral("base");
        if (run.format.background().style() != Qt::NoBrush)
            kind = QStringLiteral("mention");
        else if (run.format.foreground().color() == kRed)
            kind = QStringLiteral("red");
        else if (run.format.foreground().color() == kBlue)
            kind = QStringLiteral("blue");
        out << QStringLiteral("%1+%2:%3").arg(run.start).arg(run.length).arg(kind);
    }
    return out;
}

// One row of the table: the input and the runs expected from it, written as describe() prints
// them.
struct PaintCase {
    const char *name;
    QString text;
    QList<MentionSpan> mentions;
    QList<HighlightRange> highlights;
    QStringList runs;
};

// The expected runs cover the text from start to end without gaps or overlaps, so a wrong boundary
// shows in the neighbouring run as well.
TEST(MentionPainting, RunsByTheRules)
{
    // Of two highlights the one listed first wins, even if it starts later: blue on 2 to 6 keeps
    // its whole range and red on 0 to 4 is cut to 0 to 2. An edited mention is found by comparing
    // the text: "@Abn" is not "@Ann", so no tint is painted.
    const QList<PaintCase> cases = {
        {"highlight past the end is clamped", "abcdefghij", {}, {{3, 100, kRed, {}}},
         {"0+3:base", "3+7:red"}},
        {"highlight wholly past the end paints one plain piece", "abcdefghij", {},
         {{12, 20, kRed, {}}}, {"0+10:base"}},
        {"a mention at 0..4 and the rest plain", "@Annxxxxxx", {person("Ann", 0)}, {},
         {"0+4:mention", "4+6:base"}},
        {"an edited mention is painted plain", "@Abnxxxxxx", {person("Ann", 0)}, {},
         {"0+10:base"}},
        {"stale offsets past the text are painted plain", "@Ann", {person("Ann", 2)}, {},
         {"0+4:base"}},
        {"a mention over a highlight wins the overlap", "see @Ann now", {person("Ann", 4)},
         {{0, 6, kRed, {}}}, {"0+4:red", "4+4:mention", "8+4:base"}},
        {"of two overlapping highlights the earlier wins", "abcdefghij", {},
         {{2, 6, kBlue, {}}, {0, 4, kRed, {}}}, {"0+2:red", "2+4:blue", "6+4:base"}},
        {"mentions are painted in start order whatever the list order", "@Bo @Ann",
         {person("Ann", 4), person("Bo", 0)}, {}, {"0+3:mention", "3+1:base", "4+4:mention"}},
    };
    for (const PaintCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto painting =
            mention_text::paintMentionText(c.text, c.mentions, c.highlights, {}, kText);
        ASSERT_TRUE(painting.has_value());
        EXPECT_EQ(describe(*painting), c.runs);
    }
}

// No mentions and no highlights give no painting at all, which differs from the table's cases
// where a mention or highlight exists but does not apply: those give one plain run.
TEST(MentionPainting, NothingToPaintLeavesThePlainField)
{
    EXPECT_FALSE(mention_text::paintMentionText("plain", {}, {}, {}, kText).has_value());
}

TEST(MentionPainting, MentionRunTakesTintWeightAndTextColour)
{
    QTextCharFormat base;
    base.setFontPointSize(13);
    const auto painting =
        mention_text::paintMentionText("@Ann", {person("Ann", 0)}, {}, base, kText);
    ASSERT_TRUE(painting && painting->runs.size() == 1);
    const QTextCharFormat &format = painting->runs[0].format;
    QColor tint = entities::entityKindColor(u"person");
    // rgb() leaves the alpha out, so the hue is compared here and the tint's strength on its own
    // below.
    EXPECT_EQ(format.background().color().rgb(), tint.rgb());
    EXPECT_NEAR(format.background().color().alphaF(), 0.12, 0.01);
    EXPECT_EQ(format.fontWeight(), QFont::Medium);
    EXPECT_EQ(format.foreground().color(), kText);
    EXPECT_EQ(format.fontPointSize(), 13) << "the base style carries through";
}

TEST(MentionPainting, UnpairedSurrogateBecomesReplacementAndKeepsOffsets)
{
    // A high surrogate without its partner at the front and a low one at the back, eight units in
    // all. The mention sits at 3 to 7 between them.
    const QString text = QString(QChar(0xD83D)) + QStringLiteral("ab@Ann") + QChar(0xDE00);
    const auto painting =
        mention_text::paintMentionText(text, {person("Ann", 3)}, {}, {}, kText);
    ASSERT_TRUE(painting.has_value());
    // One unit is replaced by one unit. If the length changed, the mention's offsets would point
    // at the wrong characters.
    EXPECT_EQ(painting->text.size(), text.size());
    EXPECT_EQ(painting->text[0], QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(painting->text.back(), QChar(QChar::ReplacementCharacter));
    EXPECT_EQ(describe(*painting), (QStringList{"0+3:base", "3+4:mention", "7+1:base"}));

    // This character takes two units in a QString, a proper pair that must come through unchanged.
    const QString paired = QStringLiteral("a\U0001F600b");
    EXPECT_EQ(mention_text::stripUnpairedSurrogates(paired), paired) << "pairs stay";
}

TEST(MentionSpan, DisplayTextByForm)
{
    EXPECT_EQ(person("Ann", 0).displayText(), "@Ann");
    EXPECT_EQ(person("Ann", 0, MentionTriggerType::hash).displayText(), "#Ann");
    EXPECT_EQ(person("Ann", 0, MentionTriggerType::wikiLink).displayText(), "[[Ann]]");
    EXPECT_TRUE(person("Ann", 1, MentionTriggerType::wikiLink).matchesText("x[[Ann]]"));
    // One bracket short: the text is 7 units long while the span ends at 8, so it must not match.
    EXPECT_FALSE(person("Ann", 1, MentionTriggerType::wikiLink).matchesText("x[[Ann]"));
}

// The two colour readers differ on purpose: places keep an eight-digit alpha and refuse
// other lengths; calendar colours are always opaque and fall back to slate.
TEST(ColourReaders, PlaceColourAndCalendarColour)
{
    // The value expected from each reader for the same text; an empty place means that the reader
    // refuses it.
    struct Row {
        QString text;
        std::optional<QRgb> place;
        QRgb calendar;
    };
    const QRgb slate = qRgb(0x3E, 0x57, 0x66);
    // In eight digits the alpha comes first: "#801A2B3C" has alpha 0x80 for a place, while the
    // calendar colour drops it. Without the # a place still reads the colour, but the calendar
    // falls back to slate.
    const QList<Row> rows = {
        {"#1A2B3C", qRgba(0x1A, 0x2B, 0x3C, 0xFF), qRgb(0x1A, 0x2B, 0x3C)},
        {"1A2B3C", qRgba(0x1A, 0x2B, 0x3C, 0xFF), slate},
        {"#801A2B3C", qRgba(0x1A, 0x2B, 0x3C, 0x80), qRgb(0x1A, 0x2B, 0x3C)},
        {"#ABC", std::nullopt, slate},
        {"#GGHHII", std::nullopt, slate},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const std::optional<QColor> place = theme::parseHexColorOrNone(row.text);
        ASSERT_EQ(place.has_value(), row.place.has_value());
        if (place)
            EXPECT_EQ(place->rgba(), *row.place);
        const QColor calendar = theme::colorFromHex(row.text);
        // Compares with full alpha, so a calendar colour that kept its transparency would fail.
        EXPECT_EQ(calendar.rgba(), qRgba(qRed(row.calendar), qGreen(row.calendar),
                                         qBlue(row.calendar), 0xFF));
    }
    EXPECT_EQ(theme::colorFromHex(std::nullopt).rgb(), slate);
}

} // namespace
