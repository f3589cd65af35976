/*
 * Refetches the area and project lists by handing each list's notifier the source its repository
 * offers, and makes the ids of records created on the client.
 */
#include "app/features/projects/state/list_reloads.h"

#include "app/core/repositories/project_repository.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"

#include <QUuid>

namespace projects {

QCoro::Task<> reloadAreas(toolkit::state::Ref ref)
{
    auto source = ref.read(storage::areaRepositoryProvider)->source();
    QCoro::Task<> reloading = ref.notifier(storage::areasWithProjectsProvider).reload(source);
    co_await std::move(reloading);
}

QCoro::Task<> reloadProjects(toolkit::state::Ref ref)
{
    auto source = ref.read(repositories::projectRepositoryProvider)->projects();
    QCoro::Task<> reloading = ref.notifier(repositories::projectsProvider).reload(source);
    co_await std::move(reloading);
}

QString newClientId()
{
    // QUuid's default text form has braces around it, which WithoutBraces leaves out.
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

} // namespace projects
