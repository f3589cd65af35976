/*
 * Supplies the building blocks from which a subclass puts its form together, then keeps the page
 * in step with the form state. The add methods append to one column, so the order of the calls is
 * the order on the page, and for fields also the order in which Enter walks and validate() pairs
 * its rules. The main button and Enter in the last field both end in submit(), which the subclass
 * implements; state changes come back through the watch on authControllerProvider into showForm().
 * Labels listed in m_restyled are recoloured by restyle() when the theme changes.
 */
#include "app/features/auth/ui/auth_form_screen.h"

#include "app/features/auth/ui/theme_at.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/ui/auth_form_field.h"
#include "app/features/auth/ui/google_sign_in_section.h"
#include "app/features/auth/ui/server_notice_view.h"
#include "toolkit/router/router.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace auth {

namespace {

constexpr int kMainButtonHeight = 48;
constexpr int kSpinnerSize = 20;
// Room above and below the column when the window is short.
constexpr int kPageMargin = 40;

// The text roles of the page, by object name: what restyle() gives each.
enum class Role { title, subtitle, question };

// Holds the label's Role as an int, so restyle() can tell the labels in m_restyled apart without a
// member for each.
const char *const kRoleProperty = "authTextRole";

} // namespace

AuthFormScreen::AuthFormScreen(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_watch(container)
{
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("authScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content is stretched to the viewport, which gives the stretches above and below the
    // column room to centre it; when the window is too short they shrink to nothing and the page
    // scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->addWidget(m_scroll);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("authContent"));
    content->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(content);
    const int side = themeAt(this).tokens.spacing.xxl;
    rows->setContentsMargins(side, kPageMargin, side, kPageMargin);
    rows->addStretch(1);
    auto *centre = new QHBoxLayout;
    centre->addStretch(1);
    m_columnHolder = new QWidget(content);
    m_columnHolder->setObjectName(QStringLiteral("authColumn"));
    m_columnHolder->setMaximumWidth(kAuthColumnMaxWidth);
    m_columnHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(m_columnHolder);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(themeAt(this).tokens.spacing.xl);
    // The weight of 100 against 1 on either side lets the column take nearly the whole row until
    // it reaches its maximum width; what is left is split evenly. In a 500 px row the column stops
    // at 400 and 50 px stay on each side.
    centre->addWidget(m_columnHolder, 100);
    centre->addStretch(1);
    rows->addLayout(centre);
    rows->addStretch(1);
    m_scroll->setWidget(content);
    // The page's own background behind the column, from the theme's palette.
    m_scroll->viewport()->setBackgroundRole(QPalette::Window);
    m_scroll->viewport()->setAutoFillBackground(true);
}

AuthFormScreen::~AuthFormScreen()
{
    // Replies that arrive later find the screen gone.
    m_lifetime.end();
}

void AuthFormScreen::addHeading(const QString &title, const QString &subtitle)
{
    const theme::Theme &th = themeAt(this);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(th.tokens.spacing.sm);
    auto *titleLabel = new theme::TextLabel(title, th.text.headlineMedium);
    titleLabel->setObjectName(QStringLiteral("authTitle"));
    titleLabel->setAlignment(Qt::AlignHCenter);
    titleLabel->setProperty(kRoleProperty, int(Role::title));
    heading->addWidget(titleLabel);
    auto *subtitleLabel = new theme::TextLabel(subtitle, th.text.bodyLarge);
    subtitleLabel->setObjectName(QStringLiteral("authSubtitle"));
    subtitleLabel->setAlignment(Qt::AlignHCenter);
    subtitleLabel->setWordWrap(true);
    subtitleLabel->setProperty(kRoleProperty, int(Role::subtitle));
    heading->addWidget(subtitleLabel);
    m_restyled.push_back(titleLabel);
    m_restyled.push_back(subtitleLabel);
    m_column->addLayout(heading);
    m_column->addSpacing(th.tokens.spacing.md);
    restyle();
}

AuthFormField *AuthFormScreen::addField(const QString &label, const QString &icon, bool secret,
                                        const QString &name)
{
    auto *field = new AuthFormField({label, icon, secret, name});
    m_fields.push_back(field);
    m_column->addWidget(field);
    // Enter moves on to the next field; in the last one it submits.
    connect(field->edit(), &QLineEdit::returnPressed, this, [this, field] {
        // Looked up on each press, not when the connection is made, because the field that is last
        // now may be followed by another later. With three fields, Enter in the second focuses the
        // third, and in the third calls submit().
        const auto at = std::find(m_fields.begin(), m_fields.end(), field);
        if (at != m_fields.end() && std::next(at) != m_fields.end())
            (*std::next(at))->edit()->setFocus(Qt::TabFocusReason);
        else
            submit();
    });
    return field;
}

void AuthFormScreen::addServerNotice()
{
    // Made in place: a view that hides itself before it has a parent would show again.
    m_column->addWidget(new ServerNoticeView(container(), m_columnHolder));
}

void AuthFormScreen::addErrorBox()
{
    m_errorBox = new feedback::InlineErrorNotice(QString(), m_columnHolder);
    m_errorBox->setObjectName(QStringLiteral("authError"));
    m_errorBox->hide();
    m_column->addWidget(m_errorBox);
}

void AuthFormScreen::addMainButton(const QString &label)
{
    // Kept apart from the button, whose own text showForm() empties while a request runs.
    m_mainLabel = label;
    m_mainButton = new QPushButton(label);
    m_mainButton->setObjectName(QStringLiteral("authSubmit"));
    // Still names the button for a screen reader while its text is empty.
    m_mainButton->setAccessibleName(label);
    theme::setButtonVariant(m_mainButton, theme::ButtonVariant::filled);
    m_mainButton->setMinimumHeight(kMainButtonHeight);
    m_mainButton->setAutoDefault(false);
    // A child of the button but in no layout, so placeSpinner() positions it by hand and the event
    // filter below repeats that on each resize.
    m_spinner = new loading::LoadingSpinner(kSpinnerSize, m_mainButton);
    m_spinner->setLabel(label);
    m_spinner->hide();
    m_mainButton->installEventFilter(this);
    connect(m_mainButton, &QPushButton::clicked, this, [this] { submit(); });
    m_column->addWidget(m_mainButton);
    // Comes last because showForm() uses the button and the spinner without checking that they
    // exist.
    m_watch.on(authControllerProvider, [this](const AuthFormState &state) { showForm(state); });
}

void AuthFormScreen::addGoogleSection()
{
    // The focus leaves the fields, so no field keeps a caret while the browser has the user.
    m_column->addWidget(new GoogleSignInSection(
        container(),
        [this] {
            if (QWidget *focused = focusWidget())
                focused->clearFocus();
        },
        m_columnHolder));
}

void AuthFormScreen::addSwitchLine(const QString &question, const QString &action,
                                   const QString &location)
{
    const theme::Theme &th = themeAt(this);
    auto *row = new QHBoxLayout;
    row->setSpacing(th.tokens.spacing.xs);
    row->addStretch(1);
    auto *text = new theme::TextLabel(question, th.text.bodyMedium);
    text->setProperty(kRoleProperty, int(Role::question));
    m_restyled.push_back(text);
    row->addWidget(text, 0, Qt::AlignVCenter);
    auto *link = new QPushButton(action);
    link->setObjectName(QStringLiteral("authSwitch"));
    theme::setButtonVariant(link, theme::ButtonVariant::text);
    // The location is copied into the handler, since the parameter is a reference that need not
    // outlive this call.
    connect(link, &QPushButton::clicked, this, [this, location] { navigate(location); });
    row->addWidget(link, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_column->addLayout(row);
    restyle();
}

// Rule i belongs to field i in the order of addField(). The shorter list sets the end: with three
// fields and two rules the third field keeps whatever message it had, and with no rules the result
// is true.
bool AuthFormScreen::validate(const std::vector<std::function<std::optional<QString>()>> &rules)
{
    bool passed = true;
    for (std::size_t i = 0; i < rules.size() && i < m_fields.size(); ++i) {
        const std::optional<QString> message = rules[i]();
        m_fields[i]->setError(message);
        // The rule has already run by this point, so a failure in the first field does not keep
        // later ones from being checked, and a field that now passes has its old message cleared.
        passed = passed && !message;
    }
    return passed;
}

void AuthFormScreen::navigate(const QString &location)
{
    if (toolkit::router::Router *router = toolkit::router::routerOf(this))
        router->go(location);
}

void AuthFormScreen::showForm(const AuthFormState &state)
{
    m_mainButton->setEnabled(!state.isLoading);
    // The spinner stands in for the label while a request runs.
    m_mainButton->setText(state.isLoading ? QString() : m_mainLabel);
    m_spinner->setVisible(state.isLoading);
    placeSpinner();
    if (m_errorBox) {
        m_errorBox->setMessage(state.error.value_or(QString()));
        m_errorBox->setVisible(state.error.has_value());
    }
}

void AuthFormScreen::placeSpinner()
{
    if (!m_spinner)
        return;
    // Centres a square of kSpinnerSize: in a button of 400 by 48 the corner lands at (400 - 20) /
    // 2 = 190 and (48 - 20) / 2 = 14.
    m_spinner->move((m_mainButton->width() - kSpinnerSize) / 2,
                    (m_mainButton->height() - kSpinnerSize) / 2);
}

void AuthFormScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Built before it had a place in the themed tree.
    restyle();
}

void AuthFormScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        restyle();
}

bool AuthFormScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainButton && event->type() == QEvent::Resize)
        placeSpinner();
    return QWidget::eventFilter(watched, event);
}

// Also runs while the page is still being put together, from addHeading() and addSwitchLine(),
// when there may be no spinner yet.
void AuthFormScreen::restyle()
{
    const theme::Theme &th = themeAt(this);
    const theme::AppColors colors = theme::appColorsOf(this);
    for (QWidget *widget : m_restyled) {
        // The cast relies on m_restyled receiving nothing but TextLabel objects, and a label
        // pushed without the role property would read as 0, which is Role::title.
        auto *label = static_cast<theme::TextLabel *>(widget);
        switch (Role(widget->property(kRoleProperty).toInt())) {
        case Role::title:
            label->setStyle(th.text.headlineMedium.withColor(colors.text));
            break;
        case Role::subtitle:
            label->setStyle(th.text.bodyLarge.withColor(colors.textMuted));
            break;
        case Role::question:
            label->setStyle(th.text.bodyMedium.withColor(colors.textMuted));
            break;
        }
    }
    // The button is not filled while disabled, so the spinner takes a text colour that shows.
    if (m_spinner)
        m_spinner->setColor(colors.textMuted);
}

} // namespace auth
