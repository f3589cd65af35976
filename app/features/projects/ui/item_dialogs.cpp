/*
 * Builds one dialog frame in the ItemDialog constructor and lets the subclasses supply the texts,
 * the starting values and the type of the result. confirm() trims the name, asks the virtual
 * resultFor() to pack a QVariant and passes it to close(), which runs the callback installed by
 * askWith(). That callback closes the overlay surface, and the coroutine waiting on the surface
 * unpacks the value into the optional its caller awaits. Cancel takes the same path with an
 * invalid QVariant.
 */
#include "app/features/projects/ui/item_dialogs.h"

#include "app/components/controls/ui/validated_action.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/pickers/ui/colour_choice_row.h"
#include "app/components/pickers/ui/icon_choice_row.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/state/color_hex.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace projects {

namespace {

constexpr int kPad = 24;
constexpr char32_t kFolderIcon = 0xF091;
const theme::TextStyle kFieldLabel{12, 500, 0, 1.35, {}};
const theme::TextStyle kLeadText{12, 400, 0, 1.33, {}};

QPushButton *textButton(const QString &name, const QString &label, const QColor &ink)
{
    auto *button = new QPushButton(label);
    button->setObjectName(name);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    theme::setButtonForeground(button, ink);
    return button;
}

// Opens the dialog on the window's card and waits for the result it closes with.
template<typename Result, typename Make>
QCoro::Task<std::optional<Result>> askWith(QWidget *context, Make make)
{
    // make is copied into the builder, so the builder does not depend on this coroutine's frame.
    // The dialog gets the surface as its parent, which is also where its theme lookups start.
    overlay::Surface *surface = overlay::openCardDialog(
        context,
        [make](overlay::Surface &s) -> QWidget * {
            ItemDialog *dialog = make(&s);
            dialog->setOnClose([surface = &s](const QVariant &result) {
                // An invalid QVariant is the sign for cancelling, so a resultFor() override must
                // return a valid one or its confirmation would count as a dismissal.
                if (result.isValid())
                    surface->close(result);
                else
                    surface->dismiss();
            });
            s.setInitialFocus(dialog->nameField());
            return dialog;
        },
        kItemDialogContentWidth + 2 * kPad);
    // The card is 300 + 2 * 24 = 348 wide, which leaves the content column its full 300 inside the
    // frame's side margins.
    QCoro::Task<overlay::SurfaceResult> waiting = overlay::resultOf(surface);
    const overlay::SurfaceResult answer = co_await std::move(waiting);
    // No answer and an answer of another type both come out as nullopt, so callers have a single
    // "nothing to do" case.
    if (!answer || !answer->canConvert<Result>())
        co_return std::nullopt;
    co_return answer->value<Result>();
}

} // namespace

