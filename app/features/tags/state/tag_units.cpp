#include "app/features/tags/state/tag_units.h"

#include "app/core/session/session_ended.h"
#include "app/features/tags/state/tag_repository.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"

namespace tags {

void TagsNotifier::change(QList<models::Tag> list)
{
    ++m_changes;
    setList(std::move(list));
}

void TagsNotifier::addTag(const models::Tag &tag)
{
    QList<models::Tag> list = current();
    list.append(tag);
    change(std::move(list));
}

void TagsNotifier::removeTag(const QString &tagId)
{
    QList<models::Tag> list = current();
    list.removeIf([&tagId](const models::Tag &held) { return held.id == tagId; });
    change(std::move(list));
}

void TagsNotifier::replaceTag(const models::Tag &tag)
{
    QList<models::Tag> list = current();
    for (models::Tag &held : list)
        if (held.id == tag.id) {
            held = tag;
            break;
        }
    change(std::move(list));
}

void TagsNotifier::upsertTag(const models::Tag &tag)
{
    QList<models::Tag> list = current();
    const auto same = std::find_if(list.begin(), list.end(),
                                   [&tag](const models::Tag &held) { return held.id == tag.id; });
    if (same == list.end())
        list.append(tag);
    else
        *same = tag;
    change(std::move(list));
}

void TagsNotifier::setTags(QList<models::Tag> tags)
{
    change(std::move(tags));
}

QCoro::Task<bool> TagsNotifier::refreshSilently()
{
    const auto guard = lifetime();
    if (!guard)
        co_return false;
    const int changesAt = m_changes;
    try {
        auto source = ref().read(tagRepositoryProvider)->tags();
        QCoro::Task<std::optional<QList<models::Tag>>> fetching = source->fetchAndStore();
        std::optional<QList<models::Tag>> fetched = co_await std::move(fetching);
        if (!fetched) {
            appLog(QStringLiteral("[TagsNotifier] Silent refresh skipped: not online"));
            co_return false;
        }
        if (guard && m_changes == changesAt)
            replaceIfChanged(std::move(*fetched));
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
    }};

} // namespace tags
