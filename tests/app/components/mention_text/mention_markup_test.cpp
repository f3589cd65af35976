// The stored form of mentions read back: every form of link becomes a span over the whole link,
// in text order, and the markup written for a span reads back as that span.
#include "app/components/mention_text/state/mention_markup.h"
#include "app/components/mention_text/state/mention_spans.h"

#include <gtest/gtest.h>

namespace {

using mention_text::MentionSpan;
using mention_text::MentionTriggerType;

// A round trip: the markup is written by mentionMarkup and read back by parseMentionSpans, so the
// two must agree on each form.
TEST(ParseMentionSpans, ReadsEachFormBackAsItsSpan)
{
    struct Case {
        MentionTriggerType form;
        const char *id;
        const char *type;
        const char *title;
    };
    const Case cases[] = {
        {MentionTriggerType::at, "7", "person", "Anna"},
        {MentionTriggerType::wikiLink, "n-1", "note", "Garden plan"},
        {MentionTriggerType::hash, "t-9", "tag", "home"},
    };
    for (const Case &c : cases) {
        // The title comes before the type here, unlike in the case struct and in MentionSpan.
        const QString link = mention_text::mentionMarkup(QString::fromLatin1(c.id), QString::fromLatin1(c.title),
                                                         QString::fromLatin1(c.type), c.form);
        // "Call " is five characters long, so the span must start at 5 and end at 5 plus the
        // link's length: it covers the whole markup and not just the title.
        const QString text = QStringLiteral("Call ") + link + QStringLiteral(" soon");
        const QList<MentionSpan> spans = mention_text::parseMentionSpans(text);
        // Fatal, because the next check reads the first element.
        ASSERT_EQ(spans.size(), 1) << qPrintable(text);
        EXPECT_EQ(spans[0], (MentionSpan{QString::fromLatin1(c.id), QString::fromLatin1(c.type),
                                         QString::fromLatin1(c.title), 5, 5 + link.size(), c.form}))
            << qPrintable(text);
    }
}

// Mixes two real links with near misses: "[not](a link)" has brackets but no type and id, and
// "@plain" has a sign but no link around it.
TEST(ParseMentionSpans, KeepsTextOrderAndSkipsWhatIsNoLink)
{
    const QString text = QStringLiteral("[#home](tag:1) and [@Ann](person:2), [not](a link) @plain");
    const QList<MentionSpan> spans = mention_text::parseMentionSpans(text);
    ASSERT_EQ(spans.size(), 2);
    EXPECT_EQ(spans[0].title, QStringLiteral("home"));
    EXPECT_EQ(spans[0].form, MentionTriggerType::hash);
    EXPECT_EQ(spans[0].start, 0);
    EXPECT_EQ(spans[1].title, QStringLiteral("Ann"));
    // Cutting the text with the span's own offsets shows that the end is exclusive and the closing
    // bracket is included.
    EXPECT_EQ(text.mid(spans[1].start, spans[1].end - spans[1].start), QStringLiteral("[@Ann](person:2)"));
    EXPECT_TRUE(mention_text::parseMentionSpans(QStringLiteral("no links here")).isEmpty());
}

} // namespace
