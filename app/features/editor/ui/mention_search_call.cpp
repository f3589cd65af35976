/*
 * Wraps the search call held by a provider in a callable that looks it up at each use, so a call
 * set later is picked up by callables handed out earlier.
 */
#include "app/features/editor/ui/mention_search_call.h"

namespace editor {

namespace {

QCoro::Task<QList<models::SearchResult>> searchThroughSeam(toolkit::state::Container *units, QString query,
                                                            std::shared_ptr<api::CancelToken> cancel)
{
    // This shared pointer keeps the call alive during the wait, even if another is set meanwhile.
    const std::shared_ptr<const MentionSearchCall> call = units->read(mentionSearchSeamProvider);
    if (!call || !*call)
        co_return {};
    co_return co_await (*call)(std::move(query), std::move(cancel));
}

} // namespace

const toolkit::state::NotifierUnit<MentionSearchSeam>
    mentionSearchSeamProvider(QStringLiteral("mentionSearchSeamProvider"), toolkit::state::Life::Kept);

MentionSearchCall publishedMentionSearch(toolkit::state::Container &container)
{
    // The container is captured by address and must outlive the returned callable.
    return [units = &container](QString query, std::shared_ptr<api::CancelToken> cancel) {
        return searchThroughSeam(units, std::move(query), std::move(cancel));
    };
}

} // namespace editor
