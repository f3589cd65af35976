/*
 * Paints a suggestion card with a fixed header and one of three bodies, and hosts it on a
 * transparent layer over a text field's window. Every change of body ends in setMode(), which
 * swaps the child widgets, lays the body out and announces a new size hint. Keys come from the
 * host: forwardMentionKey() runs a hook slot that attachKeys() pointed at the card, and the
 * derived class carries out the choice in chooseRow(). The layer owns the card and repeats the
 * last placement when the window is resized. After open(), the caller still has to place the card
 * with placeBelow() or placeAbove().
 */
#include "app/components/pickers/ui/mention_card.h"

#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/state/picker_highlight.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace pickers {

namespace {

constexpr int kSidePadding = 12;
constexpr int kTextPadding = 10;
constexpr int kBottomPadding = 6;
constexpr qreal kRadius = 16;

theme::TextStyle titleStyle(const QColor &color)
{
    return theme::TextStyle{11, 700, 0.2, 1.2, color};
}

theme::TextStyle bodyTextStyle(const QColor &color)
{
    return theme::TextStyle{12, 400, 0, 1.4, color};
}

// Everything inside the card stays out of the keyboard's way.
void neverFocus(QWidget *widget)
{
    // The search covers children at any depth, but only those that exist now. A child created
    // later needs its own call, as the skeleton gets in showLoading().
    widget->setFocusPolicy(Qt::NoFocus);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);
}

} // namespace

MentionCard::MentionCard(MentionCardLook look, PickerRowPainter painter, QWidget *parent)
    : QWidget(parent), m_look(std::move(look)), m_list(new PickerRowList(std::move(painter), this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    m_list->setEndPadding(0, kBottomPadding);
    m_list->hide();
    // The handler calls the pure virtual mentionRowCount() and chooseRow(), so it may run only
    // once the derived class is built. The constructor itself shows the loading body, which needs
    // neither.
    m_list->setOnTap([this](int row) {
        if (row >= 0 && row < mentionRowCount())
            chooseRow(row);
    });
    setAccessibleName(m_look.title);
    showLoading();
}

MentionCard::~MentionCard() = default;

QRect MentionCard::cardRect() const
{
    // A widget of 304 by 135 px gives a panel of 280 by 111 px: 12 px go to the shadow on each
    // side.
    return rect().adjusted(kShadowRoom, kShadowRoom, -kShadowRoom, -kShadowRoom);
}

void MentionCard::setMode(Mode mode)
{
    m_mode = mode;
    m_list->setVisible(mode == Mode::rows);
    // Leaving the loading body discards the skeleton. Clearing the pointer at once keeps
    // placeBody() and bodyHeight() off the dying widget and lets the next showLoading() build a
    // new one.
    if (mode != Mode::loading && m_skeleton) {
        m_skeleton->deleteLater();
        m_skeleton = nullptr;
    }
    placeBody();
    // The size hint depends on the mode. The layer reads it only while placing the card, so a new
    // height shows at the next placement.
    updateGeometry();
    update();
}

void MentionCard::showLoading()
{
    // Repeated calls while loading keep the same skeleton.
    if (!m_skeleton) {
        m_skeleton = loading::skeletonLinesView(m_look.skeletonLabel, {140, 108, 164},
                                                QMarginsF(kSidePadding, 4, kSidePadding, 12));
        m_skeleton->setParent(this);
        neverFocus(m_skeleton);
        m_skeleton->show();
    }
    setMode(Mode::loading);
}

void MentionCard::showText(const QString &text)
{
    m_text = text;
    setMode(Mode::text);
}

void MentionCard::showRows(QStringList labels, int highlighted)
{
    m_list->setRowHeight(m_look.rowHeight > 0 ? m_look.rowHeight : pickerRowHeight(overlay::isCompactWidth(this)));
    m_list->setRows(std::move(labels));
    m_list->setHighlighted(highlighted);
    setMode(Mode::rows);
}

void MentionCard::attachKeys(const KeyboardNavigationHookPtr &hook)
{
    if (!hook)
        return;
    // The hook is shared with the host and can outlive the card, so the slots hold a guarded
    // pointer and do nothing once the card is gone. Attaching another list to the same hook
    // overwrites these slots.
    const QPointer<MentionCard> self(this);
    hook->arrowUp = [self] {
        if (self)
            self->moveHighlight(-1);
    };
    hook->arrowDown = [self] {
        if (self)
            self->moveHighlight(+1);
    };
    hook->enter = [self] {
        if (self)
            self->chooseHighlighted();
    };
}

void MentionCard::showRowsMatched(const QStringList &labels, const QStringList &scored, const QString &query)
{
    // This must come before showRows(), because it can change the highlighted index that is passed
    // on there.
    const bool moved = m_navigation.applyPendingBestMatch(scored, query);
    showRows(labels, m_navigation.highlightedIndex());
    if (moved)
        centreHighlightAfterFrame();
}

void MentionCard::centreHighlightAfterFrame()
{
    const QPointer<MentionCard> self(this);
    m_list->centreRowAfterFrame(m_navigation.highlightedIndex(), [self] { return self && self->isVisible(); });
}

void MentionCard::moveHighlight(int delta)
{
    // When the navigation reports no move, neither the highlight nor the scroll position is
    // touched.
    if (!m_navigation.moveHighlight(delta, mentionRowCount()))
        return;
    m_list->setHighlighted(m_navigation.highlightedIndex());
    centreHighlightAfterFrame();
}

void MentionCard::chooseHighlighted()
{
    if (const std::optional<int> row = m_navigation.chosenRow(mentionRowCount()))
        chooseRow(*row);
}

void MentionCard::setMaxHeight(int height)
{
    if (m_look.maxHeight == height)
        return;
    m_look.maxHeight = height;
    updateGeometry();
}

int MentionCard::bodyHeight() const
{
    // Gives the height the body would like, without the header or the maximum; sizeHint() applies
    // both. The loading body falls back to 76 px when the skeleton cannot derive a height from its
    // width. The text style gets an empty colour, as only its metrics matter here.
    switch (m_mode) {
    case Mode::loading:
        return m_skeleton && m_skeleton->hasHeightForWidth()
                   ? m_skeleton->heightForWidth(m_look.maxWidth)
                   : 76;
    case Mode::text:
        return int(theme::TextBlock::heightOf(bodyTextStyle(QColor()), 1)) + 2 * kTextPadding;
    case Mode::rows:
        return m_list->contentHeight();
    }
    return 0;
}

// With a 280 px maximum, a 76 px body gives 34 + 76 + 1 = 111 px of panel and a hint 135 px high.
// A 400 px body would need 435 px, is cut to 280 and gives 304. The cap applies to the panel, and
// the shadow room is added afterwards.
QSize MentionCard::sizeHint() const
{
    // The bottom border lies under the body.
    const int height = std::min(kHeaderHeight + bodyHeight() + 1, m_look.maxHeight);
    return QSize(m_look.maxWidth + 2 * kShadowRoom, height + 2 * kShadowRoom);
}

void MentionCard::placeBody()
{
    const QRect card = cardRect();
    // One pixel is left free at the sides and the bottom so that the child widgets do not cover
    // the painted border. The height stops at zero when the card is shorter than its header.
    const QRect body(card.left() + 1, card.top() + kHeaderHeight, card.width() - 2,
                     std::max(0, card.height() - kHeaderHeight - 1));
    m_list->setGeometry(body);
    if (m_skeleton)
        m_skeleton->setGeometry(body);
}

void MentionCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBody();
}

