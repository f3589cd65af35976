/*
 * Scores row labels against a query and keeps one highlighted index for a list that is rebuilt as
 * the query changes. A query change only sets a flag; the next row build consumes it, so the best
 * match is picked from the labels being shown. Moves and choices take the current row count
 * because the stored index is not adjusted when rows go away.
 */
#include "app/components/pickers/state/picker_navigation.h"

#include "app/components/pickers/state/picker_highlight.h"

#include <algorithm>

namespace pickers {

int tagMatchScore(const QString &label, const QString &query)
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty() || label.isEmpty())
        return 0;
    const QString lowered = label.toLower();
    if (lowered == q)
        return 3;
    if (lowered.startsWith(q))
        return 2;
    return lowered.contains(q) ? 1 : 0;
}

int bestMatchIndex(const QStringList &labels, const QString &query)
{
    if (query.trimmed().isEmpty())
        return 0;
    int best = 0;
    int bestScore = 0;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const int score = tagMatchScore(labels[i], query);
        // Strictly higher only: the first of equal scores stays.
        if (score > bestScore) {
            bestScore = score;
            best = int(i);
        }
    }
    return best;
}

int centredScrollOffset(int index, int rowHeight, int viewportHeight, int maxScroll)
{
    // Row 10 of height 36 in a viewport of 200 gives 360 + 18 - 100 = 278; row 0 gives -82, which
    // becomes 0.
    const int target = index * rowHeight + rowHeight / 2 - viewportHeight / 2;
    // The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
    return std::clamp(target, 0, std::max(0, maxScroll));
}

bool PickerListNavigation::applyPendingBestMatch(const QStringList &labels, const QString &query)
{
    if (!m_pending)
        return false;
    m_pending = false;
    m_highlighted = bestMatchIndex(labels, query);
    return true;
}

bool PickerListNavigation::moveHighlight(int delta, int rowCount)
{
    const std::optional<int> moved = movedHighlight(m_highlighted, delta, rowCount);
    if (!moved)
        return false;
    m_highlighted = *moved;
    return true;
}

std::optional<int> PickerListNavigation::chosenRow(int rowCount) const
{
    if (!canChooseHighlight(m_highlighted, rowCount))
        return std::nullopt;
    return m_highlighted;
}

} // namespace pickers
