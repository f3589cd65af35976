// The rules every searchable picker shares (best match, wrapping highlight, centring), the icon
// catalogue with its suggestions and search, and the colour swatches of a stored value.

#include "app/components/pickers/state/icon_catalogue.h"
#include "app/components/pickers/state/picker_navigation.h"
#include "app/components/pickers/state/swatch_palette.h"

#include <gtest/gtest.h>

namespace {

using namespace pickers;

// Keeps the order, so comparing id lists checks the ranking as well as the content.
QStringList idsOf(const QList<IconCatalogueEntry> &entries)
{
    QStringList ids;
    for (const IconCatalogueEntry &entry : entries)
        ids.append(entry.id);
    return ids;
}

// A later label takes over only with a strictly higher score. For "ap", the labels Map, Apple and
// ap score higher one after another, so the result moves from 0 to 1 to 2; Map and Lap score the
// same and it stays at 0. Index 0 is also the answer for no match, an empty query and no labels,
// so it does not prove a match.
TEST(PickerBestMatch, TheFirstOfTheHighestScoresWins)
{
    struct Case {
        const char *query;
        QStringList labels;
        int expected;
    };
    const Case cases[] = {
        {"ap", {"Map", "Apple", "ap"}, 2}, // equal beats starts-with
        {"ap", {"Map", "Apple"}, 1},       // starts-with beats contains
        {"ap", {"Map", "Lap"}, 0},         // equal scores: the first stays
        {" AP ", {"x", "ap"}, 1},          // the query is trimmed and lower-cased
        {"zz", {"Map", "Apple"}, 0},       // nothing scores
        {"", {"Map", "ap"}, 0},
        {"ap", {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(bestMatchIndex(c.labels, QString::fromLatin1(c.query)), c.expected);
    }
    // The label is not trimmed: a padded name only contains the query.
    EXPECT_EQ(tagMatchScore(QStringLiteral(" ap"), QStringLiteral("ap")), 1);
}

// Moves wrap over the row count passed with each call, because the navigation is not told when
// rows change: 0 − 1 over three rows gives 2.
TEST(PickerNavigation, ArrowsWrapAndNothingMovesOrIsChosenWithoutARow)
{
    PickerListNavigation navigation;
    EXPECT_TRUE(navigation.moveHighlight(-1, 3));
    EXPECT_EQ(navigation.highlightedIndex(), 2) << "up on the first row goes to the last";
    EXPECT_TRUE(navigation.moveHighlight(+1, 3));
    EXPECT_EQ(navigation.highlightedIndex(), 0) << "down on the last row goes to the first";

    // With no rows there is nothing to wrap over, so the move is refused and the index keeps its
    // value.
    EXPECT_FALSE(navigation.moveHighlight(+1, 0));
    EXPECT_EQ(navigation.highlightedIndex(), 0);
    EXPECT_FALSE(navigation.chosenRow(0));

    // The rows shrank without a query change: Enter does nothing until an arrow brings it back.
    navigation.setHighlightedIndex(4);
    EXPECT_FALSE(navigation.chosenRow(2));
    // The stale index is wrapped, not reset: 4 + 1 over two rows gives 1, which is a row again and
    // can be chosen.
    EXPECT_TRUE(navigation.moveHighlight(+1, 2));
    EXPECT_EQ(navigation.chosenRow(2), 1);
}

TEST(PickerNavigation, ABestMatchIsAppliedOnceAfterEachQueryChange)
{
    // Constructed with true, it starts with a best match pending, so the first call applies one
    // without markQueryChanged.
    PickerListNavigation navigation(true);
    const QStringList rows{"Map", "Apple", "ap"};
    EXPECT_TRUE(navigation.applyPendingBestMatch(rows, QStringLiteral("ap")));
    EXPECT_EQ(navigation.highlightedIndex(), 2);
    // Stands for the user moving away from the best match. The pending mark is already used up, so
    // the same rows and query must not pull the highlight back to 2.
    navigation.setHighlightedIndex(0);
    EXPECT_FALSE(navigation.applyPendingBestMatch(rows, QStringLiteral("ap"))) << "a rebuild alone keeps it";
    EXPECT_EQ(navigation.highlightedIndex(), 0);
    // Erasing the query moves it back to the first row.
    navigation.setHighlightedIndex(2);
    // Sets the match pending again; without this call the highlight would stay on 2 whatever the
    // new query is.
    navigation.markQueryChanged();
    EXPECT_TRUE(navigation.applyPendingBestMatch(rows, QString()));
    EXPECT_EQ(navigation.highlightedIndex(), 0);
}

// Row 1 gives 44 + 22 − 150 = −84 and is raised to 0; row 99 gives 3482 and is lowered to 500.
// With a negative maximum the range is inverted, and the lower bound of 0 wins.
TEST(PickerNavigation, CentringPutsTheRowInTheMiddleWithinTheScrollRange)
{
    // index × h + h / 2 − viewport / 2, held to 0 … max.
    EXPECT_EQ(centredScrollOffset(10, 36, 200, 1000), 10 * 36 + 18 - 100);
    EXPECT_EQ(centredScrollOffset(1, 44, 300, 1000), 0);
    EXPECT_EQ(centredScrollOffset(99, 36, 200, 500), 500);
    EXPECT_EQ(centredScrollOffset(3, 36, 200, -5), 0);
}

TEST(IconCatalogue, HoldsTheGroupsAndLabels)
{
    EXPECT_EQ(iconCatalogue().size(), 178);
    EXPECT_EQ(iconGroups().size(), 12);
    EXPECT_EQ(iconGroups().first(), "Movement");
    EXPECT_EQ(iconGroups().last(), "Marks & milestones");
    EXPECT_EQ(habitIconByName(QStringLiteral("martial_arts"))->label, "Martial arts");
    EXPECT_EQ(habitIconByName(QStringLiteral("no_tv"))->label, "No TV");
    EXPECT_EQ(habitIconByName(QStringLiteral("non_negotiable"))->label, "Non-negotiable");
    EXPECT_EQ(habitIconByName(QStringLiteral("coffee"))->group, "Food & drink");
    QStringList ids = idsOf(iconCatalogue());
    // Drops repeats in place, so an unchanged size of 178 means there were none. Lookup by id
    // depends on this.
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 178) << "ids are unique";
    EXPECT_FALSE(habitIconByName(QString()));
    EXPECT_FALSE(habitIconByName(std::nullopt));
}

// The result is either empty or exactly six. Icons matched by the words come first, then others
// fill the rest without repeats: "Gym" matches lifting, and the fill passes over lifting when it
// reaches it. The fill depends on the match, as "Feed the cat" gets quite different icons. Without
// a match there is no fill either.
TEST(IconSuggestions, ComeFromTheNamesWordsAndFillUpFromTheFirstGroup)
{
    struct Case {
        const char *name;
        QStringList expected;
    };
    const Case cases[] = {
        {"Morning run and stretch",
         {"running", "stretching", "walking", "lifting", "meditating", "cycling"}},
        {"Gym", {"lifting", "running", "walking", "meditating", "stretching", "cycling"}},
        {"Go", {}}, // two letters or fewer are dropped
        {"Feed the cat",
         {"walk_the_dog", "kindness", "someone_you_love", "meet_up", "friends", "family"}},
        // Endings: walks, walked, swimming, jogging match their keywords.
        {"walked", {"walking", "running", "lifting", "meditating", "stretching", "cycling"}},
        {"swimming jogging", {"swimming", "running", "walking", "lifting", "meditating", "stretching"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(idsOf(iconSuggestionsFor(QString::fromLatin1(c.name))), c.expected);
    }
}

TEST(IconSuggestions, TheStoredIconComesFirstUnlessItIsSuggested)
{
    const QList<IconCatalogueEntry> gym = iconSuggestionsFor(QStringLiteral("Gym"));
    // Lifting is among the six already, so nothing is added; coffee is not, and goes in front as a
    // seventh.
    EXPECT_EQ(shownIconSuggestions(QStringLiteral("lifting"), gym).size(), 6);
    const QList<IconCatalogueEntry> withCoffee = shownIconSuggestions(QStringLiteral("coffee"), gym);
    ASSERT_EQ(withCoffee.size(), 7);
    EXPECT_EQ(withCoffee.first().id, "coffee");

    // An older stored value: a decimal Material code point.
    const QList<IconCatalogueEntry> older = shownIconSuggestions(QStringLiteral("58732"), {});
    ASSERT_EQ(older.size(), 1);
    EXPECT_EQ(older.first().label, "Current icon");
    EXPECT_EQ(older.first().codePoint, char32_t(58732));
    EXPECT_EQ(older.first().id, "58732") << "chosen again it reports the stored text";
    // An unknown name, digits mixed with letters, a negative number and an empty text are neither
    // an id nor a code point, so no entry is made.
    for (const char *neither : {"pizza", "12ab", "-5", ""})
        EXPECT_TRUE(shownIconSuggestions(QString::fromLatin1(neither), {}).isEmpty()) << neither;
}

// The query is trimmed and its case ignored. A group narrows the list only while the query is
// empty: Food & drink then gives 14 of the 178 entries.
TEST(IconBrowse, SearchesLabelsAndIdPartsInEveryGroup)
{
    const QStringList water{"water", "water_bottle", "water_plants", "cold_water", "on_the_water"};
    EXPECT_EQ(idsOf(browseIconEntries(QStringLiteral(" Water "), QStringLiteral("All"))), water);
    EXPECT_EQ(idsOf(browseIconEntries(QStringLiteral("water"), QStringLiteral("Movement"))), water)
        << "the group chip is not applied while searching";
    EXPECT_EQ(idsOf(browseIconEntries(QStringLiteral("tv"), QStringLiteral("All"))), QStringList{"no_tv"});
    EXPECT_TRUE(browseIconEntries(QStringLiteral("zzz"), QStringLiteral("All")).isEmpty());
    EXPECT_EQ(browseIconEntries(QString(), QStringLiteral("All")).size(), 178);
    EXPECT_EQ(browseIconEntries(QString(), QStringLiteral("Food & drink")).size(), 14);

    EXPECT_EQ(iconGridColumns(10, 28), 1);
    // Plain division would give 360 / 28 = 12 and 250 / 44 = 5, so each column takes more room
    // than the size passed in. A width too small for one icon still gives one column, which keeps
    // the count usable as a divisor.
    EXPECT_EQ(iconGridColumns(360, 28), 10);
    EXPECT_EQ(iconGridColumns(250, 44), 4);
}

TEST(Swatches, AStoredColourSelectsItsSwatchOrAddsOne)
{
    EXPECT_EQ(paletteHexTexts().size(), 12);
    EXPECT_EQ(paletteHexTexts().first(), "#AE5F4D");

    const QList<SwatchEntry> none = swatchEntries(std::nullopt);
    // Thirteen entries are the one for no colour, at index 0, and the twelve of the palette, so
    // palette colours start at index 1.
    ASSERT_EQ(none.size(), 13);
    EXPECT_TRUE(none[0].selected);
    // Counts over the whole list, since checking index 0 alone would miss a second selected
    // swatch.
    EXPECT_EQ(std::count_if(none.begin(), none.end(), [](const SwatchEntry &e) { return e.selected; }), 1);

    const QList<SwatchEntry> brick = swatchEntries(QStringLiteral("#AE5F4D"));
    ASSERT_EQ(brick.size(), 13);
    EXPECT_TRUE(brick[1].selected);

    // The same colour in lower case is another text: a thirteenth swatch, named like the colour.
    const QList<SwatchEntry> lower = swatchEntries(QStringLiteral("#ae5f4d"));
    // Selection compares the stored text, while the label compares the colour itself. The
    // lower-case value therefore gets its own entry at the end, keeps its spelling, and is still
    // called Brick.
    ASSERT_EQ(lower.size(), 14);
    EXPECT_FALSE(lower[1].selected);
    EXPECT_TRUE(lower.last().selected);
    EXPECT_EQ(lower.last().value, "#ae5f4d");
    EXPECT_EQ(swatchLabel(lower.last().value), "Brick");

    // A colour outside the palette has no name, so its own text serves as the label.
    EXPECT_EQ(swatchLabel(QStringLiteral("#123456")), "#123456");
    EXPECT_EQ(swatchLabel(std::nullopt), "No colour");
}

// One leading # is optional, a second is not. Qt's own colour parsing would also take "red",
// "#abc" and the eight-digit form with alpha, so the reader has to be stricter than that.
TEST(Swatches, OnlySixHexDigitsReadAsAColour)
{
    struct Case {
        const char *text;
        QRgb expected;
    };
    const Case cases[] = {
        {"#AE5F4D", 0xAE5F4D}, {"ae5f4d", 0xAE5F4D}, {"##AE5F4D", kUnreadableColour},
        {"#FFAE5F4D", kUnreadableColour}, {"#abc", kUnreadableColour}, {"red", kUnreadableColour},
        {"", kUnreadableColour},
    };
    // rgb() returns an opaque alpha in the top byte, which the mask removes: 0xFFAE5F4D becomes
    // 0xAE5F4D and can be compared with the table.
    for (const Case &c : cases)
        EXPECT_EQ(itemColorOrDefault(QString::fromLatin1(c.text)).rgb() & 0xFFFFFF, c.expected) << c.text;
}

} // namespace
