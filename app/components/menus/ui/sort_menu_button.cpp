/*
 * Draws a sort button and opens a popover list of its options, with dividers between the groups.
 * setFace() stores what to show; the button's painting, its size hint and the menu's rows are read
 * from that stored face. A tap calls openMenu(), which measures the list, opens the surface and
 * numbers the rows. Tapping a row closes the surface with its number, and the close handler hands
 * that number to picked(). The note and goal menus at the end supply inputs for this same
 * machinery.
 */
#include "app/components/menus/ui/sort_menu_button.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/focus_visibility.h"
#include "app/components/theme/ui/text_block.h"

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace menus {

namespace {

constexpr char32_t kSortGlyph = 0xE5D2;
constexpr char32_t kExpandGlyph = 0xE353;
constexpr char32_t kCheckGlyph = 0xE156;
constexpr int kFaceGlyph = 18;
constexpr int kFaceDot = 6;
constexpr int kFaceExpand = 16;
const theme::TextStyle kFaceLabel{12, 500, 0.5, 1.33, {}};

constexpr int kItemHeight = 48;
constexpr int kItemPadX = 8;
constexpr QMargins kBoxPadding{10, 4, 10, 4};
constexpr int kItemIcon = 20;
constexpr int kItemIconGap = 12;
constexpr int kItemCheck = 18;
constexpr int kDividerHeight = 16;
constexpr int kMenuPadY = 8;
constexpr int kMenuMinWidth = 220;
constexpr int kMenuMaxWidth = 320;
constexpr int kMenuBelow = 4;
const theme::TextStyle kItemLabel{14, 400, 0.25, 1.43, {}};
const theme::TextStyle kItemHint{11, 500, 0, 1.45, {}};
const theme::TextStyle kItemLabelBold{14, 700, 0.25, 1.43, {}};

// Draws the glyph centred in the box at the given size, whatever the box's own size. The origin
// moves to the box's centre first, so the mirroring scale flips the glyph in place. The pixmap is
// made for the device's pixel ratio, to stay sharp on scaled screens.
void paintGlyph(QPainter &p, const QRectF &box, SortGlyph glyph, int size, const QColor &color, bool rtl)
{
    const QPixmap image = icons::pixmap(glyph.codePoint, size, color, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.save();
    p.translate(box.center());
    if (glyph.mirrored && rtl)
        p.scale(-1, 1);
    p.drawPixmap(QRectF(-size / 2.0, -size / 2.0, size, size), image, QRectF(image.rect()));
    p.restore();
}

// Width of the text on one line; 1e6 stands for no limit on the room.
qreal textWidth(const QString &text, const theme::TextStyle &style)
{
    return theme::TextBlock(text, style, 1e6, 1, false).size().width();
}

// One option of the open menu.
class SortMenuItemView final : public interaction::Pressable {
public:
    SortMenuItemView(SortMenuItem item, QWidget *parent) : Pressable(nullptr, parent), m_item(std::move(item))
    {
        setObjectName(QStringLiteral("sortMenuItem"));
        setFixedHeight(kItemHeight);
        // A hint is read out after the label, as in "Label, hint"; without one the comma is left
        // out too.
        setLabel(m_item.hint.isEmpty() ? m_item.label : m_item.label + QStringLiteral(", ") + m_item.hint);
        setSelected(m_item.selected);
        setRadioMark(true);
        // The hover fill is drawn on the inner box.
        setHoverColor(QColor(Qt::transparent));
    }

    [[nodiscard]] const SortMenuItem &item() const { return m_item; }

    // The width at which the item shows uncut: 94 px of paddings, icon, gaps and check, plus the
    // wider of label and hint. A text of 150 px gives 244. The label is measured bold and the
    // check is counted for each item, so the menu's width does not depend on which one is selected
    // or current.
    [[nodiscard]] static int naturalWidth(const SortMenuItem &item)
    {
        const qreal text = std::max(textWidth(item.label, kItemLabelBold), textWidth(item.hint, kItemHint));
        return int(std::ceil(2 * kItemPadX + kBoxPadding.left() + kBoxPadding.right() + kItemIcon + kItemIconGap
                             + text + 8 + kItemCheck));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF box = QRectF(rect()).adjusted(kItemPadX, 2, -kItemPadX, -2);
        // Selection wins over hover: a selected item keeps its sunken fill and border under the
        // pointer.
        if (m_item.selected) {
            p.setPen(QPen(colors.borderStrong, 1));
            p.setBrush(colors.backgroundSunken);
            // Half a pixel inwards, so the 1 px border falls on whole pixels and inside the box.
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        } else if (isHovered() || isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors.hoverOverlay);
            p.drawRoundedRect(box, 8, 8);
        }
        if (hasFocus() && theme::isFocusVisible(this)) {
            p.setPen(QPen(colors.accent, 2));
            p.setBrush(Qt::NoBrush);
            // The 2 px ring is centred on its path, so the path sits 1 px in, with a radius 1 px
            // smaller to follow the box's corner.
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
        }
        const QRectF inner = box.marginsRemoved(QMarginsF(kBoxPadding));
        // Maps a distance from the leading edge to a rectangle, so the drawing below is written
        // once for both directions. With an inner width of 184, slot(0, 20) covers 0 to 20 from
        // the left, or 164 to 184 in a right-to-left layout.
        const auto slot = [&](qreal from, qreal w) {
            return rtl ? QRectF(inner.right() - from - w, inner.top(), w, inner.height())
                       : QRectF(inner.left() + from, inner.top(), w, inner.height());
        };
        paintGlyph(p, slot(0, kItemIcon), m_item.glyph, kItemIcon, colors.textMuted, rtl);
        const qreal textFrom = kItemIcon + kItemIconGap;
        // Just the current item gives up 26 px for the check. In a 220 px menu the inner width is
        // 184, which leaves 152 px of text, or 126 beside a check.
        const qreal textRoom = std::max<qreal>(0, inner.width() - textFrom - (m_item.current ? kItemCheck + 8 : 0));
        const theme::TextStyle labelStyle{kItemLabel.size, m_item.selected ? 700 : 400, kItemLabel.letterSpacing,
                                          kItemLabel.lineHeight, colors.text};
        const theme::TextBlock label(m_item.label, labelStyle, textRoom, 1, false);
        qreal textHeight = label.size().height();
        std::optional<theme::TextBlock> hint;
        if (!m_item.hint.isEmpty()) {
            hint.emplace(m_item.hint, kItemHint.withColor(colors.textMuted), textRoom, 1, false);
            textHeight += hint->size().height();
        }
        const QRectF textBox = slot(textFrom, textRoom);
        const Qt::Alignment align = rtl ? Qt::AlignRight : Qt::AlignLeft;
        // Label and hint are centred as one block, so a label without a hint sits in the middle of
        // the item.
        qreal y = textBox.top() + (textBox.height() - textHeight) / 2;
        label.draw(p, QPointF(textBox.left(), y), textRoom, align);
        if (hint)
            hint->draw(p, QPointF(textBox.left(), y + label.size().height()), textRoom, align);
        // The check follows `current`, while the fill, border and bold label follow `selected`;
        // the two flags are independent here.
        if (m_item.current)
            paintGlyph(p, slot(inner.width() - kItemCheck, kItemCheck), {kCheckGlyph, false}, kItemCheck, colors.text, rtl);
    }

private:
    SortMenuItem m_item;
};

class SortMenuDivider final : public QWidget {
public:
    explicit SortMenuDivider(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("sortMenuDivider"));
        setFixedHeight(kDividerHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(QPen(theme::appColorsOf(this).border, 1));
        // The middle of a pixel row: a height of 16 gives 8.5, so the 1 px line fills row 8
        // instead of straddling two rows.
        const qreal y = std::floor(height() / 2.0) + 0.5;
        p.drawLine(QPointF(0, y), QPointF(width(), y));
    }
};

} // namespace

SortMenuButtonBase::SortMenuButtonBase(QWidget *parent) : interaction::Pressable(nullptr, parent)
{
    setObjectName(QStringLiteral("sortMenuButton"));
    setCornerRadius(8);
    setOnTap([this] { openMenu(); });
}

// Replaces what the button shows. A menu that is already open was built from a copy of the earlier
// face and keeps its rows; the new groups appear the next time it is opened.
void SortMenuButtonBase::setFace(Face face)
{
    // Compared before the move below, while m_face still holds the old tooltip.
    if (face.tooltip != m_face.tooltip) {
        setLabel(face.tooltip);
        setTooltipText(face.tooltip);
    }
    m_face = std::move(face);
    // The size hint depends on the label, so the layout has to ask for it again.
    updateGeometry();
    update();
}

// Without a label the button is 18 + 2 * 8 = 34 px square. With a label 60 px wide it is 18 + 6 +
// 60 + 2 + 16 = 102 px plus 24 px of padding, so 126 by 30. paintEvent() repeats these gaps and
// paddings and must stay in step.
QSize SortMenuButtonBase::sizeHint() const
{
    QSize inner(kFaceGlyph, kFaceGlyph);
    QMargins pad(8, 8, 8, 8);
    if (m_face.label) {
        const theme::TextStyle bold{kFaceLabel.size, 700, kFaceLabel.letterSpacing, kFaceLabel.lineHeight, {}};
        // Room for the bold label, so the button keeps its width when it turns active.
        const qreal label = std::max(textWidth(*m_face.label, kFaceLabel), textWidth(*m_face.label, bold));
        inner.setWidth(int(std::ceil(kFaceGlyph + 6 + label + 2 + kFaceExpand)));
        pad = QMargins(12, 6, 12, 6);
    }
    return (inner + QSize(pad.left() + pad.right(), pad.top() + pad.bottom()));
}

void SortMenuButtonBase::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    paintBackground(p);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QColor ink = m_face.active ? colors.text : colors.textMuted;
    const QSize hint = sizeHint();
    const int padX = m_face.label ? 12 : 8;
    // The content centred as the hint lays it out.
    const qreal left = (width() - hint.width()) / 2.0 + padX;
    const qreal mid = height() / 2.0;
    const qreal contentWidth = hint.width() - 2 * padX;
    // Takes a distance from the content's leading edge and returns a 24 px high box around the
    // middle line, swapped to the other side in right-to-left layouts.
    const auto at = [&](qreal from, qreal w) {
        return rtl ? QRectF(left + contentWidth - from - w, mid - 12, w, 24) : QRectF(left + from, mid - 12, w, 24);
    };
    // Trims the 24 px band by 3 px above and below to the glyph's 18 px square, since the dot is
    // placed from this box's corner.
    const QRectF glyphBox = at(0, kFaceGlyph).adjusted(0, 12 - kFaceGlyph / 2.0, 0, -(12 - kFaceGlyph / 2.0));
    paintGlyph(p, glyphBox, {kSortGlyph, true}, kFaceGlyph, ink, rtl);
    if (m_face.active) {
        // Over the glyph's top trailing corner, 2 px beyond it.
        const qreal cx = rtl ? glyphBox.left() - 2 + kFaceDot / 2.0 : glyphBox.right() + 2 - kFaceDot / 2.0;
        const qreal cy = glyphBox.top() - 2 + kFaceDot / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        p.drawEllipse(QPointF(cx, cy), kFaceDot / 2.0, kFaceDot / 2.0);
    }
    if (m_face.label) {
        const theme::TextStyle style{kFaceLabel.size, m_face.active ? 700 : 500, kFaceLabel.letterSpacing,
                                     kFaceLabel.lineHeight, ink};
        // What the size hint left for the label once glyph, gaps and expand glyph are taken off.
        // The extra 0.5 px given to the text below is slack for a label that just fills this room.
        const qreal room = contentWidth - kFaceGlyph - 6 - 2 - kFaceExpand;
        const theme::TextBlock label(*m_face.label, style, room + 0.5, 1, false);
        const QRectF box = at(kFaceGlyph + 6, room);
        label.draw(p, QPointF(box.left(), mid - label.size().height() / 2), room + 0.5, rtl ? Qt::AlignRight : Qt::AlignLeft);
        paintGlyph(p, at(contentWidth - kFaceExpand, kFaceExpand), {kExpandGlyph, false}, kFaceExpand, ink, rtl);
    }
}

