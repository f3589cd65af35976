/*
 * Builds the profile page and runs the actions started from it. What the page shows about the user
 * comes from the authentication state: the watch set up at the end of the constructor calls
 * showUser, which fills the widgets. The actions do not write a new name, photo or address into
 * those widgets; they call a notifier and leave the display to the next state change. Network
 * calls and dialogs run as detached coroutines, and those that touch a widget after waiting check
 * a lifetime guard first. The rename is governed by two flags, which syncEditing turns into widget
 * states.
 */
#include "app/features/auth/ui/profile_screen.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/ui/loading_spinner.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/auth/state/account_rules.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/profile_actions.h"
#include "app/features/auth/ui/account_dialogs.h"
#include "app/features/auth/ui/activity_card.h"
#include "app/features/auth/ui/avatar_image.h"
#include "app/features/auth/ui/profile_avatar.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/router.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace auth {

namespace ts = toolkit::state;

namespace {

constexpr int kProfileColumnWidth = 720;

// Returns a copy, so a caller's user stays the same even if the state changes afterwards. It is
// empty when the state holds no user.
std::optional<models::User> currentUser(ts::Container &container)
{
    return container.read(authStateProvider).user;
}

QToolButton *iconButton(const QString &name, const QString &icon, const QString &tip, QColor color,
                        QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // The button shows an icon without text, so the tip also serves as the name a screen reader
    // speaks.
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setIcon(QIcon(icons::namedPixmap(icon, 20, color)));
    button->setIconSize(QSize(20, 20));
    return button;
}

// The pencil after a name or an address: a push button sets its icon flush against its text,
// so the room between them is part of the icon.
void setTrailingEditIcon(QPushButton *button, int size, const QColor &color, int gap)
{
    // The gap lies on the left of the pixmap, the side that faces the text once the button is laid
    // out right to left. With size 18 and gap 6 the pixmap is 24 by 18 and the pencil starts at x
    // = 6.
    QPixmap padded(size + gap, size);
    padded.fill(Qt::transparent);
    QPainter painter(&padded);
    painter.drawPixmap(gap, 0, icons::namedPixmap(QStringLiteral("edit"), size, color));
    // Painting has to end before the pixmap is copied into the icon.
    painter.end();
    button->setIcon(QIcon(padded));
    button->setIconSize(padded.size());
}

// The card row that leads somewhere: icon, bold title, muted subtitle and a chevron.
class ProfileActionRow final : public QPushButton {
public:
    ProfileActionRow(const QString &icon, const QString &title, const QString &subtitle,
                     QWidget *parent)
        : QPushButton(parent)
    {
        setObjectName(QStringLiteral("sessionsRow"));
        setAccessibleName(title);
        setCursor(Qt::PointingHandCursor);
        setFlat(true);
        // The button has no text of its own, and QPushButton works out its size hint without
        // asking the layout inside it. This minimum is what gives the two lines of text their
        // room.
        setMinimumHeight(68);
        const theme::AppColors colors = theme::appColorsOf(parent);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(14);
        auto *lead = new QLabel(this);
        // The icons are tinted once, here, while paintEvent reads the colours again at each paint.
        lead->setPixmap(icons::namedPixmap(icon, 22, colors.textSecondary, devicePixelRatioF()));
        row->addWidget(lead);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        theme::TextStyle titleStyle;
        titleStyle.size = 15;
        titleStyle.weight = 600;
        titleStyle.color = colors.text;
        theme::TextStyle subStyle;
        subStyle.size = 13;
        subStyle.color = colors.textMuted;
        texts->addWidget(new theme::TextLabel(title, titleStyle, this));
        texts->addWidget(new theme::TextLabel(subtitle, subStyle, this));
        // The texts take the spare width, which keeps the chevron at the right edge.
        row->addLayout(texts, 1);
        auto *chevron = new QLabel(this);
        chevron->setPixmap(icons::namedPixmap(QStringLiteral("chevron_right"), 20, colors.textMuted,
                                              devicePixelRatioF()));
        row->addWidget(chevron);
    }

protected:
    // The base class is not called, so the style's own button face is not drawn and the card is
    // all that appears behind the labels.
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colors.border, 1));
        painter.setBrush(underMouse() ? colors.surfaceRaised : colors.surface);
        // A 1 px line centred on half a pixel covers exactly one row of pixels, so the border
        // stays sharp. The focus ring below is 2 px wide and is therefore moved in by a whole
        // pixel.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        if (hasFocus() && theme::isFocusVisible(this)) {
            painter.setPen(QPen(colors.accent, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 14, 14);
        }
    }
};

} // namespace

