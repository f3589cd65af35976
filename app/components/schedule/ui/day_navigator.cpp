/*
 * Shows a removable chip for the current day and opens a month popup anchored to the calendar
 * button. The shown day flows in through the setter, and a tap on the chip or a day in the grid
 * flows out through the caller's callbacks; neither changes the stored day, so the screen has to
 * pass the new one back in. The popup is built inside an overlay surface, which reports nothing
 * through its result: the picked day goes out by callback before the surface closes. Opening runs
 * as a coroutine that lasts as long as the surface.
 */
#include "app/components/schedule/ui/day_navigator.h"

#include "app/components/controls/ui/control_metrics.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/display/ui/small_views.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/month_grid.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme.h"
#include "toolkit/async/detached.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace schedule {

namespace {

constexpr char32_t kNavigatorCalendar = 0xEF11;
constexpr char32_t kNavigatorClose = 0xE16A;
constexpr int kChipGlyph = 14;
constexpr int kChipGap = 6;
constexpr int kChipPadX = 10;
constexpr int kChipHeight = 28;
constexpr int kPopupWidth = 300;
constexpr int kPopupPad = 12;
const theme::TextStyle kChipStyle{12, 700, 0.5, 1.3, {}};
const theme::TextStyle kPopupTitle{16, 700, 0, 1.3, {}};

// The colour is looked up at each paint and not stored, so a repaint after a theme change uses the
// new one.
class PopupGlyph final : public QWidget {
public:
    PopupGlyph() { setFixedSize(18, 24); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        overlay::drawGlyph(p, QRectF(rect()), kNavigatorCalendar, 18, theme::appColorsOf(this).textMuted);
    }
};

} // namespace

overlay::MenuPosition jumpToDayMenuPosition(const QRectF &button, const QSizeF &overlay)
{
    // The order is left, top, right, bottom. A button from x = 500 to 532 with its lower edge at
    // 60, in an overlay 800 wide, gives left 460, top 68 and right 800 − 532 + 40 = 308.
    return {button.left() - 40, button.bottom() + 8, overlay.width() - button.right() + 40, 0};
}

// ---- the chip -------------------------------------------------------------------------------

ShowingDayChip::ShowingDayChip(std::function<void()> onClear, QWidget *parent)
    : Pressable(nullptr, parent), m_fill(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("showingDayChip"));
    setCornerRadius(8);
    setMinimumTarget(0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap([onClear = std::move(onClear)] {
        interaction::haptics::selectionClick();
        if (onClear)
            onClear();
    });
    // The hover strength runs from 0 to 1 and is all the animation drives; painting reads it to
    // mix the fill.
    connect(m_fill, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hover = v.toReal();
        update();
    });
    connect(this, &Pressable::hoveredChanged, this, [this](bool hovered) {
        m_fill->stop();
        // The fade starts from the strength reached so far. If the pointer leaves at 0.4, it runs
        // from 0.4 to 0 instead of jumping to 1 first.
        m_fill->setStartValue(m_hover);
        m_fill->setEndValue(hovered ? 1.0 : 0.0);
        lifecycle::playOrSettle(*m_fill, theme::tokensOf(this).motion.fade);
    });
}

void ShowingDayChip::setDate(const LocalDate &date)
{
    m_text = QStringLiteral("Showing ") + dates::longDateLabel(date);
    setLabel(m_text);
    // The width depends on the text and the size policy is fixed, so the layout has to ask for the
    // size hint again. Without this a longer date would be cut off at the old width.
    updateGeometry();
    update();
}

QSize ShowingDayChip::sizeHint() const
{
    const qreal text = QFontMetricsF(kChipStyle.font()).horizontalAdvance(m_text);
    // A text 90.3 wide gives 10 + 90.3 + 6 + 14 + 10 = 130.3, rounded up to 131 so that the
    // fraction is not lost. Painting places text and glyph with the same constants, so both must
    // change together.
    return {int(std::ceil(kChipPadX + text + kChipGap + kChipGlyph + kChipPadX)), kChipHeight};
}

void ShowingDayChip::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The sunken fill, a shade deeper while hovered.
    QColor fill = controls::mixColor(colors.backgroundSunken, colors.border, 0.35 * m_hover);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), 8, 8);
    // Drawn after the fill and before the text, so the inherited background lies over the chip's
    // colour without covering its label.
    if (hasFocus())
        paintBackground(p);
    p.setFont(kChipStyle.font());
    p.setPen(colors.text);
    const qreal text = QFontMetricsF(kChipStyle.font()).horizontalAdvance(m_text);
    // One extra pixel of width keeps a rounding difference between measuring and drawing from
    // clipping the last letter.
    p.drawText(QRectF(kChipPadX, 0, text + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_text);
    overlay::drawGlyph(p, QRectF(kChipPadX + text + kChipGap, 0, kChipGlyph, height()), kNavigatorClose, kChipGlyph,
                       colors.textMuted);
}

// ---- the popup ------------------------------------------------------------------------------