// Runs before the subclass constructor body, so everything a subclass wants to connect to, such as
// m_archive, already exists there. resultFor() is virtual and must not be called from here.
ItemDialog::ItemDialog(Setup setup, QWidget *parent)
    : QWidget(parent), m_colour(setup.colour), m_icon(setup.icon.value_or(0))
{
    setObjectName(setup.objectName);
    const theme::Theme *t = theme::themeOf(parent ? parent : this);
    const theme::Theme &th = t ? *t : theme::buildLightTheme();
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);

    auto *column = new QVBoxLayout(this);
    // The bottom margin is 24 - 8 = 16, smaller than the other three.
    column->setContentsMargins(kPad, kPad, kPad, kPad - 8);
    column->setSpacing(0);
    m_title = new theme::TextLabel(setup.title, th.dialog.title.withColor(colors.text));
    m_title->setObjectName(QStringLiteral("itemDialogTitle"));
    column->addWidget(m_title);
    column->addSpacing(16);

    // The content: one column at the start, scrolling when the window is too short for it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("itemDialogContent"));
    auto *body = new QVBoxLayout(content);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    if (setup.lead) {
        auto *lead = new theme::TextLabel(*setup.lead, kLeadText.withColor(colors.textSecondary));
        lead->setObjectName(QStringLiteral("itemDialogLead"));
        lead->setWordWrap(true);
        body->addWidget(lead);
        body->addSpacing(12);
    }
    auto *fieldLabel = new theme::TextLabel(setup.fieldLabel, kFieldLabel.withColor(colors.textMuted));
    body->addWidget(fieldLabel);
    body->addSpacing(4);
    // A longer initial name is cut to the same limit that typing obeys: of 230 characters the
    // first 200 are shown, and those are what a confirmation returns.
    m_name = new QLineEdit(setup.initialName.left(kItemNameMaxLength));
    m_name->setObjectName(QStringLiteral("itemNameField"));
    m_name->setAccessibleName(setup.fieldLabel);
    m_name->setPlaceholderText(setup.hint);
    m_name->setMaxLength(kItemNameMaxLength);
    body->addWidget(m_name);
    body->addSpacing(20);
    m_colours = new pickers::ColourChoiceRow({});
    body->addWidget(m_colours);
    // Without an icon in the setup m_icons stays null, and rebuildChoices() tests for that.
    if (setup.icon) {
        body->addSpacing(20);
        m_icons = new pickers::IconChoiceRow({});
        body->addWidget(m_icons);
    }
    body->addStretch(1);
    // Both rows were created with empty inputs and get their selection, callbacks and colours
    // here. The call has to follow their creation because m_colours is used without a null check.
    rebuildChoices();

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("itemDialogScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    pickers::clearScrollAreaFill(scroll);
    // As tall as the content at its width, unless the window is shorter.
    const QWidget *window = parent ? parent->window() : nullptr;
    // A word-wrapped lead can make the height depend on the width, so the layout is asked for its
    // height at the fixed content width where it supports that; the plain size hint might assume
    // another width.
    const int needed = content->layout()->hasHeightForWidth()
                           ? content->layout()->heightForWidth(kItemDialogContentWidth)
                           : content->sizeHint().height();
    // Keeps 220 of the window's height for what surrounds the scroll area, but never goes below
    // 160. A 600 high window gives 380, so content needing 320 is shown whole and content needing
    // 450 scrolls; a 300 high window gives 160. Without a parent window the content gets all it
    // needs.
    const int room = window && window->height() > 0 ? std::max(160, window->height() - 220) : needed;
    scroll->setFixedWidth(kItemDialogContentWidth);
    scroll->setFixedHeight(std::min(room, needed));
    column->addWidget(scroll);
    column->addSpacing(20);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    // m_archive stays null unless the setup asks for this button. The frame only creates it; the
    // subclass connects the click.
    if (setup.archiveAction) {
        auto *archive = textButton(QStringLiteral("itemDialogArchive"), QStringLiteral("Archive"),
                                   colors.textSecondary);
        m_archive = archive;
        actions->addWidget(archive);
    }
    actions->addStretch(1);
    auto *cancel = textButton(QStringLiteral("itemDialogCancel"), QStringLiteral("Cancel"), colors.textMuted);
    m_cancel = cancel;
    auto *confirmButton = new QPushButton(setup.confirmLabel);
    confirmButton->setObjectName(QStringLiteral("itemDialogConfirm"));
    theme::setButtonVariant(confirmButton, theme::ButtonVariant::filled);
    m_confirm = confirmButton;
    actions->addWidget(cancel);
    actions->addWidget(confirmButton);
    column->addLayout(actions);

    connect(cancel, &QPushButton::clicked, this, [this] { close(QVariant()); });
    // The predicate uses the same trimmed test as confirm(), so a name of spaces alone does not
    // count as valid.
    controls::ValidatedAction::forButton(
        confirmButton, m_name, [this] { return !m_name->text().trimmed().isEmpty(); }, [this] { confirm(); });
    // Enter reaches confirm() without going through the button, which is why confirm() checks the
    // name itself.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { confirm(); });
}

void ItemDialog::chooseColour(const std::optional<QColor> &colour)
{
    m_colour = colour;
    rebuildChoices();
}

void ItemDialog::chooseIcon(char32_t icon)
{
    m_icon = icon;
    rebuildChoices();
}

// Passes the full state to both rows after each choice. The icon row takes the colour too, so a
// new colour has to refresh both rows and not just the one that was clicked.
void ItemDialog::rebuildChoices()
{
    const theme::AppColors colors = theme::appColorsOf(parentWidget() ? parentWidget() : this);
    m_colours->setInputs({m_colour, [this](const std::optional<QColor> &colour) { chooseColour(colour); },
                          colors.text, colors.textSecondary});
    if (m_icons)
        m_icons->setInputs({m_icon, m_colour, [this](char32_t icon) { chooseIcon(icon); }, colors.textSecondary});
}

void ItemDialog::confirm()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty())
        return;
    close(resultFor(name));
}

QString ItemDialog::colourText() const
{
    return m_colour ? theme::colorToHexString(*m_colour) : QString();
}

// Does nothing until setOnClose() has been called. The callable is copied to a local first, so it
// stays alive while running even if closing the surface destroys this dialog and m_onClose with
// it.
void ItemDialog::close(QVariant result)
{
    if (m_onClose) {
        const auto onClose = m_onClose;
        onClose(std::move(result));
    }
}

// ---- the four dialogs ------------------------------------------------------------------------

CreateAreaDialog::CreateAreaDialog(QWidget *parent)
    : ItemDialog({QStringLiteral("createAreaDialog"), QStringLiteral("Create area"), QStringLiteral("Create"),
                  QStringLiteral("Area name"), QStringLiteral("e.g., Work, Personal"), QString(), std::nullopt,
                  kFolderIcon, std::nullopt, false},
                 parent)
{
}

// With no colour chosen the field stays nullopt, unlike the edit dialogs, which return empty text.
// The icon is written as a decimal code point: the starting folder, 0xF091, becomes "61585".
QVariant CreateAreaDialog::resultFor(const QString &name) const
{
    CreateAreaResult result{name, std::nullopt, QString::number(chosenIcon())};
    if (chosenColour())
        result.color = colourText();
    return QVariant::fromValue(result);
}

