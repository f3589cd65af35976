/*
 * Builds the notice from the failed request itself: the HTTP method gives the verb, the first path
 * segment gives the noun, and the status picks the ending. A DELETE on "/tasks/42" starts with
 * "Couldn't delete task".
 */
#include "app/core/sync/replay_outcome_notice.h"

namespace core::sync {

namespace {

QString verbFor(const QString &method)
{
    const QString upper = method.toUpper();
    if (upper == u"POST")
        return QStringLiteral("create");
    if (upper == u"PUT" || upper == u"PATCH")
        return QStringLiteral("update");
    if (upper == u"DELETE")
        return QStringLiteral("delete");
    return QStringLiteral("sync");
}

QString itemFor(const QString &endpoint)
{
    // The query goes first, then one leading slash: "/tasks?done=1" becomes "tasks" and then
    // "task". An empty path gives "item", and a lone "s" is kept so that the noun is never empty.
    QString rest = endpoint.section(u'?', 0, 0);
    if (rest.startsWith(u'/'))
        rest.remove(0, 1);
    QString item = rest.section(u'/', 0, 0);
    if (item.isEmpty())
        return QStringLiteral("item");
    if (item.size() >= 2 && item.endsWith(u's'))
        item.chop(1);
    return item;
}

} // namespace

QString queueDiscardNoticeText()
{
    return QStringLiteral("Pending offline changes could not be restored and were discarded. "
                          "Recent edits made while offline may be lost.");
}

ReplayNotice replayOutcomeNotice(const ReplayOutcome &outcome)
{
    const QString head = QStringLiteral("Couldn't ") + verbFor(outcome.operation.method) + u' '
                         + itemFor(outcome.operation.endpoint);
    // A conflict replaces the outcome's own message with fixed words and is the one case that asks
    // for a sync.
    if (outcome.status == 409)
        return {head + QStringLiteral(", the saved version is newer than your edit. Refreshing so "
                                      "you can try again."),
                true};
    return {head + QStringLiteral(", ") + outcome.message, false};
}

} // namespace core::sync