// ---- VerifyEmailBanner ---------------------------------------------------------------------

VerifyEmailBanner::VerifyEmailBanner(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("verifyEmailBanner"));
    const theme::AppColors colors = theme::appColorsOf(parent);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 12, 12);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(icons::namedPixmap(QStringLiteral("warning_rounded"), 22, colors.amber,
                                       devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    theme::TextStyle titleStyle;
    titleStyle.size = 14;
    titleStyle.weight = 600;
    titleStyle.color = colors.text;
    theme::TextStyle lineStyle;
    lineStyle.size = 13;
    lineStyle.color = colors.textSecondary;
    texts->addWidget(new theme::TextLabel(QStringLiteral("Verify your email"), titleStyle, this));
    auto *line = new theme::TextLabel(QStringLiteral("Check your email and tap the verification link."),
                                      lineStyle, this);
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    m_resend = new QPushButton(QStringLiteral("Resend"), this);
    m_resend->setObjectName(QStringLiteral("verifyResend"));
    theme::setButtonVariant(m_resend, theme::ButtonVariant::text);
    m_spinner = new loading::LoadingSpinner(16, this);
    m_spinner->setColor(colors.amber);
    // The spinner keeps out of sight until resend starts a request.
    m_spinner->hide();
    row->addWidget(m_spinner, 0, Qt::AlignVCenter);
    row->addWidget(m_resend, 0, Qt::AlignVCenter);
    connect(m_resend, &QPushButton::clicked, this, [this] { resend(); });
}

// Sends one request at a time. m_sending covers the span from the click to the answer, and the
// button and spinner follow it; the three are set together here and put back together when the
// call ends, whether it succeeded or not.
void VerifyEmailBanner::resend()
{
    if (m_sending)
        return;
    m_sending = true;
    m_resend->setEnabled(false);
    m_spinner->show();
    // The coroutine lambda captures nothing and gets all it needs as parameters. Parameters are
    // kept in the coroutine's own frame, while captures would live in the lambda object, which is
    // destroyed at the end of this statement, long before the answer arrives. The other detached
    // lambdas below follow the same rule.
    toolkit::async::runDetached(
        [](VerifyEmailBanner *self, toolkit::async::Lifetime::Guard guard, ts::Container &container) -> QCoro::Task<> {
            // The failure is kept and not reported inside the catch block, so that a single guard
            // check stands before both outcomes.
            std::exception_ptr failure;
            try {
                auto call = container.notifier(accountActionsProvider).resendVerification();
                co_await std::move(call);
            } catch (...) {
                failure = std::current_exception();
            }
            // The banner may have been destroyed during the wait. From here on self is used, so a
            // lost guard ends the coroutine without a toast.
            if (!guard)
                co_return;
            if (failure)
                feedback::showOperationError(container, failure);
            else
                feedback::showToast(container, QStringLiteral("Verification email sent"));
            self->m_sending = false;
            self->m_resend->setEnabled(true);
            self->m_spinner->hide();
        }(this, m_lifetime.guard(), m_container),
        QStringLiteral("[Profile] resend verification"));
}

void VerifyEmailBanner::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill and the edge are the same amber at different strengths, 12 and 45 percent, so
    // whatever lies behind the card shows through.
    QColor fill = colors.amber;
    fill.setAlphaF(0.12);
    QColor edge = colors.amber;
    edge.setAlphaF(0.45);
    painter.setPen(QPen(edge, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ---- ProfileScreen -----------------------------------------------------------------------

ProfileScreen::ProfileScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("profileScreen"));
    // The parent's theme is used when there is one; a screen built without a parent asks itself.
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    const theme::Tokens &tokens = theme::tokensOf(parent ? parent : this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Profile");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    outer->addWidget(new structure::PageHeader(container, header, this));

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the page follow the viewport's width, so the column can narrow with the window and does
    // not keep a fixed size.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll, 1);
    auto *page = new QWidget;
    page->setAutoFillBackground(false);
    scroll->setWidget(page);
    scroll->viewport()->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(20, 8, 20, 32);
    auto *columnWidget = new QWidget(page);
    columnWidget->setMaximumWidth(kProfileColumnWidth);
    // The stretch factors 1, 100 and 1 give the column nearly all the width until it reaches its
    // maximum. With 510 px to share it gets 500 and the sides 5 each; with 920 px it stops at 720
    // and the sides take 100 each.
    centre->addStretch(1);
    centre->addWidget(columnWidget, 100);
    centre->addStretch(1);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_avatar = new ProfileAvatar(columnWidget);
    column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    connect(m_avatar, &QAbstractButton::clicked, this, [this] { changePhoto(); });

    // The name: a button while viewing, the rename field with its two buttons while editing.
    theme::TextStyle nameStyle;
    nameStyle.size = 28;
    nameStyle.weight = 500;
    nameStyle.color = colors.text;
    // The order in which the pages are added matters: syncEditing picks them by index, 0 for the
    // button and 1 for the edit row.
    m_nameStack = new QStackedWidget(columnWidget);
    m_nameButton = new QPushButton(m_nameStack);
    m_nameButton->setObjectName(QStringLiteral("displayNameButton"));
    m_nameButton->setAccessibleName(QStringLiteral("Edit display name"));
    m_nameButton->setFlat(true);
    m_nameButton->setFont(nameStyle.font());
    setTrailingEditIcon(m_nameButton, 18, colors.textMuted, tokens.spacing.sm);
    // Right-to-left layout puts the icon after the text, where the pencil belongs. The e-mail
    // button below does the same.
    m_nameButton->setLayoutDirection(Qt::RightToLeft);
    m_nameButton->setCursor(Qt::PointingHandCursor);
    m_nameButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; padding: 2px 8px; }")
                                    .arg(colors.text.name()));
    m_nameStack->addWidget(m_nameButton);
    auto *editRow = new QWidget(m_nameStack);
    auto *editLayout = new QHBoxLayout(editRow);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(4);
    editLayout->addStretch(1);
    m_nameEdit = new QLineEdit(editRow);
    m_nameEdit->setObjectName(QStringLiteral("displayNameEdit"));
    m_nameEdit->setMaximumWidth(200);
    m_nameEdit->setAlignment(Qt::AlignCenter);
    m_nameEdit->setFont(nameStyle.font());
    editLayout->addWidget(m_nameEdit);
    m_saveName = iconButton(QStringLiteral("saveName"), QStringLiteral("check"), QStringLiteral("Save"),
                            colors.green, editRow);
    m_cancelName = iconButton(QStringLiteral("cancelName"), QStringLiteral("close"),
                              QStringLiteral("Cancel"), colors.textMuted, editRow);
    m_nameSpinner = new loading::LoadingSpinner(20, editRow);
    m_nameSpinner->hide();
    editLayout->addWidget(m_saveName);
    editLayout->addWidget(m_cancelName);
    editLayout->addWidget(m_nameSpinner);
    editLayout->addStretch(1);
    m_nameStack->addWidget(editRow);
    // One fixed height for both pages, so switching between them does not move the rows below.
    m_nameStack->setFixedHeight(48);
    column->addWidget(m_nameStack);
    connect(m_nameButton, &QPushButton::clicked, this, [this] { startEditing(); });
    // Enter and the check mark share one path, so the checks in saveDisplayName hold for both.
    connect(m_nameEdit, &QLineEdit::returnPressed, this, [this] { saveDisplayName(); });
    connect(m_saveName, &QToolButton::clicked, this, [this] { saveDisplayName(); });
    connect(m_cancelName, &QToolButton::clicked, this, [this] { cancelEditing(); });

    m_emailButton = new QPushButton(columnWidget);
    m_emailButton->setObjectName(QStringLiteral("emailButton"));
    m_emailButton->setFlat(true);
    m_emailButton->setCursor(Qt::PointingHandCursor);
    setTrailingEditIcon(m_emailButton, 14, colors.textMuted, tokens.spacing.sm);
    m_emailButton->setLayoutDirection(Qt::RightToLeft);
    m_emailButton->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; border-radius: 8px; background: transparent; color: %1; padding: 4px 10px; font-size: 14px; }"
        "QPushButton:hover { background: %2; }")
                                     .arg(colors.textMuted.name(), colors.hoverOverlay.name(QColor::HexArgb)));
    column->addWidget(m_emailButton, 0, Qt::AlignHCenter);
    connect(m_emailButton, &QPushButton::clicked, this, [this] { changeEmail(); });

    theme::TextStyle sinceStyle;
    sinceStyle.size = 13;
    sinceStyle.color = colors.textSubtle;
    m_memberSince = new theme::TextLabel(QString(), sinceStyle, columnWidget);
    m_memberSince->setObjectName(QStringLiteral("memberSince"));
    m_memberSince->setAlignment(Qt::AlignCenter);
    column->addWidget(m_memberSince);
    column->addSpacing(8);

    m_banner = new VerifyEmailBanner(container, columnWidget);
    column->addWidget(m_banner);

    m_activity = new ActivityCard(container, {colors.surface, colors.text, colors.textMuted}, columnWidget);
    column->addWidget(m_activity);

    auto *sessions = new ProfileActionRow(QStringLiteral("keyboard"), QStringLiteral("Active sessions"),
                                          QStringLiteral("Review devices signed in to your account"),
                                          columnWidget);
    column->addWidget(sessions);
    connect(sessions, &QPushButton::clicked, this, [this] {
        // The router is looked up at the moment of the click. If none is found, the click does
        // nothing.
        if (toolkit::router::Router *router = toolkit::router::routerOf(this))
            router->push(QStringLiteral("/profile/sessions"));
    });

    auto *signOut = new QPushButton(QStringLiteral("Sign out"), columnWidget);
    signOut->setObjectName(QStringLiteral("signOutButton"));
    theme::setButtonVariant(signOut, theme::ButtonVariant::outlined);
    signOut->setIcon(QIcon(icons::namedPixmap(QStringLiteral("logout"), 18, colors.accent)));
    signOut->setMinimumHeight(44);
    signOut->setStyleSheet(QStringLiteral("color: %1; border-color: %1;").arg(colors.accent.name()));
    column->addSpacing(8);
    column->addWidget(signOut);
    // The local variable signOut hides the method of the same name, hence the explicit this.
    connect(signOut, &QPushButton::clicked, this, [this] { this->signOut(); });
    column->addStretch(1);

    // This comes last because showUser writes to the widgets created above. It is also the one
    // place that calls showUser, so without the watch the page would stay unfilled.
    m_watch.on(authStateProvider, [this](const AuthState &) { showUser(); });
}

