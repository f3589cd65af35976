#pragma once
// One block of a note document. The stored form is {"type", "children", "data"}; a block read
// from it keeps every key it does not know (unknown types, data keys and block keys) and writes
// them back unchanged, in their order.

#include "app/features/editor/state/document/delta.h"

#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace editor::document {

using Path = std::vector<int>;

// A fresh id for a block read or made in this process; never stored.
[[nodiscard]] std::uint64_t nextNodeId();

struct Node {
    std::uint64_t id = nextNodeId();
    std::uint64_t revision = 0; // moves on with every change of the block or of its descendants
    std::string type;
    Json data;                  // without "delta" (unless the stored one is not runs of text); null for none
    std::optional<Delta> delta;
    std::size_t deltaIndex = 0; // where "delta" goes among the data's keys
    Json extra;                 // other block keys, as stored (null when none)
    std::vector<std::unique_ptr<Node>> children;

    Node() = default;
    explicit Node(std::string type) : type(std::move(type)) {}

    // Throws std::invalid_argument for a block that is not an object, has no text "type", or
    // whose "children" is not a list or "data" not an object.
    [[nodiscard]] static std::unique_ptr<Node> fromJson(const Json &block);
    // The same, taking the block's values over rather than copying them.
    [[nodiscard]] static std::unique_ptr<Node> fromJson(Json &&block);
    [[nodiscard]] Json toJson() const;
    // Appends the compact JSON text of toJson() without building the tree.
    void writeStored(std::string &out) const;
    // The data object as stored, "delta" included.
    [[nodiscard]] Json storedData() const;
    // A deep copy; with fresh ids unless kept (a moved block stays the same block).
    [[nodiscard]] std::unique_ptr<Node> clone(bool keepIds = false) const;

    [[nodiscard]] qsizetype textLength() const { return delta ? delta->length() : 0; }
};

using NodeList = std::vector<std::unique_ptr<Node>>;

// The application's own kinds of text block (callout, code, item card) always take text: one
// stored without any is read as empty, not as a box no caret can enter. Every reader calls it on
// each block it finishes.
void readOwnKindText(Node &node);

} // namespace editor::document
