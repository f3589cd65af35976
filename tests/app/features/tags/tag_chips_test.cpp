// The chip list: the first chips up to its maximum, "+N" for the rest read as "N more tag(s)",
// each chip read as "Tag: " and its name; one chip dense and not; the inline tag's mark; rendered
// light and dark.

#include "app/features/tags/ui/tag_chips.h"
#include "app/features/tags/ui/tag_marks.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/support/screen_shots.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Ids and names count from zero and odd positions get a colour, so tagsNamed(2) gives tag0 without
// one and tag1 with one; the tests below rely on that split. A count of 0 gives an empty list.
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
    // The hidden count is the tags less the maximum: 8 - 6 gives "+2" and the plural, 7 - 6 the
    // singular. When all tags fit, or there are none, both texts are empty.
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
    // The fourth tag gets no "Tag: " part of its own; it is folded into the closing count.
    const tags::TagChipList four(tagsNamed(4), 3);
    EXPECT_EQ(four.accessibleName(), "Tag: tag0, Tag: tag1, Tag: tag2, 1 more tag");
    EXPECT_EQ(tags::TagChipList({}, 3).sizeHint().height(), 0) << "no tags, no box";
}

TEST(TagChip, ReadsItsNameAndTheDenseOneIsSmaller)
{
    const QList<models::Tag> two = tagsNamed(2);
    // Both chips hold the same tag, so only the density can make their heights differ.
    const tags::TagChip dense(two[1], true);
    const tags::TagChip normal(two[1], false);
    EXPECT_EQ(dense.accessibleName(), "Tag: tag1");
    EXPECT_LT(dense.sizeHint().height(), normal.sizeHint().height());
    // Dense like the coloured one and with a name of the same length, so the width compared is the
    // dot's.
    const tags::TagChip plain(two[0], true);
    EXPECT_LT(plain.sizeHint().width(), dense.sizeHint().width()) << "no colour, no dot";
}

TEST(InlineTag, MarksAColouredTagWithADotAndAnotherWithTheGlyph)
{
    const QList<models::Tag> two = tagsNamed(2);
    const tags::InlineTag coloured(two[1], Qt::gray);
    const tags::InlineTag plain(two[0], Qt::gray);
    EXPECT_FALSE(coloured.marksWithGlyph());
    EXPECT_TRUE(plain.marksWithGlyph());
    EXPECT_EQ(plain.accessibleName(), "Tag: tag0");
    EXPECT_EQ(plain.nameLabel()->maxLines(), 2);
}

TEST(TagChipList, ChipsRenderLightAndDark)
{
    screen_shots::prepareApplication();
    screen_shots::renderInBothThemes("tags_chips", QSize(360, 200), [](QWidget *w) {
        w->layout()->setContentsMargins(16, 16, 16, 16);
        // Eight tags over a maximum of six put the overflow chip in the picture too.
        w->layout()->addWidget(new tags::TagChipList(tagsNamed(8), 6, w));
        const QList<models::Tag> two = tagsNamed(2);
        auto *marks = new QWidget(w);
        auto *row = new QHBoxLayout(marks);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // These widgets are made without a parent; adding them to the layout of `marks` makes
        // `marks` their owner.
        row->addWidget(new tags::TagChip(two[1], false));
        row->addWidget(new tags::TagColorDot(QColor(0xAE, 0x5F, 0x4D)));
        row->addWidget(new tags::TagColorDot(std::nullopt));
        row->addWidget(new tags::InlineTag(two[1], QColor(0x6B, 0x7D, 0xA3)));
        row->addWidget(new tags::InlineTag(two[0], QColor(0x6B, 0x7D, 0xA3)));
        // The stretch takes the spare width, so the marks are not spread over the row.
        row->addStretch(1);
        w->layout()->addWidget(marks);
    }, [] { QTest::qWait(200); });
}

} // namespace
