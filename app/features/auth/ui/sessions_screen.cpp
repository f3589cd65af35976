/*
 * Lists the account's sessions and lets the user revoke one or all of them. A reload runs a
 * detached coroutine that fetches the list, hands it to the model and picks one of four stacked
 * pages: loading, error, empty or list. The delegate paints each row from the model's roles and
 * reports a click on the painted button by row number, which starts the revoke flow. Two lifetimes
 * guard the coroutines: one is renewed for each fetch, the other lasts as long as the screen and
 * covers the confirm dialogs and what follows them. Code after a wait must test its guard before
 * it uses the screen.
 */
#include "app/features/auth/ui/sessions_screen.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/confirm_dialog.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/api/api_error.h"
#include "app/features/auth/state/account_rules.h"
#include "app/features/auth/state/auth_controller.h"
#include "app/features/auth/state/auth_state.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/clock.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace auth {

namespace ts = toolkit::state;

namespace {

constexpr int kSessionsColumnWidth = 720;
const QString kLoadFailed =
    QStringLiteral("Failed to load sessions. Check your connection and try again.");
const QString kThisDevice = QStringLiteral("This device");

// Puts the content in a holder that centres it and limits its width. The 1:100:1 stretch gives the
// content nearly all of a narrow window. In a holder 1000 wide the content stops at 720 and the
// other 280 is split into 140 on each side. The holder's layout must stay a QHBoxLayout, because
// the constructor casts it back to one.
QWidget *centredColumn(QWidget *content, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    content->setParent(holder);
    content->setMaximumWidth(kSessionsColumnWidth);
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    return holder;
}

} // namespace

// ---- model ---------------------------------------------------------------------------------

void SessionListModel::setSessions(QList<models::SessionSummary> sessions,
                                   toolkit::time::Timestamp now)
{
    // Views drop what they know of the old rows between the begin and end calls, so both lists
    // have to change inside this pair.
    beginResetModel();
    m_sessions = std::move(sessions);
    m_rows.clear();
    m_rows.reserve(m_sessions.size());
    for (const models::SessionSummary &s : m_sessions) {
        // The texts are made once here, so painting only looks them up. The relative times are
        // counted from the given moment and stay as they are until the next call. A session with
        // no last use shows its creation time instead.
        m_rows.push_back({deviceLabel(s.userAgent),
                          QStringLiteral("IP ") + s.ipAddress.value_or(QStringLiteral("Unknown IP")),
                          QStringLiteral("Last used ")
                              + dates::relativeEditTime(s.lastUsedAt.value_or(s.createdAt), now),
                          QStringLiteral("Expires ") + dates::relativeEditTime(s.expiresAt, now)});
    }
    endResetModel();
}

int SessionListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so any valid parent has zero rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SessionListModel::data(const QModelIndex &index, int role) const
{
    // m_rows has one entry for each entry of m_sessions, in the same order, so this one range
    // check also covers the lookup in m_sessions below.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case LabelRole:
        return row.label;
    case Qt::AccessibleTextRole:
        // A screen reader gets the device and its last use in one phrase, since the row is painted
        // and has no child widgets to read.
        return row.label + QStringLiteral(", ") + row.lastUsed;
    case IpRole:
        return row.ip;
    case LastUsedRole:
        return row.lastUsed;
    case ExpiresRole:
        return row.expires;
    case CurrentRole:
        return m_sessions.at(index.row()).isCurrent;
    default:
        return {};
    }
}

// ---- delegate ------------------------------------------------------------------------------

SessionRowDelegate::SessionRowDelegate(std::function<void(int)> onRevoke, QObject *parent)
    : QStyledItemDelegate(parent), m_onRevoke(std::move(onRevoke))
{
}

QSize SessionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The gap below a card belongs to its row: 96 for the card and 8 for the gap make 104. The
    // maximum height that reload() sets on the list counts on the same sum.
    return {option.rect.width(), kRowHeight + kGap};
}

// Painting and hit testing both call this, so the button drawn and the area that reacts cannot
// drift apart. For a row at 0,0 of 600 by 104, the card is 96 high, its right edge is 599 and its
// middle is 47. The button then starts at x 599 - 16 - 96 = 487 and y 47 - 16 = 31, and is 96 by
// 32.
QRect SessionRowDelegate::revokeRect(const QRect &row)
{
    const QRect card = row.adjusted(0, 0, 0, -kGap);
    return QRect(card.right() - 16 - 96, card.center().y() - 16, 96, 32);
}

void SessionRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const theme::AppColors colors = theme::appColorsOf(option.widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Leaves out the gap, then moves in by half a pixel so that the one-pixel border falls on
    // whole pixels and not across two.
    const QRectF card = QRectF(option.rect.adjusted(0, 0, 0, -kGap)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setPen(QPen(colors.border, 1));
    painter->setBrush(colors.surface);
    painter->drawRoundedRect(card, 12, 12);

    const QRect revoke = revokeRect(option.rect);
    const int left = int(card.left()) + 16;
    // Text ends 12 before the button. In a row 600 wide that is 487 - 12 = 475, with the text
    // starting at 16.
    const int textRight = revoke.left() - 12;

    // The application's face, not the list's default font.
    const QFont titleFont = theme::TextStyle{15, 600}.font();
    const QFont smallFont = theme::TextStyle{12, 400}.font();
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics smallMetrics(smallFont);

    const bool current = index.data(SessionListModel::CurrentRole).toBool();
    // Room kept free for the badge: its text, 16 of inner padding and 8 between title and badge. A
    // text 60 wide reserves 84, of which the badge itself takes 76. It stays 0 for other sessions,
    // whose titles may use the full width.
    int badgeWidth = 0;
    if (current)
        badgeWidth = smallMetrics.horizontalAdvance(kThisDevice) + 16 + 8;
    int y = int(card.top()) + 12;
    painter->setFont(titleFont);
    painter->setPen(colors.text);
    // The title is shortened by the badge's room before anything is drawn, so a long device name
    // cannot push the badge into the button.
    const QString label = titleMetrics.elidedText(index.data(SessionListModel::LabelRole).toString(),
                                                  Qt::ElideRight, textRight - left - badgeWidth);
    painter->drawText(QRect(left, y, textRight - left, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      label);
    if (current) {
        // Measured from the shortened title, so the badge sits right after the text that is really
        // shown.
        const int bx = left + titleMetrics.horizontalAdvance(label) + 8;
        const QRectF badge(bx, y + (titleMetrics.height() - 20) / 2.0, badgeWidth - 8, 20);
        painter->setPen(Qt::NoPen);
        painter->setBrush(colors.accentTint);
        painter->drawRoundedRect(badge, 10, 10);
        painter->setFont(smallFont);
        painter->setPen(colors.accentText);
        painter->drawText(badge, Qt::AlignCenter, kThisDevice);
    }
    // The smaller lines start below the title's real height, so they move along with the font's
    // metrics.
    y += titleMetrics.height() + 6;
    painter->setFont(smallFont);
    painter->setPen(colors.textMuted);
    // The roles are listed in the order the lines appear, from top to bottom. Each line is
    // shortened by itself to the text width.
    for (int role : {int(SessionListModel::IpRole), int(SessionListModel::LastUsedRole),
                     int(SessionListModel::ExpiresRole)}) {
        painter->drawText(QRect(left, y, textRight - left, smallMetrics.height()),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          smallMetrics.elidedText(index.data(role).toString(), Qt::ElideRight,
                                                  textRight - left));
        y += smallMetrics.height() + 2;
    }

    // "Revoke": an outlined button with the sign-out icon.
    painter->setPen(QPen(colors.borderStrong, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(revoke).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // The icon is made for the pixel ratio of the device being painted on, which keeps it sharp on
    // a scaled display.
    const QPixmap icon = icons::namedPixmap(QStringLiteral("logout"), 16, colors.accent,
                                            painter->device()->devicePixelRatioF());
    const QFont buttonFont = theme::TextStyle{13, 500}.font();
    const int textWidth = QFontMetrics(buttonFont).horizontalAdvance(QStringLiteral("Revoke"));
    // Icon, space and word are centred as one block. With a word 42 wide the block is 16 + 6 + 42
    // = 64. In the 600-wide row the button's centre is 534, so the icon starts at 502 and the word
    // at 502 + 22 = 524.
    const int contentWidth = 16 + 6 + textWidth;
    const int ix = revoke.center().x() - contentWidth / 2;
    painter->drawPixmap(QPoint(ix, revoke.center().y() - 8), icon);
    painter->setFont(buttonFont);
    painter->setPen(colors.accent);
    painter->drawText(QRect(ix + 22, revoke.top(), textWidth + 2, revoke.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Revoke"));
    // Matches the save() at the top, so the pen, brush, font and render hint do not carry over to
    // the next row.
    painter->restore();
}

// The button is only paint, so clicks on it are recognised here. The mouse position and
// option.rect are both in the viewport's coordinates and can be compared directly. Only a
// left-button release inside the button counts, and returning true marks it as handled. Other
// events go on to the base class.
bool SessionRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                     const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton
            && revokeRect(option.rect).contains(mouse->position().toPoint())) {
            if (m_onRevoke)
                m_onRevoke(index.row());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// ---- screen --------------------------------------------------------------------------------

SessionsScreen::SessionsScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("sessionsScreen"));
    // The parent's colours are used when there is one, as this widget is still being built.
    const theme::AppColors colors = theme::appColorsOf(parent ? parent : this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *refresh = new QToolButton(this);
    refresh->setObjectName(QStringLiteral("sessionsRefresh"));
    refresh->setToolTip(QStringLiteral("Refresh"));
    refresh->setAccessibleName(QStringLiteral("Refresh"));
    refresh->setAutoRaise(true);
    refresh->setIcon(QIcon(icons::namedPixmap(QStringLiteral("refresh"), 20, colors.textSecondary)));
    connect(refresh, &QToolButton::clicked, this, [this] { reload(); });
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Active sessions");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/profile"), false};
    header.trailing = refresh;
    outer->addWidget(new structure::PageHeader(container, header, this));

    // All four pages are built once and stay in the stack. Later changes only switch between them,
    // through showState().
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack, 1);

    loading::SkeletonRow skeletonRow;
    skeletonRow.leading = loading::SkeletonLeading::square;
    skeletonRow.leadingSize = 36;
    skeletonRow.subtitleWidth = 120;
    skeletonRow.padding = QMarginsF(0, 8, 0, 8);
    auto *skeleton = loading::skeletonListView(QStringLiteral("your sessions"), skeletonRow, 5,
                                               QMarginsF(16, 16, 16, 16));
    m_loading = centredColumn(skeleton, m_stack);
    m_loading->setObjectName(QStringLiteral("sessionsLoading"));
    // Without this the skeleton could be stretched or centred over the height of the page. The
    // cast relies on centredColumn() having made a QHBoxLayout.
    static_cast<QHBoxLayout *>(m_loading->layout())->setAlignment(skeleton, Qt::AlignTop);
    m_stack->addWidget(m_loading);

    m_errorPage = new QWidget(m_stack);
    m_errorPage->setObjectName(QStringLiteral("sessionsError"));
    // The error page starts with an empty layout. showFailure() fills it, because the message is
    // known only then.
    new QVBoxLayout(m_errorPage);
    m_stack->addWidget(m_errorPage);

    m_emptyPage = new QWidget(m_stack);
    m_emptyPage->setObjectName(QStringLiteral("sessionsEmpty"));
    auto *emptyLayout = new QVBoxLayout(m_emptyPage);
    theme::TextStyle emptyStyle;
    emptyStyle.size = 14;
    emptyStyle.color = colors.textMuted;
    auto *emptyText = new theme::TextLabel(QStringLiteral("No active sessions."), emptyStyle, m_emptyPage);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignCenter);
    m_stack->addWidget(m_emptyPage);

    // Made without a parent, as centredColumn() gives it one further down.
    auto *listColumn = new QWidget;
    auto *listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(16, 16, 16, 16);
    listLayout->setSpacing(0);
    m_model = new SessionListModel(this);
    m_list = new QListView(listColumn);
    m_list->setObjectName(QStringLiteral("sessionsList"));
    m_list->setModel(m_model);
    // The delegate passes on only a row number. revoke() checks it and looks up the session.
    m_list->setItemDelegate(new SessionRowDelegate([this](int row) { revoke(row); }, m_list));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Holds because sizeHint() gives every row the same height. The view can then measure one row
    // and not all of them.
    m_list->setUniformItemSizes(true);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    listLayout->addWidget(m_list, 1);
    // The last row already ends in a gap of 8, so 16 more make the full 24 above the button.
    listLayout->addSpacing(24 - SessionRowDelegate::kGap);
    m_signOutAll = new QPushButton(QStringLiteral("Sign out of all devices"), listColumn);
    m_signOutAll->setObjectName(QStringLiteral("signOutEverywhere"));
    theme::setButtonVariant(m_signOutAll, theme::ButtonVariant::outlined);
    m_signOutAll->setIcon(QIcon(icons::namedPixmap(QStringLiteral("logout"), 18, colors.accent)));
    m_signOutAll->setMinimumHeight(44);
    listLayout->addWidget(m_signOutAll);
    // The button follows the last row; a long list scrolls above it.
    listLayout->addStretch(0);
    connect(m_signOutAll, &QPushButton::clicked, this, [this] { signOutEverywhere(); });
    m_listPage = centredColumn(listColumn, m_stack);
    m_stack->addWidget(m_listPage);
    showState(Shown::loading);
}

// Both lifetimes end before the members go. A coroutine still waiting for the server or a dialog
// then finds its guard false and leaves the screen alone.
SessionsScreen::~SessionsScreen()
{
    m_lifetime.end();
    m_request.end();
}

void SessionsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A widget gets a show event each time it becomes visible again. The flag limits the automatic
    // fetch to the first one, and later fetches come from reload() calls.
    if (!m_started) {
        m_started = true;
        reload();
    }
}