// Members are destroyed in reverse order of declaration, so m_watch goes first, while the fields
// that showUser reads still exist. The child widgets are deleted after that, by the QWidget base.
ProfileScreen::~ProfileScreen() = default;

// Brings the page in line with the current state and may run any number of times. Without a user
// the name reads "User", the address is blank, and the membership line and the banner are hidden.
void ProfileScreen::showUser()
{
    const std::optional<models::User> user = currentUser(m_container);
    // An empty display name counts as no name, so the initials and the button text both fall back.
    const std::optional<QString> name =
        user && !user->displayName.isEmpty() ? std::optional(user->displayName) : std::nullopt;
    m_avatar->setInitials(avatarInitials(name));
    const std::optional<QString> photo =
        user && user->avatarUrl && !user->avatarUrl->isEmpty() ? user->avatarUrl : std::nullopt;
    // The state also changes for reasons that have nothing to do with the photo, such as a rename.
    // Comparing with the address last asked for keeps those changes from clearing the picture and
    // fetching it again.
    if (photo != m_photoUrl)
        loadPhoto(photo);
    m_nameButton->setText(name.value_or(QStringLiteral("User")));
    m_emailButton->setText(user ? user->email : QString());
    m_memberSince->setVisible(user.has_value());
    if (user)
        m_memberSince->setText(memberSinceText(user->createdAt));
    m_banner->setVisible(user && !user->emailVerified);
}

