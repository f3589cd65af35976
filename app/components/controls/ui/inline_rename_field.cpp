/*
 * Turns key presses and focus changes into one outcome per edit. Enter, and under "save" a loss of
 * focus, lead to commit(); Escape leads to cancel(). Both test and set m_finished, so the first to
 * run wins, and gaining the focus clears it for the next edit.
 */
#include "app/components/controls/ui/inline_rename_field.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace controls {

InlineRenameField::InlineRenameField(InlineRenameFieldInputs inputs, QWidget *parent)
    : QLineEdit(inputs.initialText, parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("inlineRenameField"));
    if (m_inputs.maxLength)
        setMaxLength(*m_inputs.maxLength);
}

void InlineRenameField::commit()
{
    if (m_finished)
        return;
    // Set before the focus goes: the focusOutEvent that follows calls commit() again under "save"
    // and must find the edit ended.
    m_finished = true;
    dropFocusAfterFrame();
    if (m_inputs.onCommit) {
        // The callback may delete the field.
        auto onCommit = m_inputs.onCommit;
        onCommit(text());
    }
}

void InlineRenameField::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    setText(m_inputs.initialText);
    dropFocusAfterFrame();
    if (m_inputs.onCancel) {
        auto onCancel = m_inputs.onCancel;
        onCancel();
    }
}

void InlineRenameField::dropFocusAfterFrame()
{
    const QPointer<InlineRenameField> self(this);
    QTimer::singleShot(0, this, [self] {
        // If the field gained the focus again meanwhile, m_finished is false and the new edit
        // keeps it.
        if (self && self->m_finished && self->hasFocus())
            self->clearFocus();
    });
}

void InlineRenameField::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        commit();
        return;
    case Qt::Key_Escape:
        event->accept();
        cancel();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void InlineRenameField::focusInEvent(QFocusEvent *event)
{
    m_finished = false;
    QLineEdit::focusInEvent(event);
}

void InlineRenameField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (m_inputs.outside == models::InlineRenameOutside::save)
        commit();
}

} // namespace controls
