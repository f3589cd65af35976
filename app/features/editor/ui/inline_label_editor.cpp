/*
 * Lays a frameless line edit over painted text and hands the typed text to a callback at most once
 * per edit. start() builds the field, Enter or a lost focus leads to commit(), and cancel() or the
 * destructor ends the edit without the callback. Both endings empty m_field before they hide the
 * field, so the focus loss that hiding can cause finds no edit to commit.
 */
#include "app/features/editor/ui/inline_label_editor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>

namespace editor {

namespace {

// Keys typed into the field are its own: one it leaves unused (Enter after its signal, an arrow)
// would otherwise reach the editor under it. Losing the focus commits.
class LabelField final : public QLineEdit {
public:
    LabelField(const QString &text, QWidget *parent, std::function<void()> focusLost)
        : QLineEdit(text, parent), m_focusLost(std::move(focusLost))
    {
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        QLineEdit::keyPressEvent(event);
        event->accept();
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QLineEdit::focusOutEvent(event);
        if (m_focusLost)
            m_focusLost();
    }

private:
    std::function<void()> m_focusLost;
};

} // namespace

InlineLabelEditor::~InlineLabelEditor()
{
    cancel();
}

void InlineLabelEditor::start(QWidget *host, const QRect &rect, const QString &text, const theme::TextStyle &style,
                              std::function<void(const QString &)> onCommit)
{
    // An edit still open here is dropped, not committed.
    cancel();
    m_commit = std::move(onCommit);
    auto *field = new LabelField(text, host, [this] { commit(); });
    field->setFrame(false);
    field->setTextMargins(0, 0, 0, 0);
    field->setContentsMargins(0, 0, 0, 0);
    field->setFont(style.font());
    if (style.color.isValid()) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Text, style.color);
        palette.setColor(QPalette::Base, Qt::transparent);
        field->setPalette(palette);
    }
    field->setAttribute(Qt::WA_TranslucentBackground);
    field->setGeometry(rect);
    m_field = field;
    QObject::connect(field, &QLineEdit::returnPressed, field, [this] { commit(); });
    field->show();
    field->setFocus(Qt::OtherFocusReason);
}

void InlineLabelEditor::commit()
{
    if (!m_field)
        return;
    QLineEdit *field = std::exchange(m_field, nullptr);
    const QString text = field->text();
    // Moved out and called last, so the step may start a new edit without its fresh callback being
    // cleared here.
    auto step = std::exchange(m_commit, {});
    field->hide();
    // The field may be the sender of the signal that brought us here.
    field->deleteLater();
    if (step)
        step(text);
}

void InlineLabelEditor::cancel()
{
    if (QLineEdit *field = std::exchange(m_field, nullptr)) {
        // This stops returnPressed. The focus callback is a plain function, not a signal, so what
        // stops it is m_field being null already: commit() then returns at its first check.
        field->disconnect();
        static_cast<LabelField *>(field)->blockSignals(true);
        field->hide();
        field->deleteLater();
    }
    m_commit = {};
}

bool InlineLabelEditor::isEditing() const
{
    return !m_field.isNull();
}

QLineEdit *InlineLabelEditor::field() const
{
    return m_field.data();
}

void InlineLabelEditor::place(const QRect &rect)
{
    if (m_field)
        m_field->setGeometry(rect);
}

} // namespace editor