overlay::Surface *SortMenuButtonBase::openMenu()
{
    // Asking again while the menu is open returns the same surface instead of stacking a second
    // one.
    if (m_menu && m_menu->isOpen())
        return m_menu;
    int width = kMenuMinWidth;
    // The height is worked out before the rows exist, so it must match the list built below:
    // margins, item and divider heights, no spacing. Groups of 3 and 1 items give 16 + 4 * 48 + 16
    // = 224 px.
    int height = 2 * kMenuPadY;
    for (qsizetype g = 0; g < m_face.groups.size(); ++g) {
        if (g > 0)
            height += kDividerHeight;
        for (const SortMenuItem &item : m_face.groups.at(g)) {
            width = std::max(width, SortMenuItemView::naturalWidth(item));
            height += kItemHeight;
        }
    }
    // Texts wider than 226 px reach this limit and have to fit the room the item has left.
    width = std::min(width, kMenuMaxWidth);

    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::popover;
    setup.options.width = width;
    setup.options.height = height;
    // The closures below can run after the button is destroyed, so they hold a guarded pointer and
    // test it first.
    const QPointer<SortMenuButtonBase> self(this);
    // The stack leaves its own gap under an anchor; the menu sits 4 px under the button.
    setup.options.anchorSource = [self]() -> std::optional<QRectF> {
        if (!self || !self->window())
            return std::nullopt;
        const QRectF r(self->mapTo(self->window(), QPointF(0, 0)), QSizeF(self->size()));
        return r.adjusted(0, 0, 0, kMenuBelow - overlay::kPopoverAnchorGap);
    };
    setup.options.anchorRect = setup.options.anchorSource();
    // A copy for the builder, so that it does not depend on the button or on a later setFace().
    const Face face = m_face;
    overlay::Surface *surface = overlay::Surface::open(this, setup, [face, width](overlay::Surface &s) -> QWidget * {
        auto *list = new QWidget;
        list->setObjectName(QStringLiteral("sortMenu"));
        list->setAccessibleName(face.tooltip);
        list->setFixedWidth(width);
        auto *layout = new QVBoxLayout(list);
        layout->setContentsMargins(0, kMenuPadY, 0, kMenuPadY);
        layout->setSpacing(0);
        // Runs on across the groups and skips dividers: with groups of 3 and 2 items, the second
        // group starts at 3. picked() receives this flat number, so it must count the options in
        // the same order.
        int index = 0;
        for (qsizetype g = 0; g < face.groups.size(); ++g) {
            if (g > 0)
                layout->addWidget(new SortMenuDivider(list));
            for (const SortMenuItem &item : face.groups.at(g)) {
                auto *view = new SortMenuItemView(item, list);
                // Picking just closes the surface with the index as its result; the selection is
                // reported from the close handler below.
                view->setOnTap([surface = &s, index] { surface->close(index); });
                layout->addWidget(view);
                ++index;
            }
        }
        return list;
    });
    if (!surface)
        return nullptr;
    // Starts from the card's present look, so that everything but the border and radius stays as
    // it was. Another kind of card is left alone.
    if (auto *card = dynamic_cast<overlay::SurfaceCard *>(surface->card())) {
        overlay::CardLook look = card->look();
        look.border = Qt::transparent;
        look.radius = 12;
        card->setLook(look);
    }
    m_menu = surface;
    // An empty result means the menu closed without a pick: no feedback is given and picked() is
    // not called.
    surface->onClosed([self](const overlay::SurfaceResult &result) {
        if (!self || !result)
            return;
        interaction::haptics::selectionClick();
        self->picked(result->toInt());
    });
    return surface;
}

