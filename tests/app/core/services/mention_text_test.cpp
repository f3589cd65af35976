#include "app/core/services/mention_text.h"

#include <gtest/gtest.h>

using namespace services;

namespace {

struct TextCase {
    const char *name;
    QString input;
    QString expected;
};

void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

} // namespace

TEST(MentionLinks, FindsEachFormWithItsPartsAndBounds)
{
    const QString text = QStringLiteral("Call [@Ann](person:7) about [[[Budget]]](note:12) #[#x](tag:3)");
    const QList<MentionLink> links = parseMentionLinks(text);
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links[0], (MentionLink{5, 21, "Ann", "person", "7", MentionForm::at}));
    EXPECT_EQ(text.mid(links[1].start, links[1].end - links[1].start),
              QStringLiteral("[[[Budget]]](note:12)"));
    EXPECT_EQ(links[1].form, MentionForm::wikiLink);
    EXPECT_EQ(links[1].label, QStringLiteral("Budget"));
    EXPECT_EQ(links[1].entityId, QStringLiteral("12"));
    EXPECT_EQ(links[2].form, MentionForm::hash);
    EXPECT_EQ(links[2].entityType, QStringLiteral("tag"));
    EXPECT_EQ(links[2].end, text.size());
}

TEST(MentionLinks, TextsWithoutALinkFindNothing)
{
    for (const QString &text : {QString(), QStringLiteral("plain"),
                                QStringLiteral("see [here](notes)"), // "](" but no type:id
                                QStringLiteral("[plain](task:1)"),   // no @ or # marker
                                QStringLiteral("[@](task:1)")})      // empty label
        EXPECT_TRUE(parseMentionLinks(text).isEmpty()) << text.toStdString();
}

TEST(MentionLinks, IdStopsAtTheFirstClosingParenthesisAndTypeAtTheFirstColon)
{
    const QList<MentionLink> links = parseMentionLinks(QStringLiteral("[@A](a:b:c)d)"));
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].entityType, QStringLiteral("a"));
    EXPECT_EQ(links[0].entityId, QStringLiteral("b:c"));
}

TEST(MentionLinks, OffsetsAreUtf16Positions)
{
    const QString text = QStringLiteral("😀 [@Zoë](person:1)");
    const QList<MentionLink> links = parseMentionLinks(text);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].start, 3); // the emoji is two UTF-16 units, then a blank
    EXPECT_EQ(links[0].label, QStringLiteral("Zoë"));
}

class MentionPlainTextCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(MentionPlainTextCases, ReplacesLinksOnly)
{
    EXPECT_EQ(mentionPlainText(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MentionPlainTextCases,
    ::testing::Values(
        TextCase{"mixed", "Call [@Ann](person:7) about [[[Budget]]](note:12)",
                 "Call @Ann about @Budget"},
        TextCase{"hash", "[#urgent](tag:3)", "@urgent"},
        TextCase{"adjacent", "[@A](t:1)[@B](t:2)", "@A@B"},
        TextCase{"markdown kept", "**[@A](task:1)** _x_", "**@A** _x_"},
        TextCase{"no link unchanged", "a **b** c", "a **b** c"}),
    [](const auto &info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });

TEST(ReplaceMentionLinks, TransformSeesEachPlainPieceApart)
{
    QStringList seen;
    const QString out = replaceMentionLinks(
        QStringLiteral("a [@B](t:1) c [@D](t:2)"),
        [](const MentionLink &l) { return QLatin1Char('<') + l.entityId + QLatin1Char('>'); },
        [&](const QString &piece) {
            seen << piece;
            return piece.toUpper();
        });
    EXPECT_EQ(out, QStringLiteral("A <1> C <2>"));
    EXPECT_EQ(seen, (QStringList{"a ", " c ", ""}));
}

TEST(ReplaceMentionLinks, TextWithoutLinksStillGoesThroughTheTransform)
{
    EXPECT_EQ(replaceMentionLinks(
                  QStringLiteral("x"), [](const MentionLink &) { return QString(); },
                  [](const QString &p) { return p + QLatin1Char('!'); }),
              QStringLiteral("x!"));
}

TEST(MentionLinksToPlainText, StarsSplitByALinkStay)
{
    EXPECT_EQ(mentionLinksToPlainText(QStringLiteral("**see [@A](task:1)**")),
              QStringLiteral("**see @A**"));
    EXPECT_EQ(mentionLinksToPlainText(QStringLiteral("**Plan** for [@Ann](person:7)")),
              QStringLiteral("Plan for @Ann"));
    EXPECT_EQ(mentionHandle(QStringLiteral("Ann")), QStringLiteral("@Ann"));
}

class StripMarkdownCases : public ::testing::TestWithParam<TextCase> {};

TEST_P(StripMarkdownCases, Strips)
{
    EXPECT_EQ(stripMarkdown(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StripMarkdownCases,
    ::testing::Values(
        TextCase{"link", "see [here](notes)", "see here"},
        TextCase{"image keeps alt", "![logo](a.png) and ![](b.png)", "logo and "},
        TextCase{"inline styles", "**Plan** the _launch_ with `code` and ~~old~~",
                 "Plan the launch with code and old"},
        TextCase{"underscores as emphasis", "snake_case_name", "snakecasename"},
        TextCase{"single stars as emphasis", "2 * 3 * 4", "2  3  4"},
        TextCase{"bold underscores", "__big__ deal", "big deal"},
        TextCase{"lone star stays", "a * b", "a * b"},
        TextCase{"emphasis never spans lines", "*a\nb*", "*a\nb*"},
        TextCase{"block markers", "# Title\n> quote\n  - item\n3. step", "Title\nquote\n  item\nstep"},
        TextCase{"blank line before bullet", "a\n\n- b", "a\n b"},
        TextCase{"deep heading only up to six", "####### x", "####### x"},
        TextCase{"numbered indent kept", "  12. twelve", "  twelve"},
        TextCase{"tab before bullet", "\t* x", " x"},
        TextCase{"plus bullet", "+ x", "x"}),
    [](const auto &info) {
        QString n = QString::fromLatin1(info.param.name);
        n.replace(QLatin1Char(' '), QLatin1Char('_'));
        return n.toStdString();
    });
