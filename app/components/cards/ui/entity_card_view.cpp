/*
 * Paints an entity card as one custom-drawn widget and handles its taps, its expansion and its
 * hover look. The view holds the card data and animation progress, a lift surface reports hover
 * and taps, and a face widget inside it calls back into the view for its height and its painting.
 * Measuring and painting both go through one cached layout, which depends on the width and on how
 * far the details are open, so a change of content or progress has to clear the cache before new
 * geometry is requested. Cards given as a source are rebuilt on show and on palette, style or font
 * changes, and the result goes through the same path as a card set directly.
 */
#include "app/components/cards/ui/entity_card_view.h"

#include "app/components/entities/ui/open_entity.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/hover_lift_surface.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "toolkit/time/clock.h"

#include <QDate>
#include <QEnterEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace cards {
namespace {

// Room round the surface for its shadow.
const QMargins kOuter(4, 2, 4, 8);
constexpr qreal kRadius = 10;
// Counted before kPad on the left, so content starts 3 + 12 = 15 px inside the surface there and
// ends 12 px inside it on the right.
constexpr qreal kStripe = 3;
constexpr qreal kPad = 12;
constexpr qreal kLeadingGap = 12;
constexpr qreal kChipGap = 8;
constexpr qreal kChipRunGap = 4;
constexpr qreal kEndIcon = 16;
constexpr qreal kEndGap = 8;
constexpr qreal kDetailGap = 8;
constexpr qreal kOpenButtonHeight = 24;

const theme::TextStyle kTitleStyle{14, 500, 0, 1.3, {}};
const theme::TextStyle kSubtitleStyle{12, 400, 0, 1.35, {}};
const theme::TextStyle kChipStyle{11, 500, 0, 1.3, {}};
const theme::TextStyle kBadgeStyle{10, 600, 0.3, 1.2, {}};
const theme::TextStyle kDetailStyle{12, 400, 0, 1.4, {}};
const theme::TextStyle kPercentStyle{11, 700, 0, 1.2, {}};
const theme::TextStyle kOpenStyle{12, 700, 0.5, 1.2, {}};
const theme::TextStyle kInitialsStyle{12, 700, 0, 1.0, {}};
const theme::TextStyle kMonthStyle{8, 700, 0.5, 1.0, {}};
const theme::TextStyle kDayStyle{14, 700, 0, 1.0, {}};
const theme::TextStyle kCaptionStyle{11, 700, 1.76, 1.3, {}};
constexpr qreal kCaptionGap = 4;
constexpr qreal kBarHeight = 6;
constexpr qreal kBarGap = 4;

// Both run from the same tap, so the chevron finishes turning 50 ms before the section has fully
// opened or closed.
const std::chrono::milliseconds kDetailsDuration{200};
const std::chrono::milliseconds kChevronDuration{150};
const std::chrono::milliseconds kHoverDuration{160};

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// Side of the square reserved for the leading element. The title column starts after it, so a new
// kind of leading that needs another size has to be added here as well as in paintCard.
qreal leadingSide(const CardLeading &leading)
{
    if (std::holds_alternative<DateTile>(leading))
        return 36;
    if (std::holds_alternative<CompletionMark>(leading))
        return 20;
    return 34;
}

// Draws a square icon whose size is in logical pixels. The pixmap is requested for the device's
// pixel ratio and then fitted to the logical target, so it stays sharp on high-density screens
// without growing.
void drawIcon(QPainter &p, char32_t codePoint, int size, const QColor &color, QPointF topLeft,
              bool mirrored = false)
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QPixmap image = icons::pixmap(codePoint, size, color, ratio);
    const QRectF target(topLeft, QSizeF(size, size));
    if (mirrored) {
        p.save();
        // Together with the scale below, this maps x to 2 * centre - x, which flips the icon in
        // place. With the centre at 20, a point at 13 lands on 27. Without the translation the
        // icon would land on the other side of the origin.
        p.translate(target.center().x() * 2, 0);
        p.scale(-1, 1);
        p.drawPixmap(target, image, QRectF(image.rect()));
        p.restore();
        return;
    }
    p.drawPixmap(target, image, QRectF(image.rect()));
}

// A chip's width and how it is drawn.
struct ChipLook {
    std::optional<char32_t> icon;
    int iconSize = 13;
    QString label;
    QColor color;
};

