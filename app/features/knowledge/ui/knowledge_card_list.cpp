/*
 * Draws a scrolling list of cards on a single viewport, with no child widget per card or button.
 * Setting the cards or resizing runs layoutCards, which stores a top and a height per card in
 * m_placed; painting, hit testing and the accessible tree then take their rectangles from cardRect
 * and buttonRect, which apply the scroll offset. m_placed runs parallel to m_cards, so a change of
 * cards needs a new layout before anything is drawn. A button is known by its card index and one
 * running index, header buttons first and footer buttons after them.
 */
#include "app/features/knowledge/ui/knowledge_card_list.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/keyed_list_accessible.h"
#include "app/components/interaction/ui/painted_element_accessible.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolTip>

namespace knowledge {

namespace {

// These pixel measures are shared by layoutCards, buttonRect and paintCard. A new vertical part
// needs its space added in the layout as well as in the painting.
constexpr int kPadding = 16;
constexpr int kGap = 12;
constexpr int kHeaderHeight = 28;
constexpr int kIconButton = 28;
constexpr int kTextButtonHeight = 32;
constexpr int kFooterHeight = 24;
constexpr int kLineGap = 6;
constexpr int kBoxPadding = 10;

// Measuring and painting both take their font from here; with different fonts, text would wrap to
// another number of lines than its space was reserved for.
theme::TextStyle styleOf(CardLine::Kind kind)
{
    theme::TextStyle style;
    switch (kind) {
    case CardLine::Kind::title:
        style.size = 15;
        style.weight = 600;
        break;
    case CardLine::Kind::body:
        style.size = 14;
        break;
    case CardLine::Kind::note:
        style.size = 12;
        break;
    }
    style.lineHeight = 1.35;
    return style;
}

theme::TextStyle smallStyle(int weight = 500)
{
    theme::TextStyle style;
    style.size = 12;
    style.weight = weight;
    return style;
}

// The height the text takes wrapped at `width`.
int wrappedHeight(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(font);
    // The huge height leaves the text free to grow downwards, so only the width limits it. Widths
    // of 0 or less are measured as 1.
    const QRect bounds = metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text);
    return bounds.height();
}

// Has to match how paintCard fills the button: 14 at each side, plus 20 for an icon of 16 and its
// gap of 4. A label 40 wide with an icon gives 40 + 20 + 28 = 88.
int textButtonWidth(const CardButton &button)
{
    const QFontMetrics metrics(smallStyle(600).font());
    return metrics.horizontalAdvance(button.label) + (button.icon.isEmpty() ? 0 : 20) + 28;
}

class CardButtonAccessible final : public interaction::PaintedElementAccessible<KnowledgeCardList> {
public:
    CardButtonAccessible(KnowledgeCardList *owner, int card, int button)
        : PaintedElementAccessible(owner), m_card(card), m_button(button)
    {
    }
    // The button is held as two indexes and looked up on each call. After the cards are replaced
    // by fewer, the lookup returns null and this element reports itself invalid instead of keeping
    // a dead pointer.
    bool isValid() const override { return m_owner && m_owner->button(m_card, m_button); }
    QString text(QAccessible::Text t) const override
    {
        const CardButton *b = m_owner ? m_owner->button(m_card, m_button) : nullptr;
        if (!b || t != QAccessible::Name)
            return {};
        // An icon button has no label, so its tooltip becomes the name. The card's title follows
        // to tell equal buttons apart: "Pin" on a card titled "Coffee" reads "Pin: Coffee".
        const QString what = b->label.isEmpty() ? b->tooltip : b->label;
        return what + QStringLiteral(": ") + m_owner->cards().at(m_card).title;
    }
    QRect rect() const override
    {
        return m_owner ? onScreen(m_owner->viewport(), m_owner->buttonRect(m_card, m_button)) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Scrolled out of the viewport counts as invisible. So does a button that no longer
        // exists, since its rectangle is empty.
        s.invisible = !m_owner || !m_owner->viewport()->rect().intersects(m_owner->buttonRect(m_card, m_button));
        return s;
    }

protected:
    void press() override { m_owner->pressButton(m_card, m_button); }

private:
    int m_card;
    int m_button;
};

class CardTextAccessible final : public interaction::PaintedElementAccessible<KnowledgeCardList> {
public:
    CardTextAccessible(KnowledgeCardList *owner, int card) : PaintedElementAccessible(owner), m_card(card) {}
    bool isValid() const override { return m_owner && m_card < m_owner->cards().size(); }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        // The parts are joined in the order they are painted, from the chips at the top to the
        // footer, and read as one sentence with commas.
        const KnowledgeCard &card = m_owner->cards().at(m_card);
        QStringList parts;
        for (const CardChip &chip : card.chips)
            parts << chip.text;
        for (const CardLine &line : card.lines)
            parts << line.text;
        if (!card.boxText.isEmpty())
            parts << card.boxLabel + QLatin1Char(' ') + card.boxText;
        for (const QString &part : {card.footerStart, card.footerMiddle, card.footerEnd})
            if (!part.isEmpty())
                parts << part;
        return parts.join(QStringLiteral(", "));
    }
    QRect rect() const override { return m_owner ? onScreen(m_owner->viewport(), m_owner->cardRect(m_card)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_owner || !m_owner->viewport()->rect().intersects(m_owner->cardRect(m_card));
        return s;
    }
    // A card's text can't be pressed, so no action is offered; press below is empty for the same
    // reason.
    QStringList actionNames() const override { return {}; }

protected:
    void press() override {}

private:
    int m_card;
};

// Each card's text, then its buttons.
class CardListAccessible final : public interaction::KeyedListAccessible {
public:
    explicit CardListAccessible(KnowledgeCardList *list) : KeyedListAccessible(list) {}
    // The cards hold no current one: focus is the list's own.
    QAccessibleInterface *focusChild() const override { return QAccessibleWidget::focusChild(); }

private:
    KnowledgeCardList *list() const { return static_cast<KnowledgeCardList *>(widget()); }
    // Keys are built from positions: a first card with two buttons gives "text 0", "button 0 0",
    // "button 0 1", and the next card starts at "text 1". They name a place in the list, not a
    // particular entry.
    QStringList rowKeys() const override
    {
        QStringList keys;
        for (int i = 0; i < list()->cards().size(); ++i) {
            keys << QStringLiteral("text %1").arg(i);
            for (int b = 0; b < list()->buttonCount(i); ++b)
                keys << QStringLiteral("button %1 %2").arg(i).arg(b);
        }
        return keys;
    }
    QString currentKey() const override { return {}; }
    QAccessibleInterface *makeRow(const QString &key) const override
    {
        // Takes a key from rowKeys apart again: the second word is the card and, for a button, the
        // third is its running index. Both formats must change together.
        const int card = key.section(u' ', 1, 1).toInt();
        if (key.startsWith(QLatin1String("text ")))
            return new CardTextAccessible(list(), card);
        return new CardButtonAccessible(list(), card, key.section(u' ', 2, 2).toInt());
    }
};

QAccessibleInterface *cardListAccessibleFactory(const QString &className, QObject *object)
{
    // Null for other classes leaves them to the remaining factories. The name is compared as text,
    // so it has to follow the class if that or its namespace is renamed.
    if (className == QLatin1String("knowledge::KnowledgeCardList") && object && object->isWidgetType())
        return new CardListAccessible(static_cast<KnowledgeCardList *>(object));
    return nullptr;
}

} // namespace

