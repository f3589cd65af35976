/*
 * Shows the filtered slash menu in a shadowed card and runs the item that is clicked. New inputs
 * go through rebuild, which filters the groups, hands the rows to the list, sizes the panel from
 * them and, when the highlight moved, scrolls to it after the frame. The list paints its rows
 * itself from stored tops, and hit testing and scrolling use those same tops. One animation drives
 * both the fade and the rise of the card on the first show; another moves the list's scroll bar.
 */
#include "app/components/editor_overlays/ui/slash_menu_panel.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/lifecycle/ui/after_frame.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace editor_overlays {
namespace {

constexpr auto kPanelMotion = std::chrono::milliseconds(150);
constexpr qreal kRise = 6;
constexpr qreal kCardRadius = 12;
constexpr int kRowInset = 6;

QEasingCurve panelCurve()
{
    return theme::cubicCurve(0.215, 0.61, 0.355, 1.0);
}

} // namespace

SlashMenuList::SlashMenuList(QWidget *parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves arrive only while a button is down and the hover would not follow
    // the pointer.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { verticalScrollBar()->setValue(value.toInt()); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), qOverload<>(&QWidget::update));
}

void SlashMenuList::setRows(QList<SlashPanelRow> rows, int highlighted)
{
    m_rows = std::move(rows);
    m_rowTops.clear();
    // A title and two items get the tops 4, 32 and 68, in content coordinates before scrolling.
    int y = kTopPad;
    for (const SlashPanelRow &row : std::as_const(m_rows)) {
        m_rowTops.append(y);
        y += row.kind == SlashPanelRow::Kind::title ? kTitleHeight : kItemHeight;
    }
    m_highlighted = highlighted;
    // The old hover index may now belong to another item, so it is dropped until the pointer
    // moves.
    m_hovered = -1;
    updateScrollRange();
    viewport()->update();
}

void SlashMenuList::setHighlighted(int highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    viewport()->update();
}

int SlashMenuList::contentHeight() const
{
    if (m_rows.isEmpty())
        return 0;
    const SlashPanelRow &last = m_rows.last();
    // A title and two items give 68 + 36 + 6 = 110.
    return m_rowTops.last() + (last.kind == SlashPanelRow::Kind::title ? kTitleHeight : kItemHeight) + kBottomPad;
}

QRect SlashMenuList::itemRect(int index) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == SlashPanelRow::Kind::item && m_rows.at(i).index == index)
            return QRect(0, m_rowTops.at(i), viewport()->width(), kItemHeight);
    }
    return {};
}

QRect SlashMenuList::visibleItemRect(int index) const
{
    return itemRect(index).translated(0, -verticalScrollBar()->value());
}

void SlashMenuList::revealItem(int index, bool atEnd)
{
    const QRect rect = itemRect(index);
    if (rect.isEmpty())
        return;
    // During a running scroll its end counts as the offset, so quick highlight changes build on
    // where the list is going and not on a point halfway.
    const int offset = m_scroll.state() == QAbstractAnimation::Running ? m_scroll.endValue().toInt()
                                                                      : verticalScrollBar()->value();
    const int height = viewport()->height();
    int target = offset;
    // QRect's bottom is top + height - 1, hence the + 1. With the ninth item after one title at
    // 320 and a view of 338, the end 356 lies beyond the view and the target is 356 - 338 = 18.
    if (atEnd && rect.bottom() + 1 > offset + height)
        target = rect.bottom() + 1 - height;
    else if (!atEnd && rect.top() < offset)
        target = rect.top();
    target = std::clamp(target, 0, verticalScrollBar()->maximum());
    if (target == verticalScrollBar()->value())
        return;
    // Stopped before the end points change, so the old run does not move the bar between them.
    m_scroll.stop();
    m_scroll.setStartValue(verticalScrollBar()->value());
    m_scroll.setEndValue(target);
    lifecycle::playOrSettle(m_scroll, theme::Motion{kPanelMotion, panelCurve()});
}

void SlashMenuList::updateScrollRange()
{
    const int height = viewport()->height();
    // Content of 110 in a view of 338 gives a range of 0, and the as-needed bar stays hidden.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - height));
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setSingleStep(kItemHeight);
}

void SlashMenuList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

int SlashMenuList::indexAt(QPoint viewportPos) const
{
    const int y = viewportPos.y() + verticalScrollBar()->value();
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind != SlashPanelRow::Kind::item)
            continue;
        // A row owns its top but not its end: with tops 32 and 68, y = 68 hits the second item.
        // Padding and titles give -1.
        if (y >= m_rowTops.at(i) && y < m_rowTops.at(i) + kItemHeight)
            return m_rows.at(i).index;
    }
    return -1;
}

