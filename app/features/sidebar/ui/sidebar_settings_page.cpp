/*
 * Builds the page for choosing sidebar items and the single widget that paints its switch rows.
 * SidebarItemsList holds a copy of the configuration for painting and does not flip anything
 * itself: a click calls the toggle callback, the page passes that to the configuration's notifier,
 * and the new value returns through the watch to setConfig(), which repaints. Positions are not
 * stored; sizeHint(), rowRect() and paintEvent() each walk settingsItemGroups() in the same order
 * with the same heights, so a layout change has to be made in all three.
 */
#include "app/features/sidebar/ui/sidebar_settings_page.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/settings/ui/settings_reset_card.h"
#include "app/components/structure/ui/app_color_text.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/sidebar/state/sidebar_settings_rows.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace sidebar {

namespace {

constexpr int kPageMaxWidth = 720;
constexpr int kPageTile = 36;
const QString kPageResetTitle = QStringLiteral("Reset the sidebar?");
const QString kPageResetText = QStringLiteral("Every item you hid and every section you collapsed goes back to the "
                                          "way Varnoset ships. There is no undo.");

} // namespace

// ---- the painted list ----------------------------------------------------------------------

SidebarItemsList::SidebarItemsList(std::function<void(SidebarItem)> toggle, QWidget *parent)
    : QWidget(parent), m_toggle(std::move(toggle))
{
    setObjectName(QStringLiteral("sidebarItemsList"));
    // Without tracking, Qt sends move events only while a button is held, and the hover highlight
    // would not follow the pointer.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Each group takes one heading and one row per item: a group of three needs 56 + 3 × 64 = 248 px.
// The vertical size policy is fixed, so the layout uses exactly this height, and a wrong sum would
// cut rows off or leave a gap.
QSize SidebarItemsList::sizeHint() const
{
    int height = 0;
    for (const SettingsItemGroup &group : settingsItemGroups())
        height += kHeadingHeight + int(group.items.size()) * kRowHeight;
    return {kPageMaxWidth, height};
}

void SidebarItemsList::setConfig(const SidebarConfig &config)
{
    if (config == m_config)
        return;
    m_config = config;
    update();
}

// Walks the groups until the item is met, so the second row of the first group starts at 56 + 64 =
// 120. An item that is in no group gives a null rectangle, which contains no point.
QRect SidebarItemsList::rowRect(SidebarItem item) const
{
    int y = 0;
    for (const SettingsItemGroup &group : settingsItemGroups()) {
        y += kHeadingHeight;
        for (SidebarItem entry : group.items) {
            if (entry == item)
                return QRect(0, y, width(), kRowHeight);
            y += kRowHeight;
        }
    }
    return {};
}

// Tests the painted card, not the whole row: the 4 px trimmed above and below match paintEvent(),
// so the headings and the gaps between cards hit nothing. For a row at y 56 the active part is y
// 60 to 115.
std::optional<SidebarItem> SidebarItemsList::itemAt(QPoint pos) const
{
    for (const SettingsItemGroup &group : settingsItemGroups())
        for (SidebarItem item : group.items)
            if (rowRect(item).adjusted(0, 4, 0, -4).contains(pos))
                return item;
    return std::nullopt;
}

void SidebarItemsList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const qreal dpr = devicePixelRatioF();
    int y = 0;
    for (const SettingsItemGroup &group : settingsItemGroups()) {
        p.setFont(theme::TextStyle{11, 700, 0.8, 1.2}.font());
        p.setPen(colors.textSubtle);
        p.drawText(QRect(4, y + 16, width() - 8, 16), Qt::AlignLeft | Qt::AlignVCenter, group.heading);
        p.setFont(theme::TextStyle{12, 400, 0, 1.2}.font());
        p.setPen(colors.textMuted);
        p.drawText(QRect(4, y + 34, width() - 8, 16), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(group.subtitle, Qt::ElideRight, width() - 8));
        y += kHeadingHeight;
        for (SidebarItem item : group.items) {
            const QRect card(0, y + 4, width(), kRowHeight - 8);
            p.setPen(QPen(colors.border, 1));
            p.setBrush(m_hovered == item ? colors.surfaceRaised : colors.surface);
            p.drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            const QRectF tile(card.left() + 12, card.center().y() - kPageTile / 2.0, kPageTile, kPageTile);
            QColor tint = colors.accent;
            tint.setAlphaF(0.1f);
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawRoundedRect(tile, 10, 10);
            p.drawPixmap(QPointF(tile.center().x() - 10, tile.center().y() - 10),
                         icons::pixmap(settingsItemIcon(item), 20, colors.accent, dpr));
            // The switch is only a picture, not a child widget, so a click on it reaches
            // mouseReleaseEvent() like a click anywhere else on the card.
            const QSize track = theme::Switch::trackSize();
            const QRectF switchBox(card.right() - 16 - track.width(), card.center().y() - track.height() / 2.0,
                                   track.width(), track.height());
            theme::Switch::paintSwitch(p, switchBox, m_config.isItemVisible(item), false, this);
            // The tile spans x 12 to 48, so the text starts at 62. It ends 12 px before the
            // switch, and longer labels and descriptions are elided to that width.
            const int textLeft = int(tile.right()) + 14;
            const int textWidth = int(switchBox.left()) - 12 - textLeft;
            p.setFont(theme::TextStyle{14, 600, 0, 1.25}.font());
            p.setPen(colors.text);
            p.drawText(QRect(textLeft, card.top() + 10, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(settingsItemLabel(item), Qt::ElideRight, textWidth));
            p.setFont(theme::TextStyle{12, 400, 0, 1.25}.font());
            p.setPen(colors.textMuted);
            p.drawText(QRect(textLeft, card.top() + 30, textWidth, 18), Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(settingsItemDescription(item), Qt::ElideRight, textWidth));
            y += kRowHeight;
        }
    }
}

void SidebarItemsList::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<SidebarItem> item = itemAt(event->position().toPoint());
    // Repaints only when the pointer crosses to another card or into a gap, not for each pixel of
    // movement.
    if (item != m_hovered) {
        m_hovered = item;
        setCursor(item ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void SidebarItemsList::leaveEvent(QEvent *event)
{
    m_hovered.reset();
    update();
    QWidget::leaveEvent(event);
}

void SidebarItemsList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The row is looked up at the point of release, so letting go over a gap or a heading toggles
    // nothing.
    if (const std::optional<SidebarItem> item = itemAt(event->position().toPoint()); item && m_toggle) {
        interaction::haptics::selectionClick();
        m_toggle(*item);
    }
}

// ---- the page -------------------------------------------------------------------------------

SidebarSettingsPage::SidebarSettingsPage(toolkit::state::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("sidebarSettingsPage"));
    const theme::Tokens &tokens = theme::tokensOf(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Customize sidebar");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/settings"), false};
    layout->addWidget(new structure::PageHeader(container, header, this));

    auto *body = new QWidget;
    // The 20 px margins on both sides come out of this width, which leaves 720 px for the content.
    body->setMaximumWidth(kPageMaxWidth + 40);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, tokens.spacing.sm, 20, tokens.spacing.xl);
    column->setSpacing(0);
    auto *intro = new theme::TextLabel(
        QStringLiteral("Choose which items appear in your sidebar. Hidden items are still accessible via the "
                       "\"More\" button."),
        theme::TextStyle{13, 400, 0, 1.4}, body);
    intro->setWordWrap(true);
    structure::followAppColor(intro, &theme::AppColors::textSecondary);
    column->addWidget(intro);
    toolkit::state::Container *state = &container;
    m_items = new SidebarItemsList(
        [state](SidebarItem item) {
            // The coroutine lambda captures nothing and takes its values as parameters. Parameters
            // are copied into the coroutine's frame, while captures would stay in the temporary
            // lambda object, which is gone once this statement ends and before a suspended
            // coroutine resumes.
            toolkit::async::runDetached(
                [](toolkit::state::Container *c, SidebarItem i) -> QCoro::Task<> {
                    (void)co_await c->notifier(sidebarConfigProvider).toggleItemVisible(i);
                }(state, item),
                QStringLiteral("[Sidebar] item"));
        },
        body);
    column->addWidget(m_items);
    column->addSpacing(24);

    m_reset = new settings::SettingsResetCard(QStringLiteral("sidebarResetCard"), kPageResetTitle, kPageResetText,
                                              [state] {
                                                  // The container goes in as a parameter here too,
                                                  // since this coroutine can outlive the lambda object
                                                  // that started it.
                                                  toolkit::async::runDetached(
                                                      [](toolkit::state::Container *c) -> QCoro::Task<> {
                                                          (void)co_await c->notifier(sidebarConfigProvider).reset();
                                                      }(state),
                                                      QStringLiteral("[Sidebar] reset"));
                                              },
                                              body);
    column->addWidget(m_reset);
    column->addStretch(1);

    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(body, 1, Qt::AlignTop);
    centre->addStretch(0);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the holder follow the viewport's width, so the wrapped intro and the rows narrow with
    // the window instead of keeping their hinted width.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
    scroll->setWidget(holder);
    layout->addWidget(scroll, 1);

    // Set up after m_items, which the callback dereferences. The watch is declared as the last
    // member, so it is destroyed before the others.
    m_watch.on(sidebarConfigProvider, [this](const SidebarConfig &config) { m_items->setConfig(config); });
}

void SidebarSettingsPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), theme::appColorsOf(this).background);
}

} // namespace sidebar
