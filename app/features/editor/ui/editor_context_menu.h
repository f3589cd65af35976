#pragma once
// The note editor's menus over its window: the context menu of a secondary click ("Cut",
// "Copy", "Paste") and the menu of a tapped link (open, edit, remove). Each sits on a clear
// layer over the whole window; a tap on the layer or Escape closes it.

#include "app/features/editor/state/clipboard/editor_links.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QVariantAnimation;

namespace editor {

class BlockEditorView;

// The layer a menu card lies on; it closes on a tap outside the card and on Escape. The card fades
// in over 150 ms while it rises 4 px to its place (at once with animations off).
class EditorMenuLayer final : public QWidget {
public:
    static constexpr int kRise = 4;

    explicit EditorMenuLayer(QWidget *window);
    // Shows the card at its place in the layer.
    void setCard(QWidget *card, QPoint at);
    [[nodiscard]] QWidget *card() const { return m_card; }
    // Where the card rests once it has risen.
    [[nodiscard]] QPoint cardRest() const { return m_rest; }
    // 0 … 1 (1: risen and opaque).
    [[nodiscard]] qreal entrance() const { return m_entrance; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyEntrance(qreal progress);

    QWidget *m_card = nullptr;
    QPoint m_rest;
    qreal m_entrance = 1;
    QGraphicsOpacityEffect *m_fade = nullptr;
    QVariantAnimation *m_motion = nullptr;
    QPointer<QWidget> m_focusBefore; // gets the focus back when the menu goes
};

// Opens at the pointer (global), clamped into the window; nothing opens when no entry applies.
// Answers the layer, null when nothing was shown.
EditorMenuLayer *showEditorContextMenu(BlockEditorView &editor, QPoint globalPos);

// The link menu at a tap (global): Open, and while the editor is editable Edit and Remove.
EditorMenuLayer *showLinkMenu(BlockEditorView &editor, QPoint globalTap, const document::Path &block,
                              clipboard::LinkRange range, const QString &link);
// The editor's open link menu, removed.
void hideLinkMenu(BlockEditorView &editor);

} // namespace editor
