#pragma once
// The keyboard layer round the shell's layout: the 17 in-window shortcuts, with Control and with
// Meta, from anywhere inside it (a text field too); and the raw keys that reach it unhandled:
// Escape (the detail panel first, unstored, then the assistant panel), Ctrl+Z on an undo toast,
// the page keys, "?" and Q. The raw keys stand back while a text field has the focus.
//
// What the layer does not own comes in as actions: the command palette, quick add, the
// shortcuts help, the undo of the current toast, and the sidebar's toggle. Navigation goes
// through the application router.

#include "toolkit/state/state.h"

#include <QList>
#include <QWidget>

#include <functional>

class QShortcut;

namespace shortcuts {

struct ShellKeyboardActions {
    // Mod+K and Mod+/; unset: quick find.
    std::function<void()> openCommandPalette;
    // Mod+N and Q: the composer preset from the current route; unset: a dialog saying so.
    std::function<void()> openQuickAdd;
    // "?".
    std::function<void()> openShortcutsHelp;
    // Mod+Z while the current toast offers Undo: dismiss it and run its undo.
    std::function<void()> undoFromToast;
    // Mod+B on a wide window; unset: flips the sidebar's collapsed flag.
    std::function<void()> toggleSidebar;
};

class ShellKeyboardLayer final : public QWidget {
public:
    // Takes `child` (the layout) inside it.
    ShellKeyboardLayer(toolkit::state::Container &container, ShellKeyboardActions actions, QWidget *child,
                       QWidget *parent = nullptr);
    ~ShellKeyboardLayer() override;

    [[nodiscard]] QWidget *child() const { return m_child; }
    void setActions(ShellKeyboardActions actions) { m_actions = std::move(actions); }
    // The key event handler for keys no binding took; true when handled.
    bool handleShellKey(QKeyEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bind();
    void run(int index);
    [[nodiscard]] bool holdsFocus(const QWidget *focus) const;
    bool scrollPage(int key);
    void quickAdd();

    toolkit::state::Container &m_container;
    ShellKeyboardActions m_actions;
    QWidget *m_child;
    QList<QShortcut *> m_shortcuts;
    bool m_firstShow = true;
};

// The small dialog that stands in for what is not built yet.
void showUpcomingDialog(QWidget *context, const QString &title, const QString &message);
// Quick find over `context` (Mod+K, Mod+/, the sidebar's search button, the drawer, the compact
// header's Search); returns at once, the dialog closes on its own.
void showCommandPalette(QWidget *context, toolkit::state::Container &container);

} // namespace shortcuts