void MentionCard::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler would ignore the press and pass it to the parent layer, which treats
    // it as a dismissal. This also covers the shadow margin, which belongs to the card's widget.
    event->accept();
}

void MentionCard::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect());
    overlay::paintShadows(p, card, kRadius,
                          {theme::BoxShadow{withAlpha(colors.shadowColor, 0.2), QPointF(0, 6), 16, 0}});
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    // The half-pixel inset centres the 1 px pen on whole pixels and keeps the border inside the
    // card.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    const qreal headerCentre = card.top() + kHeaderHeight / 2.0 + 2;
    // x runs along the header as parts are drawn. With a glyph the title starts 12 + 16 + 6 = 34
    // px from the card's left edge, without one at 12 px.
    qreal x = card.left() + kSidePadding;
    if (m_look.glyph) {
        paintGlyph(p, m_look.glyph, 16, colors.textMuted, x, headerCentre);
        x += 16 + 6;
    }
    x += paintLine(p, m_look.title, titleStyle(colors.textMuted), x, headerCentre, card.right() - x - kSidePadding);
    if (!m_look.badge.isEmpty()) {
        QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        mono.setPixelSize(11);
        const QFontMetricsF metrics(mono);
        const QRectF badge(x + 6, headerCentre - 8, metrics.horizontalAdvance(m_look.badge) + 10, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(colors.text, 0.06));
        p.drawRoundedRect(badge, 4, 4);
        p.setFont(mono);
        p.setPen(colors.textMuted);
        p.drawText(badge, Qt::AlignCenter, m_look.badge);
    }

    // Only the text body is painted here; the rows and the skeleton are child widgets that draw
    // themselves.
    if (m_mode == Mode::text) {
        const qreal top = card.top() + kHeaderHeight;
        const qreal centre = top + kTextPadding + theme::TextBlock::heightOf(bodyTextStyle(colors.textMuted), 1) / 2;
        paintLine(p, m_text, bodyTextStyle(colors.textMuted), card.left() + kSidePadding, centre,
                  card.width() - 2 * kSidePadding);
    }
}

