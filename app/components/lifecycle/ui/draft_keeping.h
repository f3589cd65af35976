#pragma once
// What the draft-keeping editors do as they close: the draft captured from their fields is
// stored for the next opening, or the key is removed when there is nothing worth keeping.

#include "app/components/lifecycle/ui/deferred_write.h"

#include <QString>

#include <optional>

namespace lifecycle {

// The draft key of an editor opened on an id: the id, or "new" when there is none.
[[nodiscard]] QString draftKeyOf(const std::optional<QString> &id);

// The key of the capture bar's drafts: its three opening placement values joined with "|", an
// absent value giving the empty text.
[[nodiscard]] QString placementDraftKey(const std::optional<QString> &first,
                                        const std::optional<QString> &second,
                                        const std::optional<QString> &third);

// Schedules, as a microtask after the removal, putting `keep` under `key` (unless the stored
// draft already equals it), or removing the key when `keep` is none. The unit's notifier offers
// `draftOf(key)`, `putDraft(key, draft)` and `removeDraft(key)`.
template<typename U, typename Draft>
void keepDraftOnClose(toolkit::state::Container &container, QObject *guard, U unit, QString key,
                      std::optional<Draft> keep)
{
    deferUnitWrite(DeferTo::Microtask, container, guard, std::move(unit),
                   [key = std::move(key), keep = std::move(keep)](auto &drafts) {
                       if (!keep) {
                           drafts.removeDraft(key);
                           return;
                       }
                       const auto stored = drafts.draftOf(key);
                       if (!stored || !(*stored == *keep))
                           drafts.putDraft(key, *keep);
                   });
}

} // namespace lifecycle
