#pragma once
// The slash menu of one full-mode, editable editor: opened by a "/" typed at a caret in a text
// block, it shows the landed panel on the window's overlay stack (above the caret when less than 346 px remain
// below it, kept 8 px inside), follows the query after every change, takes the arrows, Enter,
// Tab and Escape through a window event filter while open, closes on a click outside (which
// still reaches what lies below), and runs the chosen item: the "/" and the query removed, then
// the new block inserted at the caret, or the image picked.

#include "app/features/editor/state/slash_menu.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace editor_overlays {
class SlashMenuPanel;
}

namespace editor {

class BlockEditorView;

class EditorSlashMenu final : public QObject {
    Q_OBJECT
public:
    static constexpr int kRoomBelow = 346;

    explicit EditorSlashMenu(BlockEditorView &view);
    ~EditorSlashMenu() override;

    // Before a typed "/" is inserted: where it goes when it opens the menu.
    [[nodiscard]] std::optional<document::Position> triggerAt(const QString &typed) const;
    void open(const document::Position &slash);
    void close();
    // After every document or selection change.
    void updateQuery();
    void runItem(const editor_overlays::SlashMenuItem &item);

    [[nodiscard]] const SlashMenuState &state() const { return m_state; }
    [[nodiscard]] editor_overlays::SlashMenuPanel *panel() const;
    // Where the panel's card would go for a caret rectangle in a window of that size.
    [[nodiscard]] static QRect placeCard(const QRect &caret, const QSize &window, int cardHeight);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showPanel();
    void redraw();

    BlockEditorView &m_view;
    SlashMenuState m_state;
    QPointer<editor_overlays::SlashMenuPanel> m_panel;
    bool m_filtering = false;
};

} // namespace editor
