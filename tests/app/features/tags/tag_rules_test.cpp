// The tag-name rules and the rows of the two tag lists: the "#" suggestions (eight at most, a
// create row when the name is new) and the tag picker's.

#include "app/features/tags/state/tag_names.h"
#include "app/features/tags/state/tag_suggestions.h"

#include <gtest/gtest.h>

namespace {

using models::Tag;
using namespace tags;

// The name is stored exactly as given, blanks included, so a test can hold a name that was never
// normalised.
Tag storedTag(const QString &name)
{
    Tag tag;
    tag.id = QStringLiteral("id-") + name;
    tag.name = name;
    return tag;
}

// A create row is written as "+" and its raw query, which tells it from a stored tag of the same
// name. It is checked first because `row.tag` is read only for a stored tag.
QStringList namesOf(const QList<TagRow> &rows)
{
    QStringList names;
    for (const TagRow &row : rows)
        names.append(row.isCreate() ? QStringLiteral("+") + row.query : row.tag->name);
    return names;
}

TEST(TagNames, NormalisingDropsBlanksAndLeadingMarks)
{
    // Blanks and marks are removed in any mixture from the front, and blanks from the end. A mark
    // inside a name, as in "a#b", belongs to the name.
    EXPECT_EQ(normalizeTagName(QStringLiteral("  # #work ")), "work");
    EXPECT_EQ(normalizeTagName(QStringLiteral("##")), "");
    EXPECT_EQ(normalizeTagName(QStringLiteral("a#b")), "a#b");

    // The stored name ends in a blank, so the matches below show that stored names are normalised
    // too, not just the text searched for.
    const QList<Tag> tags{storedTag(QStringLiteral("Work "))};
    EXPECT_TRUE(findTagByName(tags, QStringLiteral("#Work")));
    EXPECT_TRUE(findTagByName(tags, QStringLiteral("work")));
    // This normalises to nothing, and an empty name must not match any tag.
    EXPECT_FALSE(findTagByName(tags, QStringLiteral(" # ")));

    EXPECT_TRUE(canCreateTag({}, QString(100, QLatin1Char('x'))));
    EXPECT_FALSE(canCreateTag({}, QStringLiteral("#") + QString(101, QLatin1Char('x'))));
    EXPECT_FALSE(canCreateTag(tags, QStringLiteral("WORK")));

    const QList<Tag> many{storedTag(QStringLiteral("Abc")), storedTag(QStringLiteral("cab")),
                          storedTag(QStringLiteral("a b"))};
    QStringList kept;
    for (const Tag &tag : filterTagsByQuery(many, QStringLiteral("#ab")))
        kept.append(tag.name);
    // "a b" is left out because its blank separates the letters: the query must occur unbroken.
    // Case and the leading mark do not count.
    EXPECT_EQ(kept, (QStringList{"Abc", "cab"}));
}

TEST(TagSuggestionRows, OfferTheMatchingTagsAndACreateRowForANewName)
{
    const QList<Tag> tags{storedTag(QStringLiteral("Work")), storedTag(QStringLiteral("Home"))};
    struct Case {
        QString query;
        QStringList expected;
    };
    // A create row needs a name that is not empty, not taken and not too long. "o" is part of both
    // names but equals neither, so it lists both and adds the row. "#" is empty once normalised
    // and lists everything without it, and 101 characters give no row at all.
    const Case cases[] = {
        {QStringLiteral("work"), {"Work"}},
        {QStringLiteral("#work"), {"Work"}},
        {QStringLiteral(" Work "), {"Work"}},
        {QStringLiteral("work2"), {"+work2"}},
        {QStringLiteral("#"), {"Work", "Home"}},
        {QStringLiteral("o"), {"Work", "Home", "+o"}},
        {QString(101, QLatin1Char('z')), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(namesOf(tagSuggestionRows(tags, c.query)), c.expected);
    }
    // The create row hands on the query exactly as typed.
    const QList<TagRow> rows = tagSuggestionRows(tags, QStringLiteral(" #Garden "));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().query, " #Garden ");
}

TEST(TagSuggestionRows, PastEightTheBestScoresStayInListOrder)
{
    QList<Tag> tags;
    for (int i = 0; i < 12; ++i)
        tags.append(storedTag(QStringLiteral("t%1").arg(i)));
    EXPECT_EQ(namesOf(tagSuggestionRows(tags, QStringLiteral("#"))),
              (QStringList{"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7"}))
        << "every score is 0: the first eight, and no create row";

    // "t1" equals (3), "t10", "t11" start with it (2); the rest of the eight contain nothing
    // better, so they fill in by list order, all shown in list order.
    QList<Tag> scored{storedTag(QStringLiteral("xt1")), storedTag(QStringLiteral("a-t1"))};
    // Eleven tags contain "t1", three more than fit. "t10", "t1" and "t11" take three places by
    // score, and the other five go to the first of the equal rest, "xt1" to "d-t1", so "e-t1",
    // "f-t1" and "g-t1" drop out.
    for (const QString &name : {"b-t1", "c-t1", "d-t1", "e-t1", "f-t1", "g-t1", "t10", "t1", "t11"})
        scored.append(storedTag(name));
    const QStringList shown = namesOf(tagSuggestionRows(scored, QStringLiteral("t1")));
    EXPECT_EQ(shown, (QStringList{"xt1", "a-t1", "b-t1", "c-t1", "d-t1", "t10", "t1", "t11"}));
}

TEST(TagPickerRows, ListEveryMatchAndTheCreateRowLast)
{
    QList<Tag> tags;
    for (int i = 0; i < 20; ++i)
        tags.append(storedTag(QStringLiteral("tag %1").arg(i)));
    EXPECT_EQ(tagPickerRows(tags, QString()).size(), 20) << "no limit";
    // The eleven are "tag 1" itself and "tag 10" to "tag 19".
    EXPECT_EQ(tagPickerRows(tags, QStringLiteral("tag 1")).size(), 11) << "a taken name offers no create row";
    const QList<TagRow> rows = tagPickerRows(tags, QStringLiteral("Tag"));
    // "Tag" is contained in all twenty names, case ignored, but is none of them, so the create row
    // is added as the twenty-first.
    EXPECT_EQ(rows.size(), 20 + 1);
    EXPECT_TRUE(rows.last().isCreate());
    EXPECT_EQ(labelsOf(rows).last(), "Tag") << "the create row scores with its raw query";
}

} // namespace
