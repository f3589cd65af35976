#include "app/components/structure/ui/section_header.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/tabular_count.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace structure {

namespace {

constexpr char32_t kChevron = 0xE353;
constexpr int kChevronSize = 14;
constexpr int kChevronGap = 4;
constexpr int kDot = 7;
constexpr int kDotGap = 8;
constexpr int kSectionIconSize = 16;
constexpr int kSectionIconGap = 8;
constexpr int kCountGap = 8;
constexpr int kLineGap = 10;
const QColor kEmphasisDot(0xE2, 0x72, 0x5B);
const theme::TextStyle kSectionTitleStyle{11, 700, 1.76, 1.2, {}};
const theme::TextStyle kSectionCountStyle{11, 500, 0, 1.45, {}};
constexpr std::chrono::milliseconds kTurnDuration{200};

qreal chevronTurnFor(bool collapsed)
{
    return collapsed ? -0.25 : 0.0;
}

void drawTurnedGlyph(QPainter &p, const QRectF &box, char32_t glyph, int size, const QColor &color, qreal turn = 0)
{
    const QPixmap image = icons::pixmap(glyph, size, color, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    p.save();
    p.translate(box.center());
    p.rotate(turn * 360);
    p.drawPixmap(QRectF(-size / 2.0, -size / 2.0, size, size), image, QRectF(image.rect()));
    p.restore();
}

} // namespace

// ---- the painted row ------------------------------------------------------------------------

SectionHeaderRow::SectionHeaderRow(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SectionHeaderRow::setInputs(const SectionHeader::Inputs &inputs)
{
    if (inputs.title != m_title || m_titleNatural == 0) {
        m_title = inputs.title;
        m_titleNatural = theme::TextBlock(m_title.toUpper(), kSectionTitleStyle, 1e6, 1, false).size().width();
    }
    m_icon = inputs.icon;
    m_count = inputs.count;
    m_collapsible = inputs.collapsible;
    m_emphasised = inputs.emphasised;
    updateGeometry();
    update();
}

void SectionHeaderRow::setTurn(qreal turn)
{
    m_turn = turn;
    update();
}

bool SectionHeaderRow::showsCount() const
{
    return m_count && *m_count > 0;
}

qreal SectionHeaderRow::leadWidth() const
{
    qreal w = 0;
    if (m_collapsible)
        w += kChevronSize + kChevronGap;
    if (m_emphasised)
        w += kDot + kDotGap;
    if (m_icon)
        w += kSectionIconSize + kSectionIconGap;
    return w;
}

qreal SectionHeaderRow::countWidth() const
{
    return showsCount() ? kCountGap + tabularWidth(QString::number(*m_count), kSectionCountStyle) : 0;
}

SectionHeaderRow::Geometry SectionHeaderRow::layOut(qreal width) const
{
    Geometry g;
    const qreal lead = leadWidth();
    const qreal count = countWidth();
    const qreal natural = m_titleNatural;
    // The line keeps its two gaps even when it gets no width.
    const qreal room = std::max<qreal>(0, width - lead - count - 2 * kLineGap);
    g.titleX = lead;
    g.titleWidth = std::min(natural, room);
    g.elided = natural > room + 0.5;
    g.countX = lead + g.titleWidth + (showsCount() ? kCountGap : 0);
    g.lineStart = lead + g.titleWidth + count + kLineGap;
    g.lineEnd = width - kLineGap;
    return g;
}

bool SectionHeaderRow::isTitleElided() const
{
    return layOut(width()).elided;
}

qreal SectionHeaderRow::lineWidth() const
{
    const Geometry g = layOut(width());
    return std::max<qreal>(0, g.lineEnd - g.lineStart);
}

QSize SectionHeaderRow::sizeHint() const
{
    const qreal natural = m_titleNatural;
    qreal height = std::max(kSectionTitleStyle.linePixels(), showsCount() ? kSectionCountStyle.linePixels() : 0.0);
    if (m_collapsible)
        height = std::max<qreal>(height, kChevronSize);
    if (m_icon)
        height = std::max<qreal>(height, kSectionIconSize);
    return {int(std::ceil(leadWidth() + natural + countWidth() + 2 * kLineGap)), int(std::ceil(height))};
}

QSize SectionHeaderRow::minimumSizeHint() const
{
    return {int(std::ceil(leadWidth() + countWidth())), sizeHint().height()};
}

void SectionHeaderRow::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    const QColor ink = m_emphasised ? colors.accent : colors.textSubtle;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (rtl) {
        // Laid out left to right, drawn mirrored; glyphs and text are drawn upright again.
        p.translate(width(), 0);
        p.scale(-1, 1);
    }
    const auto upright = [&](const QRectF &box, auto &&draw) {
        p.save();
        if (rtl) {
            p.translate(box.center().x() * 2, 0);
            p.scale(-1, 1);
        }
        draw();
        p.restore();
    };
    const qreal mid = height() / 2.0;
    qreal x = 0;
    if (m_collapsible) {
        const QRectF box(x, mid - kChevronSize / 2.0, kChevronSize, kChevronSize);
        drawTurnedGlyph(p, box, kChevron, kChevronSize, ink, rtl ? -m_turn : m_turn);
        x += kChevronSize + kChevronGap;
    }
    if (m_emphasised) {
        p.setPen(Qt::NoPen);
        p.setBrush(kEmphasisDot);
        p.drawEllipse(QRectF(x, mid - kDot / 2.0, kDot, kDot));
        x += kDot + kDotGap;
    }
    if (m_icon) {
        const QRectF box(x, mid - kSectionIconSize / 2.0, kSectionIconSize, kSectionIconSize);
        upright(box, [&] { drawTurnedGlyph(p, box, *m_icon, kSectionIconSize, ink); });
        x += kSectionIconSize + kSectionIconGap;
    }
    const Geometry g = layOut(width());
    const theme::TextBlock title(m_title.toUpper(), kSectionTitleStyle.withColor(ink), g.titleWidth + 0.5, 1, false);
    const QRectF titleBox(g.titleX, mid - title.size().height() / 2, g.titleWidth, title.size().height());
    upright(titleBox, [&] { title.draw(p, titleBox.topLeft(), titleBox.width() + 0.5, Qt::AlignLeft); });
    if (showsCount()) {
        const QString digits = QString::number(*m_count);
        const QRectF countBox(g.countX, mid - kSectionCountStyle.linePixels() / 2, tabularWidth(digits, kSectionCountStyle),
                              kSectionCountStyle.linePixels());
        upright(countBox, [&] {
            drawTabular(p, countBox.topLeft(), digits, kSectionCountStyle.withColor(colors.textSubtle));
        });
    }
    if (g.lineEnd > g.lineStart) {
        p.setPen(QPen(colors.border, 1));
        const qreal y = std::floor(mid) + 0.5;
        p.drawLine(QPointF(g.lineStart, y), QPointF(g.lineEnd, y));
    }
}

// ---- the header -------------------------------------------------------------------------------

SectionHeader::SectionHeader(Inputs inputs, DropTargetSlot dropTarget, QWidget *parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QWidget;
    auto *frameLayout = new QHBoxLayout(m_frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_row = new SectionHeaderRow;
    m_row->setInputs(m_inputs);
    m_turn = new QVariantAnimation(this);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { m_row->setTurn(v.toReal()); });
    m_row->setTurn(chevronTurnFor(m_inputs.collapsed));
    rebuildTarget();
    outer->addWidget(dropTarget ? dropTarget(m_frame) : m_frame);
}

void SectionHeader::setInputs(Inputs inputs)
{
    Inputs old = std::exchange(m_inputs, std::move(inputs));
    m_row->setInputs(m_inputs);
    if (old.trailing != m_inputs.trailing)
        delete old.trailing;
    if (old.collapsed != m_inputs.collapsed) {
        m_turn->stop();
        m_turn->setStartValue(m_row->turn());
        m_turn->setEndValue(chevronTurnFor(m_inputs.collapsed));
        lifecycle::playOrSettle(*m_turn, {kTurnDuration, QEasingCurve(QEasingCurve::Linear)});
    }
    rebuildTarget();
}

void SectionHeader::rebuildTarget()
{
    const bool wantsButton = static_cast<bool>(m_inputs.onToggle);
    auto *pressable = qobject_cast<interaction::Pressable *>(m_target);
    if (!m_target || wantsButton != (pressable != nullptr)) {
        // The row and the trailing view move into the new target; the old one goes.
        QWidget *next = nullptr;
        if (wantsButton) {
            pressable = new interaction::Pressable;
            pressable->setObjectName(QStringLiteral("sectionHeaderButton"));
            pressable->setCornerRadius(6);
            next = pressable;
        } else {
            pressable = nullptr;
            next = new QWidget;
        }
        // The pressable brings a layout of its own; the target's content goes into a box in it.
        auto *box = new QWidget;
        m_targetLayout = new QHBoxLayout(box);
        m_targetLayout->setSpacing(0);
        m_row->setParent(box);
        m_targetLayout->addWidget(m_row, 1);
        if (pressable) {
            pressable->setChild(box);
        } else {
            auto *plain = new QVBoxLayout(next);
            plain->setContentsMargins(0, 0, 0, 0);
            plain->addWidget(box);
        }
        if (m_inputs.trailing)
            m_inputs.trailing->setParent(nullptr);
        delete m_target;
        m_target = next;
        m_frame->layout()->addWidget(m_target);
    }
    m_targetLayout->setContentsMargins(m_inputs.padding);
    if (m_inputs.trailing && m_targetLayout->indexOf(m_inputs.trailing) < 0) {
        m_targetLayout->addWidget(m_inputs.trailing);
        m_inputs.trailing->show();
    }
    if (pressable) {
        pressable->setOnTap([this] {
            if (m_inputs.onToggle) {
                auto toggle = m_inputs.onToggle;
                toggle();
            }
        });
        pressable->setLabel(buttonLabel());
    }
}

QWidget *SectionHeader::tapTarget() const
{
    return qobject_cast<interaction::Pressable *>(m_target);
}

qreal SectionHeader::chevronTurn() const
{
    return m_row->turn();
}

QString SectionHeader::buttonLabel() const
{
    if (!m_inputs.onToggle)
        return {};
    return (m_inputs.collapsed ? QStringLiteral("Expand ") : QStringLiteral("Collapse ")) + m_inputs.title
           + QStringLiteral(" section");
}

} // namespace structure
