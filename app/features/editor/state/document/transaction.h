#pragma once
// Changes to a note document. A transaction is an ordered list of operations; each operation's
// path is a path of the document as it was before the transaction, and is carried through the
// operations before it (an earlier insertion before it moves it on, an earlier deletion back).
// Text offsets are offsets of the block's text at the moment the operation runs.

#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/selection.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace editor::document {

class Operation final {
public:
    enum class Kind { insertNodes, deleteNodes, updateData, insertText, deleteText, formatText, updatePageData };

    [[nodiscard]] static Operation insertNodes(Path at, NodeList nodes);
    [[nodiscard]] static Operation insertNode(Path at, std::unique_ptr<Node> node);
    [[nodiscard]] static Operation deleteNodes(Path at, int count = 1);
    // Changed keys only; a null value removes its key.
    [[nodiscard]] static Operation updateData(Path at, Json changes);
    [[nodiscard]] static Operation insertText(Path at, qsizetype offset, const QString &text,
                                              Attributes attributes = {});
    [[nodiscard]] static Operation insertText(Path at, qsizetype offset, Delta text);
    [[nodiscard]] static Operation deleteText(Path at, qsizetype offset, qsizetype length);
    // Sets the given attributes over a range (null removes one).
    [[nodiscard]] static Operation formatText(Path at, qsizetype offset, qsizetype length, Json changes);
    [[nodiscard]] static Operation updatePageData(Json changes);

    Operation(Operation &&) noexcept = default;
    Operation &operator=(Operation &&) noexcept = default;

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const Path &path() const { return m_path; }
    [[nodiscard]] qsizetype offset() const { return m_offset; }
    [[nodiscard]] qsizetype length() const { return m_length; }
    [[nodiscard]] const Delta &text() const { return m_text; }
    [[nodiscard]] const NodeList &nodes() const { return m_nodes; }
    [[nodiscard]] int count() const { return m_count; }

private:
    friend class Document;
    Operation() = default;

    Kind m_kind = Kind::insertText;
    Path m_path;
    qsizetype m_offset = 0;
    qsizetype m_length = 0;
    int m_count = 0;
    NodeList m_nodes; // insertNodes
    Json m_changes;   // updateData, updatePageData, formatText
    Delta m_text;     // insertText; formatText: the attribute runs to put back
    // Inverses put things back exactly: the data object with its key order, the attribute runs.
    bool m_exact = false;
    std::size_t m_deltaIndex = 0;
    bool m_hadDelta = false;
    std::optional<Delta> m_delta;
};

struct Transaction {
    std::vector<Operation> operations;
    std::optional<Selection> selectionAfter; // none: the selection is carried through the changes
    QString reason;
    QStringList markers;
    bool inHistory = true;

    Transaction &add(Operation operation) &
    {
        operations.push_back(std::move(operation));
        return *this;
    }
    Transaction &&add(Operation operation) &&
    {
        operations.push_back(std::move(operation));
        return std::move(*this);
    }
};

// One change as positions see it, its path as it stood when it ran.
struct MapStep {
    Operation::Kind kind = Operation::Kind::insertText;
    Path path;
    qsizetype offset = 0;
    qsizetype length = 0; // text length, or the number of blocks
};

// What one applied transaction changed, told once after it.
struct TransactionEvent {
    std::vector<std::uint64_t> changedIds; // blocks changed, inserted or removed, and their parents
    QString reason;
    QStringList markers;
    bool inHistory = true;
    bool undoOrRedo = false;
};

// The operations applied, paths as they stood when each ran, and their exact inverses in the
// order that undoes them.
struct AppliedChanges {
    std::vector<Operation> inverse;
    std::vector<MapStep> steps; // what a position is carried through
    std::vector<std::uint64_t> changedIds;
};

} // namespace editor::document
