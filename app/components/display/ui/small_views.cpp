/*
 * Lays out and paints small widgets by hand, mostly without Qt layouts. In the banner and the
 * count label, the arithmetic that sizes the widget is repeated or shared when it is painted, so a
 * change to one side must be made to the other as well. Colours are read from the theme at paint
 * time rather than stored, except those a caller passes in and the banner's fixed border. The last
 * widget takes its width from the window around it and therefore listens to that window's resize
 * events.
 */
#include "app/components/display/ui/small_views.h"

#include "app/components/dates/state/day_labels.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/overlay/ui/glyphs.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/mention_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace display {

namespace {

constexpr int kBannerPadding = 12;
constexpr int kBannerIcon = 18;
constexpr int kBannerGap = 10;
constexpr int kBannerActionGap = 8;
const QColor kBannerBorder(0xF4, 0xC8, 0xBB);

// Used both to measure and to draw the message, so lines wrap at the same places in both. It
// carries no colour of its own; paintEvent sets the pen.
theme::TextStyle bannerMessageStyle()
{
    return theme::TextStyle{12, 400, 0, 1.35, {}};
}

// The banner's compact text button: 12 by 6 px of inner space round an 11 px bold label.
class BannerActionButton final : public interaction::Pressable {
public:
    BannerActionButton(QString label, std::function<void()> onTap, QWidget *parent)
        : interaction::Pressable(nullptr, parent), m_label(std::move(label))
    {
        setObjectName(QStringLiteral("noticeBannerAction"));
        setLabel(m_label);
        setCornerRadius(6);
        setMinimumTarget(0);
        setOnTap(std::move(onTap));
        setFocusPolicy(Qt::StrongFocus);
    }

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        // Rounding up before adding the padding keeps a fractional width from clipping the text: a
        // label 41.3 px wide gives 42 + 24 = 66.
        return QSize(int(std::ceil(fm.horizontalAdvance(m_label))) + 24, int(std::ceil(fm.height())) + 12);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintBackground(p);
        p.setFont(font());
        p.setPen(theme::appColorsOf(this).accent);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }

    // Hides QWidget::font() within this class, so measuring and drawing use the same bold font
    // whatever font the widget inherits.
    QFont font() const { return theme::TextStyle{11, 700, 0, 1.0, {}}.font(); }

private:
    QString m_label;
};

} // namespace

// ---- NoticeBanner ---------------------------------------------------------------------------

NoticeBanner::NoticeBanner(char32_t glyph, QString message, std::optional<Action> action, QMargins outer,
                           QWidget *parent)
    : QWidget(parent), m_glyph(glyph), m_message(std::move(message)), m_outer(outer)
{
    setObjectName(QStringLiteral("noticeBanner"));
    setAccessibleName(m_message);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped text grows taller as the banner narrows, so layouts have to ask heightForWidth()
    // instead of relying on the size hint alone.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The banner is the button's parent and so deletes it. A null m_action means "no action" in
    // the sums below.
    if (action)
        m_action = new BannerActionButton(action->label, std::move(action->onTap), this);
}

QRect NoticeBanner::boxRect() const
{
    return rect().marginsRemoved(m_outer);
}

int NoticeBanner::messageWidth(int width) const
{
    // A 360 px banner without outer margins leaves 360 - 24 - 18 - 10 = 308 px for the message. A
    // 66 px action button takes 8 + 66 more, leaving 234.
    int inner = width - m_outer.left() - m_outer.right() - 2 * kBannerPadding - kBannerIcon - kBannerGap;
    if (m_action)
        inner -= kBannerActionGap + m_action->sizeHint().width();
    // A very narrow banner would give zero or less; the floor of 1 keeps the wrapping rectangle
    // valid.
    return std::max(inner, 1);
}

QRect NoticeBanner::messageRect() const
{
    const QRect box = boxRect();
    const int width = messageWidth(this->width());
    // The 100000 px height is only room to wrap in, so the measured height depends on the width
    // alone.
    const int height = QFontMetrics(bannerMessageStyle().font())
                           .boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, m_message)
                           .height();
    const int x = box.left() + kBannerPadding + kBannerIcon + kBannerGap;
    // QRect::center() rounds down for even heights, which the + 1 makes up for: in a box 42 px
    // high from 0 the centre is 20, so an 18 px text starts at 20 - 9 + 1 = 12, with 12 px left
    // below it.
    return QRect(x, box.center().y() - height / 2 + 1, width, height);
}

int NoticeBanner::heightForWidth(int width) const
{
    const int text = QFontMetrics(bannerMessageStyle().font())
                         .boundingRect(QRect(0, 0, messageWidth(width), 100000), Qt::TextWordWrap, m_message)
                         .height();
    // The tallest of icon, text and button sets the row. A single 16 px line still gives 18, so
    // the banner is 24 + 18 = 42 px high plus its outer margins.
    int row = std::max(kBannerIcon, text);
    if (m_action)
        row = std::max(row, m_action->sizeHint().height());
    return m_outer.top() + m_outer.bottom() + 2 * kBannerPadding + row;
}

