// The "Add tag" card over a real tag list: what it lists for a query, which row the best match
// highlights, and what Enter through the host's hook hands on.

#include "tests/app/features/tags/tags_test_support.h"

#include "app/components/pickers/ui/picker_row_list.h"
#include "app/features/tags/ui/tag_suggestion_list.h"

#include <QAbstractItemModelTester>

namespace {

using namespace tags_test;
using tags::TagSuggestionList;

class TagSuggestionsOnServer : public TagsOnServer {};

TEST_F(TagSuggestionsOnServer, ListTheBestTagsAndHandTheCreateRowsQueryOnAsTyped)
{
    for (int i = 0; i < 10; ++i)
        (void)makeServerTag(QStringLiteral("tag%1").arg(i));
    (void)makeServerTag(QStringLiteral("Work"));
    (void)tagList();

    auto hook = std::make_shared<pickers::KeyboardNavigationHook>();
    QStringList created;
    QStringList selected;
    TagSuggestionList::Inputs inputs{QStringLiteral("#"),
                                     [&](const Tag &tag) { selected.append(tag.name); },
                                     [&](const QString &name) { created.append(name); }, hook};
    TagSuggestionList list(window(), inputs);
    QAbstractItemModelTester tester(&list.list()->rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(list.showsRows());
    EXPECT_EQ(list.rows().size(), 8) << "the first eight, no create row";
    EXPECT_FALSE(list.rows().last().isCreate());

    // The start of a tag's name highlights that tag, not the create row.
    inputs.query = QStringLiteral("wor");
    list.setInputs(inputs);
    ASSERT_EQ(list.rows().size(), 2);
    EXPECT_EQ(list.highlightedIndex(), 0);
    hook->enter();
    EXPECT_EQ(selected, QStringList{"Work"});

    inputs.query = QStringLiteral(" Garden ");
    list.setInputs(inputs);
    ASSERT_EQ(list.rows().size(), 1);
    EXPECT_TRUE(list.rows().first().isCreate());
    hook->enter();
    EXPECT_EQ(created, QStringList{" Garden "}) << "exactly as typed, not normalised";

    inputs.query = QString(101, QLatin1Char('x'));
    list.setInputs(inputs);
    EXPECT_EQ(list.text(), "No matching tags");
}

TEST_F(TagSuggestionsOnServer, ACardWithoutTagsSaysSo)
{
    (void)tagList();
    TagSuggestionList list(window(), {QString(), {}, {}, nullptr});
    EXPECT_EQ(list.text(), "No tags yet");
}

} // namespace
