/*
 * Draws one favourites entry and turns pointer, keyboard and menu input into the callbacks held in
 * Inputs. The row holds a focusable frame, and the frame holds the reorder handle beside a painted
 * area that lets the mouse through. An event filter on the frame keeps the hover flag, which shows
 * the handle and decides whether the fill is painted. The menu runs as a detached coroutine with
 * its own copies of the callbacks, and a lifetime guard tells it whether the row still exists when
 * the choice comes.
 */
#include "app/components/pickers/ui/favorite_row.h"

#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/pickers/state/favorite_kind.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "toolkit/async/detached.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace pickers {

namespace {

// The kind tile and the title over the kind label, painted.
class FavoriteContent final : public QWidget {
public:
    FavoriteContent(ResolvedFavorite favorite, QWidget *parent) : QWidget(parent), m_favorite(std::move(favorite))
    {
        setMinimumHeight(36);
        // Mouse events go to the widgets behind, so the painted area takes no tap or hover from
        // the frame.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override { return QSize(200, 36); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const models::FavoriteType type = m_favorite.favorite.type;
        // The completed flag counts for tasks only; set on another type it neither mutes nor
        // strikes the title.
        const bool done = m_favorite.completedTask && type == models::FavoriteType::task;
        const QColor kind = favoriteKindColour(type, done);
        const QRectF tile(0, (height() - 36) / 2.0, 36, 36);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(kind, 0.12));
        p.drawRoundedRect(tile, 8, 8);
        const bool mirror = type == models::FavoriteType::note && layoutDirection() == Qt::RightToLeft;
        if (mirror) {
            p.save();
            // Moving by twice the centre and then scaling by -1 maps x to 2c - x, which flips the
            // glyph in place: with c = 18, its left edge at 9 lands on 27 and its right edge on 9.
            p.translate(tile.center().x() * 2, 0);
            p.scale(-1, 1);
        }
        paintGlyph(p, favoriteKindGlyph(type, done), 18, kind, tile.center().x() - 9, tile.center().y());
        if (mirror)
            p.restore();
        // QRectF::right() is x plus width, so text starts at 36 + 12 = 48; at the hinted width of
        // 200 that leaves 152 for it.
        const qreal x = tile.right() + 12;
        const qreal room = width() - x;
        theme::TextStyle title{14, 500, 0, 1.3, done ? colors.textMuted : colors.text};
        const qreal titleCentre = height() / 2.0 - 8;
        // The returned width sets the length of the strike line below, so a short title is not
        // struck across the whole row.
        const qreal drawn = paintLine(p, m_favorite.title, title, x, titleCentre, room);
        if (done) {
            p.setPen(QPen(colors.textMuted, 1));
            p.drawLine(QPointF(x, titleCentre + 0.5), QPointF(x + drawn, titleCentre + 0.5));
        }
        paintLine(p, favoriteKindLabel(type), theme::TextStyle{11, 500, 0, 1.2, colors.textMuted}, x,
                  height() / 2.0 + 10, room);
    }

private:
    ResolvedFavorite m_favorite;
};

// The guard, point and callbacks are taken by value, so they live in the coroutine frame and
// outlast the row while the menu is open. The row pointer is used only before the wait.
QCoro::Task<> runMenu(FavoriteRow *row, toolkit::async::Lifetime::Guard guard, QPoint globalPos,
                      std::function<void()> onOpen, std::function<void()> onRemove)
{
    QList<overlay::PopupMenuItem> items;
    overlay::PopupMenuItem open;
    open.value = QStringLiteral("open");
    open.label = QStringLiteral("Open");
    open.height = 48;
    overlay::PopupMenuItem remove;
    remove.value = QStringLiteral("remove");
    remove.label = QStringLiteral("Remove from favorites");
    remove.height = 48;
    items << open << remove;
    QWidget *context = row;
    QCoro::Task<std::optional<QVariant>> showing =
        overlay::showAppPopupMenu(context, items, overlay::anchorRectOf(context, globalPos));
    const std::optional<QVariant> chosen = co_await std::move(showing);
    // The guard comes first: once the row is gone no callback runs, even if an entry was picked.
    // An empty result means there was no pick.
    if (!guard || !chosen)
        co_return;
    if (chosen->toString() == QLatin1String("open") && onOpen)
        onOpen();
    else if (chosen->toString() == QLatin1String("remove") && onRemove)
        onRemove();
}

} // namespace

FavoriteRow::FavoriteRow(toolkit::state::Container &container, Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("favoriteRow"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(4);
    m_handle = new dragdrop::ReorderHandle(container, m_inputs.index, m_inputs.payloadFor,
                                           QStringLiteral("Reorder favorite"), content);
    m_handle->setPictureSource(this);
    m_handle->setShown(false);
    row->addWidget(m_handle);
    auto *painted = new FavoriteContent(m_inputs.favorite, content);
    row->addWidget(painted, 1);
    m_frame = new interaction::FocusableListRow(content, this);
    // The same radius as the fill in eventFilter(), so that their corners meet.
    m_frame->setCornerRadius(10);
    m_frame->setLabel(m_inputs.favorite.title);
    m_frame->setHoverColor(QColor(0, 0, 0, 0)); // the row's own fill below
    m_frame->setOnTap(m_inputs.onOpen);
    m_frame->setOnActivate(m_inputs.onOpen);
    m_frame->setOnContextMenu([this](QPoint at) { showMenu(at); });
    m_frame->setOnMovePrevious(m_inputs.onMoveUp);
    m_frame->setOnMoveNext(m_inputs.onMoveDown);
    // Enter, leave and paint events are delivered to the frame, which covers the row, so they are
    // caught there.
    m_frame->installEventFilter(this);
    outer->addWidget(m_frame);
}

void FavoriteRow::showMenu(QPoint globalPos)
{
    toolkit::async::runDetached(runMenu(this, m_lifetime.guard(), globalPos, m_inputs.onOpen, m_inputs.onRemove),
                                QStringLiteral("[FavoriteRow] Menu"));
}

void FavoriteRow::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    m_handle->setShown(hovered);
    // The fill is drawn during the frame's paint event, so the frame itself has to repaint for it
    // to appear or go.
    m_frame->update();
}

// Sees the frame's events before the frame does. The base call returns false, so the frame still
// handles each of them and paints over the fill. The painter ends with its block, before the frame
// opens its own on the same widget.
bool FavoriteRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame) {
        if (event->type() == QEvent::Enter)
            setHovered(true);
        else if (event->type() == QEvent::Leave)
            setHovered(false);
        else if (event->type() == QEvent::Paint && m_hovered) {
            // The 3 % fill under the frame's own painting.
            QPainter p(m_frame);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(theme::appColorsOf(this).text, 0.03));
            p.drawRoundedRect(QRectF(m_frame->rect()), 10, 10);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pickers
