/*
 * Makes new blocks with their starting data, owned by the caller and not yet part of a document.
 * Text blocks go through textNode, which gives them a delta and its place among the data keys;
 * divider, toc, image and table are built directly and have none of their own. The keys chosen
 * here are the ones the markdown rules look up, such as "level", "checked" and "rowsLen".
 */
#include "app/features/editor/state/document/node_builders.h"

namespace editor::document {

namespace {

// `deltaFirst`: "delta" comes before the other data keys rather than after them.
std::unique_ptr<Node> textNode(std::string type, Json data = Json(), Delta text = {}, bool deltaFirst = true)
{
    auto node = std::make_unique<Node>(std::move(type));
    // Must be read before the data is moved away in the next line. A to-do item has one key, so
    // its delta gets index 1 and is stored after "checked".
    node->deltaIndex = deltaFirst ? 0 : data.size();
    node->data = std::move(data);
    // Set even when the text is empty: an empty delta marks a block that takes text, while no
    // delta marks one that does not.
    node->delta = std::move(text);
    return node;
}

} // namespace

std::unique_ptr<Node> newTextBlockNode(TextBlockKind kind)
{
    switch (kind) {
    case TextBlockKind::paragraph: return paragraphNode();
    case TextBlockKind::heading1: return textNode("heading", Json{{"level", 1}}, {}, false);
    case TextBlockKind::heading2: return textNode("heading", Json{{"level", 2}}, {}, false);
    case TextBlockKind::heading3: return textNode("heading", Json{{"level", 3}}, {}, false);
    case TextBlockKind::bulletedList: return bulletedListNode();
    case TextBlockKind::numberedList: return textNode("numbered_list");
    case TextBlockKind::todoList: return todoListNode(false);
    case TextBlockKind::quote: return textNode("quote");
    }
    // Reached for a value outside the listed kinds, which becomes a paragraph.
    return paragraphNode();
}

std::unique_ptr<Node> paragraphNode(Delta text)
{
    return textNode("paragraph", Json(), std::move(text));
}

std::unique_ptr<Node> bulletedListNode()
{
    return textNode("bulleted_list");
}

std::unique_ptr<Node> todoListNode(bool checked)
{
    return textNode("todo_list", Json{{"checked", checked}}, {}, false);
}

std::unique_ptr<Node> dividerNode()
{
    return std::make_unique<Node>("divider");
}

std::unique_ptr<Node> codeBlockNode(std::optional<Delta> text, std::optional<QString> language)
{
    // Stays null without a language; assigning a key to a null value turns it into an object. The
    // delta has index 0 and is stored before the language.
    Json data;
    if (language)
        data["language"] = language->toStdString();
    return textNode("code", std::move(data), text.value_or(Delta()));
}

std::unique_ptr<Node> calloutNode(std::optional<QString> calloutType)
{
    // The icon is stored for every callout, but markdown export prefers the label of a known
    // callout type over it.
    Json data{{"icon", "\xF0\x9F\x92\xA1"}};
    if (calloutType)
        data["calloutType"] = calloutType->toStdString();
    return textNode("callout", std::move(data));
}

std::unique_ptr<Node> itemCardNode()
{
    return textNode("item_card", Json{{"label", "Label"}});
}

std::unique_ptr<Node> tocNode()
{
    return std::make_unique<Node>("toc");
}

std::unique_ptr<Node> imageBlockNode(const QString &url, std::optional<double> width)
{
    auto node = std::make_unique<Node>("image");
    node->data = Json{{"url", url.toStdString()}, {"align", "center"}, {"height", nullptr}};
    // An unset width is stored as an explicit null, like the height, so the key is present either
    // way.
    node->data["width"] = width ? Json(*width) : Json(nullptr);
    return node;
}

// Both sizes are stored as integers, which the markdown export demands. A size of zero gives a
// table without cells.
std::unique_ptr<Node> tableNode(int columns, int rows)
{
    auto table = std::make_unique<Node>("table");
    table->data = Json{{"rowsLen", rows}, {"colsLen", columns}, {"colDefaultWidth", 160},
                       {"rowDefaultHeight", 40}, {"colMinimumWidth", 40}};
    // Cells are listed column by column: two columns and two rows give (0,0), (0,1), (1,0), (1,1)
    // as column and row. Readers should go by the stored positions, as the export does.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            auto cell = std::make_unique<Node>("table/cell");
            cell->data = Json{{"colPosition", column}, {"rowPosition", row}};
            // The text of a cell lives in this child paragraph, not in the cell itself.
            cell->children.push_back(paragraphNode());
            table->children.push_back(std::move(cell));
        }
    return table;
}

} // namespace editor::document
