/*
 * Holds the user's tags in memory, applies local edits to them at once and refreshes them from the
 * server without passing a failure on to the caller. Each local edit derives a new list from
 * current() and hands it to setList, while a refresh replaces the list only when no local change
 * overtook the fetch. What carries a tag lives in a separate family whose members watch one
 * revision unit.
 */
#include "app/features/tags/state/tag_units.h"

#include "app/core/api/api_error.h"
#include "app/core/edits/list_edits.h"
#include "app/core/session/session_ended.h"
#include "app/features/tags/state/tag_repository.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace tags {

void TagsNotifier::addTag(const models::Tag &tag)
{
    setList(edits::appended(current(), tag));
}

void TagsNotifier::removeTag(const QString &tagId)
{
    setList(edits::removedById(current(), tagId));
}

void TagsNotifier::replaceTag(const models::Tag &tag)
{
    setList(edits::replacedById(current(), tag));
}

void TagsNotifier::upsertTag(const models::Tag &tag)
{
    setList(edits::upserted(current(), tag));
}

void TagsNotifier::setTags(QList<models::Tag> tags)
{
    setList(std::move(tags));
}

QCoro::Task<bool> TagsNotifier::refreshSilently()
{
    // Taken before the first wait, since the notifier may be gone by the time the fetch returns.
    const auto guard = lifetime();
    if (!guard)
        co_return false;
    try {
        auto source = ref().read(tagRepositoryProvider)->tags();
        // Once: a list begun before a local change gives way to it until the next refresh.
        QCoro::Task<FreshList> fetching = fetchAfterLocalWrites(std::move(source), 1);
        FreshList fresh = co_await std::move(fetching);
        if (!fresh.list) {
            appLog(QStringLiteral("[TagsNotifier] Silent refresh skipped: not online"));
            co_return false;
        }
        // A notifier that is gone must not be touched, and an overtaken list would undo the local
        // change. The result is true in both cases, because the fetch itself succeeded.
        if (guard && !fresh.overtaken)
            replaceIfChanged(std::move(*fresh.list));
        co_return true;
    } catch (const session::SessionEnded &) {
        co_return false; // logged where it was dropped
    } catch (...) {
        appLog(QStringLiteral("[TagsNotifier] Silent refresh failed: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    co_return false;
}

QCoro::Task<QList<models::Tag>> TagsNotifier::build()
{
    // Watched, not just read: when the repository is replaced, the list is built again from the
    // new one's source.
    return storage::loadCacheFirst(*this, ref().watch(tagRepositoryProvider)->tags());
}

const toolkit::state::AsyncNotifierUnit<TagsNotifier> tagsProvider{QStringLiteral("tagsProvider"),
                                                                  toolkit::state::Life::Kept};

const toolkit::state::ComputedUnit<qint64> tagContentsRevisionProvider{
    QStringLiteral("tagContentsRevisionProvider"), toolkit::state::Life::Kept,
    [](toolkit::state::Ref) {
        // A new value each build: the members that watch it load again.
        static qint64 builds = 0;
        return ++builds;
    }};

const toolkit::state::AsyncFamily<models::TagContents, QString> tagContentsProvider{
    QStringLiteral("tagContentsProvider"), [](toolkit::state::Ref ref, const QString &tagId) {
        (void)ref.watch(tagContentsRevisionProvider);
        return ref.watch(tagRepositoryProvider)->getTagContents(tagId);
    },
    // A tag merged away or deleted stays gone: asking again changes nothing.
    [](int retriesMade, const std::exception_ptr &error) -> toolkit::state::RetryDelay {
        // No delay means no further try; other failures follow the default schedule.
        if (api::AppFailure::from(error).kind() == api::FailureKind::notFound)
            return std::nullopt;
        return toolkit::state::defaultRetry(retriesMade, error);
    }};

} // namespace tags
