/*
 * Defines the providers of the three switches and what follows when daily notes are turned on: a
 * detached task ensures the journal area, then has the list of areas read again.
 */
#include "app/features/settings/state/settings_units.h"

#include "app/core/api/api_error.h"
#include "app/core/repositories/area_repository.h"
#include "app/core/storage/list_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace settings {

namespace {

QCoro::Task<> provisionJournal(toolkit::state::Ref ref)
{
    // Taken before the suspension, because the ref may be used afterwards only while its owner
    // still lives.
    const auto guard = ref.lifetime();
    try {
        const std::shared_ptr<repositories::AreaRepository> areas = ref.read(repositories::areaRepositoryProvider);
        auto ensuring = areas->ensureJournalArea();
        (void)co_await std::move(ensuring);
        if (!guard)
            co_return;
        ref.invalidate(storage::areasWithProjectsProvider);
    } catch (...) {
        // Queued offline, it is made when the queue replays.
        if (api::isOfflineQueuedError(std::current_exception()))
            co_return;
        // A failure is only logged; the switch stays on.
        appLog(QStringLiteral("[DailyNoteEnabled] Journal provisioning failed: ") + preferences::detail::currentFailure());
    }
}

} // namespace

void DailyNoteEnabledRow::accepted(const toolkit::state::Ref &ref, bool, bool now)
{
    // Only the new value counts: false to true and true to true both start the task, while turning
    // the switch off leaves an existing area alone.
    if (now)
        toolkit::async::runDetached(provisionJournal(ref), QStringLiteral("[DailyNoteEnabled] journal"));
}

const toolkit::state::NotifierUnit<DailyNoteEnabledNotifier> dailyNoteEnabledProvider(
    QStringLiteral("dailyNoteEnabledProvider"), toolkit::state::Life::Kept);
const toolkit::state::NotifierUnit<RiseEnabledNotifier> riseEnabledProvider(
    QStringLiteral("riseEnabledProvider"), toolkit::state::Life::Kept);
const toolkit::state::NotifierUnit<MemoryEnabledNotifier> memoryEnabledProvider(
    QStringLiteral("memoryEnabledProvider"), toolkit::state::Life::Kept);

} // namespace settings
