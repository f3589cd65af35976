#include "app/features/tags/ui/tag_chips.h"

#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

namespace tags {

namespace {

constexpr int kGap = 4;
constexpr int kChipHeight = 18;
constexpr int kDot = 6;

QFont chipFont()
{
    return theme::TextStyle{12, 400}.font();
}

} // namespace

TagChipList::TagChipList(QList<models::Tag> tags, int maximum, QWidget *parent)
    : QWidget(parent), m_tags(std::move(tags)), m_maximum(maximum)
{
    setObjectName(QStringLiteral("tagChipList"));
    QStringList spoken;
    for (const models::Tag &tag : m_tags.mid(0, m_maximum))
        spoken << QStringLiteral("Tag: ") + tag.name;
    if (!overflowName().isEmpty())
        spoken << overflowName();
    setAccessibleName(spoken.join(QStringLiteral(", ")));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QString TagChipList::overflowText() const
{
    const qsizetype hidden = m_tags.size() - m_maximum;
    return hidden > 0 ? QLatin1Char('+') + QString::number(hidden) : QString();
}

QString TagChipList::overflowName() const
{
    const qsizetype hidden = m_tags.size() - m_maximum;
    if (hidden <= 0)
        return {};
    return QString::number(hidden) + QStringLiteral(" more tag") + (hidden == 1 ? QString() : QStringLiteral("s"));
}

QList<TagChipList::Chip> TagChipList::laidOut(int width) const
{
    const QFontMetrics metrics(chipFont());
    QList<Chip> chips;
    for (const models::Tag &tag : m_tags.mid(0, m_maximum))
        chips.append({tag.name, tag.color ? std::optional(pickers::itemColorOrDefault(*tag.color)) : std::nullopt, false, {}});
    if (!overflowText().isEmpty())
        chips.append({overflowText(), std::nullopt, true, {}});
    int x = 0;
    int y = 0;
    for (Chip &chip : chips) {
        const int w = metrics.horizontalAdvance(chip.text) + 12 + (chip.color ? kDot + 4 : 0);
        if (x > 0 && x + w > width) {
            x = 0;
            y += kChipHeight + kGap;
        }
        chip.rect = QRect(x, y, w, kChipHeight);
        x += w + kGap;
    }
    return chips;
}

QSize TagChipList::sizeHint() const
{
    const QList<Chip> chips = laidOut(QWIDGETSIZE_MAX);
    return {chips.isEmpty() ? 0 : chips.back().rect.right() + 1, chips.isEmpty() ? 0 : kChipHeight};
}

int TagChipList::heightForWidth(int width) const
{
    const QList<Chip> chips = laidOut(width);
    return chips.isEmpty() ? 0 : chips.back().rect.bottom() + 1;
}

void TagChipList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    painter.setFont(chipFont());
    for (const Chip &chip : laidOut(width())) {
        QColor fill = chip.color.value_or(colors.text);
        fill.setAlphaF(chip.color ? 0.15 : 0.06);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(chip.rect), 4, 4);
        QRect text = chip.rect.adjusted(6, 0, -6, 0);
        if (chip.color) {
            painter.setBrush(*chip.color);
            painter.drawEllipse(QRectF(text.left(), chip.rect.center().y() - kDot / 2.0 + 0.5, kDot, kDot));
            text.setLeft(text.left() + kDot + 4);
        }
        painter.setPen(chip.overflow ? colors.textMuted : colors.text);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, chip.text);
    }
}

} // namespace tags