QCoro::Task<std::optional<CreateAreaResult>> CreateAreaDialog::ask(QWidget *context)
{
    return askWith<CreateAreaResult>(context, [](QWidget *parent) { return new CreateAreaDialog(parent); });
}

// Setup is filled by position, so adding or moving a member there means changing the list in each
// of the dialog constructors. The icon always has a value here, which is what makes the icon row
// appear.
EditAreaDialog::EditAreaDialog(const QString &name, const std::optional<QString> &color,
                               const std::optional<QString> &icon, QWidget *parent)
    : ItemDialog({QStringLiteral("editAreaDialog"), QStringLiteral("Edit area"), QStringLiteral("Save"),
                  QStringLiteral("Area name"), QStringLiteral("e.g., Work, Personal"), name,
                  theme::parseHexColorLoose(color), icons::iconForCodePoint(icon, kFolderIcon), std::nullopt,
                  false},
                 parent)
{
}

// The colour is always given: empty text means the user left the item without one, which the
// caller can tell from a dialog that was cancelled.
QVariant EditAreaDialog::resultFor(const QString &name) const
{
    return QVariant::fromValue(EditAreaResult{name, colourText(), QString::number(chosenIcon())});
}

QCoro::Task<std::optional<EditAreaResult>> EditAreaDialog::ask(QWidget *context, QString name,
                                                               std::optional<QString> color,
                                                               std::optional<QString> icon)
{
    // The strings are captured by value, so the builder does not rely on this function's
    // parameters, which are gone once it returns the task.
    return askWith<EditAreaResult>(context,
                                   [name, color, icon](QWidget *parent) { return new EditAreaDialog(name, color, icon, parent); });
}

namespace {

// Only the exact text "area" matches; any other kind, including an empty one, gets the sub-project
// wording.
bool underArea(const QString &parentKind)
{
    return parentKind == QLatin1String("area");
}

} // namespace

// The parent changes only the texts: the title, the hint and the lead, where a parent called
// "Marketing" gives "In Marketing". The parent is not part of the result, so the caller has to
// remember it.
CreateProjectDialog::CreateProjectDialog(const QString &parentKind, const QString &parentName, QWidget *parent)
    : ItemDialog({QStringLiteral("createProjectDialog"),
                  underArea(parentKind) ? QStringLiteral("Create project") : QStringLiteral("Create sub-project"),
                  QStringLiteral("Create"), QStringLiteral("Project name"),
                  underArea(parentKind) ? QStringLiteral("e.g., Marketing, Development")
                                        : QStringLiteral("e.g., Phase 1, Research"),
                  QString(), std::nullopt, std::nullopt, QStringLiteral("In ") + parentName, false},
                 parent)
{
}

// Project results carry no icon; chosenIcon() is 0 in these dialogs because their setup has none.
QVariant CreateProjectDialog::resultFor(const QString &name) const
{
    CreateProjectResult result{name, std::nullopt};
    if (chosenColour())
        result.color = colourText();
    return QVariant::fromValue(result);
}

QCoro::Task<std::optional<CreateProjectResult>> CreateProjectDialog::ask(QWidget *context, QString parentKind,
                                                                         QString parentName)
{
    return askWith<CreateProjectResult>(
        context, [parentKind, parentName](QWidget *parent) {
            return new CreateProjectDialog(parentKind, parentName, parent);
        });
}

EditProjectDialog::EditProjectDialog(const QString &name, const std::optional<QString> &color, QWidget *parent)
    : ItemDialog({QStringLiteral("editProjectDialog"), QStringLiteral("Edit project"), QStringLiteral("Save"),
                  QStringLiteral("Project name"), QStringLiteral("e.g., Marketing, Development"), name,
                  theme::parseHexColorLoose(color), std::nullopt, std::nullopt, true},
                 parent)
{
    // The last setup value above is true, so the base constructor has created the button and
    // m_archive is not null here.
    connect(m_archive, &QAbstractButton::clicked, this, [this] { archive(); });
}

QVariant EditProjectDialog::resultFor(const QString &name) const
{
    return QVariant::fromValue(EditProjectResult{name, colourText(), false});
}

// Skips confirm() and its name check, so archiving works with an emptied field. The colour is none
// rather than empty text, which keeps "archive" apart from "clear the colour"; callers should test
// the archive flag before using the name.
void EditProjectDialog::archive()
{
    close(QVariant::fromValue(EditProjectResult{nameField()->text().trimmed(), std::nullopt, true}));
}

QCoro::Task<std::optional<EditProjectResult>> EditProjectDialog::ask(QWidget *context, QString name,
                                                                     std::optional<QString> color)
{
    return askWith<EditProjectResult>(context, [name, color](QWidget *parent) { return new EditProjectDialog(name, color, parent); });
}

} // namespace projects
