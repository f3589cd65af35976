/*
 * Finds the trigger being typed before the caret and runs the delayed search behind an "@" one.
 * The field calls update after a change; it stores the trigger, and for "@" hands the query to
 * setQuery, which starts a timer whose end launches run. Each newer query, clear or change of
 * trigger kind cancels the token and renews m_lifetime, so a search that returns late finds its
 * guard ended and leaves the state alone.
 */
#include "app/components/mention_text/state/mention_trigger_controller.h"

#include "toolkit/async/detached.h"

#include <chrono>
#include <utility>

namespace mention_text {

namespace {

bool isBreak(QChar c)
{
    return c == u' ' || c == u'\n' || c == u'\t';
}

std::optional<MentionTriggerKind> kindOf(QChar c, const TriggerSwitches &switches)
{
    switch (c.unicode()) {
    case u'@': return MentionTriggerKind::at;
    case u'#': return switches.hash ? std::optional(MentionTriggerKind::hash) : std::nullopt;
    case u'!': return switches.priority ? std::optional(MentionTriggerKind::priority) : std::nullopt;
    case u'/': return switches.location ? std::optional(MentionTriggerKind::location) : std::nullopt;
    case u'>': return switches.section ? std::optional(MentionTriggerKind::section) : std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<ActiveTrigger> detectTrigger(QStringView text, int caret, const TriggerSwitches &switches)
{
    if (caret < 0 || caret > text.size())
        return std::nullopt;
    // For "hi @an" with the caret at 6 the scan passes "n" and "a" and meets "@" at 3 after a
    // blank: start 3, query "an".
    for (int i = caret - 1; i >= 0; --i) {
        const QChar c = text[i];
        if (isBreak(c))
            return std::nullopt;
        // A character whose kind is switched off counts as plain text. In "@a#b" with hash off the
        // scan goes on to "@" and the query is "a#b"; with hash on it stops at "#", which stands
        // inside a word.
        if (const std::optional<MentionTriggerKind> kind = kindOf(c, switches)) {
            // A trigger inside a word ends the scan: what stands before it is no trigger either.
            if (i > 0 && !isBreak(text[i - 1]))
                return std::nullopt;
            return ActiveTrigger{*kind, i, text.sliced(i + 1, caret - i - 1).toString()};
        }
    }
    return std::nullopt;
}

std::optional<ActiveTrigger> MentionTriggerController::update(QStringView text, int caret)
{
    std::optional<ActiveTrigger> found;
    if (caret > 0 && caret <= text.size())
        found = detectTrigger(text, caret, m_switches);
    if (!found) {
        clear();
        return std::nullopt;
    }
    if (found->kind != MentionTriggerKind::at && (m_query || m_loading || !m_suggestions.isEmpty())) {
        // Another kind's list is the field's own: the search ends.
        m_timer.cancel();
        cancelSearch();
        m_lifetime.renew();
        m_query.reset();
        m_suggestions.clear();
        m_loading = false;
        m_selected = 0;
    }
    // Compared before the assignment. For "@" setQuery does the notifying, so the listener is
    // called here for the other kinds alone.
    const bool changed = m_trigger != found;
    m_trigger = found;
    if (found->kind == MentionTriggerKind::at)
        setQuery(found->query);
    else if (changed)
        notify();
    return found;
}

void MentionTriggerController::setQuery(const QString &query)
{
    // An unset query differs from an empty one, so a bare "@" still starts a search.
    if (m_query == query)
        return;
    m_query = query;
    m_selected = 0;
    // A newer query or a clear ends the searches of the older ones.
    cancelSearch();
    m_lifetime.renew();
    // The older query's suggestions stay in place until run replaces them; the loading flag tells
    // the two states apart.
    m_loading = true;
    m_timer.start(std::chrono::milliseconds(150), [this, query, guard = m_lifetime.guard()] {
        toolkit::async::runDetached(run(query, guard), QStringLiteral("[MentionTriggerController]"));
    });
    notify();
}

void MentionTriggerController::clear()
{
    m_timer.cancel();
    cancelSearch();
    m_lifetime.renew();
    // Read before the members are reset, so clearing an idle controller does not call the
    // listener.
    const bool had = m_trigger || m_query || !m_suggestions.isEmpty() || m_loading;
    m_trigger.reset();
    m_query.reset();
    m_suggestions.clear();
    m_loading = false;
    m_selected = 0;
    if (had)
        notify();
}

void MentionTriggerController::selectNext()
{
    if (m_suggestions.isEmpty())
        return;
    // The selection stops at either end of the list and does not wrap.
    m_selected = std::min(m_selected + 1, int(m_suggestions.size()) - 1);
    notify();
}

void MentionTriggerController::selectPrevious()
{
    if (m_suggestions.isEmpty())
        return;
    m_selected = std::max(m_selected - 1, 0);
    notify();
}

void MentionTriggerController::dispose()
{
    m_listener = nullptr;
    m_timer.cancel();
    cancelSearch();
    m_lifetime.end();
}

void MentionTriggerController::cancelSearch()
{
    // The member is emptied before cancel() runs, so a second call finds no token and does
    // nothing.
    if (m_cancel)
        std::exchange(m_cancel, nullptr)->cancel();
}

// Query and guard are taken by value because the coroutine outlives the timer callback that starts
// it.
QCoro::Task<> MentionTriggerController::run(QString query, toolkit::async::Lifetime::Guard guard)
{
    m_cancel = std::make_shared<api::CancelToken>();
    QList<models::SearchResult> found;
    try {
        QCoro::Task<QList<models::SearchResult>> searching = m_call(query, m_cancel);
        found = co_await std::move(searching);
    } catch (...) {
        // A failure that is still current shows an empty list; a stale one is dropped below.
    }
    // Must come before any member is touched: after the wait the controller may be gone, or
    // m_cancel may already belong to a newer search.
    if (!guard)
        co_return;
    m_cancel.reset();
    m_loading = false;
    m_suggestions = found;
    m_selected = 0;
    notify();
}

} // namespace mention_text
