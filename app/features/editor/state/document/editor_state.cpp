/*
 * Keeps the selection and the undo and redo stacks in step with one document. `apply` runs a
 * transaction on the document, sets or maps the selection, then files the inverse operations as a
 * new step or joins them to the latest one. `undo` and `redo` share `replay`, which runs a step
 * from one stack and pushes its reverse onto the other. The listener is called last, when
 * document, selection and stacks are already up to date.
 */
#include "app/features/editor/state/document/editor_state.h"

#include "toolkit/time/clock.h"

#include <algorithm>

namespace editor::document {

void EditorState::setSelection(std::optional<Selection> selection)
{
    // Setting the same selection again leaves a typing step open, though reason and markers are
    // cleared either way.
    if (selection != m_selection)
        m_mergeOpen = false;
    m_selection = std::move(selection);
    m_selectionReason.clear();
    m_selectionMarkers.clear();
}

EditorState::StepKind EditorState::kindOf(const Transaction &transaction)
{
    if (transaction.operations.size() != 1)
        return StepKind::other;
    switch (transaction.operations.front().kind()) {
    case Operation::Kind::insertText: return StepKind::typing;
    case Operation::Kind::deleteText: return StepKind::deleting;
    default: return StepKind::other;
    }
}

void EditorState::apply(Transaction transaction)
{
    const StepKind kind = kindOf(transaction);
    const Path block = transaction.operations.empty() ? Path() : transaction.operations.front().path();
    const std::optional<Selection> before = m_selection;
    // Runs before the selection and the stacks are touched, so a throw leaves them as they were.
    AppliedChanges changes = m_document.apply(transaction.operations);
    if (transaction.selectionAfter) {
        m_selection = transaction.selectionAfter;
        m_selectionReason = transaction.reason;
        m_selectionMarkers = transaction.markers;
    } else if (m_selection)
        m_selection = mapSelection(*m_selection, changes.steps, m_document.page());
    if (transaction.inHistory && !changes.inverse.empty()) {
        const std::int64_t now = toolkit::time::monotonicMicros();
        Step *last = m_undo.empty() ? nullptr : &m_undo.back();
        // The selection must still be the one the last step left, and the window counts from that
        // step's latest change: typing every 0.9 seconds keeps joining, a gap of exactly one
        // second does not.
        const bool merges = m_mergeOpen && last && kind != StepKind::other && last->kind == kind
                            && last->block == block && now - last->lastAt < kMergeWindowMicros
                            && last->after == before;
        // Steps store the oldest inverse first: typing a, then b gives [remove a, remove b], which
        // `replay` reverses before running.
        std::reverse(changes.inverse.begin(), changes.inverse.end());
        if (merges) {
            // The newer change is undone first: it goes at the back.
            last->inverse.insert(last->inverse.end(), std::make_move_iterator(changes.inverse.begin()),
                                 std::make_move_iterator(changes.inverse.end()));
            last->after = m_selection;
            last->lastAt = now;
        } else {
            m_undo.push_back(Step{std::move(changes.inverse), before, m_selection, kind, block, now});
            if (m_undo.size() > kMaxUndoSteps)
                m_undo.pop_front();
        }
        // Redo steps hold paths and offsets for the document as it was before this change.
        m_redo.clear();
        m_mergeOpen = kind != StepKind::other;
    } else if (transaction.inHistory) {
        m_mergeOpen = false;
    }
    notify(changes, transaction.reason, transaction.markers, transaction.inHistory, false);
}

bool EditorState::replay(std::deque<Step> &from, std::deque<Step> &to)
{
    if (from.empty())
        return false;
    Step step = std::move(from.back());
    from.pop_back();
    std::reverse(step.inverse.begin(), step.inverse.end());
    AppliedChanges changes = m_document.applyInPlace(step.inverse);
    std::reverse(changes.inverse.begin(), changes.inverse.end());
    // Before and after swap, so running the reverse leads back to the other selection; kind
    // `other` keeps later typing from joining it.
    Step reverse{std::move(changes.inverse), step.after, step.before, StepKind::other, step.block, 0};
    m_selection = step.before;
    m_selectionReason.clear();
    m_selectionMarkers.clear();
    to.push_back(std::move(reverse));
    m_mergeOpen = false;
    notify(changes, QStringLiteral("history"), {}, true, true);
    return true;
}

bool EditorState::undo()
{
    return replay(m_undo, m_redo);
}

bool EditorState::redo()
{
    return replay(m_redo, m_undo);
}

void EditorState::clearHistory()
{
    m_undo.clear();
    m_redo.clear();
    m_selection.reset();
    m_selectionReason.clear();
    m_selectionMarkers.clear();
    m_mergeOpen = false;
}

void EditorState::replaceDocument(Document document)
{
    m_document = std::move(document);
}

void EditorState::notify(const AppliedChanges &changes, const QString &reason, const QStringList &markers,
                       bool inHistory, bool undoOrRedo)
{
    if (!m_listener)
        return;
    TransactionEvent event{changes.changedIds, reason, markers, inHistory, undoOrRedo};
    m_listener(event);
}

} // namespace editor::document
