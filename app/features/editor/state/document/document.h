#pragma once
// A note document: the page block and its tree, read from and written to the stored block
// document ({"document": page}). Changes go through transactions, which are checked as a whole
// (a bad path or range throws and leaves the document as it was) and give back their exact
// inverses.

#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/transaction.h"

#include <memory>

namespace editor::document {

class Document final {
public:
    Document(); // a page without blocks
    explicit Document(std::unique_ptr<Node> page);

    // Throws std::invalid_argument for a value that is not {"document": page object} or a block
    // that cannot be read.
    [[nodiscard]] static Document fromJson(const Json &blockDocument);
    [[nodiscard]] static Document fromJson(Json &&blockDocument);
    // {"document": page}
    [[nodiscard]] Json toJson() const;
    // The compact JSON text of toJson().
    [[nodiscard]] std::string toStoredText() const;

    [[nodiscard]] const Node &page() const { return *m_page; }
    [[nodiscard]] const Node *nodeAt(const Path &path) const;

    // Applies the operations in order; on any failure puts back what ran and rethrows.
    AppliedChanges apply(std::vector<Operation> &operations);
    // The same for operations whose paths are already those of the moment each runs (inverses).
    AppliedChanges applyInPlace(std::vector<Operation> &operations);

    // Replaces all blocks and the page's data without a transaction.
    void replaceContent(std::unique_ptr<Node> page);

private:
    AppliedChanges run(std::vector<Operation> &operations, bool mapPaths);
    Operation runOne(Operation &operation, AppliedChanges &changes);
    Node &resolve(const Path &path, std::vector<Node *> *trail = nullptr);

    std::unique_ptr<Node> m_page;
};

// A transaction that moves the block at `from` to stand before the block now at `to` (a path of
// the document as it is; the parent's child count for the end). The block keeps its id.
[[nodiscard]] Transaction moveBlockTo(const Document &document, const Path &from, const Path &to);

} // namespace editor::document
