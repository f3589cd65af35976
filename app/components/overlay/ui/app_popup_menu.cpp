#include "app/components/overlay/ui/app_popup_menu.h"

#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/components/theme/ui/theme.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace overlay {

namespace {

constexpr int kMinWidth = 160;
constexpr int kMaxWidth = 320;
constexpr int kListPadding = 6;

class PopupRow final : public QAbstractButton {
public:
    PopupRow(const PopupMenuItem &item, QWidget *parent = nullptr)
        : QAbstractButton(parent), m_item(item)
    {
        setText(item.label);
        setAccessibleName(item.label);
        setEnabled(item.enabled);
        setFixedHeight(item.height);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(item.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

    [[nodiscard]] int naturalWidth() const
    {
        const theme::Tokens &tokens = theme::tokensOf(this);
        const int inset = tokens.insets.menuRow;
        const int icon = m_item.icon.isNull() ? 0 : m_item.iconSize + tokens.spacing.lg;
        const QFontMetrics metrics(tokens.text.menuItem.font());
        return inset * 2 + icon + metrics.horizontalAdvance(m_item.label) + 1;
    }
    QSize sizeHint() const override { return {naturalWidth(), m_item.height}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        const theme::Tokens &tokens = theme::tokensOf(this);
        const int inset = tokens.insets.menuRow;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isEnabled() && (underMouse() || hasFocus() || isDown()))
            p.fillRect(rect(), isDown() ? colors.pressedOverlay : colors.hoverOverlay);
        QColor color = m_item.color.value_or(colors.text);
        if (!isEnabled())
            color = colors.textFaint;
        int x = inset;
        if (!m_item.icon.isNull()) {
            const QRectF box(x, 0, m_item.iconSize, height());
            if (m_item.mirrorIcon) {
                p.save();
                p.translate(box.center().x() * 2, 0);
                p.scale(-1, 1);
            }
            drawGlyph(p, box, m_item.icon, m_item.iconSize, color);
            if (m_item.mirrorIcon)
                p.restore();
            x += m_item.iconSize + tokens.spacing.lg;
        }
        const qreal room = std::max(0, width() - inset - x);
        const theme::TextBlock label(m_item.label, tokens.text.menuItem.withColor(color), room, 1);
        label.draw(p, QPointF(x, (height() - label.size().height()) / 2), room, Qt::AlignLeft);
    }

private:
    PopupMenuItem m_item;
};

} // namespace

MenuPosition anchorRectOf(QWidget *context, QPointF globalPoint)
{
    OverlayStack *stack = OverlayStack::of(context);
    if (!stack)
        return {globalPoint.x(), globalPoint.y(), 0, 0};
    const QPointF local = stack->mapFromGlobal(globalPoint);
    return {local.x(), local.y(), stack->width() - local.x(), stack->height() - local.y()};
}

Surface *openAppPopupMenu(QWidget *context, const QList<PopupMenuItem> &items,
                          const MenuPosition &position, bool transparent)
{
    SurfaceSetup setup;
    setup.presentation = SurfacePresentation::popover;
    int height = 2 * kListPadding;
    for (const PopupMenuItem &item : items)
        height += item.height;
    setup.options.height = height;
    setup.options.anchorRect = QRectF(position.left, position.top, 0, 0);

    // The width follows the longest label, so the surface is sized before it opens.
    int width = kMinWidth;
    {
        QWidget probe;
        if (context)
            probe.setParent(context->window());
        for (const PopupMenuItem &item : items)
            width = std::max(width, PopupRow(item, &probe).naturalWidth());
    }
    setup.options.width = std::min(width, kMaxWidth);
    const ContentBuilder build = [&items, &setup](Surface &surface) -> QWidget * {
        auto *list = new QWidget;
        // The card takes the content's size: the width is the one measured above.
        list->setFixedWidth(int(setup.options.width));
        auto *layout = new QVBoxLayout(list);
        layout->setContentsMargins(0, kListPadding, 0, kListPadding);
        layout->setSpacing(0);
        for (const PopupMenuItem &item : items) {
            auto *row = new PopupRow(item, list);
            QObject::connect(row, &QAbstractButton::clicked, &surface,
                             [s = &surface, value = item.value] { s->close(value); });
            layout->addWidget(row);
        }
        return list;
    };
    Surface *surface = Surface::open(context, setup, build);
    if (!surface)
        return nullptr;
    surface->setObjectName(QStringLiteral("appPopupMenu"));
    if (transparent)
        if (auto *card = dynamic_cast<SurfaceCard *>(surface->card()))
            card->setLook({Qt::transparent, Qt::transparent, card->look().radius, false, {}});
    return surface;
}

QCoro::Task<std::optional<QVariant>> showAppPopupMenu(QWidget *context, QList<PopupMenuItem> items,
                                                      MenuPosition position, bool transparent)
{
    Surface *surface = openAppPopupMenu(context, items, position, transparent);
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<SurfaceResult> waiting = surface->result();
    const SurfaceResult chosen = co_await std::move(waiting);
    co_return chosen;
}

} // namespace overlay
