/*
 * Draws a rounded card whose header folds a scroll area open and shut, and works out its own fixed
 * size from the window around it. setExpanded() builds the contents when they are first needed and
 * animates from the size now shown to targetSize(); new inputs, showing and a window resize go
 * there in one step. On each of these paths m_shown is set, applied as the fixed size and followed
 * by relayout(), because the header and scroll area are placed by hand.
 */
#include "app/components/pickers/ui/graph_legend_panel.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/surface_card.h"
#include "app/components/pickers/state/legend_panel_size.h"
#include "app/components/pickers/ui/row_paint.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVariantAnimation>

#include <cmath>

namespace pickers {

namespace {

// Also the full height of the folded panel and the top edge of the scroll area.
constexpr int kHeaderHeight = 44;
constexpr char32_t kLegendGlyph = 0xE33D;
constexpr char32_t kChevron = 0xE246;

// The header: glyph, "Legend" and a chevron that turns while open.
class LegendHeader final : public interaction::Pressable {
public:
    explicit LegendHeader(const GraphLegendPanel *panel, QWidget *parent)
        : interaction::Pressable(nullptr, parent), m_panel(panel)
    {
        setObjectName(QStringLiteral("legendHeader"));
        setLabel(QStringLiteral("Connections legend"));
        setCornerRadius(12);
        setMinimumTarget(kHeaderHeight);
    }
    [[nodiscard]] int naturalWidth() const
    {
        // Padding, glyph, gap, text, gap, chevron, padding: 72 px plus the text. A text of 41.3 px
        // is rounded up to 42 and gives 114. paintEvent() uses the same sums, 36 px on either side
        // of the text, so change them together.
        return 12 + 16 + 8 + int(std::ceil(lineWidth(QStringLiteral("Legend"), style()))) + 8 + 16 + 12;
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        interaction::Pressable::paintEvent(event);
        const theme::AppColors colors = theme::appColorsOf(this);
        QPainter p(this);
        const qreal centre = height() / 2.0;
        paintGlyph(p, kLegendGlyph, 16, colors.textMuted, 12, centre);
        paintLine(p, QStringLiteral("Legend"), style().withColor(colors.text), 36, centre, width() - 36 - 36);
        p.save();
        // The origin moves to the chevron's centre, 20 px from the right edge, so the half turn
        // leaves it in place; the glyph then starts at -8.
        p.translate(width() - 12 - 8, centre);
        if (m_panel->isExpanded())
            p.rotate(180);
        paintGlyph(p, kChevron, 16, colors.textMuted, -8, 0);
        p.restore();
    }

private:
    static theme::TextStyle style() { return theme::TextStyle{12, 600, 0, 1.2, QColor()}; }
    const GraphLegendPanel *m_panel;
};

} // namespace

GraphLegendPanel::GraphLegendPanel(Inputs inputs, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs)), m_resize(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("graphLegendPanel"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto *header = new LegendHeader(this, this);
    header->setOnTap([this] { setExpanded(!m_expanded); });
    m_header = header;
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->hide();
    connect(m_resize, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toSize();
        setFixedSize(m_shown);
        relayout();
    });
    // Showing can run showEvent() at once, and that measures the header, so the children must
    // exist by now.
    setVisible(m_inputs.entryCount > 0);
    m_shown = targetSize();
    setFixedSize(m_shown);
    relayout();
}

void GraphLegendPanel::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    // Clearing the pointer also makes a folded panel build the new contents at its next opening.
    if (m_contents) {
        m_contents->deleteLater();
        m_contents = nullptr;
    }
    if (m_expanded && m_inputs.buildContents) {
        m_contents = m_inputs.buildContents();
        m_scroll->setWidget(m_contents);
        clearScrollAreaFill(m_scroll);
    }
    setVisible(m_inputs.entryCount > 0);
    m_shown = targetSize();
    setFixedSize(m_shown);
    relayout();
}

QSize GraphLegendPanel::targetSize() const
{
    const QWidget *top = window();
    // window() returns the panel itself when it has no parent; the limits are then so large that
    // they do not bind.
    const bool inWindow = top && top != this;
    const double windowWidth = inWindow ? top->width() : 1e6;
    const double windowHeight = inWindow ? top->height() : 1e6;
    const int headerWidth = static_cast<const LegendHeader *>(m_header)->naturalWidth();
    // Folded, the header's natural width is cut to the window's less 32: 114 px in a window of 140
    // becomes 108, and a window under 32 gives 0.
    if (!m_expanded)
        return QSize(std::min(headerWidth, int(std::max(0.0, windowWidth - 32))), kHeaderHeight);
    const int width = int(legendExpandedWidth(windowWidth, m_inputs.textScale));
    int contentHeight = 0;
    // Measured at two pixels less than the panel, the width relayout() gives the scroll area.
    // Contents 200 px high ask for 44 + 200 + 8 = 252, unless the window's limit is lower.
    if (m_contents)
        contentHeight = m_contents->hasHeightForWidth() ? m_contents->heightForWidth(width - 2)
                                                        : m_contents->sizeHint().height();
    const int height = std::min(int(legendMaxHeight(windowHeight)), kHeaderHeight + contentHeight + 8);
    return QSize(width, height);
}

QSize GraphLegendPanel::sizeHint() const
{
    return m_shown;
}

void GraphLegendPanel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    // Must come before targetSize(), which measures the contents. They are kept when the panel
    // folds and reused at the next opening.
    if (expanded && !m_contents && m_inputs.buildContents) {
        m_contents = m_inputs.buildContents();
        m_scroll->setWidget(m_contents);
        clearScrollAreaFill(m_scroll);
    }
    m_scroll->setVisible(expanded);
    m_resize->stop();
    // Starting from the size on screen lets a tap during the animation turn it round without a
    // jump.
    m_resize->setStartValue(m_shown);
    m_resize->setEndValue(targetSize());
    lifecycle::playOrSettle(*m_resize, theme::tokensOf(this).motion.resize);
    m_header->update();
}

void GraphLegendPanel::relayout()
{
    m_header->setGeometry(0, 0, width(), kHeaderHeight);
    // One pixel stays free at the sides and the bottom for the card's border: a panel of 200 by
    // 252 gives a scroll area of 198 by 207.
    m_scroll->setGeometry(1, kHeaderHeight, std::max(0, width() - 2), std::max(0, height() - kHeaderHeight - 1));
}

void GraphLegendPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Installing the same filter again does not double it, so repeated showing is harmless.
    if (QWidget *top = window(); top && top != this)
        top->installEventFilter(this);
    m_shown = targetSize();
    setFixedSize(m_shown);
    relayout();
}

bool GraphLegendPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Compared with the present window, so events from one the panel has since left are ignored.
    if (watched == window() && event->type() == QEvent::Resize && m_resize->state() != QAbstractAnimation::Running) {
        m_shown = targetSize();
        setFixedSize(m_shown);
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void GraphLegendPanel::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the thin border inside the widget, where it is not clipped.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    overlay::paintShadows(p, box, 12, colors.shadowSmall);
    p.setPen(QPen(colors.border, 0.5));
    p.setBrush(colors.surface);
    p.drawRoundedRect(box, 12, 12);
}

} // namespace pickers
