// What the tags screen, the tag dialogs and the sidebar's section make of a tag list: the
// subtitle, the groups with and without a query, a dragged row's order, the editor's refusals,
// the delete and merge sentences and the sidebar's rows.

#include "app/features/tags/state/tag_screen_rules.h"

#include <gtest/gtest.h>

namespace {

using models::Tag;
using models::TagSort;

// The id is the name in lower case, so a test can refer to "Home" as "home". A missing `total`
// means that the full count is not known, which the sentences below treat differently from a total
// of zero.
Tag tag(const QString &name, qint64 usage = 1, std::optional<qint64> total = std::nullopt)
{
    Tag t;
    t.id = name.toLower();
    t.name = name;
    t.usageCount = usage;
    t.totalUsageCount = total;
    return t;
}

QStringList names(const QList<Tag> &tags)
{
    QStringList out;
    for (const Tag &t : tags)
        out.append(t.name);
    return out;
}

TEST(TagsScreenRules, TheSubtitleCountsTagsAndTheUnused)
{
    EXPECT_EQ(tags::tagsScreenSubtitle({}), "None yet");
    EXPECT_EQ(tags::tagsScreenSubtitle({tag("a")}), "1 tag");
    // The unused part appears only when some tag has a usage of 0; the single tag above has the
    // default usage of 1.
    EXPECT_EQ(tags::tagsScreenSubtitle({tag("a", 0), tag("b", 0)}), "2 tags · 2 unused");
}

TEST(TagsScreenRules, UnusedTagsAreGroupedOnlyWithoutAQueryAndOutsideTheCustomOrder)
{
    Tag first = tag("Zeta", 3), second = tag("alpha", 0), third = tag("Beta", 3);
    // The custom order (alpha, Beta, Zeta) differs from both the list's order and the order by
    // usage, so a wrong sort cannot pass by chance.
    first.sortOrder = 2, second.sortOrder = 0, third.sortOrder = 1;
    const QList<Tag> all{first, second, third};
    struct Case {
        const char *name;
        TagSort sort;
        QString query;
        QStringList main;
        QStringList unused;
        bool reorderable;
    };
    // Zeta and Beta tie at 3 uses, so the name decides. The query "a" matches all three, and alpha
    // comes last with its 0 uses instead of going to a group of its own. Rows can be dragged only
    // in the custom order with no query, when the whole list is shown.
    const Case cases[] = {
        {"most used, ties by name", TagSort::usage, "", {"Beta", "Zeta"}, {"alpha"}, false},
        {"a query lists the unused among the matches", TagSort::usage, "a", {"Beta", "Zeta", "alpha"}, {}, false},
        {"only marks and spaces is no query", TagSort::name, "## ", {"Beta", "Zeta"}, {"alpha"}, false},
        {"custom order has no unused group", TagSort::manual, "", {"alpha", "Beta", "Zeta"}, {}, true},
        {"custom order with a query is a plain list", TagSort::manual, "eta", {"Beta", "Zeta"}, {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const tags::TagsScreenGroups groups = tags::tagsScreenGroups(all, c.sort, c.query);
        EXPECT_EQ(names(groups.main), c.main);
        EXPECT_EQ(names(groups.unused), c.unused);
        EXPECT_EQ(groups.reorderable, c.reorderable);
    }
}

TEST(TagsScreenRules, ADraggedRowGivesTheNewOrderOfTheShownIds)
{
    const QStringList shown{"1", "2", "3"};
    // The target is a gap between rows, counted before the row is taken out: 0 is above the first
    // and 3 below the last of three.
    EXPECT_EQ(tags::reorderedTagIds(shown, 0, 3), (QStringList{"2", "3", "1"})) << "first to the end";
    EXPECT_EQ(tags::reorderedTagIds(shown, 2, 0), (QStringList{"3", "1", "2"}));
    // Gaps 1 and 2 are the ones directly above and below row 1, so dropping it there moves
    // nothing. The result is then no value instead of an unchanged list.
    EXPECT_EQ(tags::reorderedTagIds(shown, 1, 2), std::nullopt) << "dropped below itself";
    EXPECT_EQ(tags::reorderedTagIds(shown, 1, 1), std::nullopt);
}

TEST(TagsScreenRules, TheEditorRefusesEmptyLongAndTakenNames)
{
    const QList<Tag> all{tag("work"), tag("Home")};
    struct Case {
        const char *name;
        // The id of the tag being edited, or nothing for a new one. That tag is left out of the
        // search for a taken name, so "work" can be changed to "Work".
        std::optional<QString> edited;
        QString text;
        std::optional<QString> error;
    };
    // Names are compared without marks or case, and the message quotes the stored spelling,
    // "work". Only an edit is pointed to merging, since a new tag has nothing to merge yet.
    const Case cases[] = {
        {"only marks", std::nullopt, " # ", "Give the tag a name"},
        {"101 characters", std::nullopt, QString(101, 'x'), "Keep it under 100 characters"},
        {"100 characters", std::nullopt, QString(100, 'x'), std::nullopt},
        {"#Work beside work", std::nullopt, "#Work", "You already have a tag called \"work\"."},
        {"editing into another's name", "home", "WORK",
         "You already have a tag called \"work\". Merge them from the Tags screen."},
        {"editing keeps its own name", "work", "Work", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tags::tagEditorError(all, c.edited, c.text), c.error);
    }
}

TEST(TagsScreenRules, TheDeleteAndMergeSentencesFollowTheCounts)
{
    // The second number counts every item and the first the visible ones, so 5 - 2 = 3 are
    // finished or archived. When the two are equal, as in the next case, that clause is left out.
    EXPECT_EQ(tags::deleteImpactText(tag("Work", 2, 5)),
              "This removes \"Work\" from 5 items, including 3 finished or archived. The items "
              "themselves are kept.");
    EXPECT_EQ(tags::deleteImpactText(tag("Work", 1, 1)),
              "This removes \"Work\" from 1 item. The items themselves are kept.");
    EXPECT_EQ(tags::deleteImpactText(tag("Work", 0, 0)), "Nothing is tagged \"Work\".");
    // With no total, a visible count of 0 does not show that the tag is unused, so the sentence
    // names no number and still mentions finished and archived items.
    EXPECT_EQ(tags::deleteImpactText(tag("Work", 0)),
              "This removes \"Work\" from everything it is on, including finished and archived "
              "items. The items themselves are kept.");

    EXPECT_EQ(tags::mergeImpactText(tag("Work", 3, 3)),
              "Everything tagged \"Work\" (3 items) moves to the tag you pick. \"Work\" is then deleted.");
    // Here the visible and hidden items are given apart: 1 visible, and 4 - 1 = 3 finished or
    // archived.
    EXPECT_EQ(tags::mergeImpactText(tag("Work", 1, 4)),
              "Everything tagged \"Work\" (1 visible, plus 3 finished or archived) moves to the tag "
              "you pick. \"Work\" is then deleted.");
    EXPECT_EQ(tags::mergeImpactText(tag("Work", 0)),
              "Everything tagged \"Work\" moves to the tag you pick. \"Work\" is then deleted.");
    EXPECT_EQ(tags::mergeImpactText(tag("Work", 0, 0)),
              "\"Work\" is unused, so nothing moves, it is simply deleted.");

    models::MergeTagsResponse reply;
    reply.tag = tag("Home", 1);
    EXPECT_EQ(tags::mergeSummaryText(reply, "Home"), "Merged into \"Home\", now 1 item");
    // A count of 0 is not mentioned, and neither is a missing reply in the next case, where the
    // name passed in is all there is to show.
    reply.tag.usageCount = 0;
    EXPECT_EQ(tags::mergeSummaryText(reply, "Home"), "Merged into \"Home\"");
    EXPECT_EQ(tags::mergeSummaryText(std::nullopt, "Home"), "Merged into \"Home\"");
}

TEST(TagsScreenRules, TheSidebarShowsTheEightMostUsedAndAnAllRow)
{
    QList<Tag> ten;
    // Usage runs from 10 down to 1, so none of the ten is unused and the eight can only come from
    // the limit.
    for (int i = 0; i < 10; ++i)
        ten.append(tag(QStringLiteral("t%1").arg(i), 10 - i));
    EXPECT_EQ(tags::sidebarTags(ten).size(), 8);
    EXPECT_EQ(tags::sidebarAllTagsLabel(ten), "All 10 tags");

    const QList<Tag> mixed{tag("b", 2), tag("A", 2), tag("c", 1), tag("x", 0), tag("y", 0)};
    // The unused x and y are not listed, but the label for all tags counts them: three shown, five
    // in total.
    EXPECT_EQ(names(tags::sidebarTags(mixed)), (QStringList{"A", "b", "c"})) << "ties by name, case ignored";
    EXPECT_EQ(tags::sidebarAllTagsLabel(mixed), "All 5 tags");
    // The only tag is unused, so the section shows none, and the row is offered without a number.
    // A single used tag is already shown in full, so no such row is needed.
    EXPECT_EQ(tags::sidebarAllTagsLabel({tag("x", 0)}), "All tags");
    EXPECT_EQ(tags::sidebarAllTagsLabel({tag("a", 1)}), std::nullopt);
    EXPECT_EQ(tags::sidebarAllTagsLabel({}), std::nullopt);
}

} // namespace