void SlashMenuList::mouseMoveEvent(QMouseEvent *event)
{
    const int index = indexAt(event->position().toPoint());
    if (index != m_hovered) {
        m_hovered = index;
        viewport()->setCursor(index >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void SlashMenuList::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = indexAt(event->position().toPoint());
    for (const SlashPanelRow &row : std::as_const(m_rows)) {
        if (row.kind == SlashPanelRow::Kind::item && row.index == index && index >= 0) {
            // Copied: the runner closes the menu, which may delete this list.
            const auto runner = m_runner;
            const SlashMenuItem item = row.item;
            if (runner)
                runner(item);
            return;
        }
    }
}

void SlashMenuList::leaveEvent(QEvent *event)
{
    if (m_hovered != -1) {
        m_hovered = -1;
        viewport()->update();
    }
    QAbstractScrollArea::leaveEvent(event);
}

void SlashMenuList::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    // The list lies 1 px inside the card, so its corner radius is 1 px less and rows don't paint
    // over the rounded border.
    clip.addRoundedRect(QRectF(viewport()->rect()), kCardRadius - 1, kCardRadius - 1);
    p.setClipPath(clip);
    const int offset = verticalScrollBar()->value();
    const int width = viewport()->width();
    const theme::TextStyle titleStyle{11, 600, 0.4, 1.3, colors.textSubtle};
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const SlashPanelRow &row = m_rows.at(i);
        const int top = m_rowTops.at(i) - offset;
        if (row.kind == SlashPanelRow::Kind::title) {
            if (top + kTitleHeight < 0 || top > viewport()->height())
                continue;
            const theme::TextBlock block(row.title, titleStyle, width - 28, 1, false);
            block.draw(p, QPointF(14, top + kTitleHeight - block.size().height() - 4), width - 28, Qt::AlignLeft);
            continue;
        }
        if (top + kItemHeight < 0 || top > viewport()->height())
            continue;
        const QRectF box(kRowInset, top + 1, width - 2 * kRowInset, kItemHeight - 2);
        const bool highlighted = row.index == m_highlighted;
        // Item rows from slashPanelRows have an index of 0 or more, so the -1 for no hover matches
        // none. The highlight wins when both fall on one item.
        if (highlighted || row.index == m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(highlighted ? colors.backgroundSunken : interaction::hoverFillColor(this));
            p.drawRoundedRect(box, 8, 8);
        }
        qreal x = box.left() + 8;
        if (row.item.icon != 0) {
            const QPixmap icon = icons::pixmap(row.item.icon, 18, colors.textMuted, devicePixelRatioF());
            p.drawPixmap(QRectF(x, box.center().y() - 9, 18, 18), icon, QRectF(icon.rect()));
            x += 18 + 10;
        }
        // In a view 298 wide the box ends at 292; with an icon the text starts at 42, which leaves
        // 242.
        const qreal room = box.right() - 8 - x;
        const theme::TextStyle nameStyle{14, highlighted ? 500 : 400, 0.1, 1.3, colors.text};
        const theme::TextBlock name(row.item.name, nameStyle, room, 1, false);
        name.draw(p, QPointF(x, box.center().y() - name.size().height() / 2), room, Qt::AlignLeft);
        if (!row.item.hint.isEmpty()) {
            const qreal hintX = x + name.size().width() + 8;
            const qreal hintRoom = box.right() - 8 - hintX;
            // With room up to 284, a name 100 wide leaves 134 for the hint; one of 220 leaves 14,
            // and the hint is dropped.
            if (hintRoom > 24) {
                const theme::TextBlock hint(row.item.hint, theme::TextStyle{12, 400, 0, 1.3, colors.textSubtle},
                                            hintRoom, 1, false);
                hint.draw(p, QPointF(hintX, box.center().y() - hint.size().height() / 2), hintRoom, Qt::AlignLeft);
            }
        }
    }
}

