#pragma once
// New blocks as the editor's commands make them.

#include "app/features/editor/state/document/node.h"

#include <optional>

namespace editor::document {

enum class TextBlockKind { paragraph, heading1, heading2, heading3, bulletedList, numberedList, todoList, quote };

// An empty block of a text kind ("heading" with its level, "todo_list" unchecked).
[[nodiscard]] std::unique_ptr<Node> newTextBlockNode(TextBlockKind kind);
[[nodiscard]] std::unique_ptr<Node> paragraphNode(Delta text = {});
[[nodiscard]] std::unique_ptr<Node> bulletedListNode();
[[nodiscard]] std::unique_ptr<Node> todoListNode(bool checked);
[[nodiscard]] std::unique_ptr<Node> dividerNode();
// "language" only when given.
[[nodiscard]] std::unique_ptr<Node> codeBlockNode(std::optional<Delta> text = std::nullopt,
                                                  std::optional<QString> language = std::nullopt);
// "icon" "💡"; "calloutType" "tip", "info" or "note" when given.
[[nodiscard]] std::unique_ptr<Node> calloutNode(std::optional<QString> calloutType = std::nullopt);
[[nodiscard]] std::unique_ptr<Node> itemCardNode();
[[nodiscard]] std::unique_ptr<Node> tocNode();
// "url", "align" "center", "height" null and the width (null when none).
[[nodiscard]] std::unique_ptr<Node> imageBlockNode(const QString &url, std::optional<double> width = std::nullopt);
// Two columns by two rows, each cell holding one empty paragraph.
[[nodiscard]] std::unique_ptr<Node> tableNode(int columns = 2, int rows = 2);

} // namespace editor::document
