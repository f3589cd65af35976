// The small pieces the assistant's cards are made of, held to their edge cases: initials by
// grapheme, the percent under a progress bar, the attendee statuses, the date tile without a
// date, the priority pill without a priority, the icon tile's own icon colour, the memory card's
// caption block, and the image chip's cut caption.

#include "app/components/cards/state/card_builders.h"
#include "app/components/cards/ui/entity_card_view.h"
#include "app/components/message_text/state/markdown_document.h"
#include "app/components/message_text/ui/image_chip_painter.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTextCharFormat>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

using toolkit::json::Json;
using toolkit::time::Timestamp;

// Fixed colours and a fixed "now" keep the cards built here independent of the day the tests run.
cards::CardContext pieceContext()
{
    return {theme::AppColors::light(), Timestamp::local(2026, 1, 15, 12)};
}

// An initial is a whole visible character, which in a QString can span several UTF-16 units.
// Taking the first QChar would lose the accent of a decomposed letter or cut an emoji in half.
TEST(CardPieces, InitialsTakeWholeCharacters)
{
    // The precomposed U+00E9 is one unit and becomes U+00C9. The form "e" plus U+0301 is two
    // units, and both must survive with the letter in upper case. U+1F600 is a surrogate pair with
    // no upper case, so it passes unchanged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("ada  lovelace"), QStringLiteral("AL")},
        {QStringLiteral(""), QStringLiteral("?")},
        {QStringLiteral("   "), QStringLiteral("?")},
        {QStringLiteral("\u00E9mile"), QStringLiteral("\u00C9")},
        {QStringLiteral("e\u0301mile"), QStringLiteral("E\u0301")},
        {QStringLiteral("e\u0301mile zola"), QStringLiteral("E\u0301Z")},
        {QStringLiteral("\U0001F600 smile"), QStringLiteral("\U0001F600S")},
    };
    for (const auto &[name, initials] : cases)
        EXPECT_EQ(cards::cardInitials(name), initials) << name.toStdString();
}

// Halves round up: 0.125 is 12.5 percent and shows "13%", and 0.005 shows "1%". Rounding to even
// would give "12%" and "0%". 0.994 stays at "99%".
TEST(CardPieces, PercentUnderTheBar)
{
    const std::pair<double, const char *> cases[] = {
        {0.125, "13%"}, {0.0, "0%"}, {1.0, "100%"}, {0.005, "1%"}, {0.994, "99%"}};
    for (const auto &[fraction, text] : cases)
        EXPECT_EQ(cards::progressPercentText(fraction), QString::fromLatin1(text)) << fraction;
}

// The five attendees cover three statuses with a colour of their own, one that still awaits an
// answer, and one missing. The last two must look alike, in icon as well as colour.
TEST(CardPieces, AttendeeStatusesAndTheDateTile)
{
    const theme::AppColors &colors = theme::AppColors::light();
    const cards::EntityCard card = cards::eventEntityCard(
        Json::parse(R"({"title": "Review", "attendees": [
            {"name": "A", "status": "accepted"}, {"name": "D", "status": "declined"},
            {"name": "T", "status": "tentative"}, {"name": "N", "status": "needsAction"}, {"name": "X"}]})"),
        pieceContext());
    QList<cards::GuestRow> guests;
    for (const cards::CardDetail &detail : *card.details)
        if (const auto *guest = std::get_if<cards::GuestRow>(&detail))
            guests.append(*guest);
    // Stops the test if the number is wrong, because the checks below index up to guests[4].
    ASSERT_EQ(guests.size(), 5);
    EXPECT_EQ(guests[0].color, QColor(0x7A8560));
    EXPECT_EQ(guests[1].color, QColor(0xB0432A));
    EXPECT_EQ(guests[2].color, QColor(0xD99C3B));
    EXPECT_EQ(guests[3].color, colors.textSubtle) << "a status asking for an answer is neutral";
    EXPECT_EQ(guests[4].color, colors.textSubtle);
    EXPECT_EQ(guests[3].icon, guests[4].icon);
    EXPECT_NE(guests[0].icon, guests[3].icon);
    // The event has no start, so the tile is still a DateTile but holds no date.
    EXPECT_EQ(std::get<cards::DateTile>(card.leading).date, std::nullopt) << "the event icon alone";
}