// Reduces the chip variants to one description, so that measuring in computeLayout and drawing in
// paintCard work from the same icon size and label.
ChipLook chipLook(const CardChip &chip, const theme::AppColors &colors)
{
    if (const auto *meta = std::get_if<MetaChip>(&chip))
        return {meta->icon, 13, meta->label, meta->color};
    if (const auto *due = std::get_if<DueChip>(&chip))
        return {due->recurring ? std::optional<char32_t>(0xE51F) : std::nullopt, 11, due->label,
                due->color};
    // The two earlier branches have returned by now, and std::get throws if the variant holds
    // anything but an IconMark, so a new chip kind needs its own branch above.
    const auto &mark = std::get<IconMark>(chip);
    (void)colors;
    return {mark.icon, mark.size, QString(), mark.color};
}

// Natural size of a chip before it is limited to the column. A 13 px icon with a label 40 px wide
// gives 13 + 4 + 40 = 57; the 4 px gap is added when both are present.
QSizeF chipSize(const ChipLook &look)
{
    qreal w = 0;
    if (look.icon)
        w += look.iconSize;
    if (!look.label.isEmpty()) {
        // The very large width keeps the label from being cut while it is measured; computeLayout
        // applies the real limit afterwards.
        const theme::TextBlock text(look.label, kChipStyle, 10000, 1, false);
        w += (look.icon ? 4 : 0) + text.size().width();
    }
    return {w, std::max<qreal>(look.iconSize, kChipStyle.linePixels())};
}

} // namespace

// Positions for one width and one opening. The header rectangles are in the face's coordinates,
// while the detail rectangles and openButton count from headerBottom and have to be shifted by it
// before use.
struct EntityCardView::Layout {
    QRectF surface;
    QRectF leading;
    qreal columnX = 0;
    qreal columnWidth = 0;
    std::optional<theme::TextBlock> title;
    qreal titleTop = 0;
    std::optional<theme::TextBlock> subtitle;
    qreal subtitleTop = 0;
    QList<QRectF> chips;
    QRectF trailing;
    QRectF endIcon;
    qreal headerBottom = 0;
    // Details, from the top of the section.
    struct Detail {
        QRectF rect;
        std::optional<theme::TextBlock> text;
    };
    QList<Detail> details;
    QRectF openButton;
    qreal detailsHeight = 0;
    qreal height = 0;
};

// The returned handler does nothing once the context widget is gone. The container is held by
// plain pointer and has no such guard, so it must outlive the handler's use. An explicit target
// takes precedence over the route chosen by kind.
CardOpenHandler cardOpener(QWidget *context, toolkit::state::Container &state)
{
    QPointer<QWidget> guard(context);
    toolkit::state::Container *container = &state;
    return [guard, container](const CardOpen &open) {
        if (!guard)
            return;
        if (open.target)
            entities::openCardTarget(guard, *container, *open.target, open.id);
        else
            entities::openEntityRoute(guard, *container, open.kind, open.id);
    };
}

// The painted card; the lift surface moves it.
class CardFace final : public QWidget {
public:
    explicit CardFace(EntityCardView *view) : m_view(view)
    {
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {360, heightForWidth(360)}; }
    QSize minimumSizeHint() const override { return {160, heightForWidth(160)}; }
    bool hasHeightForWidth() const override { return true; }
    // Answers from the view's layout, so the height given to the parent layout and the height
    // painted come from the same calculation.
    int heightForWidth(int width) const override { return m_view->heightForWidth(width); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        m_view->paintCard(p, width());
    }

private:
    EntityCardView *m_view;
};

EntityCardView::EntityCardView(EntityCard card, CardOpenHandler onOpen, QWidget *parent)
    : QWidget(parent), m_card(std::move(card)), m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("entityCard"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_card.title.text);
    m_face = new CardFace(this);
    m_lift = new interaction::HoverLiftSurface(m_face);
    // The filter sees a release before the lift surface handles it, which lets m_releaseAt be
    // stored ahead of the tap callback that reads it.
    m_lift->installEventFilter(this);
    connect(m_lift, &interaction::HoverLiftSurface::hoveredChanged, this, [this](bool) { pointerChanged(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_lift);
    // Needs m_lift, so it has to come after the surface is created.
    updateCursor();
}

// Delegates with an empty card so that the child widgets exist before the source runs, because
// setCard reaches for both of them. Building here already gives the size hints real content before
// the first show.
EntityCardView::EntityCardView(CardSource source, CardOpenHandler onOpen, QWidget *parent)
    : EntityCardView(EntityCard{}, std::move(onOpen), parent)
{
    m_source = std::move(source);
    buildFromSource();
}

EntityCardView::~EntityCardView() = default;

// Does nothing for a card that was given directly. For a card with a source, the result replaces
// whatever setCard stored before, so changes to such a card belong in the source.
void EntityCardView::buildFromSource()
{
    if (m_source)
        setCard(m_source(CardContext{theme::appColorsOf(this), toolkit::time::clock().now()}));
}

void EntityCardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Runs on each show event, not just the first, so text that depends on the current time and
    // colours that depend on the palette are up to date when the card reappears.
    buildFromSource();
}