SlashMenuPanel::SlashMenuPanel(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_list(new SlashMenuList(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_list->setRunner([this](const SlashMenuItem &item) {
        // Read from the inputs at click time, so later inputs bring their own action; copied
        // because the call may destroy this panel and its inputs.
        const auto runItem = m_inputs.runItem;
        if (runItem)
            runItem(item);
    });
    m_entryAnimation.setStartValue(0.0);
    m_entryAnimation.setEndValue(1.0);
    connect(&m_entryAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_entry = value.toReal();
        if (auto *fade = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect()))
            fade->setOpacity(m_entry);
        placeList();
        update();
    });
    // Dropping the effect deletes it, and the panel then paints directly instead of through an
    // offscreen image.
    connect(&m_entryAnimation, &QVariantAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    // The fade is a member, not a child: the ticker step stops it by name.
    m_departure.releaseTicker(this, [this] {
        // Blocked first so that stopping cannot run the slots connected above.
        m_entryAnimation.blockSignals(true);
        m_entryAnimation.stop();
    });
    rebuild(m_inputs.highlighted);
}

void SlashMenuPanel::setInputs(Inputs inputs)
{
    // Saved before the new inputs replace it; rebuild takes the scroll direction from it.
    const int previous = m_inputs.highlighted;
    m_inputs = std::move(inputs);
    rebuild(previous);
}

void SlashMenuPanel::rebuild(int previousHighlight)
{
    m_shown = filterSlashGroups(m_inputs.groups, m_inputs.query);
    m_list->setRows(slashPanelRows(m_shown), m_inputs.highlighted);
    m_list->setVisible(!m_shown.isEmpty());
    updateGeometry();
    // sizeHint reads m_shown and the list's content height, so both have to be set by now.
    resize(sizeHint());
    // Resizing to the same size sends no resize event, so the list is placed here too.
    placeList();
    update();
    const int highlighted = m_inputs.highlighted;
    if (highlighted != previousHighlight) {
        const bool grew = highlighted > previousHighlight;
        lifecycle::afterFrame(this, [this, highlighted, grew] {
            // By then the panel may be hidden or have a newer highlight, whose own call does the
            // scroll.
            if (isVisible() && m_inputs.highlighted == highlighted)
                m_list->revealItem(highlighted, grew);
        });
    }
}

QSize SlashMenuPanel::sizeHint() const
{
    // The empty state may hold a second line.
    const int emptyHeight = m_inputs.emptyText.contains(QChar::LineSeparator) ? 62 : 44;
    // The + 2 is the card's border above and below the list: content of 110 gives a card of 112
    // and a panel of 128.
    const int cardHeight = m_shown.isEmpty() ? emptyHeight : std::min(kMaxHeight, m_list->contentHeight() + 2);
    return {kWidth + 2 * kShadowRoom, cardHeight + 2 * kShadowRoom};
}

QRect SlashMenuPanel::cardRect() const
{
    // Entry 0 puts the card 6 px low, 0.5 puts it 3 px low and 1 at rest; the 8 px of shadow room
    // below take up the shift.
    const int rise = int(std::round((1 - m_entry) * kRise));
    return QRect(kShadowRoom, kShadowRoom + rise, width() - 2 * kShadowRoom, height() - 2 * kShadowRoom);
}

void SlashMenuPanel::placeList()
{
    m_list->setGeometry(cardRect().adjusted(1, 1, -1, -1));
}

void SlashMenuPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeList();
}

void SlashMenuPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The entry plays once; hiding and showing the panel again skips it.
    if (m_entered)
        return;
    m_entered = true;
    auto *fade = new QGraphicsOpacityEffect(this);
    // Transparent before the first paint, so the card doesn't flash at full strength.
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    lifecycle::playOrSettle(m_entryAnimation, theme::Motion{kPanelMotion, panelCurve()});
}

void SlashMenuPanel::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(cardRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    overlay::paintShadows(p, card, kCardRadius, colors.shadowSmall);
    p.setPen(QPen(colors.border, 1));
    p.setBrush(colors.surface);
    p.drawRoundedRect(card, kCardRadius, kCardRadius);
    if (m_shown.isEmpty()) {
        const theme::TextStyle style{13, 400, 0.1, 1.4, colors.textMuted};
        const qreal room = card.width() - 28;
        // One line per part: a line separator starts the second.
        const QStringList lines = m_inputs.emptyText.split(QChar::LineSeparator);
        // The lines are measured first, as centring needs their total height.
        qreal height = 0;
        QList<theme::TextBlock> blocks;
        for (const QString &line : lines) {
            blocks.push_back(theme::TextBlock(line, style, room, 1, true));
            height += blocks.back().size().height();
        }
        qreal y = card.center().y() - height / 2;
        for (const theme::TextBlock &block : blocks) {
            block.draw(p, QPointF(card.left() + 14, y), room, Qt::AlignLeft);
            y += block.size().height();
        }
    }
}

} // namespace editor_overlays