// priorityBadgeOf gives a badge for "none" as well, with an empty label. The task builder leaves
// its trailing slot empty for such a task, so the card below is given the empty badge by hand.
TEST(CardPieces, PriorityPills)
{
    const theme::AppColors &colors = theme::AppColors::light();
    EXPECT_EQ(cards::priorityBadgeOf(models::TaskPriority::none, colors), (cards::PriorityBadge{QString(), colors.textSubtle}));
    EXPECT_EQ(cards::priorityBadgeOf(models::TaskPriority::high, colors),
              (cards::PriorityBadge{QStringLiteral("HIGH"), colors.priorityHigh}));
    EXPECT_EQ(cards::priorityBadgeOf(models::TaskPriority::medium, colors).label, QStringLiteral("MED"));
    EXPECT_EQ(cards::priorityBadgeOf(models::TaskPriority::low, colors).label, QStringLiteral("LOW"));

    // An empty pill is still drawn: it has room of its own.
    cards::EntityCard withPill;
    withPill.title = {QStringLiteral("A title long enough to reach the end of a narrow card and wrap"), 2};
    withPill.trailing = cards::priorityBadgeOf(models::TaskPriority::none, colors);
    // A copy that differs only in the missing badge, so any difference in height comes from the
    // badge.
    cards::EntityCard without = withPill;
    without.trailing.reset();
    cards::EntityCardView pill(withPill, {});
    cards::EntityCardView none(without, {});
    // At a width of 220 the title has to wrap. A badge that takes room from it may make the card
    // taller but never shorter.
    EXPECT_GE(pill.heightForWidth(220), none.heightForWidth(220));
}

TEST(CardPieces, ACaptionBlockOpensUnderTheDivider)
{
    // With motion reduced, the height read straight after the tap is meant to be the final one and
    // not a step of the expansion.
    toolkit::motion::ReducedMotionScope noMotion{true};
    cards::EntityCard card;
    card.accentColor = QColor(0x7A8560);
    // The third value colours the icon itself, separately from the tile's accent.
    card.leading = cards::IconTile{card.accentColor, 0xE4EF, theme::AppColors::light().green};
    card.title = {QStringLiteral("Tea"), 1};
    card.details = QList<cards::CardDetail>{cards::CaptionedText{QStringLiteral("IT USED TO SAY"), QStringLiteral("Coffee")}};
    cards::EntityCardView view(card, {});
    const int closed = view.heightForWidth(360);
    view.tap();
    EXPECT_TRUE(view.isExpanded());
    EXPECT_GT(view.heightForWidth(360), closed + 30) << "the caption and its text";
    EXPECT_TRUE(view.openButtonRect().isEmpty()) << "no open action, no button";
}

// The caption reaches the painter through a property of the character format, so the document can
// stay empty.
TEST(CardPieces, TheImageChipCutsALongCaption)
{
    QWidget context;
    message_text::ImageChipPainter painter(&context);
    QTextDocument document;
    QTextCharFormat format;
    format.setProperty(message_text::kImageCaptionProperty, QStringLiteral("chart"));
    const QSizeF small = painter.intrinsicSize(&document, 0, format);
    // 200 wide letters are far more than 240 pixels can hold, so the limit must take effect.
    format.setProperty(message_text::kImageCaptionProperty, QString(200, QLatin1Char('w')));
    const QSizeF large = painter.intrinsicSize(&document, 0, format);
    EXPECT_LT(small.width(), large.width());
    EXPECT_LE(large.width(), 240);
    // Equal heights show that the long caption is cut on its line and not wrapped onto a second
    // one.
    EXPECT_EQ(large.height(), small.height());
}

} // namespace
