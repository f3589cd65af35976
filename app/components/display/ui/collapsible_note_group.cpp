#include "app/components/display/ui/collapsible_note_group.h"

#include "app/components/display/ui/meta_chip.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/state/count_phrase.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"

#include <QPainter>
#include <QPushButton>
#include <QVariantAnimation>

namespace display {

namespace {

constexpr int kHeader = 36;
constexpr int kRow = 28;
constexpr int kMore = 32;

MetaChipLook countLook(qsizetype count)
{
    MetaChipLook look;
    look.label = overlay::formatThousands(count);
    look.density = models::MetaChipDensity::badge;
    look.tabularFigures = true;
    return look;
}

} // namespace

CollapsibleNoteGroup::CollapsibleNoteGroup(QString title, QList<Item> items, bool initiallyExpanded, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_items(std::move(items)), m_expanded(initiallyExpanded),
      m_header(new interaction::Pressable(nullptr, this)), m_more(new QPushButton(this)), m_height(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("collapsibleNoteGroup"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->setMinimumTarget(0);
    // The group paints the header's title, count and chevron under it.
    m_header->setOnTap([this] { toggle(); });
    theme::setButtonVariant(m_more, theme::ButtonVariant::text);
    m_more->setObjectName(QStringLiteral("noteGroupShowAll"));
    connect(m_more, &QPushButton::clicked, this, [this] { showAll(); });
    m_height->setDuration(200);
    m_height->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_height, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shownBody = value.toReal();
        updateGeometry();
        update();
    });
    sync(false);
}

void CollapsibleNoteGroup::setInitiallyExpanded(bool expanded)
{
    if (m_userToggled || expanded == m_expanded)
        return;
    m_expanded = expanded;
    sync(true);
}

void CollapsibleNoteGroup::setItems(QList<Item> items)
{
    m_items = std::move(items);
    sync(false);
}

void CollapsibleNoteGroup::toggle()
{
    interaction::haptics::tap();
    m_expanded = !m_expanded;
    m_userToggled = true;
    sync(true);
}

void CollapsibleNoteGroup::showAll()
{
    m_showAll = true;
    sync(true);
}

int CollapsibleNoteGroup::shownCount() const
{
    if (!m_expanded)
        return 0;
    const int count = int(m_items.size());
    return m_showAll || count <= kShownAtFirst ? count : kShownAtFirst;
}

QPushButton *CollapsibleNoteGroup::showAllButton() const
{
    return m_more->isHidden() ? nullptr : m_more;
}

int CollapsibleNoteGroup::bodyHeight() const
{
    const int shown = shownCount();
    return shown * kRow + (shown < m_items.size() && m_expanded ? kMore : 0);
}

void CollapsibleNoteGroup::sync(bool animate)
{
    setVisible(!m_items.isEmpty());
    const qsizetype count = m_items.size();
    m_header->setLabel(m_title + QStringLiteral(", ") + QString::number(count)
                                + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
    m_header->setAccessibleDescription(m_expanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
    m_more->setText(QStringLiteral("Show all ") + overlay::formatThousands(count));
    m_more->setVisible(m_expanded && shownCount() < count);
    const qreal target = bodyHeight();
    m_height->stop();
    if (animate) {
        m_height->setStartValue(m_shownBody);
        m_height->setEndValue(target);
        lifecycle::playOrSettle(*m_height);
    } else {
        m_shownBody = target;
    }
    updateGeometry();
    resizeEvent(nullptr);
    update();
}

QSize CollapsibleNoteGroup::sizeHint() const
{
    return {320, m_items.isEmpty() ? 0 : kHeader + int(std::ceil(m_shownBody))};
}

void CollapsibleNoteGroup::resizeEvent(QResizeEvent *)
{
    m_header->setGeometry(0, 0, width(), kHeader);
    m_more->setGeometry(0, kHeader + shownCount() * kRow, std::min(width(), m_more->sizeHint().width() + 16), kMore);
}

void CollapsibleNoteGroup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(QRect(0, 0, width(), kHeader + int(std::ceil(m_shownBody))));
    const theme::AppColors colors = theme::appColorsOf(this);
    QFont titleFont = font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    painter.setFont(titleFont);
    painter.setPen(colors.text);
    const QFontMetrics titleMetrics(titleFont);
    const int titleWidth = std::min(titleMetrics.horizontalAdvance(m_title) + 2, width() - 100);
    painter.drawText(QRect(0, 0, titleWidth, kHeader), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(m_title, Qt::ElideRight, titleWidth));
    const MetaChipLook look = countLook(m_items.size());
    const QSize chip = metaChipSize(look);
    paintMetaChip(painter, QRectF(QPointF(titleWidth + 8, (kHeader - chip.height()) / 2.0), QSizeF(chip)), look,
                  colors.text, colors.textMuted, devicePixelRatioF());
    // The chevron: pointing down, half a turn while expanded.
    painter.save();
    painter.translate(width() - 12, kHeader / 2.0);
    painter.rotate(m_expanded ? 180 : 0);
    painter.setPen(QPen(colors.textMuted, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(-4, -2), QPointF(0, 2), QPointF(4, -2)}));
    painter.restore();

    QFont rowFont = font();
    rowFont.setPixelSize(13);
    const QFontMetrics rowMetrics(rowFont);
    painter.setFont(rowFont);
    const int shown = shownCount();
    for (int i = 0; i < shown; ++i) {
        const Item &item = m_items.at(i);
        const QRect row(0, kHeader + i * kRow, width(), kRow);
        const QString number = overlay::formatThousands(item.number);
        const int numberWidth = rowMetrics.horizontalAdvance(number);
        painter.setPen(colors.textMuted);
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, number);
        painter.setPen(colors.text);
        painter.drawText(row.adjusted(0, 0, -numberWidth - 12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         rowMetrics.elidedText(item.text, Qt::ElideRight, row.width() - numberWidth - 12));
    }
}

} // namespace display
