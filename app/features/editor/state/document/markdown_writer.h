#pragma once
// A block document written as markdown: an ordered list of block rules, the first whose type
// equals a block's type writing it. The controller's export puts the application's rules
// (paragraph with inline objects as links, callout, code with its label, item card, table of
// contents) before the standard ones.

#include "app/models/note_document_text.h"
#include "toolkit/json/json.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace editor::document {

using toolkit::json::Json;

class BlockMarkdownWriter;

struct BlockContext {
    bool hasNext = false;     // another block follows at the same level
    bool hasPrevious = false; // another block comes before it at the same level
    bool inTable = false;
};

struct BlockRule {
    std::string type;
    std::function<QString(const Json &block, const BlockContext &context, const BlockMarkdownWriter &writer)> write;
};

class BlockMarkdownWriter final {
public:
    explicit BlockMarkdownWriter(std::vector<BlockRule> extraRules = {});

    [[nodiscard]] static std::vector<BlockRule> applicationRules();
    [[nodiscard]] static std::vector<BlockRule> standardRules();

    // The text of the document's top-level blocks, joined with nothing between them. Throws
    // std::invalid_argument for a table whose "rowsLen" or "colsLen" is not an integer.
    [[nodiscard]] QString write(const Json &document) const;
    // A list of blocks at one level.
    [[nodiscard]] QString writeBlocks(const Json &blocks, bool inTable = false) const;
    // A block's children, each non-empty line indented by a tab.
    [[nodiscard]] QString writeNested(const Json &block) const;

private:
    std::vector<BlockRule> m_rules;
};

// The export of the controller: the application rules, then the standard ones.
[[nodiscard]] QString documentToMarkdown(const Json &document);

// The comparison text of one block, for the version comparison.
using models::blockSignature;

// The inline text of a delta: marks as markdown; with objects, mentions and tags as links and
// priorities as "!" and their word.
[[nodiscard]] QString inlineMarkdown(const Json *delta, bool withObjects);

} // namespace editor::document
