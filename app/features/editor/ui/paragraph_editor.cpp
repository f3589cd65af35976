/*
 * Keeps a plain text widget and a shared controller in step. Typed text goes to the controller
 * first and then to the edit callback, while content replaced in the controller comes back through
 * reloadFromController, with m_loading stopping that path from echoing into the first. Whether the
 * user may type is worked out from the lock, the controller's presence and its editability.
 */
#include "app/features/editor/ui/paragraph_editor.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/editor/state/unified_editor_controller.h"

#include <QEvent>

namespace editor {

ParagraphEditor::ParagraphEditor(std::shared_ptr<UnifiedEditorController> controller, QWidget *parent)
    : QPlainTextEdit(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("paragraphEditor"));
    setFrameShape(QFrame::NoFrame);
    setPlaceholderText(QStringLiteral("Add a description"));
    setTabChangesFocus(true);
    document()->setDocumentMargin(0);
    setFont(theme::tokensOf(this).text.editorBody.font());
    restyle();
    viewport()->setAutoFillBackground(false);
    reloadFromController();
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // Programmatic loads and a controller that is already disposed must not count as user
        // edits.
        if (m_loading || !m_controller || m_controller->isDisposed())
            return;
        m_controller->setEditorText(toPlainText());
        if (m_onEdited)
            m_onEdited();
    });
    if (m_controller)
        m_controller->setOnContentReplaced([this] { reloadFromController(); });
}

ParagraphEditor::~ParagraphEditor()
{
    // The controller is shared and can outlive this widget, and its callback captures this, so it
    // has to be cleared here.
    if (m_controller && !m_controller->isDisposed())
        m_controller->setOnContentReplaced({});
}

void ParagraphEditor::restyle()
{
    QPalette palette = this->palette();
    const theme::AppColors colors = theme::appColorsOf(this);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, m_locked ? colors.textMuted : colors.text);
    palette.setColor(QPalette::PlaceholderText, colors.textFaint);
    setPalette(palette);
}

void ParagraphEditor::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    // setPalette raises PaletteChange, not one of these two events, so restyle does not call
    // itself again from here.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        restyle();
}

void ParagraphEditor::showEvent(QShowEvent *event)
{
    restyle();
    QPlainTextEdit::showEvent(event);
}

void ParagraphEditor::setLocked(bool locked)
{
    m_locked = locked;
    syncReadOnly();
    restyle();
}

void ParagraphEditor::reloadFromController()
{
    if (!m_controller)
        return;
    // setPlainText emits textChanged before it returns, so the flag must be up around it. Equal
    // text is left alone because setting it would reset the cursor and the undo history.
    m_loading = true;
    if (toPlainText() != m_controller->editorText())
        setPlainText(m_controller->editorText());
    m_loading = false;
    syncReadOnly();
}

void ParagraphEditor::syncReadOnly()
{
    const bool readOnly = m_locked || !m_controller || !m_controller->isEditable();
    setReadOnly(readOnly);
    setPlaceholderText(readOnly ? QString() : QStringLiteral("Add a description"));
}

} // namespace editor