void EntityCardView::setCard(EntityCard card)
{
    m_card = std::move(card);
    // New content without details puts the flag and both progress values back to closed at once,
    // with no animation and no expandedChanged. Content that still has details leaves them as they
    // were.
    if (!m_card.details && m_expanded) {
        m_expanded = false;
        m_detailsProgress = m_chevronProgress = 0;
    }
    setAccessibleName(m_card.title.text);
    // Whether the card can be tapped depends on its content, so the tap action is set again after
    // m_card has been replaced.
    updateCursor();
    relayout();
}

// Called for new content and for each step of the expand animations. The cache goes first, because
// the geometry updates make the parent layouts ask for the height again and an old entry could
// answer them. The final update repaints even when the size stays the same.
void EntityCardView::relayout()
{
    m_layouts.clear();
    m_face->updateGeometry();
    m_lift->updateGeometry();
    updateGeometry();
    m_face->update();
}

// Looks up the width together with the exact progress value. Content is not part of the key, which
// is why setCard and changeEvent have to empty the list. The layout is returned as a copy, so it
// stays valid when the cache changes later.
EntityCardView::Layout EntityCardView::layoutFor(int width) const
{
    for (const CachedLayout &cached : m_layouts)
        if (cached.width == width && cached.detailsProgress == m_detailsProgress)
            return *cached.layout;
    auto layout = std::make_shared<const Layout>(computeLayout(width));
    m_layouts.prepend({width, m_detailsProgress, layout});
    // Keeps the four newest entries. A hit does not move an entry forward, so the one dropped is
    // the one computed longest ago, not the one used longest ago.
    if (m_layouts.size() > 4)
        m_layouts.removeLast();
    return *layout;
}