bool forwardMentionKey(const KeyboardNavigationHook &hook, const QKeyEvent *event)
{
    // The numpad's Enter carries the keypad modifier, so that one is let through. Shift+Enter or
    // Ctrl+Up stay with the host's field.
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const std::function<void()> *slot = nullptr;
    switch (event->key()) {
    case Qt::Key_Up:
        slot = &hook.arrowUp;
        break;
    case Qt::Key_Down:
        slot = &hook.arrowDown;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        slot = &hook.enter;
        break;
    default:
        return false;
    }
    // Calling an empty std::function would throw; returning false lets the host handle the key
    // itself.
    if (!*slot)
        return false;
    // Copied: a choice may close the card and with it the list that wrote the slot.
    const std::function<void()> run = *slot;
    run();
    return true;
}

// ---- layer ------------------------------------------------------------------------------

MentionCardLayer::MentionCardLayer(QWidget *window, QWidget *card, std::function<void()> onDismiss)
    : QWidget(window), m_card(card), m_onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("mentionCardLayer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(window->rect());
    // The layer is in no layout, so it watches the window's resize events to keep covering it.
    window->installEventFilter(this);
    // Reparenting makes the layer the card's owner and also hides the card, hence the show()
    // below.
    card->setParent(this);
    neverFocus(card);
    card->show();
}

MentionCardLayer *MentionCardLayer::open(QWidget *field, QWidget *card, std::function<void()> onDismiss)
{
    QWidget *window = field ? field->window() : nullptr;
    if (!window || !card)
        return nullptr;
    auto *layer = new MentionCardLayer(window, card, std::move(onDismiss));
    layer->m_field = field;
    layer->show();
    layer->raise();
    return layer;
}

void MentionCardLayer::placeBelow(QWidget *field, int offset, int width, int gapAbove)
{
    // The arguments are stored even if placement is impossible now, because eventFilter() places
    // the card again from them.
    m_field = field;
    m_offset = offset;
    m_width = width;
    m_gapAbove = gapAbove;
    m_above = false;
    if (!m_card || !field)
        return;
    const int room = MentionCard::kShadowRoom;
    // The layer fills the window from its origin, so window coordinates serve as layer
    // coordinates.
    const QPoint fieldTop = field->mapTo(window(), QPoint(0, 0));
    const QSize hint = m_card->sizeHint();
    const int cardWidth = std::min(width + 2 * room, std::max(0, this->width()));
    const int cardHeight = std::min(hint.height(), std::max(0, this->height()));
    // Moving left by the shadow room lines the visible panel up with the field's left edge, unless
    // the window's edge stops it.
    int x = std::clamp(fieldTop.x() - room, 0, std::max(0, this->width() - cardWidth));
    int y = fieldTop.y() + offset - room;
    // Take a layer 600 px high, a field top at 500, the default offset and a 135 px card: y is 500
    // + 48 - 12 = 536, and 536 + 135 exceeds 600. The card moves to 500 - 0 - 135 + 12 = 377,
    // which puts the panel's bottom edge at 500, the field's top.
    if (y + cardHeight > this->height()) {
        // No room below: above the field instead, still inside the window.
        y = std::max(0, fieldTop.y() - gapAbove - cardHeight + room);
    }
    m_card->setGeometry(x, y, cardWidth, cardHeight);
}

void MentionCardLayer::placeAbove(QWidget *anchor, int width, int gap)
{
    m_field = anchor;
    m_width = width;
    m_gapAbove = gap;
    m_above = true;
    if (!m_card || !anchor)
        return;
    const int room = MentionCard::kShadowRoom;
    const QPoint anchorTop = anchor->mapTo(window(), QPoint(0, 0));
    const int cardWidth = std::min(width + 2 * room, std::max(0, this->width()));
    const int cardHeight = std::min(m_card->sizeHint().height(), std::max(0, this->height()));
    const int x = std::clamp(anchorTop.x() - room, 0, std::max(0, this->width() - cardWidth));
    // The shadow room is added back so that the gap is measured from the visible panel. An anchor
    // top at 500, a gap of 8 and a 135 px card give y = 369 and a panel ending at 492.
    const int y = std::max(0, anchorTop.y() - gap - cardHeight + room);
    m_card->setGeometry(x, y, cardWidth, cardHeight);
}

void MentionCardLayer::close()
{
    // Without this, a resize arriving before the deferred deletion would still place the card.
    if (QWidget *window = parentWidget())
        window->removeEventFilter(this);
    hide();
    // Deletion waits for the event loop because close() can be called from a callback of the card
    // or of this layer. The card is deleted along with the layer.
    deleteLater();
}

void MentionCardLayer::mousePressEvent(QMouseEvent *event)
{
    // The card's own children take their presses; what reaches the layer is outside the card.
    event->accept();
    if (m_onDismiss) {
        // Copied, because the callback may destroy this layer and the stored function with it; no
        // member is used after the call.
        const std::function<void()> dismiss = m_onDismiss;
        dismiss();
    }
}

bool MentionCardLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        // Placement starts again from the stored arguments, so a card that had moved above its
        // field returns below it once there is room.
        if (m_field && m_above)
            placeAbove(m_field, m_width, m_gapAbove);
        else if (m_field)
            placeBelow(m_field, m_offset, m_width, m_gapAbove);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pickers
