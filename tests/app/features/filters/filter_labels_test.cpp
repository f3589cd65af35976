// The one-line summary of a filter's criteria and the page's subtitle: the parts in their order,
// "No filters" for none, and the count in place of a summary that only repeats the name.
#include "app/features/filters/state/filter_labels.h"

#include <gtest/gtest.h>

namespace {

using namespace filters;
using models::FilterCriteria;

// Fills every kind of condition at once, so a part that is missing or out of place breaks the one
// expected line.
TEST(FilterSummary, PartsInTheirOrder)
{
    FilterCriteria full;
    full.entityTypes = {kTaskType, kNoteType};
    full.areaIds = {QStringLiteral("a")};
    // Two projects against one area and one tag, so that both the plural and the singular are
    // covered.
    full.projectIds = {QStringLiteral("p"), QStringLiteral("q")};
    full.tagIds = {QStringLiteral("t")};
    full.priorities = {QStringLiteral("high"), QStringLiteral("low")};
    full.dueDatePreset = models::DueDatePreset::nextWeek;
    // A range without dates still gives its part, next to the preset and not in place of it.
    full.dueDateRange = models::DateRange{};
    full.completionStatus = models::CompletionStatus::all;
    full.titleContains = QStringLiteral("1:1");
    EXPECT_EQ(describeFilterCriteria(full),
              "Tasks, Notes, 1 area, 2 projects, 1 tag, high or low priority, Next week, custom date range, All, \"1:1\"");
    EXPECT_EQ(describeFilterCriteria(FilterCriteria{}), "No filters");
    FilterCriteria person;
    person.entityTypes = {QStringLiteral("person")};
    EXPECT_EQ(describeFilterCriteria(person), "People");
}

// The summary is shown unless it says the same as the name, with outer spaces and case ignored. "
// tasks " equals "Tasks", so the count takes its place.
TEST(FilterSubtitle, TheCountWhenTheSummaryIsTheName)
{
    models::PinnedFilter filter;
    filter.criteria.entityTypes = {kTaskType};
    struct Case {
        const char *name;
        int count;
        const char *subtitle;
    };
    const Case cases[] = {
        {"Work", 3, "Tasks"},
        {"  tasks ", 1, "1 task"},
        {"TASKS", 4, "4 tasks"},
        {"Tasks", 0, "Nothing matches"},
    };
    for (const Case &c : cases) {
        filter.name = QString::fromLatin1(c.name);
        EXPECT_EQ(filterSubtitle(filter, c.count), c.subtitle) << c.name;
    }
    filter.criteria.entityTypes = {};
    // The rule also holds for the empty summary. With no single type to name, the count is given
    // in "results".
    filter.name = QStringLiteral("No filters");
    EXPECT_EQ(filterSubtitle(filter, 2), "2 results");
}

} // namespace