// Works from the outside in: the sides claim their space first, the title column gets the rest,
// and the height follows from the wrapped text. At width 360 the surface runs from x = 4 to 356,
// so content lies between 19 and 344; a 34 px leading tile puts the column at 65.
EntityCardView::Layout EntityCardView::computeLayout(int width) const
{
    Layout l;
    const theme::AppColors colors = theme::appColorsOf(this);
    // The height is a placeholder here, and only the left, right, top and width are read from this
    // rectangle. The true height is known at the end.
    const QRectF surface = QRectF(0, 0, width, 0).marginsRemoved(QMarginsF(kOuter));
    const qreal left = surface.left() + kStripe + kPad;
    const qreal right = surface.right() - kPad;
    const qreal top = surface.top() + kPad;

    const qreal side = leadingSide(m_card.leading);
    l.leading = QRectF(left, top, side, side);
    l.columnX = left + side + kLeadingGap;
    qreal columnRight = right;
    if (m_card.details || m_card.onOpen) {
        // Centres the icon on the leading tile or the first title line, whichever is taller. With
        // a 34 px tile as the taller one, it sits (34 - 16) / 2 = 9 px below the top.
        l.endIcon = QRectF(right - kEndIcon, top + (std::max<qreal>(side, kTitleStyle.linePixels()) - kEndIcon) / 2,
                           kEndIcon, kEndIcon);
        columnRight = l.endIcon.left() - kEndGap;
    }
    if (m_card.trailing) {
        const theme::TextBlock badge(m_card.trailing->label, kBadgeStyle, 1000, 1, false);
        // Adds 6 px of padding on the left and right of the label and 2 px above and below it.
        const QSizeF size(badge.size().width() + 12, badge.size().height() + 4);
        l.trailing = QRectF(columnRight - size.width(), top + 1, size.width(), size.height());
        columnRight = l.trailing.left() - kEndGap;
    }
    // Clamped because a narrow card can have less room than the tile, badge and icon take, and a
    // negative width must not reach the text measuring.
    l.columnWidth = std::max<qreal>(0, columnRight - l.columnX);

    qreal y = top;
    l.title.emplace(m_card.title.text, kTitleStyle, l.columnWidth, m_card.title.maxLines);
    l.titleTop = y;
    y += l.title->size().height();
    if (m_card.subtitle) {
        y += 2;
        l.subtitle.emplace(m_card.subtitle->text, kSubtitleStyle, l.columnWidth, m_card.subtitle->maxLines);
        l.subtitleTop = y;
        y += l.subtitle->size().height();
    }
    if (!m_card.chips.isEmpty()) {
        y += 6;
        qreal x = l.columnX;
        qreal runHeight = 0;
        for (const CardChip &chip : m_card.chips) {
            const QSizeF size = chipSize(chipLook(chip, colors));
            // A chip wider than the whole column is narrowed to it, and paintCard then fits the
            // label into what is left.
            const qreal w = std::min(size.width(), l.columnWidth);
            // The first chip of a run stays where it is even if it fills the column, otherwise an
            // empty run would be added. In a 100 px column, chips of 40, 50 and 30 start at 0 and
            // 48; the third would span 106 to 136, so it opens a new run.
            if (x > l.columnX && x + w > l.columnX + l.columnWidth) {
                x = l.columnX;
                y += runHeight + kChipRunGap;
                runHeight = 0;
            }
            l.chips.append(QRectF(x, y, w, size.height()));
            x += w + kChipGap;
            runHeight = std::max(runHeight, size.height());
        }
        y += runHeight;
    }
    // Short text must not pull the details up into the leading tile, so the lower of the two edges
    // counts.
    l.headerBottom = std::max(y, l.leading.bottom());

    if (m_card.details) {
        const qreal detailLeft = left;
        const qreal detailWidth = std::max<qreal>(0, right - left);
        // Counts from headerBottom, not from the top of the card; paintCard translates by the same
        // amount and draws the divider at y = 10.
        qreal dy = 10 + 1; // the gap above the divider, and the divider
        for (const CardDetail &detail : *m_card.details) {
            dy += kDetailGap;
            Layout::Detail item;
            if (const auto *text = std::get_if<DetailText>(&detail)) {
                item.text.emplace(text->text, kDetailStyle, detailWidth, 0);
                item.rect = QRectF(detailLeft, dy, detailWidth, item.text->size().height());
            } else if (const auto *line = std::get_if<ContactLine>(&detail)) {
                // The 22 px are a 14 px icon and an 8 px gap, as drawn in paintCard. The row is at
                // least 16 px high so that the icon fits beside small text.
                item.text.emplace(line->text, kDetailStyle, std::max<qreal>(0, detailWidth - 22), 1, false);
                item.rect = QRectF(detailLeft, dy, detailWidth, std::max<qreal>(16, item.text->size().height()));
            } else if (const auto *guest = std::get_if<GuestRow>(&detail)) {
                item.text.emplace(guest->name, kDetailStyle, std::max<qreal>(0, detailWidth - 22), 1, false);
                item.rect = QRectF(detailLeft, dy, detailWidth, std::max<qreal>(16, item.text->size().height()));
            } else if (const auto *captioned = std::get_if<CaptionedText>(&detail)) {
                item.text.emplace(captioned->text, kDetailStyle, detailWidth, 0);
                item.rect = QRectF(detailLeft, dy, detailWidth,
                                   kCaptionStyle.linePixels() + kCaptionGap + item.text->size().height());
            } else {
                // The bar, then its percentage under it.
                item.rect = QRectF(detailLeft, dy, detailWidth, kBarHeight + kBarGap + kPercentStyle.linePixels());
            }
            dy += item.rect.height();
            l.details.append(std::move(item));
        }
        if (m_card.onOpen) {
            dy += kDetailGap;
            const theme::TextBlock label(m_card.openLabel, kOpenStyle, 1000, 1, false);
            // Icon, gap, label, and 6 px of padding at both ends: a 50 px label gives a button 81
            // px wide, aligned to the right edge of the content.
            const qreal w = 15 + 4 + label.size().width() + 12;
            l.openButton = QRectF(right - w, dy, w, kOpenButtonHeight);
            dy += kOpenButtonHeight;
        }
        l.detailsHeight = dy;
    }
    // The section is measured at full height and only the visible part scales with progress, so
    // its rows keep their places while the card opens. At progress 0.5, a 100 px section adds 50
    // px.
    const qreal shown = l.detailsHeight * m_detailsProgress;
    // headerBottom is a position, so the surface's top is subtracted to get a height. A closed
    // card with just a 34 px tile as its tallest part has headerBottom 48, giving 48 - 2 + 12 = 58
    // for the surface and 2 + 58 + 8 = 68 in total.
    const qreal surfaceHeight = (l.headerBottom - surface.top()) + shown + kPad;
    l.surface = QRectF(surface.left(), surface.top(), surface.width(), surfaceHeight);
    l.height = kOuter.top() + surfaceHeight + kOuter.bottom();
    return l;
}

QSize EntityCardView::sizeHint() const
{
    return {360, heightForWidth(360)};
}

