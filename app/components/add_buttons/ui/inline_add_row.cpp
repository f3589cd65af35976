/*
 * The row holds two children and shows one at a time: a pressable hint, or an editor with a line
 * edit. m_editing records which, and startEditing() and stopEditing() switch it together with the
 * visibility. Return runs the submit callback and keeps the editor open for another item. Escape
 * closes it, and so does losing focus while the text is blank; the event filter on the field
 * catches both.
 */
#include "app/components/add_buttons/ui/inline_add_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace add_buttons {

namespace {

constexpr char32_t kInlineAddGlyph = 0xE047; // add
constexpr int kInlineAddIcon = 18;
const theme::TextStyle kInlineAddHint{14, 400, 0, 1.4, {}};

// The add icon in the muted colour, taken again when the palette changes.
class MutedGlyph final : public QLabel {
public:
    explicit MutedGlyph(QWidget *parent) : QLabel(parent) { setFixedSize(kInlineAddIcon, kInlineAddIcon); }

protected:
    void changeEvent(QEvent *event) override
    {
        // The pixmap has its colour baked in, so a new palette or style needs a new pixmap.
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
            refresh();
        QLabel::changeEvent(event);
    }
    void showEvent(QShowEvent *event) override
    {
        // The constructor sets no pixmap; the first one is made here, with the colours and pixel
        // ratio in force when the label is shown.
        refresh();
        QLabel::showEvent(event);
    }

private:
    void refresh()
    {
        setPixmap(icons::pixmap(kInlineAddGlyph, kInlineAddIcon, theme::appColorsOf(this).textMuted,
                                devicePixelRatioF()));
    }
};

} // namespace

InlineAddRow::InlineAddRow(InlineAddRowInputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("inlineAddRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *resting = new QWidget;
    auto *row = new QHBoxLayout(resting);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(new MutedGlyph(resting));
    row->addWidget(new theme::TextLabel(m_inputs.hint, kInlineAddHint.withColor(theme::appColorsOf(this).textMuted)),
                   1);
    m_opener = new interaction::Pressable(resting, this);
    m_opener->setObjectName(QStringLiteral("inlineAddOpener"));
    m_opener->setLabel(m_inputs.hint);
    m_opener->setCornerRadius(6);
    m_opener->setOnTap([this] { startEditing(); });
    column->addWidget(m_opener, 0, Qt::AlignLeading);

    m_editor = new QWidget(this);
    auto *editorRow = new QHBoxLayout(m_editor);
    editorRow->setContentsMargins(8, 4, 8, 4);
    editorRow->setSpacing(8);
    editorRow->addWidget(new MutedGlyph(m_editor));
    m_field = new QLineEdit(m_editor);
    m_field->setObjectName(QStringLiteral("inlineAddField"));
    m_field->setPlaceholderText(m_inputs.hint);
    m_field->setFrame(false);
    // Without a limit from the inputs, QLineEdit's own default applies.
    if (m_inputs.maxLength)
        m_field->setMaxLength(*m_inputs.maxLength);
    m_field->installEventFilter(this);
    editorRow->addWidget(m_field, 1);
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        // The callback may destroy this row, so nothing of it may be touched afterwards without
        // this check.
        const QPointer<InlineAddRow> self(this);
        if (m_inputs.onSubmit) {
            // A copy is called, because destroying the row would also destroy the function object
            // in m_inputs while it is still running.
            auto onSubmit = m_inputs.onSubmit;
            onSubmit();
        }
        // Ready for the next item at once.
        if (self && self->m_editing)
            self->m_field->setFocus(Qt::OtherFocusReason);
    });
    column->addWidget(m_editor);
    // Starts at rest, matching m_editing's initial state.
    m_editor->hide();
}

void InlineAddRow::startEditing()
{
    if (m_editing)
        return;
    interaction::haptics::selectionClick();
    m_editing = true;
    m_opener->hide();
    m_editor->show();
    // After the frame, so the click that opened it does not take the focus back.
    const QPointer<QLineEdit> field = m_field;
    // The row is the timer's context, so the call is dropped if the row is destroyed first. The
    // state is tested again when it fires, as the editor may have been closed or hidden by then.
    QTimer::singleShot(0, this, [this, field] {
        if (field && m_editing && isVisible())
            field->setFocus(Qt::OtherFocusReason);
    });
}

void InlineAddRow::stopEditing()
{
    // A second call does nothing. That happens in normal use: Escape on an empty field hides it,
    // the lost focus queues the check in eventFilter(), and that check calls this again.
    if (!m_editing)
        return;
    m_editing = false;
    m_editor->hide();
    m_opener->show();
}

bool InlineAddRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Closes even when text has been typed, unlike a loss of focus. Returning true keeps
            // the key from the field itself.
            stopEditing();
            return true;
        }
        // Leaving a field that holds nothing closes it; typed text keeps it open.
        if (event->type() == QEvent::FocusOut && m_field->text().trimmed().isEmpty())
            QTimer::singleShot(0, this, [this] {
                // Checked again a turn later, because focus may have come back or text may have
                // been set since the event; only a field still blank and unfocused closes.
                if (!m_field->hasFocus() && m_field->text().trimmed().isEmpty())
                    stopEditing();
            });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace add_buttons
