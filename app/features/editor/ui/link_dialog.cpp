/*
 * Asks for a link address in a card dialog and writes the answer as an "href" attribute over a
 * text range. One three-way answer runs through it all: no value changes nothing, an empty string
 * removes the link, other text is set as the link. LinkDialog reports it through onDone,
 * showLinkDialog() turns it into a closed or dismissed surface and awaits that, and
 * addLinkToSelection() passes the result to applyLinkAnswer(). The range is taken before the
 * dialog opens.
 */
#include "app/features/editor/ui/link_dialog.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/editor/state/document/document.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/note_editor_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace editor {

namespace link_dialog_detail {

constexpr QRgb kLinkAccent = 0xFFE2725B;

QPushButton *textButton(const QString &label, const QString &name, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(label, parent);
    button->setObjectName(name);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    theme::setButtonForeground(button, color);
    return button;
}

} // namespace link_dialog_detail

using namespace link_dialog_detail;

// Builds the form. onDone is still empty at this point, as the creator sets it afterwards, so the
// handlers look at it when they run. submit() and errorText() find the field and the error label
// by object name, so those names must stay the same in all three places.
LinkDialog::LinkDialog(std::optional<QString> link, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("linkDialog"));
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(10);
    auto *title = new QLabel(link ? QStringLiteral("Edit Link") : QStringLiteral("Add Link"), this);
    title->setObjectName(QStringLiteral("linkDialogTitle"));
    QFont font = title->font();
    font.setPixelSize(17);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    column->addWidget(title);
    auto *field = new QLineEdit(link.value_or(QString()), this);
    field->setObjectName(QStringLiteral("linkDialogField"));
    field->setPlaceholderText(QStringLiteral("https://example.com"));
    field->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    field->setMinimumWidth(320);
    column->addWidget(field);
    auto *error = new QLabel(this);
    error->setObjectName(QStringLiteral("linkDialogError"));
    QPalette palette = error->palette();
    palette.setColor(QPalette::WindowText, colors.priorityHigh);
    error->setPalette(palette);
    error->hide();
    column->addWidget(error);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    if (link) {
        auto *remove = textButton(QStringLiteral("Remove"), QStringLiteral("linkDialogRemove"), colors.accentText, this);
        connect(remove, &QPushButton::clicked, this, [this] {
            if (onDone)
                onDone(QString());
        });
        buttons->addWidget(remove);
    }
    buttons->addStretch(1);
    auto *cancel = textButton(QStringLiteral("Cancel"), QStringLiteral("linkDialogCancel"), colors.textMuted, this);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (onDone)
            onDone(std::nullopt);
    });
    buttons->addWidget(cancel);
    auto *apply = textButton(QStringLiteral("Apply"), QStringLiteral("linkDialogApply"), QColor::fromRgba(kLinkAccent), this);
    connect(apply, &QPushButton::clicked, this, &LinkDialog::submit);
    buttons->addWidget(apply);
    column->addLayout(buttons);
    connect(field, &QLineEdit::returnPressed, this, &LinkDialog::submit);
    // textEdited reports typing but not setText(), so the error goes away at the user's first
    // change to the rejected text.
    connect(field, &QLineEdit::textEdited, this, [error, field] {
        error->hide();
        error->clear();
        theme::setFieldError(field, false);
    });
    // showLinkDialog() reads this proxy to give the field the initial focus.
    setFocusProxy(field);
}

// Apply and Enter both end here. Blank input such as "  " trims to nothing and is answered as a
// removal, also when the dialog was opened to add a link.
void LinkDialog::submit()
{
    auto *field = findChild<QLineEdit *>(QStringLiteral("linkDialogField"));
    auto *error = findChild<QLabel *>(QStringLiteral("linkDialogError"));
    const QString typed = field->text().trimmed();
    if (typed.isEmpty()) {
        if (onDone)
            onDone(QString());
        return;
    }
    const QString normalized = clipboard::normalizeLinkInput(typed);
    // The check runs on the normalised text, which is also what gets stored. A refused link leaves
    // onDone uncalled, so the dialog stays open with the text still in it.
    if (!clipboard::isSavableLink(normalized)) {
        error->setText(QStringLiteral("That link type can't be saved."));
        error->show();
        theme::setFieldError(field, true);
        return;
    }
    if (onDone)
        onDone(normalized);
}