QSize EntityCardView::minimumSizeHint() const
{
    return {160, heightForWidth(160)};
}

int EntityCardView::heightForWidth(int width) const
{
    // Rounded up, so a fractional height such as 68.2 becomes 69 and the bottom of the card is not
    // cut off.
    return int(std::ceil(layoutFor(width).height));
}

QRect EntityCardView::openButtonRect() const
{
    // The button counts as shown once the section is completely open. While it is still moving,
    // the empty result makes tapAt treat the whole card as one area.
    if (!m_card.onOpen || !m_card.details || m_detailsProgress < 1)
        return {};
    const Layout l = layoutFor(m_face->width());
    // Goes from section to face coordinates through headerBottom, then to the view through mapTo,
    // which takes in the face's current position inside the lift surface. The result is widened to
    // whole pixels.
    return l.openButton.translated(0, l.headerBottom).translated(m_face->mapTo(this, QPointF(0, 0))).toAlignedRect();
}

// Details come before opening: a card that has both toggles here, and its open action is reached
// through the button in tapAt.
void EntityCardView::tap()
{
    if (m_card.details) {
        m_expanded = !m_expanded;
        const qreal target = m_expanded ? 1.0 : 0.0;
        // Takes the animation pointer and the progress value by reference, so one piece of code
        // drives both member pairs. The inner capture of value refers to the view's own field and
        // remains valid after tap returns.
        auto animate = [this, target](QVariantAnimation *&animation, qreal &value,
                                      std::chrono::milliseconds duration, const QEasingCurve &curve) {
            // Removing the previous animation ends its updates, so two of them never write the
            // same value. The new one starts from the current progress, so a tap at 0.4 turns back
            // from there without a jump.
            delete animation;
            animation = new QVariantAnimation(this);
            animation->setStartValue(value);
            animation->setEndValue(target);
            connect(animation, &QVariantAnimation::valueChanged, this, [this, &value](const QVariant &v) {
                value = v.toReal();
                relayout();
            });
            lifecycle::playOrSettle(*animation, theme::Motion{duration, curve});
        };
        animate(m_detailsAnimation, m_detailsProgress, kDetailsDuration, theme::cubicCurve(0.42, 0, 0.58, 1));
        animate(m_chevronAnimation, m_chevronProgress, kChevronDuration, theme::cubicCurve(0.42, 0, 0.58, 1));
        // Receivers already see the new isExpanded(), while detailsProgress() may still be on its
        // way to it.
        emit expandedChanged(m_expanded);
        return;
    }
    if (m_card.onOpen && m_onOpen) {
        // A local copy keeps the callable alive during the call, even if opening something leads
        // to m_onOpen being destroyed.
        const CardOpenHandler handler = m_onOpen;
        handler(*m_card.onOpen);
    }
}

void EntityCardView::updateCursor()
{
    // The lift surface shows the click cursor while it has an action.
    if (m_card.isTappable())
        m_lift->setOnTap([this] { tapAt(m_releaseAt); });
    else
        m_lift->setOnTap({});
}

void EntityCardView::pointerChanged()
{
    // A press counts as hovered too, so isHovered() stays true while the card is held down;
    // animateHover tells the two apart.
    m_hovered = m_lift->isHovered() || m_lift->isPressed();
    m_pressed = m_lift->isPressed();
    animateHover();
}

// Starts from the present progress, so a quick change of pointer state eases back smoothly. Hover
// changes colours and shadow but no sizes, so a repaint is enough and the cached layouts stay.
void EntityCardView::animateHover()
{
    // Pressed shows the resting look.
    const qreal target = m_hovered && !m_pressed ? 1.0 : 0.0;
    delete m_hoverAnimation;
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setStartValue(m_hoverProgress);
    m_hoverAnimation->setEndValue(target);
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hoverProgress = v.toReal();
        m_face->update();
    });
    lifecycle::playOrSettle(*m_hoverAnimation, theme::Motion{kHoverDuration, theme::cubicCurve(0.2, 0.8, 0.2, 1.0)});
}

bool EntityCardView::eventFilter(QObject *watched, QEvent *event)
{
    // Where the tap ends decides between the open button and the rest of the card.
    if (watched == m_lift && event->type() == QEvent::MouseButtonRelease)
        m_releaseAt = m_face->mapFrom(m_lift, static_cast<QMouseEvent *>(event)->position());
    // The event is noted, not consumed, so the lift surface still gets the release.
    return QWidget::eventFilter(watched, event);
}