// ---- the two shipped menus -----------------------------------------------------------------

NoteSortMenu::Inputs noteSortMenuInputs(models::NoteSortOption current,
                                        std::function<void(models::NoteSortOption)> onChange)
{
    using O = models::NoteSortOption;
    SortOptionSet<O> options{noteSortGroups(), [](O o) { return sortOptionGlyph(o); },
                             [](O o) { return sortOptionLabel(o); }, [](O o) { return sortOptionHint(o); }, {}};
    // A manual order counts as inactive and every other one as active. No button label is passed,
    // unlike in the goal menu.
    return {current, std::move(onChange), QStringLiteral("Sort notes"), std::move(options), current != O::manual,
            std::nullopt};
}

NoteSortMenu *makeNoteSortMenu(models::NoteSortOption current, std::function<void(models::NoteSortOption)> onChange,
                               QWidget *parent)
{
    // The parent, when given, owns the button; with a null parent the caller does.
    return new NoteSortMenu(noteSortMenuInputs(current, std::move(onChange)), parent);
}

GoalSortMenu::Inputs goalSortMenuInputs(models::GoalSortOption current,
                                        std::function<void(models::GoalSortOption)> onChange)
{
    using O = models::GoalSortOption;
    SortOptionSet<O> options{goalSortGroups(), [](O o) { return sortOptionGlyph(o); },
                             [](O o) { return sortOptionLabel(o); }, [](O o) { return sortOptionHint(o); }, {}};
    // Here the last value is a label made from the current order, so fresh inputs are needed
    // whenever the order changes.
    return {current, std::move(onChange), QStringLiteral("Sort goals"), std::move(options), current != O::manual,
            goalSortButtonLabel(current)};
}

GoalSortMenu *makeGoalSortMenu(models::GoalSortOption current, std::function<void(models::GoalSortOption)> onChange,
                               QWidget *parent)
{
    return new GoalSortMenu(goalSortMenuInputs(current, std::move(onChange)), parent);
}

} // namespace menus
