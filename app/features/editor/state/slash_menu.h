#pragma once
// The slash menu's state over one editor: where the "/" was typed, the query after it, the
// highlighted item, and the rules that open it, follow the caret, take keys and run an item.
// The catalogue's items are the panel's (`editor_overlays::SlashMenuItem`), named by id.

#include "app/components/editor_overlays/state/slash_menu_groups.h"
#include "app/features/editor/state/document/editor_state.h"

#include <memory>
#include <optional>

namespace editor {

// The 18 items in 5 sections ("Text", "Lists", "Insert", "Media", "Advanced").
[[nodiscard]] const QList<editor_overlays::SlashMenuGroup> &slashMenuSections();
// The new block an item inserts; none for "image" (picked and uploaded instead) and unknown ids.
[[nodiscard]] std::unique_ptr<document::Node> slashItemBlock(const QString &id);
// "/" opens the menu: a collapsed caret in an existing block with text that is not code.
[[nodiscard]] bool slashTriggerApplies(const document::EditorState &state);

class SlashMenuState final {
public:
    enum class Update { unchanged, redraw, close };
    struct KeyAnswer {
        bool handled = false;
        bool redraw = false;
        bool close = false;
        std::optional<editor_overlays::SlashMenuItem> run; // the item to run
    };

    void open(document::Path path, qsizetype offset);
    void close();
    // After a document or selection change while open.
    [[nodiscard]] Update updateQuery(const document::EditorState &state);
    // Key-down (repeat: `repeat`) of a key while open.
    [[nodiscard]] KeyAnswer handleKey(int key, bool repeat);
    [[nodiscard]] QList<editor_overlays::SlashMenuItem> filteredItems() const;
    // The "/" and the query deleted, the caret left at the slash; none when the place is stale.
    // Closes the menu.
    [[nodiscard]] std::optional<document::Transaction> takeRunTransaction(const document::EditorState &state);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] int highlighted() const { return m_highlighted; }
    [[nodiscard]] const std::optional<document::Path> &slashPath() const { return m_path; }
    [[nodiscard]] qsizetype slashOffset() const { return m_offset; }

private:
    std::optional<document::Path> m_path;
    qsizetype m_offset = -1;
    QString m_query;
    int m_highlighted = 0;
    bool m_open = false;
};

} // namespace editor
