/*
 * Derives the row's title, subtitle and initial from the sign-in state and paints them between an
 * avatar circle and a chevron. The watch on that state runs accountHeaderText and stores the
 * result in m_text only when it differs; sizeHint and paintEvent then read it from there. A tap
 * starts the account menu as a detached task.
 */
#include "app/features/navigation/ui/drawer_account_header.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/auth/auth_module.h"
#include "toolkit/async/detached.h"

#include <QPainter>
#include <QTextBoundaryFinder>

namespace navigation {

namespace {

constexpr char32_t kChevron = 0xE15F;
constexpr int kPadding = 16;

// Cuts at a grapheme boundary and not after one QChar, so a letter with a combining accent or an
// emoji stored as a surrogate pair stays whole. Where no boundary lies ahead, as in empty text,
// the text comes back as it is.
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : text;
}

} // namespace

AccountHeaderText accountHeaderText(const models::AuthState &state)
{
    AccountHeaderText out;
    if (state.user) {
        // A name made only of spaces counts as missing. The e-mail then becomes the title, and the
        // comparison below leaves the subtitle empty so that the address does not appear twice.
        out.title = state.user->displayName.trimmed().isEmpty() ? state.user->email
                                                                : state.user->displayName;
        if (state.user->email != out.title)
            out.subtitle = state.user->email;
    }
    // Reached without a user, and also with a user whose name and e-mail are both blank.
    if (out.title.trimmed().isEmpty())
        out.title = QStringLiteral("Signed out");
    // Trimmed for the initial only, since a leading space in the name would otherwise leave the
    // circle blank.
    const QString trimmed = out.title.trimmed();
    out.initial = trimmed.isEmpty() ? QStringLiteral("?") : firstGrapheme(trimmed).toUpper();
    return out;
}

DrawerAccountHeader::DrawerAccountHeader(toolkit::state::Container &container,
                                         std::function<void()> closeDrawer, QWidget *parent)
    : Pressable(nullptr, parent), m_watch(container)
{
    setObjectName(QStringLiteral("drawerAccountHeader"));
    setLabel(QStringLiteral("Account"));
    setCornerRadius(12);
    // The tap handler keeps this pointer, so the container has to outlive the header.
    toolkit::state::Container *state = &container;
    setOnTap([this, state, closeDrawer] {
        toolkit::async::runDetached(auth::showAccountMenu(this, *state, closeDrawer),
                                    QStringLiteral("[AccountMenu]"));
    });
    m_watch.on(auth::authStateProvider, [this](const models::AuthState &auth) {
        AccountHeaderText next = accountHeaderText(auth);
        // Skips layout and repaint when the state changed in something the row does not show.
        // m_text starts with an empty title and a computed title is not blank, so the first state
        // gets through.
        if (next == m_text)
            return;
        m_text = std::move(next);
        // The subtitle may have come or gone, which changes the height in sizeHint.
        updateGeometry();
        update();
    });
}

QSize DrawerAccountHeader::sizeHint() const
{
    return {280, m_text.subtitle.isEmpty() ? 64 : 72};
}

void DrawerAccountHeader::paintEvent(QPaintEvent *event)
{
    Pressable::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRectF avatar(kPadding, (height() - kAvatar) / 2.0, kAvatar, kAvatar);
    p.setPen(Qt::NoPen);
    p.setBrush(colors.accentTint);
    p.drawEllipse(avatar);
    p.setFont(theme::TextStyle{15, 700, 0, 1.0}.font());
    p.setPen(colors.accentText);
    p.drawText(avatar, Qt::AlignCenter, m_text.initial);

    const int chevronSize = 20;
    const int textLeft = kPadding + kAvatar + 12;
    const int textRight = width() - kPadding - chevronSize - 8;
    // At the hinted width of 280 the text starts at 16 + 36 + 12 = 64 and ends at 280 - 16 - 20 -
    // 8 = 236, which leaves 172. In a very narrow row the width stops at 0 instead of going
    // negative.
    const int textWidth = qMax(0, textRight - textLeft);
    const QFont titleFont = theme::TextStyle{15, 700, 0, 1.25}.font();
    const QFont subtitleFont = theme::TextStyle{12.5, 400, 0, 1.25}.font();
    const int titleHeight = QFontMetrics(titleFont).height();
    // The 2 is the gap between the lines, counted here so that both lines are centred as one
    // block.
    const int subtitleHeight = m_text.subtitle.isEmpty() ? 0 : QFontMetrics(subtitleFont).height() + 2;
    int y = (height() - titleHeight - subtitleHeight) / 2;
    p.setFont(titleFont);
    p.setPen(colors.text);
    p.drawText(QRect(textLeft, y, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_text.title, Qt::ElideRight, textWidth));
    if (!m_text.subtitle.isEmpty()) {
        y += titleHeight + 2;
        p.setFont(subtitleFont);
        p.setPen(colors.textMuted);
        p.drawText(QRect(textLeft, y, textWidth, subtitleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_text.subtitle, Qt::ElideRight, textWidth));
    }
    QPixmap chevron = icons::pixmap(kChevron, chevronSize, colors.textSubtle, devicePixelRatioF());
    if (layoutDirection() == Qt::RightToLeft)
        chevron = chevron.transformed(QTransform::fromScale(-1, 1));
    p.drawPixmap(width() - kPadding - chevronSize, (height() - chevronSize) / 2, chevron);
}

} // namespace navigation
