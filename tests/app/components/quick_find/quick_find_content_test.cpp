// What a quick-find row shows for a hit, decided before painting: the task meta line, the
// subtitle in its place, strike-through and "Done" for a completed task, the kind labels, and
// due dates counted by the UTC day when they have no time.

#include "app/components/quick_find/state/due_date_text.h"
#include "app/components/quick_find/state/entity_kinds.h"
#include "app/components/entities/state/entity_kinds.h"
#include "app/components/quick_find/state/match_spans.h"
#include "app/components/quick_find/state/search_result_content.h"

#include "toolkit/time/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

using quick_find::MetaItem;
using toolkit::time::Timestamp;

// "Now" for these tests: 2026-01-15 12:00 UTC.
const Timestamp kNow = Timestamp::utc(2026, 1, 15, 12);

// Sets the process's time zone for as long as the object lives and then puts the old one back.
// Objects may be nested, because the inner one is destroyed first. TZ belongs to the whole
// process, so no other thread should be reading local time meanwhile.
class QuickFindZone final {
public:
    explicit QuickFindZone(const char *zone)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may no longer be valid after the variable changes.
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~QuickFindZone()
    {
        // A variable that was not set is removed again and not set to empty text, as the two can
        // mean different zones. tzset then makes the C library read the restored value.
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would restore the zone a second time, possibly in the middle of another test.
    QuickFindZone(const QuickFindZone &) = delete;
    QuickFindZone &operator=(const QuickFindZone &) = delete;

private:
    std::optional<std::string> m_old;
};

models::SearchResult taskHit()
{
    models::SearchResult hit;
    hit.id = QStringLiteral("t1");
    hit.entityType = QStringLiteral("task");
    // The name carries a mention in link form, so that the tests can check that the title shows
    // just "@Ann".
    hit.name = QStringLiteral("Call [@Ann](person:7) back");
    return hit;
}

const theme::AppColors &colors()
{
    return theme::AppColors::light();
}

quick_find::SearchResultContent contentOf(const models::SearchResult &hit)
{
    // The last two arguments are the normal title colour and the icon colour that the caller
    // offers. Whether they are used depends on the hit: a completed task replaces the title
    // colour, and some kinds ignore the icon colour.
    return quick_find::searchResultContent(hit, colors(), colors().text, colors().textMuted);
}

struct QuickFindContent : ::testing::Test {
    // Both are set up anew for each test and undone after it, so "yesterday" means 14 January
    // whatever the machine's clock and zone are.
    toolkit::time::FakeTime time{kNow};
    QuickFindZone zone{"UTC"};
};

TEST_F(QuickFindContent, OverdueTaskShowsItsDateInAccent)
{
    models::SearchResult hit = taskHit();
    // Midnight UTC on the 14th is one calendar day before the fixed noon on the 15th, so the label
    // is "Yesterday" and the date counts as overdue.
    hit.dueDate = Timestamp::utc(2026, 1, 14);
    const auto content = contentOf(hit);
    // A fatal check, because at(0) on an empty list would abort the whole test program.
    ASSERT_EQ(content.meta.size(), 1);
    EXPECT_EQ(content.meta.at(0).text, QStringLiteral("Yesterday"));
    EXPECT_EQ(content.meta.at(0).color, colors().accent);
    EXPECT_FALSE(content.struck);
    EXPECT_EQ(content.titleColor, colors().text);
    EXPECT_EQ(content.title, QStringLiteral("Call @Ann back"));
    EXPECT_EQ(content.icon, entities::entityKindIcon(QStringLiteral("task")));
}

TEST_F(QuickFindContent, CompletedTaskIsFaintStruckAndDone)
{
    models::SearchResult hit = taskHit();
    hit.dueDate = Timestamp::utc(2026, 1, 14);
    hit.priority = QStringLiteral("high");
    hit.completedAt = Timestamp::utc(2026, 1, 14, 18);
    const auto content = contentOf(hit);
    EXPECT_EQ(content.icon, quick_find::kCompletedTaskIcon);
    EXPECT_TRUE(content.struck);
    EXPECT_EQ(content.titleColor, colors().textSubtle);
    // The order is fixed: date, priority, then "Done". The due date is the same as in the overdue
    // test, so the faint colour here comes from completedAt alone.
    ASSERT_EQ(content.meta.size(), 3);
    EXPECT_EQ(content.meta.at(0).color, colors().textFaint) << "a completed task's date is never overdue";
    EXPECT_EQ(content.meta.at(1).text, QStringLiteral("High"));
    EXPECT_EQ(content.meta.at(2).kind, MetaItem::Kind::done);
    EXPECT_EQ(content.meta.at(2).text, QStringLiteral("Done"));
    EXPECT_EQ(content.meta.at(2).color, colors().textFaint);
}

TEST_F(QuickFindContent, SecondLineIsTheMetaLineOrTheSubtitle)
{
    struct Case {
        const char *name;
        const char *kind;
        std::optional<QString> priority;
        std::optional<QString> subtitle;
        QList<MetaItem> meta;
        std::optional<QString> shownSubtitle;
    };
    // The subtitle appears just when the meta list is empty, so a row with both, such as medium
    // priority and "Inbox", loses its subtitle. The last member of a meta item is the dot colour,
    // which is std::nullopt for an unknown priority, while the text is still shown with a capital.
    const Case cases[] = {
        {"task without date, priority or completion: subtitle", "task", QStringLiteral("none"),
         QStringLiteral("Inbox"), {}, QStringLiteral("Inbox")},
        {"task with only medium priority: a dot, no separator", "task", QStringLiteral("medium"),
         QStringLiteral("Inbox"),
         {{MetaItem::Kind::priority, QStringLiteral("Medium"), colors().textSubtle, colors().priorityMedium}},
         std::nullopt},
        {"a priority it does not know: no dot colour", "task", QStringLiteral("urgent"), std::nullopt,
         {{MetaItem::Kind::priority, QStringLiteral("Urgent"), colors().textSubtle, std::nullopt}}, std::nullopt},
        {"a note's priority text is not read", "note", QStringLiteral("high"), QStringLiteral("Ideas"), {},
         QStringLiteral("Ideas")},
        {"no subtitle, no meta: nothing", "note", std::nullopt, std::nullopt, {}, std::nullopt},
        {"an empty subtitle is nothing", "note", std::nullopt, QString(), {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The base hit has no due date and no completion, so in these cases a meta item can come
        // from the priority only.
        models::SearchResult hit = taskHit();
        hit.entityType = QString::fromLatin1(c.kind);
        hit.priority = c.priority;
        hit.subtitle = c.subtitle;
        const auto content = contentOf(hit);
        EXPECT_EQ(content.meta, c.meta);
        EXPECT_EQ(content.subtitle, c.shownSubtitle);
    }
}

TEST_F(QuickFindContent, IconColoursAndArchivedBadge)
{
    models::SearchResult tag;
    tag.entityType = QStringLiteral("tag");
    tag.name = QStringLiteral("urgent");
    tag.archived = true;
    const QColor given(0x12, 0x34, 0x56);
    const auto content = quick_find::searchResultContent(tag, colors(), colors().text, given);
    EXPECT_EQ(content.iconColor, given) << "a tag's icon takes the given colour, not the kind's";
    EXPECT_TRUE(content.archived);

    // Differs from the tag in its kind alone and is given the same colour, so a different icon
    // colour must come from the kind.
    models::SearchResult person = tag;
    person.entityType = QStringLiteral("person");
    EXPECT_EQ(quick_find::searchResultContent(person, colors(), colors().text, given).iconColor,
              entities::entityKindColor(QStringLiteral("person")));
}

TEST(QuickFindLabels, KindLabels)
{
    struct Case {
        const char *kind;
        const char *label;
        const char *shortLabel;
    };
    // An unknown kind and an empty one both fall back to "Link". Of the kinds listed, only the
    // organization has a short label that differs from the long one.
    const Case cases[] = {
        {"organization", "Organization", "Org"},
        {"task", "Task", "Task"},
        {"person", "Person", "Person"},
        {"webpage", "Link", "Link"},
        {"", "Link", "Link"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(quick_find::entityKindLabel(QString::fromLatin1(c.kind)), QString::fromLatin1(c.label));
        EXPECT_EQ(quick_find::entityKindShortLabel(QString::fromLatin1(c.kind)), QString::fromLatin1(c.shortLabel));
    }
}

TEST(QuickFindDueDates, AllDayDatesCountByTheirUtcDay)
{
    struct Case {
        const char *zone;
        Timestamp now;
        Timestamp due;
        bool hasTime;
        bool overdue;
        const char *label;
    };
    // In the Tokyo rows it is 21:00 on the 15th, so the all-day 14th is one day back. In the last
    // row the 12th is three days before the 15th.
    const Case cases[] = {
        // 07:00 on the 15th in New York; the all-day date is the 15th by its UTC day.
        {"America/New_York", kNow, Timestamp::utc(2026, 1, 15), false, false, "Today"},
        // The same instant with a time of day is 19:00 on the 14th there: overdue.
        {"America/New_York", kNow, Timestamp::utc(2026, 1, 15), true, true, "Yesterday"},
        // 18:00 on the 14th in Los Angeles: the all-day 15th is tomorrow, not today or past.
        {"America/Los_Angeles", Timestamp::utc(2026, 1, 15, 2), Timestamp::utc(2026, 1, 15), false, false,
         "Tomorrow"},
        {"Asia/Tokyo", kNow, Timestamp::utc(2026, 1, 15), false, false, "Today"},
        {"Asia/Tokyo", kNow, Timestamp::utc(2026, 1, 14), false, true, "Yesterday"},
        {"UTC", kNow, Timestamp::utc(2026, 1, 12), false, true, "3 days ago"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.hasTime ? " with time" : " all day"));
        // Zone and clock are replaced for this one case and restored at the end of the loop body.
        // Both must be in place before the date functions below are called.
        QuickFindZone zone(c.zone);
        toolkit::time::FakeTime time(c.now);
        const QColor normal = colors().textSubtle;
        const QColor shown = quick_find::dueDateColor(colors(), c.due, c.hasTime, normal);
        EXPECT_EQ(shown, c.overdue ? colors().accent : normal);
        // Compares just the start of the label, which leaves room for a time of day after the
        // day's name.
        EXPECT_TRUE(quick_find::dueDateLabel(c.due, c.hasTime).startsWith(QString::fromLatin1(c.label)))
            << quick_find::dueDateLabel(c.due, c.hasTime).toStdString();
    }
}

TEST(QuickFindDueDates, NoDateKeepsTheNormalColourAndHasNoLabel)
{
    // Without a date the colour passed in comes back unchanged, so a caller need not check for a
    // missing date first.
    EXPECT_EQ(quick_find::dueDateColor(colors(), std::nullopt, false, colors().textSubtle), colors().textSubtle);
    EXPECT_TRUE(quick_find::dueDateLabel(std::nullopt, false).isEmpty());
}

TEST(QuickFindMatches, RangesAndSpans)
{
    using quick_find::MatchRange;
    using quick_find::TextSpan;
    struct Case {
        const char *text;
        const char *query;
        QList<MatchRange> ranges;
        QList<TextSpan> spans;
    };
    // Ranges run from a start up to but not including an end, and case is ignored: in "Plan the
    // plan" the matches are 0 to 4 and 9 to 13, with " the " between them. Matches do not overlap,
    // so "aaa" has one match for "aa" and a plain "a" left over. Matches that touch stay separate
    // spans.
    const Case cases[] = {
        {"Plan the plan", "plan", {{0, 4}, {9, 13}},
         {{QStringLiteral("Plan"), true}, {QStringLiteral(" the "), false}, {QStringLiteral("plan"), true}}},
        {"aaaa", "aa", {{0, 2}, {2, 4}}, {{QStringLiteral("aa"), true}, {QStringLiteral("aa"), true}}},
        {"aaa", "aa", {{0, 2}}, {{QStringLiteral("aa"), true}, {QStringLiteral("a"), false}}},
        {"Report", "", {}, {{QStringLiteral("Report"), false}}},
        {"Report", "xyz", {}, {{QStringLiteral("Report"), false}}},
        {"", "a", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.query);
        const QString text = QString::fromLatin1(c.text);
        const auto ranges = quick_find::findMatchRanges(text, QString::fromLatin1(c.query));
        EXPECT_EQ(ranges, c.ranges);
        // The spans are built from the ranges just found, so the two functions are tested
        // together. With no ranges the text comes back as one plain span, and an empty text gives
        // no spans at all.
        EXPECT_EQ(quick_find::buildHighlightedSpans(text, ranges), c.spans);
    }
}

} // namespace