QString LinkDialog::errorText() const
{
    const auto *error = findChild<QLabel *>(QStringLiteral("linkDialogError"));
    // isHidden() tells whether the label itself was hidden, so the error is reported even while
    // the dialog around it is not on screen.
    return error && !error->isHidden() ? error->text() : QString();
}

QCoro::Task<std::optional<QString>> showLinkDialog(QWidget *context, std::optional<QString> link)
{
    auto result = overlay::showCardDialog(context, [link](overlay::Surface &surface) {
        auto *dialog = new LinkDialog(link);
        // The dialog's callback may run after the surface is gone; the guarded pointer turns that
        // into no action.
        QPointer<overlay::Surface> open(&surface);
        dialog->onDone = [open](std::optional<QString> answer) {
            if (!open)
                return;
            // An empty string still goes through close(), because removing the link is an answer.
            // Only a missing value dismisses.
            if (answer)
                open->close(*answer);
            else
                open->dismiss();
        };
        surface.setInitialFocus(dialog->focusProxy());
        return dialog;
    }, 420);
    const overlay::SurfaceResult answer = co_await std::move(result);
    if (!answer)
        co_return std::nullopt;
    co_return answer->toString();
}

void applyLinkAnswer(BlockEditorView &editor, const document::Path &block, clipboard::LinkRange range,
                     const QString &answer)
{
    if (range.length <= 0)
        return;
    document::Transaction t;
    // A JSON null under "href" stands for removal. With start 4 and length 3, an empty answer
    // formats offsets 4 to 7 with a null href and gives the reason "remove link".
    t.add(document::Operation::formatText(block, range.start, range.length,
                                          document::Json{{"href", answer.isEmpty() ? document::Json(nullptr)
                                                                                   : document::Json(answer.toStdString())}}));
    t.reason = answer.isEmpty() ? QStringLiteral("remove link") : QStringLiteral("set link");
    editor.applyTransaction(std::move(t));
}

QCoro::Task<> addLinkToSelection(BlockEditorView *editor)
{
    // The editor may be destroyed while the dialog is open, so this guard is checked after the
    // wait, before the raw pointer is used again.
    const auto guard = editor->lifetime().guard();
    const auto selection = editor->controller()->state().selection();
    // Works on a non-empty selection inside one block; a selection across blocks opens no dialog.
    if (!selection || selection->isCollapsed() || selection->start().path != selection->end().path)
        co_return;
    const document::Node *block = editor->controller()->state().document().nodeAt(selection->start().path);
    // The link at the selection's start decides between editing and adding, whatever the rest of
    // the range holds.
    const QString existing = block ? clipboard::linkAt(*block, selection->start().offset) : QString();
    NoteEditorView *note = nullptr;
    // Climbs from the editor through its parents to the nearest note view; note stays null when
    // there is none.
    for (QWidget *at = editor; at && !note; at = at->parentWidget())
        note = qobject_cast<NoteEditorView *>(at);
    std::optional<KeepEditorFocus> keep;
    keep.emplace(note);
    auto asking = showLinkDialog(editor, existing.isEmpty() ? std::nullopt : std::optional<QString>(existing));
    const std::optional<QString> answer = co_await std::move(asking);
    if (!guard)
        co_return;
    // Held for the whole wait and released before the answer is applied.
    keep.reset();
    if (answer)
        applyLinkAnswer(*editor, selection->start().path,
                        {selection->start().offset, selection->end().offset - selection->start().offset}, *answer);
}

} // namespace editor