// Switches to another photo address. The address is stored before it is checked, so one that
// cannot be fetched is not tried again at the next state change. The initials show until a picture
// arrives, and they stay if none does.
void ProfileScreen::loadPhoto(const std::optional<QString> &url)
{
    m_photoUrl = url;
    // Renewing makes the guard of an earlier fetch invalid. If the address changes from A to B
    // while A is still loading, A's late answer is dropped and cannot cover B's picture.
    m_photoFetch.renew();
    m_avatar->setImage(std::nullopt);
    if (!url || !isFetchableAvatarUrl(*url))
        return;
    std::shared_ptr<image_viewer::ImageCache> cache;
    // Reading the provider may throw. The page then simply goes on with the initials.
    try {
        cache = m_container.read(image_viewer::imageCacheProvider);
    } catch (...) {
        return;
    }
    // The coroutine gets the avatar and not the screen. m_photoFetch is a member of the screen and
    // is destroyed before the screen's child widgets, so a guard that still holds means the avatar
    // still exists.
    toolkit::async::runDetached(
        [](ProfileAvatar *avatar, toolkit::async::Lifetime::Guard guard,
           std::shared_ptr<image_viewer::ImageCache> images, QString address) -> QCoro::Task<> {
            auto fetching = fetchAvatarImage(std::move(images), address);
            std::optional<QImage> image = co_await std::move(fetching);
            // An empty result means there is no picture to show; the initials set above remain.
            if (guard && image)
                avatar->setImage(std::move(image));
        }(m_avatar, m_photoFetch.guard(), cache, *url),
        QStringLiteral("[Profile] photo"));
}

