// The chip list: the first chips up to its maximum, "+N" for the rest read as "N more tag(s)",
// each chip read as "Tag: " and its name; rendered light and dark.

#include "app/features/tags/ui/tag_chips.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QList<models::Tag> tagsNamed(int count)
{
    QList<models::Tag> tags;
    for (int i = 0; i < count; ++i) {
        models::Tag tag;
        tag.id = QString::number(i);
        tag.name = QStringLiteral("tag%1").arg(i);
        if (i % 2)
            tag.color = QStringLiteral("#AE5F4D");
        tags.append(tag);
    }
    return tags;
}

TEST(TagChipList, TheOverflowChipCountsAndNamesTheRest)
{
    struct Case {
        int tags;
        int maximum;
        QString text;
        QString name;
    };
    const Case cases[] = {
        {7, 6, "+1", "1 more tag"},
        {8, 6, "+2", "2 more tags"},
        {3, 3, "", ""},
        {0, 3, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tags);
        const tags::TagChipList list(tagsNamed(c.tags), c.maximum);
        EXPECT_EQ(list.overflowText(), c.text);
        EXPECT_EQ(list.overflowName(), c.name);
    }
    const tags::TagChipList four(tagsNamed(4), 3);
    EXPECT_EQ(four.accessibleName(), "Tag: tag0, Tag: tag1, Tag: tag2, 1 more tag");
    EXPECT_EQ(tags::TagChipList({}, 3).sizeHint().height(), 0) << "no tags, no box";
}

TEST(TagChipList, ChipsRenderLightAndDark)
{
    screen_shots::prepareApplication();
    screen_shots::renderInBothThemes("tags_chips", QSize(360, 120), [](QWidget *w) {
        w->layout()->setContentsMargins(16, 16, 16, 16);
        w->layout()->addWidget(new tags::TagChipList(tagsNamed(8), 6, w));
    }, [] { QTest::qWait(200); });
}

} // namespace
