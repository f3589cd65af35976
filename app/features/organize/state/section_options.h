#pragma once
// What the section suggestions of the quick-add title offer: "No section" and the sections of
// the task's project that match the text typed after the trigger.

#include "app/models/section.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <optional>

namespace organize {

struct SectionOption {
    QString label;
    std::optional<models::Section> section; // none for "No section"

    friend bool operator==(const SectionOption &, const SectionOption &) = default;
};

[[nodiscard]] QList<SectionOption> buildSectionOptions(const QList<models::Section> &sections,
                                                       const QString &query);

// No project, sections still loading or failed: no entries.
[[nodiscard]] QList<SectionOption>
sectionOptionsFor(const std::optional<QString> &projectId,
                  const toolkit::state::AsyncValue<QList<models::Section>> &sections,
                  const QString &query);

// One project's sections by sort order, following the list of all sections.
extern const toolkit::state::ComputedFamily<toolkit::state::AsyncValue<QList<models::Section>>,
                                            QString>
    projectSectionsProvider;
// The same, empty while they load or after a failure.
extern const toolkit::state::ComputedFamily<QList<models::Section>, QString>
    projectSectionsOrEmptyProvider;

} // namespace organize