// The field is filled from the state at each start, so text left over from a cancelled rename does
// not come back.
void ProfileScreen::startEditing()
{
    const std::optional<models::User> user = currentUser(m_container);
    m_nameEdit->setText(user ? user->displayName : QString());
    m_editing = true;
    // The edit page has to be shown before the field takes the focus and selects its text.
    syncEditing();
    m_nameEdit->setFocus();
    m_nameEdit->selectAll();
}

void ProfileScreen::cancelEditing()
{
    // A running save decides by its result whether the editor closes, so cancelling is ignored
    // until then.
    if (m_saving)
        return;
    m_editing = false;
    syncEditing();
}

// Sets the rename widgets from m_editing and m_saving and has to be called after either flag
// changes. While a save runs, both flags are set: the edit page stays, the spinner replaces the
// two buttons and the text cannot be changed.
void ProfileScreen::syncEditing()
{
    m_nameStack->setCurrentIndex(m_editing ? 1 : 0);
    m_saveName->setVisible(!m_saving);
    m_cancelName->setVisible(!m_saving);
    m_nameSpinner->setVisible(m_saving);
    m_nameEdit->setReadOnly(m_saving);
}

void ProfileScreen::saveDisplayName()
{
    if (!m_editing || m_saving)
        return;
    // Surrounding blanks are dropped, so "  Ann " is saved as "Ann". A name made of blanks alone
    // ends up empty and leaves the editor open without a request.
    const QString name = m_nameEdit->text().trimmed();
    if (name.isEmpty())
        return;
    const std::optional<models::User> user = currentUser(m_container);
    // An unchanged name closes the editor without a request. A missing user is compared as an
    // empty name, which can't match here.
    if (name == (user ? user->displayName : QString())) {
        m_editing = false;
        syncEditing();
        return;
    }
    m_saving = true;
    syncEditing();
    toolkit::async::runDetached(
        [](ProfileScreen *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           QString text) -> QCoro::Task<> {
            std::exception_ptr failure;
            try {
                auto call = container.notifier(profileActionsProvider).updateDisplayName(text);
                co_await std::move(call);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!guard)
                co_return;
            // The save is over in both cases. After a failure m_editing stays set, so the editor
            // remains open with the typed text for another try; after a success it closes, and the
            // button's text comes from showUser.
            self->m_saving = false;
            if (failure)
                feedback::showOperationError(container, failure);
            else
                self->m_editing = false;
            self->syncEditing();
        }(this, m_lifetime.guard(), m_container, name),
        QStringLiteral("[Profile] rename"));
}