KnowledgeCardList::KnowledgeCardList(QWidget *parent) : QAbstractScrollArea(parent)
{
    // The static makes the first list install the factory for the whole process, and later lists
    // skip it.
    static const bool installed = [] {
        QAccessible::installFactory(cardListAccessibleFactory);
        return true;
    }();
    (void)installed;
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, move events would arrive only while a mouse button is held, and hovering
    // would show nothing.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

void KnowledgeCardList::setCards(QList<KnowledgeCard> cards)
{
    m_cards = std::move(cards);
    // The old pair could point at a different button in the new cards, so the highlight is dropped
    // until the mouse moves again.
    m_hover = {-1, -1};
    // The scroll position is not reset. If the new content is shorter, setting the scroll bar's
    // range pulls it back to the new end.
    layoutCards();
    viewport()->update();
}

int KnowledgeCardList::textWidth() const
{
    // A viewport 400 wide leaves 368 for text. Below 72 the width stays at 40, so wrapping has
    // some room to work with.
    return std::max(40, viewport()->width() - 2 * kPadding);
}

int KnowledgeCardList::measured(CardLine::Kind kind, const QString &text, int width)
{
    // A resize measures anew; the cache holds at most a few lists' worth.
    if (m_heights.size() > 20000)
        m_heights.clear();
    // Width, kind and text each affect the wrapped height, so all three go into the key.
    const QString key = QString::number(width) + QChar(u'0' + int(kind)) + text;
    const auto held = m_heights.constFind(key);
    if (held != m_heights.constEnd())
        return *held;
    const int height = wrappedHeight(text, styleOf(kind).font(), width);
    m_heights.insert(key, height);
    return height;
}

void KnowledgeCardList::layoutCards()
{
    m_placed.clear();
    int top = 0;
    const int width = textWidth();
    for (const KnowledgeCard &card : m_cards) {
        Placed placed;
        placed.top = top;
        int height = kPadding + kHeaderHeight;
        for (const CardLine &line : card.lines) {
            const int h = measured(line.kind, line.text, width);
            placed.lineHeights.append(h);
            height += kLineGap + h;
        }
        if (!card.boxText.isEmpty() || !card.boxLabel.isEmpty()) {
            // Padding above and below, the label's row, a gap of 4 and the wrapped text: a label
            // 15 high over text 38 high makes 20 + 15 + 4 + 38 = 77. The text wraps at the width
            // inside the padding, which is narrower than the card's other lines.
            placed.boxHeight = 2 * kBoxPadding + QFontMetrics(smallStyle(400).font()).height() + 4
                               + measured(CardLine::Kind::body, card.boxText, width - 2 * kBoxPadding);
            height += kLineGap + 4 + placed.boxHeight;
        }
        if (!card.footerStart.isEmpty() || !card.footerMiddle.isEmpty() || !card.footerEnd.isEmpty())
            height += kLineGap + kFooterHeight;
        if (!card.footerButtons.isEmpty())
            height += kLineGap + 4 + kTextButtonHeight;
        height += kPadding;
        placed.height = height;
        m_placed.append(placed);
        top += height + kGap;
    }
    // Takes off the gap after the last card. With no cards this would be -12, hence the lower
    // bound of 0.
    m_contentHeight = std::max(0, top - kGap);
    // The range is what doesn't fit: 900 of content in a viewport of 600 scrolls from 0 to 300,
    // and shorter content not at all. When the bar appears it can narrow the viewport, and the
    // resize that follows lays the cards out again.
    verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

// Turns content coordinates into viewport ones: a card at 98 with the bar at 50 is drawn at 48. An
// unknown index gives a null rectangle, which buttonRect tests for.
QRect KnowledgeCardList::cardRect(int index) const
{
    if (index < 0 || index >= m_placed.size())
        return {};
    return QRect(0, m_placed[index].top - verticalScrollBar()->value(), viewport()->width(), m_placed[index].height);
}

int KnowledgeCardList::buttonCount(int card) const
{
    return card < 0 || card >= m_cards.size()
               ? 0
               : int(m_cards[card].headerButtons.size() + m_cards[card].footerButtons.size());
}

// Resolves the running index: with two header and two footer buttons, 3 is the second footer
// button. The pointer leads into m_cards, so it must not be kept across setCards.
const CardButton *KnowledgeCardList::button(int card, int index) const
{
    if (card < 0 || card >= m_cards.size() || index < 0)
        return nullptr;
    const KnowledgeCard &c = m_cards[card];
    if (index < c.headerButtons.size())
        return &c.headerButtons[index];
    index -= int(c.headerButtons.size());
    return index < c.footerButtons.size() ? &c.footerButtons[index] : nullptr;
}

QRect KnowledgeCardList::buttonRect(int card, int index) const
{
    const QRect box = cardRect(card);
    if (box.isNull())
        return {};
    const KnowledgeCard &c = m_cards[card];
    if (index < c.headerButtons.size()) {
        const int fromEnd = int(c.headerButtons.size()) - 1 - index;
        // Header buttons are placed from the right end, 30 apart, and reach 6 into the padding. On
        // a card 400 wide the last one covers 362 to 389 and the one before it 332 to 359.
        const int right = box.right() - kPadding + 6 - fromEnd * (kIconButton + 2);
        return QRect(right - kIconButton + 1, box.top() + kPadding, kIconButton, kIconButton);
    }
    index -= int(c.headerButtons.size());
    if (index >= c.footerButtons.size())
        return {};
    // Here right is the edge just past the button, 384 on a card 400 wide. Each later button moves
    // it left by its width and a gap of 8: if the last is 70 wide, the one before it ends at 306.
    int right = box.right() - kPadding + 1;
    for (int i = int(c.footerButtons.size()) - 1; i > index; --i)
        right -= textButtonWidth(c.footerButtons[i]) + 8;
    const int width = textButtonWidth(c.footerButtons[index]);
    // Anchored to the card's bottom instead of its lines. That works because layoutCards adds the
    // button row last, just before the bottom padding.
    return QRect(right - width, box.bottom() - kPadding - kTextButtonHeight + 1, width, kTextButtonHeight);
}

// Gives the card and button under the point, the card with -1 when it is not on a button, or -1
// twice in a gap or below the last card.
std::pair<int, int> KnowledgeCardList::buttonAt(const QPoint &point) const
{
    for (int i = 0; i < m_cards.size(); ++i) {
        if (!cardRect(i).contains(point))
            continue;
        for (int b = 0; b < buttonCount(i); ++b)
            if (buttonRect(i, b).contains(point))
                return {i, b};
        return {i, -1};
    }
    return {-1, -1};
}

void KnowledgeCardList::pressButton(int card, int index)
{
    // Mouse and assistive tools both end up here. An index that no longer exists, or a button
    // without a handler, does nothing.
    const CardButton *b = button(card, index);
    if (!b || !b->press)
        return;
    // The press may replace the cards (and this button) at once.
    const std::function<void()> press = b->press;
    press();
}

void KnowledgeCardList::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect visible = viewport()->rect();
    for (int i = 0; i < m_cards.size(); ++i) {
        const QRect box = cardRect(i);
        // Cards outside the viewport are skipped. Their places are already known, so nothing has
        // to be measured to find the visible ones.
        if (box.bottom() < visible.top() || box.top() > visible.bottom())
            continue;
        paintCard(painter, i, box);
    }
}

// y moves down by the same steps that layoutCards added up. If the two disagree, parts overlap or
// run out of the frame.
void KnowledgeCardList::paintCard(QPainter &painter, int index, const QRect &box) const
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const theme::Theme *theme = theme::themeOf(this);
    const KnowledgeCard &card = m_cards[index];
    const Placed &placed = m_placed[index];
    const qreal dpr = devicePixelRatioF();

    QPainterPath frame;
    // The inset of half a pixel puts the centre of the 1 px outline on pixel centres, so it stays
    // sharp and inside the card.
    frame.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(frame, colors.surface);
    painter.setPen(QPen(colors.border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);

    const int left = box.left() + kPadding;
    const int width = textWidth();
    int y = box.top() + kPadding;
    int x = left;
    // Header: chips, dot, note; buttons at the right end.
    const QFont chipFont = smallStyle(600).font();
    const QFontMetrics chipMetrics(chipFont);
    for (const CardChip &chip : card.chips) {
        const int iconWidth = chip.icon.isEmpty() ? 0 : 16;
        // 8 at each side and 16 more for an icon: text 50 wide with an icon gives 82, and the text
        // starts 24 in. The pill is 22 high in a header of 28, hence the offset of 3.
        const int w = chipMetrics.horizontalAdvance(chip.text) + iconWidth + 16;
        const QRectF pill(x, y + 3, w, 22);
        QColor fill = chip.color;
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(pill, 11, 11);
        if (!chip.icon.isEmpty())
            painter.drawPixmap(QRectF(x + 7, y + 7, 14, 14), icons::namedPixmap(chip.icon, 14, chip.color, dpr),
                               QRectF());
        painter.setFont(chipFont);
        painter.setPen(chip.color);
        painter.drawText(QRectF(x + 8 + iconWidth, y + 3, w - 16 - iconWidth, 22), Qt::AlignVCenter, chip.text);
        x += w + 8;
    }
    if (card.dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*card.dot);
        painter.drawEllipse(QRectF(x, y + 10, 8, 8));
        x += 16;
    }
    if (!card.headerNote.isEmpty()) {
        painter.setFont(smallStyle(400).font());
        painter.setPen(colors.textMuted);
        // The note gets what the chips and the dot leave over, less 80 kept free at the right end,
        // and is shortened with an ellipsis beyond 200.
        painter.drawText(QRect(x, y, std::max(0, left + width - x - 80), kHeaderHeight), Qt::AlignVCenter,
                         QFontMetrics(smallStyle(400).font()).elidedText(card.headerNote, Qt::ElideRight, 200));
    }
    if (!card.headerEnd.isEmpty()) {
        painter.setFont(smallStyle(400).font());
        painter.setPen(colors.textFaint);
        painter.drawText(QRect(left, y, width, kHeaderHeight), Qt::AlignVCenter | Qt::AlignRight, card.headerEnd);
    }
    for (int b = 0; b < card.headerButtons.size(); ++b) {
        const CardButton &button = card.headerButtons[b];
        const QRect r = buttonRect(index, b);
        if (m_hover == std::pair{index, b}) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.hoverOverlay);
            painter.drawRoundedRect(QRectF(r), 6, 6);
        }
        painter.drawPixmap(QRectF(r.center().x() - 8.5, r.center().y() - 8.5, 18, 18),
                           icons::namedPixmap(button.icon, 18, button.color.isValid() ? button.color : colors.textMuted, dpr),
                           QRectF());
    }
    y += kHeaderHeight;
    for (int l = 0; l < card.lines.size(); ++l) {
        const CardLine &line = card.lines[l];
        y += kLineGap;
        painter.setFont(styleOf(line.kind).font());
        // A line's own colour wins; without one, notes are muted and other kinds use the normal
        // text colour.
        painter.setPen(line.color.isValid() ? line.color
                                            : line.kind == CardLine::Kind::note ? colors.textMuted : colors.text);
        // Same font, width and height as in the layout, so the text breaks where it was measured
        // to break.
        painter.drawText(QRect(left, y, width, placed.lineHeights[l]), Qt::TextWordWrap, line.text);
        y += placed.lineHeights[l];
    }
    if (placed.boxHeight > 0) {
        y += kLineGap + 4;
        const QRectF boxRect(left, y, width, placed.boxHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme ? theme->scheme.surfaceContainerHighest : colors.backgroundSunken);
        painter.drawRoundedRect(boxRect, 8, 8);
        painter.setFont(smallStyle(400).font());
        painter.setPen(colors.textMuted);
        const int labelHeight = QFontMetrics(smallStyle(400).font()).height();
        painter.drawText(QRect(left + kBoxPadding, y + kBoxPadding, width - 2 * kBoxPadding, labelHeight), Qt::AlignLeft,
                         card.boxLabel);
        painter.setFont(styleOf(CardLine::Kind::body).font());
        painter.setPen(colors.text);
        // Undoes the sum made in layoutCards: a box of 77 with a label of 15 leaves 77 - 20 - 15 -
        // 4 = 38 for the text.
        painter.drawText(QRect(left + kBoxPadding, y + kBoxPadding + labelHeight + 4, width - 2 * kBoxPadding,
                               placed.boxHeight - 2 * kBoxPadding - labelHeight - 4),
                         Qt::TextWordWrap, card.boxText);
        y += placed.boxHeight;
    }
    if (!card.footerStart.isEmpty() || !card.footerMiddle.isEmpty() || !card.footerEnd.isEmpty()) {
        y += kLineGap;
        const QFont font = smallStyle(500).font();
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(card.footerStartColor.isValid() ? card.footerStartColor : colors.textMuted);
        painter.drawText(QRect(left, y, width, kFooterHeight), Qt::AlignVCenter, card.footerStart);
        // The middle text follows the start text at a distance of 16, while the end text is
        // aligned right over the full row.
        const int middleAt = left + metrics.horizontalAdvance(card.footerStart) + 16;
        painter.setPen(colors.textMuted);
        painter.drawText(QRect(middleAt, y, std::max(0, left + width - middleAt), kFooterHeight), Qt::AlignVCenter,
                         card.footerMiddle);
        painter.drawText(QRect(left, y, width, kFooterHeight), Qt::AlignVCenter | Qt::AlignRight, card.footerEnd);
        y += kFooterHeight;
    }
    const QFont buttonFont = smallStyle(600).font();
    for (int b = 0; b < card.footerButtons.size(); ++b) {
        const CardButton &button = card.footerButtons[b];
        // Footer buttons come after the header ones in the running index, so the header count is
        // added both here and for the hover test. Their place comes from buttonRect, not from y,
        // which keeps the painted button and the clickable area the same.
        const QRect r = buttonRect(index, int(card.headerButtons.size()) + b);
        const bool hovered = m_hover == std::pair{index, int(card.headerButtons.size()) + b};
        const QColor tone = button.color.isValid() ? button.color : colors.accent;
        painter.setPen(button.filled ? Qt::NoPen : QPen(colors.borderStrong, 1));
        QColor fill = button.filled ? tone : Qt::transparent;
        // Hovering darkens a filled button's own tone, while an outlined one, otherwise
        // transparent, gets the overlay colour.
        if (hovered)
            fill = button.filled ? tone.darker(110) : colors.hoverOverlay;
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        // Icon and label share one ink: the theme's onPrimary on a filled button, white if there
        // is no theme, and the button's own tone on an outlined one.
        const QColor ink = button.filled ? (theme ? theme->scheme.onPrimary : QColor(Qt::white)) : tone;
        int tx = r.left() + 14;
        if (!button.icon.isEmpty()) {
            painter.drawPixmap(QRectF(tx, r.center().y() - 7.5, 16, 16), icons::namedPixmap(button.icon, 16, ink, dpr),
                               QRectF());
            tx += 20;
        }
        painter.setFont(buttonFont);
        painter.setPen(ink);
        painter.drawText(QRect(tx, r.top(), r.right() - tx, r.height()), Qt::AlignVCenter, button.label);
    }
}

