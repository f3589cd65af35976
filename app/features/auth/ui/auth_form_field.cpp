/*
 * Assembles a labelled line edit once and from then on changes only its colours, icons, echo mode
 * and message. The constructor adds the icon actions with empty icons; restyle() draws them and
 * sets the text colours, and it runs again on show, on a palette or style change and after the eye
 * is clicked. Whether the text is hidden is kept nowhere but in the line edit's echo mode, which
 * toggleHidden() flips and restyle() reads back to choose the eye.
 */
#include "app/features/auth/ui/auth_form_field.h"

#include "app/features/auth/ui/theme_at.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"

#include <QAction>
#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace auth {

namespace {

constexpr int kIconSize = 20;

} // namespace

AuthFormField::AuthFormField(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    const theme::Theme &th = themeAt(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(th.tokens.spacing.sm);

    m_label = new theme::TextLabel(m_setup.label, th.text.labelLarge, this);
    column->addWidget(m_label);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(m_setup.name);
    m_edit->setAccessibleName(m_setup.label);
    m_edit->setClearButtonEnabled(false);
    m_label->setBuddy(m_edit);
    if (!m_setup.icon.isEmpty())
    {
        m_icon = m_edit->addAction(QIcon(), QLineEdit::LeadingPosition);
        // The field's icon is a button to a screen reader: it reads the field's label.
        m_icon->setText(m_setup.label);
    }
    if (m_setup.secret) {
        m_edit->setEchoMode(QLineEdit::Password);
        m_eye = m_edit->addAction(QIcon(), QLineEdit::TrailingPosition);
        m_eye->setText(kShowHidePasswordTip);
        m_eye->setToolTip(kShowHidePasswordTip);
        connect(m_eye, &QAction::triggered, this, [this] { toggleHidden(); });
    }
    column->addWidget(m_edit);

    m_message = new theme::TextLabel(QString(), th.text.bodySmall, this);
    // The name is derived from the edit's: a field named "email" has its message under
    // "emailError".
    m_message->setObjectName(m_setup.name + QStringLiteral("Error"));
    m_message->setWordWrap(true);
    // A hidden widget takes no room in the layout, so the field grows only once setError() has
    // something to show.
    m_message->hide();
    column->addWidget(m_message);
    restyle();
}

QString AuthFormField::text() const
{
    return m_edit->text();
}

void AuthFormField::setError(const std::optional<QString> &message)
{
    m_error = message;
    m_message->setText(message.value_or(QString()));
    // Presence decides, not content: an empty string that is set still shows the line and marks
    // the edit, while no value clears both.
    m_message->setVisible(message.has_value());
    m_edit->setAccessibleDescription(message.value_or(QString()));
    theme::setFieldError(m_edit, message.has_value());
}

bool AuthFormField::isTextHidden() const
{
    // False for a field that is not secret, whose echo mode stays Normal.
    return m_edit->echoMode() == QLineEdit::Password;
}

void AuthFormField::toggleHidden()
{
    m_edit->setEchoMode(isTextHidden() ? QLineEdit::Normal : QLineEdit::Password);
    restyle();
}

void AuthFormField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

void AuthFormField::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    restyle();
}

void AuthFormField::restyle()
{
    const theme::Theme &th = themeAt(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    m_label->setStyle(th.text.labelLarge.withColor(colors.textSecondary));
    m_message->setStyle(th.text.bodySmall.withColor(th.scheme.error));
    // Null when the setup named no icon; likewise m_eye is null unless the field is secret.
    if (m_icon)
        m_icon->setIcon(QIcon(icons::namedPixmap(m_setup.icon, kIconSize, colors.textMuted, devicePixelRatioF())));
    if (m_eye) {
        // The open eye while the text shows, struck out while hidden.
        const QString eye = isTextHidden() ? QStringLiteral("visibility_off") : QStringLiteral("visibility");
        m_eye->setIcon(QIcon(icons::namedPixmap(eye, kIconSize, colors.textMuted, devicePixelRatioF())));
    }
}

} // namespace auth