QSize NoticeBanner::sizeHint() const
{
    const int width = 360;
    return QSize(width, heightForWidth(width));
}

QSize NoticeBanner::minimumSizeHint() const
{
    // The same terms as in messageWidth(), with 60 px kept for the message; a part added to the
    // row must be counted in both.
    const int width = m_outer.left() + m_outer.right() + 2 * kBannerPadding + kBannerIcon + kBannerGap + 60
                    + (m_action ? kBannerActionGap + m_action->sizeHint().width() : 0);
    return QSize(width, heightForWidth(width));
}

void NoticeBanner::resizeEvent(QResizeEvent *)
{
    if (!m_action)
        return;
    const QRect box = boxRect();
    const QSize size = m_action->sizeHint();
    // QRect::right() is left + width - 1, hence the + 1. In a 360 px box a 66 px button starts at
    // 359 - 12 - 66 + 1 = 282, which is 8 px after a 234 px message starting at 40.
    m_action->setGeometry(box.right() - kBannerPadding - size.width() + 1, box.center().y() - size.height() / 2 + 1,
                          size.width(), size.height());
}

void NoticeBanner::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel inset puts the centre of the 1 px border on pixel centres, so it stays sharp
    // and inside the box.
    const QRectF box = QRectF(boxRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kBannerBorder, 1));
    p.setBrush(colors.accentTint);
    p.drawRoundedRect(box, 12, 12);
    const QRect text = messageRect();
    const int iconTop = boxRect().center().y() - kBannerIcon / 2 + 1;
    p.drawPixmap(QPoint(boxRect().left() + kBannerPadding, iconTop),
                 icons::pixmap(m_glyph, kBannerIcon, colors.accent, devicePixelRatioF()));
    p.setFont(bannerMessageStyle().font());
    p.setPen(colors.text);
    p.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, m_message);
}

// ---- CountLabel -----------------------------------------------------------------------------