// The one place that switches pages, so shown() agrees with the page on display.
void SessionsScreen::showState(Shown shown)
{
    m_shown = shown;
    switch (shown) {
    case Shown::loading:
        m_stack->setCurrentWidget(m_loading);
        break;
    case Shown::error:
        m_stack->setCurrentWidget(m_errorPage);
        break;
    case Shown::empty:
        m_stack->setCurrentWidget(m_emptyPage);
        break;
    case Shown::list:
        m_stack->setCurrentWidget(m_listPage);
        break;
    }
}

// Rethrowing is the way to learn the type behind an exception_ptr. An API error brings its own
// message, and anything else keeps the general text about the connection. The pointer must not be
// null, since rethrowing a null one is undefined.
void SessionsScreen::showFailure(const std::exception_ptr &error)
{
    QString message = kLoadFailed;
    try {
        std::rethrow_exception(error);
    } catch (const api::ApiRequestError &failure) {
        message = failure.message();
    } catch (...) {
    }
    delete m_errorContent;
    const theme::AppColors colors = theme::appColorsOf(this);
    m_errorContent = new QWidget(m_errorPage);
    auto *column = new QVBoxLayout(m_errorContent);
    column->setSpacing(12);
    auto *icon = new QLabel(m_errorContent);
    icon->setPixmap(icons::pixmap(icons::glyphs::errorOutlined, 40, colors.textMuted, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    theme::TextStyle style;
    style.size = 14;
    style.color = colors.textSecondary;
    auto *text = new theme::TextLabel(message, style, m_errorContent);
    text->setObjectName(QStringLiteral("sessionsErrorMessage"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto *retry = new QPushButton(QStringLiteral("Retry"), m_errorContent);
    retry->setObjectName(QStringLiteral("sessionsRetry"));
    theme::setButtonVariant(retry, theme::ButtonVariant::filled);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    // Retry runs the same path as the refresh button and goes back to the loading page first.
    connect(retry, &QPushButton::clicked, this, [this] { reload(); });
    m_errorContent->setMaximumWidth(420);
    static_cast<QVBoxLayout *>(m_errorPage->layout())->addWidget(m_errorContent, 0, Qt::AlignCenter);
    showState(Shown::error);
}

// Renewing the request makes the guards of earlier fetches go stale. If the user refreshes twice,
// the first answer is dropped when it arrives, so it cannot replace the newer list or show an
// outdated error.
void SessionsScreen::reload()
{
    // A reload replaces the pending request.
    m_request.renew();
    showState(Shown::loading);
    // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
    // parameters into its frame, while captures would live in the lambda object, which is gone
    // after this statement.
    toolkit::async::runDetached(
        [](SessionsScreen *screen, toolkit::async::Lifetime::Guard guard,
           ts::Container &container) -> QCoro::Task<> {
            QList<models::SessionSummary> sessions;
            std::exception_ptr failure;
            try {
                auto call = container.notifier(accountActionsProvider).listSessions();
                sessions = co_await std::move(call);
            } catch (...) {
                // The error is kept and not handled on the spot, so that one guard check below
                // covers both success and failure.
                failure = std::current_exception();
            }
            if (!guard)
                co_return;
            if (failure) {
                screen->showFailure(failure);
                co_return;
            }
            screen->m_model->setSessions(std::move(sessions), toolkit::time::clock().now());
            // The list may grow no taller than its rows, which lets the sign-out button sit right
            // under the last one. Three rows give 3 * 104 + 2 = 314. When the window has less room
            // than that, the list shrinks and scrolls.
            screen->m_list->setMaximumHeight(
                screen->m_model->rowCount()
                    * (SessionRowDelegate::kRowHeight + SessionRowDelegate::kGap)
                + 2);
            screen->showState(screen->m_model->rowCount() == 0 ? Shown::empty : Shown::list);
        }(this, m_request.guard(), m_container),
        QStringLiteral("[Sessions] list"));
}

// Asks first, then revokes. Another device's session ends in a reload of the list, and this
// device's session ends in a logout. A row outside the current list is ignored.
void SessionsScreen::revoke(int row)
{
    if (row < 0 || row >= m_model->sessions().size())
        return;
    // A copy, because a reload may replace the model's list while the dialog is open. The session
    // revoked is then still the one the user clicked, whatever its row is by now.
    const models::SessionSummary session = m_model->sessions().at(row);
    toolkit::async::runDetached(
        [](SessionsScreen *screen, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           models::SessionSummary target) -> QCoro::Task<> {
            const QString message =
                target.isCurrent
                    ? QStringLiteral("This is the session on this device. Revoking it will sign you out.")
                    : QStringLiteral("This will sign out whichever device is using this session.");
            auto asking = overlay::showConfirmDialog(screen, QStringLiteral("Revoke session?"), message,
                                                     QStringLiteral("Revoke"), true);
            const bool confirmed = co_await std::move(asking);
            // The screen may be gone by the time the dialog is answered, so a confirmation alone
            // is not enough to go on.
            if (!confirmed || !guard)
                co_return;
            try {
                auto call = container.notifier(accountActionsProvider).revokeSession(target.id);
                co_await std::move(call);
                if (!guard)
                    co_return;
                // The list on display still holds the revoked session, so it is fetched again.
                if (!target.isCurrent) {
                    screen->reload();
                    co_return;
                }
                // Revoking this device's session on the server leaves the app's own signed-in
                // state to be cleared, which logout() is called for. The shared pointer keeps the
                // controller alive during the wait.
                auto session = container.notifier(authStateProvider).shared_from_this();
                auto signingOut = session->logout();
                co_await std::move(signingOut);
            } catch (...) {
                // Covers a failed revoke as well as a failed logout. The toast appears only while
                // the screen still exists.
                if (guard)
                    feedback::showOperationError(container, std::current_exception());
            }
        }(this, m_lifetime.guard(), m_container, session),
        QStringLiteral("[Sessions] revoke"));
}

// Works like revoke() for the device's own session, but for all sessions at once. The list is not
// reloaded afterwards, because a logout follows.
void SessionsScreen::signOutEverywhere()
{
    toolkit::async::runDetached(
        [](SessionsScreen *screen, toolkit::async::Lifetime::Guard guard,
           ts::Container &container) -> QCoro::Task<> {
            auto asking = overlay::showConfirmDialog(
                screen, QStringLiteral("Sign out everywhere?"),
                QStringLiteral("This revokes every session, including this device. You will need to "
                               "sign in again."),
                QStringLiteral("Sign out everywhere"), true);
            const bool confirmed = co_await std::move(asking);
            if (!confirmed || !guard)
                co_return;
            try {
                // The server call comes before the logout. If it fails, the catch below reports it
                // and the user stays signed in here.
                auto call = container.notifier(accountActionsProvider).revokeAllSessions();
                co_await std::move(call);
                if (!guard)
                    co_return;
                auto session = container.notifier(authStateProvider).shared_from_this();
                auto signingOut = session->logout();
                co_await std::move(signingOut);
            } catch (...) {
                if (guard)
                    feedback::showOperationError(container, std::current_exception());
            }
        }(this, m_lifetime.guard(), m_container),
        QStringLiteral("[Sessions] sign out everywhere"));
}

} // namespace auth
