#pragma once
// Every change of an area: the areas list changes at once, the write goes to the server, and
// then the areas are reloaded, the local change stays (queued offline) or is taken back (any
// other failure, which reaches the caller).

#include "app/core/repositories/area_repository.h"
#include "app/models/area.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QStringList>

#include <optional>

namespace projects {

class AreaMutations final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // The server's area; none when the write was queued offline.
    QCoro::Task<std::optional<models::Area>> createArea(models::CreateAreaRequest request);
    QCoro::Task<std::optional<models::Area>> updateArea(QString id,
                                                        models::UpdateAreaRequest request);
    // `orderBefore`: the order to go back to on a refusal, when the caller has already moved
    // the areas locally (the sidebar's drag); else the order the list holds now.
    QCoro::Task<> reorderAreas(QStringList orderedIds,
                               std::optional<QStringList> orderBefore = std::nullopt);
    // Its projects, open tasks and notes stay, without the area.
    QCoro::Task<> deleteArea(QString id);
    // The area screen's default tab ("tasks" or "notes").
    QCoro::Task<std::optional<models::Area>> setAreaDefaultTab(QString id, QString tab);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    [[nodiscard]] std::shared_ptr<repositories::AreaRepository> repository() const;
    void detachAreaItems(const QString &areaId);
};

extern const toolkit::state::NotifierUnit<AreaMutations> areaMutationsProvider;

} // namespace projects
