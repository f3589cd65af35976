#pragma once
// The filter editor's fields and its drafts: what the fields make of a criteria, whether they
// can be saved and what is missing; one draft per filter (and one for a new filter) kept in
// memory until sign-in or sign-out; the new filter's draft shown as an unsaved filter.

#include "app/components/overlay/state/draft_map_notifier.h"
#include "app/models/pinned_filter.h"
#include "app/models/view_state_values.h"

#include <QSet>

#include <optional>

namespace filters {

using models::PinnedFilterDraft;

// Keyed by the filter's id; the new filter's draft under the empty key.
class FilterDrafts final : public overlay::DraftMapNotifier<PinnedFilterDraft> {};

inline const QString kNewFilterKey;
inline const QString kUnsavedId = QStringLiteral("unsaved");

// The editor's fields. A date range comes only from a stored filter or a draft: it is kept
// until the user removes its chip.
struct FilterFields {
    QString name; // as typed
    QString text; // the Contains-text field as typed
    QList<QString> entityTypes;
    QList<QString> areaIds;
    QList<QString> projectIds;
    QList<QString> tagIds;
    QList<QString> priorities;
    std::optional<models::DueDatePreset> dueDatePreset;
    std::optional<models::DateRange> dueDateRange;
    models::CompletionStatus completionStatus = models::CompletionStatus::active;
    std::optional<QString> color;

    // The trimmed text, or none when that is empty.
    [[nodiscard]] models::FilterCriteria criteria() const;
    [[nodiscard]] bool canSave() const;
    // None when it can be saved; else what is missing.
    [[nodiscard]] std::optional<QString> validationMessage() const;
    [[nodiscard]] PinnedFilterDraft draft() const;
    [[nodiscard]] static FilterFields of(const PinnedFilterDraft &draft);
};

// Adds the value when absent, removes it when present.
void toggleIn(QList<QString> &values, const QString &value);

// A filter's own name, colour and criteria; for a new filter an empty name, no colour and the
// empty criteria.
[[nodiscard]] PinnedFilterDraft initialDraftOf(const std::optional<models::PinnedFilter> &filter);

// Back at its initial value the key's draft goes; otherwise it is put when it changed.
void syncDraftEntry(FilterDrafts &drafts, const QString &key, const PinnedFilterDraft &current,
                    const PinnedFilterDraft &initial);

// The new filter's draft as a filter with the id "unsaved", named "Unsaved filter" until the
// draft has a name; none without a draft.
[[nodiscard]] std::optional<models::PinnedFilter> unsavedFilterOf(const std::optional<PinnedFilterDraft> &draft);

extern const toolkit::state::NotifierUnit<FilterDrafts> filterDraftsProvider;
extern const toolkit::state::ComputedUnit<std::optional<models::PinnedFilter>> unsavedFilterProvider;

} // namespace filters
