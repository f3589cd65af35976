#pragma once
// The editor's state over one note document: the document, the selection and the undo history.
// Every change is a transaction; each one in history is one undo step holding its inverse
// operations (never a copy of the document) and the selections before and after it. Typing, and
// single deletions, in one block join the step before them until a pause of a second on the
// toolkit clock, a caret jump or a change of another kind.

#include "app/features/editor/state/document/document.h"

#include <deque>
#include <functional>
#include <optional>

namespace editor::document {

class EditorState final {
public:
    static constexpr std::size_t kMaxUndoSteps = 1000;
    static constexpr std::int64_t kMergeWindowMicros = 1'000'000;

    EditorState() = default;
    explicit EditorState(Document document) : m_document(std::move(document)) {}

    [[nodiscard]] const Document &document() const { return m_document; }
    [[nodiscard]] const std::optional<Selection> &selection() const { return m_selection; }
    // A selection set from outside a transaction: a caret jump, which ends any typing step.
    void setSelection(std::optional<Selection> selection);
    // Why the selection was last set, and its markers: those of the transaction that set it, empty
    // after a selection set from outside one or an undo.
    [[nodiscard]] const QString &selectionReason() const { return m_selectionReason; }
    [[nodiscard]] const QStringList &selectionMarkers() const { return m_selectionMarkers; }

    // Applies the transaction as a whole (it throws, changing nothing, when any operation does)
    // and tells the listener once afterwards.
    void apply(Transaction transaction);
    bool undo();
    bool redo();
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    [[nodiscard]] std::size_t undoDepth() const { return m_undo.size(); }
    // Empties both stacks and clears the selection.
    void clearHistory();

    // Replaces the document without a transaction: no listener runs and no step is recorded.
    void replaceDocument(Document document);

    void setListener(std::function<void(const TransactionEvent &)> listener) { m_listener = std::move(listener); }

private:
    enum class StepKind { other, typing, deleting };
    struct Step {
        // Last first: undoing runs from the back, so that joining a newer change only appends.
        std::vector<Operation> inverse;
        std::optional<Selection> before;
        std::optional<Selection> after;
        StepKind kind = StepKind::other;
        Path block;
        std::int64_t lastAt = 0;
    };

    static StepKind kindOf(const Transaction &transaction);
    void notify(const AppliedChanges &changes, const QString &reason, const QStringList &markers, bool inHistory,
              bool undoOrRedo);
    bool replay(std::deque<Step> &from, std::deque<Step> &to);

    Document m_document;
    std::optional<Selection> m_selection;
    QString m_selectionReason;
    QStringList m_selectionMarkers;
    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    bool m_mergeOpen = false;
    std::function<void(const TransactionEvent &)> m_listener;
};

} // namespace editor::document
