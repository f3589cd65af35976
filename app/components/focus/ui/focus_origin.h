#pragma once
// Where the keyboard focus came from. Qt does not tell focus a view took by itself when it was
// made from focus the user moved, so views that take it on creation do it here, which marks
// them until the focus first leaves. Scopes are views that hold the focus only on behalf of what
// lies inside them (a page's root catching keys).

class QWidget;

namespace focus {

// Focuses `view` and marks it as holding the focus it took on creation.
void takeFocusOnCreation(QWidget *view);

// Whether `view` holds focus it took on creation that has not left it since.
[[nodiscard]] bool holdsFocusTakenOnCreation(const QWidget *view);

void markAsFocusScope(QWidget *view, bool scope = true);
[[nodiscard]] bool isFocusScope(const QWidget *view);

} // namespace focus