JumpToDayPopup::JumpToDayPopup(std::optional<LocalDate> date, std::function<void(const LocalDate &)> onPicked,
                               std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("jumpToDayPopup"));
    setFixedWidth(kPopupWidth);
    const theme::AppColors colors = theme::appColorsOf(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kPopupPad);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(kPopupPad, 8, 6, 6);
    header->setSpacing(0);
    header->addWidget(new PopupGlyph, 0, Qt::AlignVCenter);
    header->addSpacing(8);
    header->addWidget(inkedLabel(QStringLiteral("Jump to day"), kPopupTitle, &theme::AppColors::text), 0,
                      Qt::AlignVCenter);
    header->addStretch(1);
    // The popup does not close itself. This button and the grid only call what they were given,
    // and the owner of the surface decides what happens to it.
    auto *close = new display::IconChipButton(kNavigatorClose, QStringLiteral("Close"), std::move(onClose), 20);
    close->setObjectName(QStringLiteral("jumpToDayClose"));
    close->setSide(32);
    header->addWidget(close, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addWidget(new display::FaintRule);
    column->addSpacing(8);
    m_grid = new MonthGrid(date, [onPicked = std::move(onPicked)](const LocalDate &day) {
        interaction::haptics::selectionClick();
        // An empty callback is allowed; the tap then gives just the haptic click.
        if (onPicked)
            onPicked(day);
    });
    auto *gridBox = new QHBoxLayout;
    gridBox->setContentsMargins(kPopupPad, 0, kPopupPad, 0);
    gridBox->addWidget(m_grid);
    column->addLayout(gridBox);
}

// ---- the navigator --------------------------------------------------------------------------

DayNavigator::DayNavigator(std::optional<LocalDate> shownDate, std::function<void(const LocalDate &)> onDateSelected,
                           std::function<void()> onClear, QWidget *parent)
    : QWidget(parent), m_onDateSelected(std::move(onDateSelected)), m_onClear(std::move(onClear))
{
    setObjectName(QStringLiteral("dayNavigator"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_chip = new ShowingDayChip([this] {
        if (m_onClear)
            m_onClear();
    });
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    // A click handler cannot await, so the coroutine is started detached, with a label that names
    // its origin.
    m_jump = new display::IconChipButton(
        kNavigatorCalendar, QStringLiteral("Jump to a day"),
        [this] { toolkit::async::runDetached(openJumpToDay(), QStringLiteral("[DayNavigator]")); }, 18);
    m_jump->setObjectName(QStringLiteral("jumpToDayButton"));
    row->addWidget(m_jump, 0, Qt::AlignVCenter);
    // Must come after the chip is created, since the setter uses it without a check.
    setShownDate(shownDate);
}

void DayNavigator::setShownDate(std::optional<LocalDate> shownDate)
{
    m_shownDate = shownDate;
    if (shownDate)
        m_chip->setDate(*shownDate);
    // With no day the chip is hidden and keeps its previous text, which cannot be seen and is
    // replaced before the chip is shown again.
    m_chip->setVisible(shownDate.has_value());
}

overlay::Surface *DayNavigator::popup() const { return m_popup.data(); }

QCoro::Task<> DayNavigator::openJumpToDay()
{
    interaction::haptics::selectionClick();
    overlay::OverlayStack *stack = overlay::OverlayStack::of(this);
    // Without an overlay stack there is nowhere to open the popup, and the coroutine ends at once.
    if (!stack)
        co_return;
    // If the button is not visible, the navigator's own rectangle serves as the anchor.
    const QWidget *located = m_jump->isVisible() ? static_cast<const QWidget *>(m_jump) : this;
    const QRectF button(located->mapTo(stack->window(), QPointF(0, 0)), QSizeF(located->size()));
    const overlay::MenuPosition at = jumpToDayMenuPosition(button, QSizeF(stack->size()));

    overlay::SurfaceSetup setup;
    setup.presentation = overlay::SurfacePresentation::popover;
    setup.options.width = kPopupWidth;
    setup.options.height = 420;
    // The stack leaves its own gap under an anchor; the card's top is the position's.
    setup.options.anchorRect = QRectF(at.left, at.top - overlay::kPopoverAnchorGap, 0, 0);
    // The popup gets the day as it stands now; a later call to the setter does not reach a grid
    // that is already open.
    const std::optional<LocalDate> date = m_shownDate;
    overlay::Surface *surface = overlay::Surface::open(this, setup, [this, date, guard = m_lifetime.guard()](
                                                                         overlay::Surface &s) -> QWidget * {
        auto *popup = new JumpToDayPopup(
            date,
            [this, guard, surface = &s](const LocalDate &day) {
                // The guard is tested first because the surface can still be open after the
                // navigator is gone. The member callback may be read only once the guard has
                // confirmed that the navigator exists.
                if (guard && m_onDateSelected)
                    m_onDateSelected(day);
                // The empty value is enough, as the day has already been handed over and the
                // result is not read.
                surface->close(QVariant());
            },
            [surface = &s] { surface->dismiss(); });
        // The keyboard starts on the popup, not on its close button.
        popup->setFocusPolicy(Qt::ClickFocus);
        // Click focus lets the popup hold the keyboard focus while leaving it out of the Tab
        // order.
        s.setInitialFocus(popup);
        return popup;
    });
    if (!surface)
        co_return;
    surface->setObjectName(QStringLiteral("jumpToDayMenu"));
    // Held through a QPointer, which turns null when the surface is destroyed, so the accessor
    // cannot return a dangling pointer.
    m_popup = surface;
    // No member is used after this wait, so the navigator may be destroyed while the popup is
    // open. Keep it that way, or check the lifetime guard before adding such a use.
    QCoro::Task<overlay::SurfaceResult> waiting = surface->result();
    (void)co_await std::move(waiting);
}

} // namespace schedule