CountLabel::CountLabel(qint64 count, QString noun, std::optional<QString> plural, QWidget *parent)
    : QWidget(parent), m_count(count), m_noun(std::move(noun)), m_plural(std::move(plural))
{
    setObjectName(QStringLiteral("countLabel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    updateLabel();
}

void CountLabel::setCount(qint64 count)
{
    // An unchanged count costs neither a new layout nor a repaint.
    if (count == m_count)
        return;
    m_count = count;
    updateLabel();
    // The size policy is fixed, so the layout must be told that the hint may have changed, as when
    // 999 becomes 1,000.
    updateGeometry();
    update();
}

QString CountLabel::text() const
{
    return overlay::formatThousands(m_count);
}

void CountLabel::updateLabel()
{
    setAccessibleName(overlay::pluralize(m_count, m_noun, m_plural));
}

theme::TextStyle CountLabel::style() const
{
    return theme::TextStyle{11, 500, 0, 1.3, theme::appColorsOf(this).textSubtle};
}

// Digits take the widest digit's width, so a changing count keeps its width; "," and "-" their own.
QSize CountLabel::sizeHint() const
{
    // Adds up the same slots that paintEvent walks through. With a 7 px digit cell and a 3 px
    // comma, "1,234" needs 4 * 7 + 3 = 31 px.
    const QFontMetricsF fm(style().font());
    const qreal cell = structure::tabularDigitWidth(style());
    qreal width = 0;
    for (const QChar c : text())
        width += c.isDigit() ? cell : fm.horizontalAdvance(c);
    return QSize(int(std::ceil(width)), int(std::ceil(style().linePixels())));
}

void CountLabel::paintEvent(QPaintEvent *)
{
    const theme::TextStyle s = style();
    QPainter p(this);
    p.setFont(s.font());
    p.setPen(s.color);
    const QFontMetricsF fm(s.font());
    const qreal cell = structure::tabularDigitWidth(s);
    qreal x = 0;
    // Centres the font's line in the widget: with a height of 15, a font height of 13 and an
    // ascent of 10, the baseline is at 1 + 10 = 11.
    const qreal baseline = (height() - fm.height()) / 2 + fm.ascent();
    for (const QChar c : text()) {
        const qreal advance = fm.horizontalAdvance(c);
        const qreal slot = c.isDigit() ? cell : advance;
        // A digit narrower than its cell is centred in it, so a 5 px "1" in a 7 px cell starts 1
        // px in. For other characters slot and advance are equal and the shift is zero.
        p.drawText(QPointF(x + (slot - advance) / 2, baseline), QString(c));
        x += slot;
    }
}

void CountLabel::changeEvent(QEvent *event)
{
    // Only the colour depends on the palette, so a repaint is enough and the size hint stands.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

// ---- DayChip --------------------------------------------------------------------------------

DayChip::DayChip(const toolkit::time::LocalDate &date, std::function<void()> onTap, bool selected, QWidget *content,
                 QWidget *parent)
    : interaction::Pressable(content, parent), m_date(date), m_tooltip(tooltipFor(date))
{
    setObjectName(QStringLiteral("dayChip"));
    setCornerRadius(4);
    setOnTap(std::move(onTap));
    setSelected(selected);
    setLabel(m_tooltip);
    setTooltipText(m_tooltip);
    setFocusPolicy(Qt::StrongFocus);
}

QString DayChip::tooltipFor(const toolkit::time::LocalDate &date)
{
    // Static because the constructor calls it while the members are still being set up. The year
    // is left out, so the same day in two years reads alike.
    return QString::number(date.day()) + QLatin1Char(' ') + dates::monthName(date.month());
}

QSize DayChip::sizeHint() const
{
    // Without content, a 20 px square stands in. With a touch target of 32, content 20 px wide
    // gives 32 by 32 and content 30 px wide gives 42 by 32; the content's height is not
    // considered.
    const QSize inner = child() ? child()->sizeHint() : QSize(20, 20);
    const int side = interaction::touchTargetSize(this);
    return QSize(std::max(side, inner.width() + 12), side);
}

void DayChip::paintBackground(QPainter &painter)
{
    // The tint goes down before the base class paints, so what the base draws, such as a hover
    // fill, lies over it and stays visible.
    if (isSelected()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::appColorsOf(this).accentTint);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius(), cornerRadius());
    }
    interaction::Pressable::paintBackground(painter);
}

// ---- IconChipButton -------------------------------------------------------------------------

IconChipButton::IconChipButton(char32_t glyph, const QString &label, std::function<void()> onTap, int iconSize,
                               std::optional<QColor> color, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_glyph(glyph), m_iconSize(iconSize), m_color(std::move(color))
{
    setLabel(label);
    setTooltipText(label);
    setCornerRadius(6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setOnTap(std::move(onTap));
}

void IconChipButton::setSide(std::optional<int> side)
{
    // Kept here for sizeHint() and also handed to the base class, so both work from the same
    // value.
    m_side = side;
    setMinimumTarget(side);
}

QSize IconChipButton::sizeHint() const
{
    // The button never asks for less than its icon: a side of 16 with a 20 px icon gives 20 by 20.
    const int side = std::max(m_side.value_or(interaction::touchTargetSize(this)), m_iconSize);
    return {side, side};
}

void IconChipButton::paintEvent(QPaintEvent *)
{
    const QColor ink = m_color.value_or(theme::appColorsOf(this).textMuted);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    // Mirroring needs both the flag and a right-to-left layout; a glyph without the flag keeps its
    // direction everywhere.
    overlay::drawGlyph(p, QRectF(rect()), m_glyph, m_iconSize, ink, m_mirrored && layoutDirection() == Qt::RightToLeft);
}

// ---- FaintRule ------------------------------------------------------------------------------

FaintRule::FaintRule(std::optional<QColor> color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The rule is only decoration, so clicks on it reach the widget below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FaintRule::paintEvent(QPaintEvent *)
{
    QColor faint = m_color.value_or(theme::appColorsOf(this).border);
    // Scales the alpha the colour already has instead of replacing it: 1.0 becomes 0.5, and 0.6
    // becomes 0.3.
    faint.setAlphaF(faint.alphaF() * 0.5);
    QPainter(this).fillRect(rect(), faint);
}

// ---- WindowFractionBox ----------------------------------------------------------------------

WindowFractionBox::WindowFractionBox(QWidget *content, QWidget *parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("windowFractionBox"));
    if (content)
        content->setParent(this);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WindowFractionBox::contentWidth() const
{
    const QWidget *top = window();
    // Rounded to the nearest pixel: a window 401 px wide gives 220.55, so 221. The box's own width
    // plays no part while it sits inside a window.
    return int(std::lround(kFraction * (top ? top->width() : width())));
}

QSize WindowFractionBox::sizeHint() const
{
    const int width = contentWidth();
    return QSize(width, heightForWidth(width));
}

// The offered width is ignored because the content's width comes from the window; the height has
// to match that width.
int WindowFractionBox::heightForWidth(int) const
{
    if (!m_content)
        return 0;
    const int width = contentWidth();
    const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
    return std::max(wanted, m_content->minimumHeight());
}

bool WindowFractionBox::eventFilter(QObject *watched, QEvent *event)
{
    // A window resize changes the content's width even if the layout leaves this box's size alone,
    // so resizeEvent() by itself would miss it.
    if (watched == m_watchedWindow && event->type() == QEvent::Resize) {
        updateGeometry();
        place();
    }
    return QWidget::eventFilter(watched, event);
}

void WindowFractionBox::showEvent(QShowEvent *event)
{
    QWidget *top = window();
    // The box may have been moved to another window since it was last shown, so the filter moves
    // along. A box that is itself the window needs no filter, as its own resizeEvent() covers it.
    if (top != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = top;
        if (top && top != this)
            top->installEventFilter(this);
    }
    // Sizes worked out before this point may have been based on another window's width.
    updateGeometry();
    place();
    QWidget::showEvent(event);
}

void WindowFractionBox::resizeEvent(QResizeEvent *)
{
    place();
}

void WindowFractionBox::place()
{
    if (!m_content)
        return;
    const int width = contentWidth();
    // The content may be wider or narrower than the box; it is placed from the left edge and never
    // stretched to fit.
    m_content->setGeometry(0, 0, width, heightForWidth(width));
}

} // namespace display
