/*
 * Turns the stored list of all sections into picker rows. Two providers filter that list to one
 * project and sort it, one keeping the loading or error state and the other giving a plain list;
 * the option builders then match section names against the trimmed, lowered query.
 */
#include "app/features/organize/state/section_options.h"

#include "app/core/storage/list_units.h"

#include <algorithm>

namespace organize {

using models::Section;
using toolkit::state::AsyncValue;

namespace {

// The source's state with this value: a reload or a failure keeps showing the last list.
template<typename T, typename S>
AsyncValue<T> mapped(const AsyncValue<S> &source, T value)
{
    const bool had = source.hasValue();
    AsyncValue<T> out = AsyncValue<T>::data(std::move(value));
    if (source.isData())
        return out;
    // For a source that is reloading, the result is loading with the new value beside it. On a
    // first load there is no earlier value, so the list passed in is dropped and plain loading
    // comes back.
    const AsyncValue<T> state = source.hasError() ? AsyncValue<T>::error(*source.error())
                                                  : AsyncValue<T>::loading();
    return had ? state.withPrevious(out) : state;
}

} // namespace

QList<SectionOption> buildSectionOptions(const QList<Section> &sections, const QString &query)
{
    const QString normalised = query.trimmed().toLower();
    QList<SectionOption> out;
    // The fixed row is searched like a name: "sec" keeps it, "xyz" drops it, and a blank query
    // keeps it.
    if (QStringLiteral("no section").contains(normalised))
        out.push_back({QStringLiteral("No section"), std::nullopt});
    for (const Section &section : sections)
        if (normalised.isEmpty() || section.name.toLower().contains(normalised))
            if (!section.name.isEmpty() || normalised.isEmpty())
                out.push_back({section.name, section});
    return out;
}

QList<SectionOption> sectionOptionsFor(const std::optional<QString> &projectId,
                                       const AsyncValue<QList<Section>> &sections,
                                       const QString &query)
{
    // Stricter than mapped: a list that is merely carried beside a reload or an error gives no
    // rows here.
    if (!projectId || !sections.isData())
        return {};
    return buildSectionOptions(sections.value(), query);
}

const toolkit::state::ComputedFamily<AsyncValue<QList<Section>>, QString> projectSectionsProvider{
    QStringLiteral("projectSectionsProvider"),
    [](toolkit::state::Ref ref, const QString &projectId) {
        const AsyncValue<QList<Section>> all = ref.watch(storage::sectionsProvider);
        QList<Section> own;
        if (const QList<Section> *list = all.valueOrNull())
            for (const Section &s : *list)
                if (s.projectId == projectId)
                    own.push_back(s);
        // Stable, so sections with equal sortOrder keep the order of the stored list.
        std::stable_sort(own.begin(), own.end(), [](const Section &a, const Section &b) {
            return a.sortOrder < b.sortOrder;
        });
        return mapped(all, std::move(own));
    }};

// The state is dropped here, so a caller cannot tell a list without a value from a project that
// has no sections.
const toolkit::state::ComputedFamily<QList<Section>, QString> projectSectionsOrEmptyProvider(
    QStringLiteral("projectSectionsOrEmptyProvider"),
    [](toolkit::state::Ref ref, const QString &projectId) {
        QList<Section> kept;
        const auto sections = ref.watch(storage::sectionsProvider);
        if (const QList<Section> *list = sections.valueOrNull())
            for (const Section &section : *list)
                if (section.projectId == projectId)
                    kept.append(section);
        std::stable_sort(kept.begin(), kept.end(), [](const Section &a, const Section &b) {
            return a.sortOrder < b.sortOrder;
        });
        return kept;
    });

} // namespace organize
