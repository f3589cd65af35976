#pragma once
// A one-line field laid over a painted label while it is edited in place (a code block's label, a
// card's label or example). Enter and the loss of focus both commit, once: the text goes to the
// commit step as typed, and the field is deleted after the current frame. Dropping the editor
// (its block went away) drops what was typed.

#include "app/components/theme/state/text_style.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace editor {

class InlineLabelEditor final {
public:
    InlineLabelEditor() = default;
    ~InlineLabelEditor();
    InlineLabelEditor(const InlineLabelEditor &) = delete;
    InlineLabelEditor &operator=(const InlineLabelEditor &) = delete;

    // Shows the field over `rect` of `host` holding `text`, focused; `commit` gets the text.
    void start(QWidget *host, const QRect &rect, const QString &text, const theme::TextStyle &style,
               std::function<void(const QString &)> commit);
    // Hands the text to the commit step; nothing when not editing.
    void commit();
    // Ends editing without writing.
    void cancel();
    void place(const QRect &rect);
    [[nodiscard]] bool isEditing() const;
    [[nodiscard]] QLineEdit *field() const;

private:
    QPointer<QLineEdit> m_field;
    std::function<void(const QString &)> m_commit;
};

} // namespace editor