void ProfileScreen::changePhoto()
{
    const std::optional<models::User> user = currentUser(m_container);
    const QString current = user ? user->avatarUrl.value_or(QString()) : QString();
    toolkit::async::runDetached(
        [](ProfileScreen *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           QString address) -> QCoro::Task<> {
            // The dialog starts with the present address, or an empty one if there is none.
            auto asking = showAvatarUrlDialog(self, address);
            const std::optional<QString> answer = co_await std::move(asking);
            // No value means that nothing is to be changed. An empty string is a value and is
            // passed on like any other address.
            if (!answer)
                co_return;
            try {
                auto call = container.notifier(profileActionsProvider).updateAvatarUrl(*answer);
                co_await std::move(call);
            } catch (...) {
                if (guard)
                    feedback::showOperationError(container, std::current_exception());
            }
        }(this, m_lifetime.guard(), m_container, current),
        QStringLiteral("[Profile] photo change"));
}

// The dialog reports whether the address was changed. If it was, the user is loaded again, so that
// the new details reach the state and, through it, the page.
void ProfileScreen::changeEmail()
{
    toolkit::async::runDetached(
        [](ProfileScreen *self, ts::Container &container) -> QCoro::Task<> {
            auto asking = showChangeEmailDialog(self, container);
            const bool changed = co_await std::move(asking);
            if (!changed)
                co_return;
            try {
                auto call = container.notifier(profileActionsProvider).refreshCurrentUser();
                co_await std::move(call);
            } catch (const std::exception &error) {
                // The change is already made at this point, so a failed reload is logged and not
                // shown as an error.
                appLog(QStringLiteral("ProfileScreen: user refresh failed: ")
                       + QString::fromUtf8(error.what()));
            }
        }(this, m_container),
        QStringLiteral("[Profile] email change"));
}

void ProfileScreen::signOut()
{
    toolkit::async::runDetached(
        [](ProfileScreen *self, ts::Container &container) -> QCoro::Task<> {
            auto asking = overlay::showConfirmDialog(self, QStringLiteral("Sign out"),
                                                     QStringLiteral("Are you sure you want to sign out?"),
                                                     QStringLiteral("Sign out"), true);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed)
                co_return;
            // The shared pointer keeps the notifier alive until logout has finished, even if the
            // signed-out state takes this screen away in the meantime. For the same reason self is
            // not used after the dialog.
            auto session = container.notifier(authStateProvider).shared_from_this();
            auto signingOut = session->logout();
            co_await std::move(signingOut);
        }(this, m_container),
        QStringLiteral("[Profile] sign out"));
}

} // namespace auth
