/*
 * Offers two ways to name a new section: a dialog, and a row that swaps its button for a text
 * field in place. Both trim the name, ignore a blank one and pass the rest to
 * createSectionWithRetry without waiting for it. In the row, startEditing opens the field, and
 * submit or cancel closes it; eventFilter turns the field's keys and its loss of focus into those
 * calls. m_editing and m_leaving keep the focus change caused by closing the field from submitting
 * a second time.
 */
#include "app/features/projects/ui/add_section_row.h"

#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/theme/state/text_style.h"
#include "app/features/projects/ui/section_actions.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace projects {

// The content is built by a callback that receives the surface, so the callback keeps its own copy
// of the project id and a pointer to the container. The container must outlive the dialog, because
// submitting uses it.
overlay::Surface *openAddSectionDialog(QWidget *context, toolkit::state::Container &container, QString projectId)
{
    toolkit::state::Container *state = &container;
    const overlay::ContentBuilder builder = [state, projectId](overlay::Surface &surface) -> QWidget * {
        const theme::Theme *t = theme::themeOf(&surface);
        // Falls back to the light theme when the surface has none, so the look below can be read
        // without further null checks.
        const theme::Theme &th = t ? *t : theme::buildLightTheme();
        auto *card = new overlay::SurfaceCard;
        card->setObjectName(QStringLiteral("addSectionDialog"));
        card->setLook({th.dialog.background, th.dialog.border.width > 0 ? th.dialog.border.color : QColor(Qt::transparent),
                       qreal(th.dialog.radius), false, {}});
        card->setMinimumWidth(320);
        card->setMaximumWidth(420);
        card->setAccessibleName(QStringLiteral("Add section"));
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(16);
        column->addWidget(new theme::TextLabel(QStringLiteral("Add section"), th.dialog.title));
        auto *field = new QLineEdit;
        field->setObjectName(QStringLiteral("addSectionDialogField"));
        field->setPlaceholderText(QStringLiteral("Section name"));
        field->setMinimumHeight(36);
        column->addWidget(field);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("addSectionDialogCancel"));
        theme::setButtonVariant(cancel, theme::ButtonVariant::text);
        auto *add = new QPushButton(QStringLiteral("Add"));
        add->setObjectName(QStringLiteral("addSectionDialogAdd"));
        theme::setButtonVariant(add, theme::ButtonVariant::filled);
        row->addWidget(cancel);
        row->addWidget(add);
        column->addLayout(row);
        overlay::Surface *s = &surface;
        // Shared by the "Add" button and Enter in the field. The blank check comes before anything
        // is created or closed, so "   " leaves the dialog as it is, while " Plan " creates and
        // closes with "Plan".
        auto submit = [s, field, state, projectId] {
            const QString name = field->text().trimmed();
            if (name.isEmpty())
                return;
            createSectionWithRetry(*state, projectId, name);
            s->close(name);
        };
        // The surface is the context object of these connections, so they end with it and the
        // lambdas do not run on a destroyed surface.
        QObject::connect(cancel, &QPushButton::clicked, s, [s] { s->dismiss(); });
        QObject::connect(add, &QPushButton::clicked, s, submit);
        QObject::connect(field, &QLineEdit::returnPressed, s, submit);
        surface.setInitialFocus(field);
        return card;
    };
    return overlay::openAppDialog(context, builder, true);
}

// The container is kept by reference and must outlive the row.
AddSectionRow::AddSectionRow(toolkit::state::Container &container, QString projectId, QWidget *parent)
    : QWidget(parent), m_container(container), m_projectId(std::move(projectId))
{
    setObjectName(QStringLiteral("addSectionRow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    m_button = new QPushButton(QStringLiteral("+  Add section"));
    m_button->setObjectName(QStringLiteral("addSectionButton"));
    m_button->setAccessibleName(QStringLiteral("Add section"));
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFocusPolicy(Qt::StrongFocus);
    m_button->setAttribute(Qt::WA_Hover);
    m_button->setFont(theme::TextStyle{14, 500, 0, 1.3, {}}.font());
    m_button->setMinimumHeight(40);
    // The colours go into the style sheet with their alpha (HexArgb); the plain colour name would
    // drop it and paint a translucent hover fill opaque.
    const theme::AppColors colors = theme::appColorsOf(this);
    // Muted at rest, the text colour while hovered or focused, with a hover fill.
    m_button->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: center; border: none; border-radius: 8px;"
                                           " background: transparent; padding: 8px; }"
                                           "QPushButton:hover, QPushButton:focus { color: %2; }"
                                           "QPushButton:hover { background: %3; }")
                                .arg(colors.textFaint.name(QColor::HexArgb), colors.text.name(QColor::HexArgb),
                                     colors.hoverOverlay.name(QColor::HexArgb)));
    connect(m_button, &QPushButton::clicked, this, &AddSectionRow::startEditing);
    layout->addWidget(m_button);
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("addSectionField"));
    m_field->setPlaceholderText(QStringLiteral("Section name"));
    m_field->setMinimumHeight(40);
    // Sends the field's events through eventFilter first, which is where Enter, Escape and the
    // loss of focus are handled.
    m_field->installEventFilter(this);
    // Hidden explicitly, so that showing the row does not show the field along with it.
    m_field->hide();
    layout->addWidget(m_field);
}

void AddSectionRow::startEditing()
{
    if (m_editing)
        return;
    m_editing = true;
    m_button->hide();
    m_field->show();
    const QPointer<QLineEdit> field = m_field;
    // Focus waits for the next turn of the event loop, after the swap of button and field. The
    // field may have been closed or destroyed by then, hence the check.
    QTimer::singleShot(0, this, [field] {
        if (field && field->isVisible())
            field->setFocus(Qt::OtherFocusReason);
    });
}

void AddSectionRow::submit()
{
    if (!m_editing)
        return;
    // The name is read first, but the field is closed for a blank one too; only the creation is
    // skipped then.
    const QString name = m_field->text().trimmed();
    m_leaving = true;
    // Must be cleared before the field is hidden. Hiding a focused field sends FocusOut, and with
    // m_editing still set and m_leaving unset the filter would call submit again and add the
    // section twice.
    m_editing = false;
    m_field->hide();
    m_button->show();
    m_leaving = false;
    const QPointer<QPushButton> button = m_button;
    // Submitting can itself come from a focus change, so the button takes the focus only once that
    // change has finished.
    QTimer::singleShot(0, this, [button] {
        if (button && button->isVisible())
            button->setFocus(Qt::OtherFocusReason);
    });
    if (name.isEmpty())
        return;
    m_field->clear();
    createSectionWithRetry(m_container, m_projectId, name);
}

// Closes the field in the same order as submit, so the loss of focus does not add the section. The
// focus can move at once here, since Escape arrives as a key press and not in the middle of a
// focus change.
void AddSectionRow::cancel()
{
    if (!m_editing)
        return;
    m_leaving = true;
    m_editing = false;
    m_field->hide();
    m_button->show();
    m_leaving = false;
    m_button->setFocus(Qt::OtherFocusReason);
}

bool AddSectionRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                submit();
                // Consumes the key, so neither the line edit nor a parent acts on the same Enter;
                // the same holds for Escape below. Other keys go on to the field.
                return true;
            }
            if (key == Qt::Key_Escape) {
                cancel();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && m_editing && !m_leaving) {
            // A click elsewhere submits.
            submit();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace projects
