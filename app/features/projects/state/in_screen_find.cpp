/*
 * Keeps the find bar's state per screen and decides which tasks and notes match what is typed.
 * Each change copies the current state, edits the copy and hands it to setState. Matching does not
 * feed the state by itself: a caller runs the query over its items and reports the number through
 * setMatchCount, and next and previous step within that number. Items are matched one at a time or
 * through a prebuilt FindIndex; both ways reduce the query with findNeedle and search the same
 * texts, so they have to be changed together.
 */
#include "app/features/projects/state/in_screen_find.h"

#include "app/core/services/mention_text.h"

#include <algorithm>

namespace projects {

void InScreenFindNotifier::open()
{
    if (state().isOpen)
        return;
    InScreenFindState next = state();
    next.isOpen = true;
    setState(std::move(next));
}

void InScreenFindNotifier::close()
{
    setState(InScreenFindState{});
}

void InScreenFindNotifier::setQuery(const QString &query)
{
    InScreenFindState next = state();
    next.query = query;
    // The old matchCount stays until setMatchCount brings the new one, so next and previous wrap
    // by the old count in between.
    next.currentMatchIndex = 0;
    setState(std::move(next));
}

void InScreenFindNotifier::next()
{
    const InScreenFindState &now = state();
    if (now.matchCount == 0)
        return;
    InScreenFindState moved = now;
    // Wraps from the last match to the first: with 3 matches, index 2 goes to (2 + 1) % 3 = 0. The
    // early return above keeps the divisor from being 0.
    moved.currentMatchIndex = (now.currentMatchIndex + 1) % now.matchCount;
    setState(std::move(moved));
}

void InScreenFindNotifier::previous()
{
    const InScreenFindState &now = state();
    if (now.matchCount == 0)
        return;
    InScreenFindState moved = now;
    // Adding matchCount before taking 1 away keeps the dividend from going negative, as % in C++
    // would then give a negative index: at index 0 of 3, (0 + 3 - 1) % 3 = 2.
    moved.currentMatchIndex = (now.currentMatchIndex + now.matchCount - 1) % now.matchCount;
    setState(std::move(moved));
}

void InScreenFindNotifier::setMatchCount(qint64 count)
{
    const InScreenFindState &now = state();
    // A count of 0 or less is handled apart because std::clamp needs an upper bound that is not
    // below the lower one. When 5 matches shrink to 2, index 4 becomes 1.
    const qint64 index = count <= 0 ? 0 : std::clamp<qint64>(now.currentMatchIndex, 0, count - 1);
    if (count == now.matchCount && index == now.currentMatchIndex)
        return;
    InScreenFindState next = now;
    next.currentMatchIndex = index;
    next.matchCount = std::max<qint64>(0, count);
    setState(std::move(next));
}

const toolkit::state::NotifierFamily<InScreenFindNotifier, QString> inScreenFindProvider(
    QStringLiteral("inScreenFindProvider"));

QString findNeedle(const QString &query)
{
    return query.trimmed().toLower();
}

std::optional<TaskMatchKind> taskMatchesFindQuery(const models::Task &task, const QString &query)
{
    const QString needle = findNeedle(query);
    if (needle.isEmpty())
        return std::nullopt;
    // The title is tested first, so a task that holds the needle in both texts counts as a title
    // match.
    if (services::mentionPlainText(task.title).toLower().contains(needle))
        return TaskMatchKind::title;
    if (task.description && services::mentionLinksToPlainText(*task.description).toLower().contains(needle))
        return TaskMatchKind::descriptionOnly;
    return std::nullopt;
}

bool noteMatchesFindQuery(const models::Note &note, const QString &query)
{
    const QString needle = findNeedle(query);
    if (needle.isEmpty())
        return false;
    return services::mentionPlainText(note.title).toLower().contains(needle)
        || note.content.value_or(QString()).toLower().contains(needle);
}

FindIndex FindIndex::ofTasks(const QList<models::Task> &tasks)
{
    FindIndex index;
    index.m_ids.reserve(tasks.size());
    index.m_primary.reserve(tasks.size());
    index.m_secondary.reserve(tasks.size());
    // The three lists grow in step, with an empty text for a missing description, so that one row
    // number fits them all.
    for (const models::Task &task : tasks) {
        index.m_ids.append(task.id);
        index.m_primary.append(services::mentionPlainText(task.title).toLower());
        index.m_secondary.append(
            task.description ? services::mentionLinksToPlainText(*task.description).toLower() : QString());
    }
    return index;
}

FindIndex FindIndex::ofNotes(const QList<models::Note> &notes)
{
    FindIndex index;
    index.m_ids.reserve(notes.size());
    for (const models::Note &note : notes) {
        index.m_ids.append(note.id);
        index.m_primary.append(services::mentionPlainText(note.title).toLower());
        index.m_secondary.append(note.content.value_or(QString()).toLower());
    }
    return index;
}

bool FindIndex::matches(qsizetype row, const QString &needle) const
{
    // The needle must come from findNeedle and the row must lie inside the index; neither is
    // checked here. The test for an empty needle is needed because contains finds an empty string
    // in every text.
    return !needle.isEmpty() && (m_primary[row].contains(needle) || m_secondary[row].contains(needle));
}

QStringList FindIndex::matching(const QString &query) const
{
    const QString needle = findNeedle(query);
    QStringList found;
    if (needle.isEmpty())
        return found;
    for (qsizetype i = 0; i < m_ids.size(); ++i)
        if (matches(i, needle))
            found.append(m_ids[i]);
    return found;
}

std::optional<QString> currentMatchOf(const QStringList &matching, qint64 index)
{
    if (matching.isEmpty())
        return std::nullopt;
    // An index left from a longer list still gives a match: index 4 with 2 matches picks the
    // second.
    return matching[std::clamp<qint64>(index, 0, matching.size() - 1)];
}

} // namespace projects