// The position arrives in face coordinates and is mapped to the view, because openButtonRect
// answers in the view's. A tap elsewhere on an expanded card goes to tap() and closes it.
void EntityCardView::tapAt(QPointF facePosition)
{
    const QRect open = openButtonRect();
    if (!open.isEmpty() && open.contains(m_face->mapTo(this, facePosition).toPoint())) {
        // A non-empty rectangle implies that m_card.onOpen is set, so it can be dereferenced
        // below. Without a handler the tap still ends here and does not collapse the card.
        const CardOpenHandler handler = m_onOpen;
        if (handler)
            handler(*m_card.onOpen);
        return;
    }
    tap();
}

void EntityCardView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange
        || event->type() == QEvent::FontChange) {
        // Cached text was measured with the old font and style. It is cleared here separately
        // because buildFromSource does nothing for a card without a source.
        m_layouts.clear();
        buildFromSource();
        m_face->update();
    }
}

// Draws at the positions found by computeLayout. Text blocks are built again with their colours,
// using the same styles, widths and line limits, so they break where they were measured; a size
// changed in one function has to change in the other.
void EntityCardView::paintCard(QPainter &p, int width) const
{
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    const Layout l = layoutFor(width);
    const qreal h = m_hoverProgress;

    // The surface, its outline, the stripe.
    if (h > 0)
        overlay::paintShadows(p, l.surface, kRadius, colors.shadowSmall, h);
    QPainterPath surface;
    // The half-pixel inset puts the centre of the 1 px outline in the middle of a pixel, so the
    // line stays crisp and inside the surface.
    surface.addRoundedRect(l.surface.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(surface, mix(colors.surface, colors.surfaceRaised, h));
    p.save();
    // The stripe is a plain rectangle; the clip gives it the card's rounded corners.
    p.setClipPath(surface);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF stripe = rtl ? QRectF(l.surface.right() - kStripe, l.surface.top(), kStripe, l.surface.height())
                              : QRectF(l.surface.left(), l.surface.top(), kStripe, l.surface.height());
    p.fillRect(stripe, m_card.accentColor);
    p.restore();
    p.setPen(QPen(mix(colors.border, colors.borderStrong, h), 1));
    p.setBrush(Qt::NoBrush);
    // Drawn after the fill and the stripe so that neither covers the outline.
    p.drawPath(surface);

    // Leading.
    const QRectF lead = l.leading;
    if (const auto *tile = std::get_if<IconTile>(&m_card.leading)) {
        QPainterPath path;
        path.addRoundedRect(lead, 9, 9);
        p.fillPath(path, withAlpha(tile->color, 0.15));
        drawIcon(p, tile->icon, 18, tile->iconColor.value_or(tile->color), lead.center() - QPointF(9, 9));
    } else if (const auto *avatar = std::get_if<AvatarTile>(&m_card.leading)) {
        // The outline's pen is still active here and would otherwise draw a ring around the
        // avatar.
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(QColor::fromRgb(0x7A8560), 0.15));
        p.drawEllipse(lead);
        const theme::TextBlock initials(avatar->initials, kInitialsStyle.withColor(colors.green), lead.width(), 1, false);
        initials.draw(p, QPointF(lead.left(), lead.center().y() - initials.size().height() / 2), lead.width(),
                      Qt::AlignHCenter);
    } else if (const auto *date = std::get_if<DateTile>(&m_card.leading)) {
        QPainterPath path;
        path.addRoundedRect(lead, 8, 8);
        p.fillPath(path, withAlpha(QColor::fromRgb(0x3E5766), 0.12));
        if (!date->date) {
            drawIcon(p, 0xF02F, 18, colors.slate, lead.center() - QPointF(9, 9));
        } else {
            // The year and day just complete a valid date for the locale to format; the month
            // alone is used.
            const QString month = QLocale().toString(QDate(2024, date->date->month(), 1), QStringLiteral("MMM")).toUpper();
            const theme::TextBlock m(month, kMonthStyle.withColor(colors.slate), lead.width(), 1, false);
            const theme::TextBlock d(QString::number(date->date->day()), kDayStyle.withColor(colors.slate), lead.width(), 1, false);
            // Month and day are centred as one block with 2 px between them. Heights of 8 and 14
            // give 24, so the block starts 12 px above the centre.
            const qreal total = m.size().height() + 2 + d.size().height();
            const qreal y = lead.center().y() - total / 2;
            m.draw(p, QPointF(lead.left(), y), lead.width(), Qt::AlignHCenter);
            d.draw(p, QPointF(lead.left(), y + m.size().height() + 2), lead.width(), Qt::AlignHCenter);
        }
    } else if (const auto *note = std::get_if<NoteTile>(&m_card.leading)) {
        QPainterPath path;
        path.addRoundedRect(lead, 8, 8);
        p.fillPath(path, withAlpha(QColor::fromRgb(0x3E5766), 0.10));
        drawIcon(p, note->pinned ? 0xF00C9 : 0xEFAE, 18, colors.slate, lead.center() - QPointF(9, 9));
    } else if (const auto *mark = std::get_if<CompletionMark>(&m_card.leading)) {
        p.setPen(QPen(mark->color, 2));
        p.setBrush(Qt::NoBrush);
        // A 2 px pen reaches 1 px to either side of its path, so this inset keeps the ring within
        // its 20 px square.
        p.drawEllipse(lead.adjusted(1, 1, -1, -1));
        if (mark->done)
            drawIcon(p, 0xE156, 14, mark->color, lead.center() - QPointF(7, 7));
    }

    // Title, subtitle, chips.
    const QColor titleColor = m_card.title.color.value_or(colors.text);
    const theme::TextBlock title(m_card.title.text, kTitleStyle.withColor(titleColor), l.columnWidth,
                                 m_card.title.maxLines);
    title.draw(p, QPointF(l.columnX, l.titleTop), l.columnWidth, Qt::AlignLeft);
    if (m_card.title.struckThrough) {
        p.setPen(QPen(titleColor, 1));
        const qreal line = kTitleStyle.linePixels();
        // Each line is measured on its own, so the strike ends with that line's text and not at
        // the column's edge. With a line height of 18, the second strike lies 18 + 9 + 0.5 = 27.5
        // px below titleTop.
        for (qsizetype i = 0; i < title.lineCount(); ++i) {
            const theme::TextBlock one(title.lineText(i), kTitleStyle, l.columnWidth, 1, false);
            const qreal y = l.titleTop + line * i + line / 2 + 0.5;
            p.drawLine(QPointF(l.columnX, y), QPointF(l.columnX + std::min(l.columnWidth, one.size().width()), y));
        }
    }
    if (m_card.subtitle) {
        const theme::TextBlock subtitle(m_card.subtitle->text,
                                        kSubtitleStyle.withColor(withAlpha(colors.textMuted, 0.85)),
                                        l.columnWidth, m_card.subtitle->maxLines);
        subtitle.draw(p, QPointF(l.columnX, l.subtitleTop), l.columnWidth, Qt::AlignLeft);
    }
    for (qsizetype i = 0; i < m_card.chips.size() && i < l.chips.size(); ++i) {
        const ChipLook look = chipLook(m_card.chips.at(i), colors);
        const QRectF box = l.chips.at(i);
        qreal x = box.left();
        if (look.icon) {
            drawIcon(p, *look.icon, look.iconSize, look.color, QPointF(x, box.center().y() - look.iconSize / 2.0));
            x += look.iconSize + 4;
        }
        if (!look.label.isEmpty()) {
            // The label gets what the icon leaves of a possibly narrowed chip: a 100 px box with a
            // 13 px icon has 83 px left.
            const qreal room = std::max<qreal>(0, box.right() - x);
            const theme::TextBlock text(look.label, kChipStyle.withColor(look.color), room, 1, false);
            text.draw(p, QPointF(x, box.center().y() - text.size().height() / 2), room, Qt::AlignLeft);
        }
    }

    // Trailing badge, then the chevron or the arrow.
    if (m_card.trailing) {
        QPainterPath badge;
        badge.addRoundedRect(l.trailing, 4, 4);
        p.fillPath(badge, withAlpha(m_card.trailing->color, 0.12));
        const theme::TextBlock text(m_card.trailing->label, kBadgeStyle.withColor(m_card.trailing->color),
                                    l.trailing.width(), 1, false);
        text.draw(p, QPointF(l.trailing.left(), l.trailing.center().y() - text.size().height() / 2),
                  l.trailing.width(), Qt::AlignHCenter);
    }
    if (m_card.details) {
        p.save();
        // The origin moves to the icon's centre so that it turns on the spot. It is upright at
        // progress 0 and has turned by 180 degrees at 1.
        p.translate(l.endIcon.center());
        p.rotate(180 * m_chevronProgress);
        drawIcon(p, 0xF82B, int(kEndIcon), colors.textSubtle, QPointF(-kEndIcon / 2, -kEndIcon / 2));
        p.restore();
    } else if (m_card.onOpen) {
        drawIcon(p, 0xF579, 14, colors.textFaint, l.endIcon.center() - QPointF(7, 7), rtl);
    }

    // The details section, clipped to the height it has opened to.
    const qreal shown = l.detailsHeight * m_detailsProgress;
    if (m_card.details && shown > 0) {
        p.save();
        // Set before the translation, in card coordinates. Done the other way round, the visible
        // window would slide down by headerBottom.
        p.setClipRect(QRectF(l.surface.left(), l.headerBottom, l.surface.width(), shown));
        p.translate(0, l.headerBottom);
        const qreal left = l.surface.left() + kStripe + kPad;
        const qreal right = l.surface.right() - kPad;
        p.fillRect(QRectF(left, 10, right - left, 1), colors.border);
        for (qsizetype i = 0; i < m_card.details->size() && i < l.details.size(); ++i) {
            const CardDetail &detail = m_card.details->at(i);
            const Layout::Detail &item = l.details.at(i);
            const QRectF r = item.rect;
            if (std::holds_alternative<DetailText>(detail)) {
                const theme::TextBlock text(std::get<DetailText>(detail).text, kDetailStyle.withColor(colors.textMuted),
                                            r.width(), 0);
                text.draw(p, r.topLeft(), r.width(), Qt::AlignLeft);
            } else if (const auto *line = std::get_if<ContactLine>(&detail)) {
                drawIcon(p, line->icon, 14, colors.textSubtle, QPointF(r.left(), r.center().y() - 7));
                const theme::TextBlock text(line->text, kDetailStyle.withColor(colors.text), r.width() - 22, 1, false);
                text.draw(p, QPointF(r.left() + 22, r.center().y() - text.size().height() / 2), r.width() - 22,
                          Qt::AlignLeft);
            } else if (const auto *guest = std::get_if<GuestRow>(&detail)) {
                drawIcon(p, guest->icon, 14, guest->color, QPointF(r.left(), r.center().y() - 7));
                const theme::TextBlock text(guest->name, kDetailStyle.withColor(colors.text), r.width() - 22, 1, false);
                text.draw(p, QPointF(r.left() + 22, r.center().y() - text.size().height() / 2), r.width() - 22,
                          Qt::AlignLeft);
            } else if (const auto *captioned = std::get_if<CaptionedText>(&detail)) {
                const theme::TextBlock caption(captioned->caption, kCaptionStyle.withColor(colors.textMuted), r.width(),
                                               1, false);
                caption.draw(p, r.topLeft(), r.width(), Qt::AlignLeft);
                const theme::TextBlock text(captioned->text, kDetailStyle.withColor(colors.textMuted), r.width(), 0);
                text.draw(p, QPointF(r.left(), r.top() + kCaptionStyle.linePixels() + kCaptionGap), r.width(),
                          Qt::AlignLeft);
            } else if (const auto *bar = std::get_if<ProgressBar>(&detail)) {
                const QRectF track(r.left(), r.top(), r.width(), kBarHeight);
                QPainterPath trackPath;
                trackPath.addRoundedRect(track, 4, 4);
                p.fillPath(trackPath, withAlpha(colors.text, 0.06));
                // The fill is limited to the track, while the percentage text and its colour come
                // from the bar as given. A value of 0.25 on a 300 px track fills 75 px.
                const qreal value = std::clamp(bar->value, 0.0, 1.0);
                if (value > 0) {
                    p.save();
                    // Intersecting keeps the section's own clip in force. Replacing it would let
                    // the bar show below the opened part during the animation.
                    p.setClipPath(trackPath, Qt::IntersectClip);
                    p.fillRect(QRectF(track.left(), track.top(), track.width() * value, kBarHeight), bar->color);
                    p.restore();
                }
                const theme::TextBlock text(progressPercentText(bar->value), kPercentStyle.withColor(bar->color),
                                            r.width(), 1, false);
                text.draw(p, QPointF(r.left(), track.bottom() + kBarGap), r.width(), Qt::AlignLeft);
            }
        }
        if (m_card.onOpen) {
            const QRectF b = l.openButton;
            drawIcon(p, 0xF57A, 15, m_card.accentColor, QPointF(b.left() + 6, b.center().y() - 7.5), rtl);
            const theme::TextBlock text(m_card.openLabel, kOpenStyle.withColor(m_card.accentColor), b.width(), 1, false);
            // The label starts 25 px into the button, after 6 px of padding, the 15 px icon and a
            // 4 px gap, which leaves the other 6 px of the measured width at its end.
            text.draw(p, QPointF(b.left() + 6 + 15 + 4, b.center().y() - text.size().height() / 2),
                      text.size().width(), Qt::AlignLeft);
        }
        p.restore();
    }
}

} // namespace cards
