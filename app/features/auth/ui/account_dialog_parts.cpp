/*
 * Builds the widgets the account dialogs are put together from. The frame stacks title, body,
 * error notice and actions, and callers fill the body and the actions through its accessors.
 * Whether an error is set is kept nowhere but in the notice's hidden flag, which setError() writes
 * and error() reads back. The field hands its work on to an AuthFormField, and the button switches
 * between its stored label and a spinner.
 */
#include "app/features/auth/ui/account_dialog_parts.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/ui/auth_form_field.h"
#include "app/features/auth/ui/theme_at.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace auth {

AccountDialogFrame::AccountDialogFrame(const QString &title, QWidget *parent) : QWidget(parent)
{
    const theme::Theme &th = themeAt(parent);
    setObjectName(QStringLiteral("accountDialog"));
    setFixedWidth(kAccountDialogWidth);
    setAccessibleName(title);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    m_title = new theme::TextLabel(title, th.dialog.title, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    m_body = new QVBoxLayout;
    m_body->setSpacing(12);
    column->addLayout(m_body);
    m_error = new feedback::InlineErrorNotice(QString(), this);
    m_error->setObjectName(QStringLiteral("dialogError"));
    m_error->hide();
    column->addWidget(m_error);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(8);
    // The leading stretch pushes the buttons, added later by the caller, to the right edge.
    m_actions->addStretch(1);
    column->addLayout(m_actions);
}

void AccountDialogFrame::setTitle(const QString &title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

theme::TextLabel *AccountDialogFrame::addText(const QString &name, const QString &text)
{
    const theme::Theme &th = themeAt(this);
    auto *label = new theme::TextLabel(
        text, th.dialog.content.withColor(theme::appColorsOf(this).textSecondary), this);
    label->setObjectName(name);
    label->setWordWrap(true);
    m_body->addWidget(label);
    return label;
}

void AccountDialogFrame::setError(const std::optional<QString> &error)
{
    // An empty string still counts as an error and shows the notice; nullopt is what hides it.
    m_error->setMessage(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

std::optional<QString> AccountDialogFrame::error() const
{
    // isHidden() reads the notice's own flag. isVisible() would also be false while the dialog is
    // not on screen yet, and an error already set would read as none.
    if (m_error->isHidden())
        return std::nullopt;
    return m_error->message();
}

void AccountDialogFrame::paintEvent(QPaintEvent *)
{
    const theme::Theme &th = themeAt(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel of inset puts a 1 px border on pixel centres, so it is neither blurred nor cut
    // off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(th.dialog.border.width > 0 ? QPen(th.dialog.border.color, th.dialog.border.width)
                                              : QPen(Qt::NoPen));
    painter.setBrush(th.dialog.background);
    painter.drawRoundedRect(box, th.dialog.radius, th.dialog.radius);
}

AccountField::AccountField(const QString &name, const QString &label, bool secret, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The inner edit's object name derives from the field's: "newEmail" gives "newEmailEdit".
    m_field = new AuthFormField({label, QString(), secret, name + QStringLiteral("Edit")}, this);
    column->addWidget(m_field);
}

QLineEdit *AccountField::edit() const
{
    return m_field->edit();
}

QString AccountField::text() const
{
    return m_field->text();
}

void AccountField::setMessage(const std::optional<QString> &message)
{
    m_field->setError(message);
}

QString AccountField::message() const
{
    return m_field->error().value_or(QString());
}

bool AccountField::isObscured() const
{
    return m_field->isTextHidden();
}

BusyButton::BusyButton(const QString &name, const QString &label, bool filled, QWidget *parent)
    : QPushButton(label, parent), m_label(label)
{
    setObjectName(name);
    theme::setButtonVariant(this, filled ? theme::ButtonVariant::filled : theme::ButtonVariant::text);
    // In a QDialog an auto-default button would also answer Enter, which the forms handle in their
    // fields.
    setAutoDefault(false);
    setMinimumHeight(36);
    m_spinner = new loading::LoadingSpinner(20, this);
    if (filled)
        m_spinner->setColor(QColor(Qt::white));
    m_spinner->hide();
}

void BusyButton::setBusy(bool busy)
{
    m_busy = busy;
    // Ending busy enables the button whatever else holds; a caller with further conditions sets
    // the enabled state afterwards.
    setEnabled(!busy);
    if (busy) {
        // Taken before the label goes, because the empty text would let a layout shrink the
        // button.
        setMinimumWidth(width());
        setText(QString());
    } else {
        setText(m_label);
    }
    m_spinner->setVisible(busy);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // The spinner is in no layout, so it is centred again at each resize: a 20 px spinner in a 100
    // px button sits at x 40.
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

} // namespace auth
