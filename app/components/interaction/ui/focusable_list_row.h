#pragma once
// A focusable row of a short list (favourites, event tiles): Enter activates it, the context-menu
// key opens its menu, arrow up and down move to the previous and next row. It draws the focus
// outline and the hover fill with its own corner radius and keeps a flag of whether it holds the
// focus, for the row's own handlers.

#include "app/components/interaction/ui/pressable.h"

#include <QPoint>

#include <functional>

namespace interaction {

class FocusableListRow final : public Pressable {
    Q_OBJECT
public:
    explicit FocusableListRow(QWidget *child = nullptr, QWidget *parent = nullptr);

    void setOnActivate(std::function<void()> onActivate);
    // Receives the global point to open the menu at.
    void setOnContextMenu(std::function<void(QPoint)> onContextMenu) { m_onContextMenu = std::move(onContextMenu); }
    void setOnMovePrevious(std::function<void()> onPrevious) { m_onPrevious = std::move(onPrevious); }
    void setOnMoveNext(std::function<void()> onNext) { m_onNext = std::move(onNext); }

    [[nodiscard]] bool isFocused() const { return m_focused; }

    // Whether the list's keyboard-current row is this one. Turning on while the focus is inside
    // the row (on a child, say) moves the focus to the row itself after the next frame.
    void setCurrent(bool current);
    [[nodiscard]] bool isCurrent() const { return m_current; }

    // Runs the activate callback; false when the row has none.
    bool activateRow();
    // Negative: the previous row, anything else: the next one. A missing callback does nothing.
    void move(int direction);

    // Where the focus goes once this row is gone: among the window's focusable controls outside
    // the row, those after it and then those before it from the nearest on; another row first,
    // any control only when no row qualifies. Null when nothing does.
    [[nodiscard]] QWidget *focusSuccessor() const;
    // A removing action: notes the successor first, then runs `onRemove`, then gives the noted
    // control the focus if this row held it.
    void runRemoving(const std::function<void()> &onRemove);

signals:
    void focusedChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setFocused(bool focused);

    std::function<void()> m_onActivate;
    std::function<void(QPoint)> m_onContextMenu;
    std::function<void()> m_onPrevious;
    std::function<void()> m_onNext;
    bool m_focused = false;
    bool m_current = false;
};

} // namespace interaction
