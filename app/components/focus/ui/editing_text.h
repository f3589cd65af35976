#pragma once
// The typing guard: single-key shortcuts stand aside while the keyboard focus is in something the
// user types into.

#include <QKeyCombination>
#include <QList>

class QWidget;

namespace focus {

// True when the focus widget, or one of its ancestors, is an editable text view or a view marked
// as a text editor (the block editor of notes).
[[nodiscard]] bool isEditingText();

// The same question for a given focus widget; false for none.
[[nodiscard]] bool isEditingTextAt(const QWidget *focusWidget);

// Marks a view that edits text in its own way, so that focus anywhere inside it counts as typing.
void markAsTextEditor(QWidget *view, bool editor = true);

// The keys a text editor binds itself (Ctrl+B for bold): they beat the window's bindings while the
// focus is inside it.
void claimKeys(QWidget *view, const QList<QKeyCombination> &keys);

// True when the focus widget, or one of its ancestors, claimed the key.
[[nodiscard]] bool claimsKey(const QWidget *focusWidget, QKeyCombination key);

} // namespace focus
