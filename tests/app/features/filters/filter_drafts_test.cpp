// The editor's fields and drafts: what is missing to save, a name or text of spaces, the draft
// that goes when it is back at its start, and the new filter's draft as the unsaved filter.
#include "app/features/filters/state/filter_drafts.h"

#include <gtest/gtest.h>

namespace {

using namespace filters;

// Runs each row through FilterFields and checks the message and canSave() together. The message
// comes from two separate questions, whether there is a name and whether there is a condition. Row
// four has a name of spaces but a priority, so only the name is reported missing.
TEST(FilterFieldsRules, ValidationNamesWhatIsMissing)
{
    struct Case {
        const char *name;
        const char *text;
        bool high;
        // No value means nothing is missing, so the same column also gives the expected canSave().
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"", "", false, QStringLiteral("Add a name and at least one condition to save.")},
        {"Work", "", false, QStringLiteral("Add at least one condition to save.")},
        {"Work", "   ", false, QStringLiteral("Add at least one condition to save.")},
        {"   ", "", true, QStringLiteral("Add a name to save.")},
        {"Work", "standup", false, std::nullopt},
        {"Work", "", true, std::nullopt},
    };
    for (const Case &c : cases) {
        FilterFields fields;
        fields.name = QString::fromLatin1(c.name);
        fields.text = QString::fromLatin1(c.text);
        if (c.high)
            fields.priorities = {QStringLiteral("high")};
        EXPECT_EQ(fields.validationMessage(), c.message) << c.name << "/" << c.text;
        EXPECT_EQ(fields.canSave(), !c.message) << c.name << "/" << c.text;
    }
}

// The range here is a default DateRange, so what counts is that the optional is set, not which
// dates it holds. Editing another field must carry it through to criteria() untouched.
TEST(FilterFieldsRules, AStoredRangeIsKeptUntilRemoved)
{
    models::PinnedFilter filter;
    filter.id = QStringLiteral("f");
    filter.name = QStringLiteral("Week");
    filter.criteria.dueDateRange = models::DateRange{};
    FilterFields fields = FilterFields::of(initialDraftOf(filter));
    fields.name = QStringLiteral("Renamed");
    EXPECT_EQ(fields.criteria().dueDateRange, filter.criteria.dueDateRange);
    fields.dueDateRange.reset();
    EXPECT_FALSE(fields.criteria().dueDateRange);
}

TEST(FilterDraftSync, PutWhenChangedRemovedWhenBackAtTheStart)
{
    toolkit::state::Container container;
    FilterDrafts &drafts = container.notifier(filterDraftsProvider);
    // The start state of a new filter, which syncDraftEntry compares the typed draft against.
    const PinnedFilterDraft initial = initialDraftOf(std::nullopt);
    PinnedFilterDraft typed = initial;
    typed.name = QStringLiteral("Wo");
    syncDraftEntry(drafts, kNewFilterKey, typed, initial);
    EXPECT_EQ(drafts.draftOf(kNewFilterKey), typed);
    // The unsaved filter is derived from the draft under kNewFilterKey, so it changes with each
    // sync and needs no update of its own.
    const std::optional<models::PinnedFilter> unsaved = container.read(unsavedFilterProvider);
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->id, "unsaved");
    EXPECT_EQ(unsaved->name, "Wo");

    // Spaces still differ from the empty start, so the draft stays. Only the shown name falls back
    // to "Unsaved filter".
    typed.name = QStringLiteral("   ");
    syncDraftEntry(drafts, kNewFilterKey, typed, initial);
    EXPECT_EQ(container.read(unsavedFilterProvider)->name, "Unsaved filter");

    // Passing the start state as the current one removes the entry, and the derived filter goes
    // with it.
    syncDraftEntry(drafts, kNewFilterKey, initial, initial);
    EXPECT_FALSE(drafts.draftOf(kNewFilterKey));
    EXPECT_FALSE(container.read(unsavedFilterProvider));
}

} // namespace
