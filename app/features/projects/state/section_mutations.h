#pragma once
// Every change of a section: the section list changes at once, the write goes to the server,
// then the server's copy is shown; a write queued offline keeps the local change, any other
// failure takes it back and reaches the caller.

#include "app/core/repositories/section_repository.h"
#include "app/models/section.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace projects {

class SectionMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Under the request's id when it has one (an undone delete); the local section when queued.
    QCoro::Task<models::Section> createSection(models::CreateSectionRequest request);
    // The server's copy, or the local one when queued; for a section not in the list, the
    // server's reply, none when queued.
    QCoro::Task<std::optional<models::Section>> updateSection(QString id,
                                                              models::UpdateSectionRequest request);
    QCoro::Task<> toggleSectionCollapsed(QString id);
    // Sort orders 0, 1000, 2000, ...; a refusal gives the old order the same steps.
    QCoro::Task<> reorderSections(QString projectId, QStringList orderedIds);
    QCoro::Task<> deleteSection(QString id);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] std::shared_ptr<repositories::SectionRepository> repository() const;
};

extern const toolkit::state::NotifierUnit<SectionMutations> sectionMutationsProvider;

// The project's sections named in `orderedIds` get position × 1000; the rest stay as they are.
[[nodiscard]] QList<models::Section> withSectionOrder(QList<models::Section> sections,
                                                      const QString &projectId,
                                                      const QStringList &orderedIds);

} // namespace projects
