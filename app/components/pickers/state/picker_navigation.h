#pragma once
// What every searchable picker shares: scoring a row's label against the query, the best match,
// the highlight that wraps and jumps to the best match after a query change, and where the
// list must scroll to put a row in the middle. Rows are whatever the picker builds; the
// navigation needs only their number and labels.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace pickers {

// A host's text field keeps the keyboard and calls these from its own key handling; the list
// it shows writes its operations into them.
struct KeyboardNavigationHook {
    std::function<void()> arrowUp;
    std::function<void()> arrowDown;
    std::function<void()> enter;
};
using KeyboardNavigationHookPtr = std::shared_ptr<KeyboardNavigationHook>;

// 0 for an empty (trimmed, lower-cased) query or label; 3 when the lower-cased label equals
// the query, 2 when it starts with it, 1 when it contains it, else 0. The label is not trimmed.
[[nodiscard]] int tagMatchScore(const QString &label, const QString &query);
// The first row with the highest score; 0 for an empty query or when nothing scores.
[[nodiscard]] int bestMatchIndex(const QStringList &labels, const QString &query);

// The scroll offset that puts row `index` in the middle of the viewport, held to 0 … maxScroll.
[[nodiscard]] int centredScrollOffset(int index, int rowHeight, int viewportHeight, int maxScroll);

class PickerListNavigation final {
public:
    // Suggestion lists start with a pending best match when their first query is not empty;
    // pickers with their own search field start without.
    explicit PickerListNavigation(bool pendingBestMatch = false) : m_pending(pendingBestMatch) {}

    // May point past the last row after the rows shrank, until the next move or best match.
    [[nodiscard]] int highlightedIndex() const { return m_highlighted; }
    void setHighlightedIndex(int index) { m_highlighted = index; }
    [[nodiscard]] bool pendingBestMatch() const { return m_pending; }

    // The next row build moves the highlight to the best match.
    void markQueryChanged() { m_pending = true; }
    // Run while building the rows: with a pending best match, clears it, highlights the best
    // match and returns true (the caller centres that row); otherwise false.
    bool applyPendingBestMatch(const QStringList &labels, const QString &query);
    // +1 or -1 with wrap-around; false (nothing moves) without rows.
    bool moveHighlight(int delta, int rowCount);
    // The highlighted row when it names one of `rowCount` rows.
    [[nodiscard]] std::optional<int> chosenRow(int rowCount) const;

private:
    int m_highlighted = 0;
    bool m_pending = false;
};

} // namespace pickers