void KnowledgeCardList::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new width changes where lines wrap, and with it the height of a card and the place of
    // those below it.
    layoutCards();
}

void KnowledgeCardList::mouseMoveEvent(QMouseEvent *event)
{
    const auto [card, button] = buttonAt(event->position().toPoint());
    // Only buttons have a hover look, so a card without a button under the mouse is stored as no
    // hover at all.
    const std::pair<int, int> hover = button >= 0 ? std::pair{card, button} : std::pair{-1, -1};
    viewport()->setCursor(button >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Moves arrive constantly, so the viewport is repainted only when the highlighted button
    // changes.
    if (hover != m_hover) {
        m_hover = hover;
        viewport()->update();
    }
}

void KnowledgeCardList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const auto [card, button] = buttonAt(event->position().toPoint());
    // Acts on the press, not the release. Nothing may use the indexes after this call, because the
    // handler can replace the cards.
    if (button >= 0)
        pressButton(card, button);
}

void KnowledgeCardList::leaveEvent(QEvent *event)
{
    QAbstractScrollArea::leaveEvent(event);
    // No more moves arrive once the mouse has left, so the highlight has to be removed here.
    if (m_hover.first >= 0) {
        m_hover = {-1, -1};
        viewport()->update();
    }
}

bool KnowledgeCardList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto [card, button] = buttonAt(help->pos());
        // A button's tooltip comes first. Off the buttons the index is -1, for which the lookup
        // returns null.
        if (const CardButton *b = this->button(card, button); b && !b->tooltip.isEmpty()) {
            QToolTip::showText(help->globalPos(), b->tooltip, viewport());
            return true;
        }
        // The dot's tooltip shows anywhere on its card that has no button tooltip, not only over
        // the small dot.
        if (card >= 0 && m_cards[card].dot && !m_cards[card].dotTooltip.isEmpty()) {
            QToolTip::showText(help->globalPos(), m_cards[card].dotTooltip, viewport());
            return true;
        }
        // With nothing to say here, a tooltip still open from another spot is closed, and the
        // event counts as handled.
        QToolTip::hideText();
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace knowledge
