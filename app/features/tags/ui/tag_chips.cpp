/*
 * Measures, lays out and paints tags as chips, either one chip per widget or a wrapped list in a
 * single widget. Both widgets take their sizes from chipWidth() and chipHeight() and draw through
 * paintChip(), so the space they ask for and the pixels they fill follow the same insets. The list
 * stores no geometry: its size hint, its height for a width and its painting each run laidOut()
 * again, which keeps them in step at every width.
 */
#include "app/features/tags/ui/tag_chips.h"

#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

#include <cmath>

namespace tags {

namespace {

constexpr int kGap = 4;
constexpr int kDot = 6;

struct ChipLook {
    theme::TextStyle text;
    int insetX;
    int insetY;
    qreal radius;
};

ChipLook chipLookOf(bool dense)
{
    return dense ? ChipLook{{12, 400, 0, 1.25}, 6, 2, 4} : ChipLook{{11, 500, 0, 1.3}, 8, 4, 6};
}

int chipHeight(bool dense)
{
    const ChipLook look = chipLookOf(dense);
    return int(std::ceil(look.text.linePixels())) + 2 * look.insetY;
}

int chipWidth(const QString &text, bool hasColor, bool dense)
{
    const ChipLook look = chipLookOf(dense);
    // Rounded up from the exact advance, so a chip sized to its name never cuts it.
    const int name = int(std::ceil(QFontMetricsF(look.text.font()).horizontalAdvance(text)));
    // A coloured dense chip with a name 30 px wide takes 30 + 12 for the insets + 10 for the dot
    // and its gap, 52 px. paintChip() uses up the same amounts, so a change here needs one there.
    return name + 2 * look.insetX + (hasColor ? kDot + 4 : 0);
}

// The chip's fill, dot and text in `rect`; an overflow chip ("+N") is muted.
void paintChip(QPainter &painter, const QRect &rect, const QString &text, const std::optional<QColor> &color,
               bool dense, bool overflow, const theme::AppColors &colors)
{
    const ChipLook look = chipLookOf(dense);
    // Without a colour the fill is the text colour at 6 %. The alpha goes on this copy only, so
    // the dot below is drawn in the colour's full strength.
    QColor fill = color.value_or(colors.text);
    fill.setAlphaF(color ? 0.15 : 0.06);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect), look.radius, look.radius);
    QRect inner = rect.adjusted(look.insetX, 0, -look.insetX, 0);
    if (color) {
        painter.setBrush(*color);
        // QRect::center() rounds down to a whole pixel: a chip 19 px high from y = 0 gives 9, and
        // the added 0.5 puts the dot's middle at 9.5, the true centre.
        painter.drawEllipse(QRectF(inner.left(), rect.center().y() - kDot / 2.0 + 0.5, kDot, kDot));
        inner.setLeft(inner.left() + kDot + 4);
    }
    const QFont font = look.text.font();
    painter.setFont(font);
    painter.setPen(overflow ? colors.textMuted : colors.text);
    // The extra half pixel is slack for a name that fills its room exactly, which should not be
    // elided.
    painter.drawText(QRectF(inner), Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, inner.width() + 0.5));
}

std::optional<QColor> chipColorOf(const models::Tag &tag)
{
    return tag.color ? std::optional(pickers::itemColorOrDefault(*tag.color)) : std::nullopt;
}

} // namespace

TagChip::TagChip(models::Tag tag, bool dense, QWidget *parent) : QWidget(parent), m_dense(dense)
{
    setObjectName(QStringLiteral("tagChip"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setTag(std::move(tag));
}

void TagChip::setTag(models::Tag tag)
{
    m_tag = std::move(tag);
    setAccessibleName(QStringLiteral("Tag: ") + m_tag.name);
    // The size hint depends on the name and on whether there is a dot, so the layout has to ask
    // again; a repaint alone would leave the old width.
    updateGeometry();
    update();
}

QSize TagChip::sizeHint() const
{
    return {chipWidth(m_tag.name, m_tag.color.has_value(), m_dense), chipHeight(m_dense)};
}

void TagChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize hint = sizeHint();
    // Keeps the chip at its own height, centred in a taller widget: 20 px in 30 px starts at y =
    // 5. A narrower widget narrows the box, and the name is then elided.
    const QRect box(0, (height() - hint.height()) / 2, std::min(width(), hint.width()), hint.height());
    paintChip(painter, box, m_tag.name, chipColorOf(m_tag), m_dense, false, theme::appColorsOf(this));
}

TagChipList::TagChipList(QList<models::Tag> tags, int maximum, QWidget *parent)
    : QWidget(parent), m_tags(std::move(tags)), m_maximum(maximum)
{
    setObjectName(QStringLiteral("tagChipList"));
    QStringList spoken;
    // The chips are painted, not child widgets, so the names go into one accessible name. Eight
    // tags with a maximum of six read as six names, then "2 more tags".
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
    QList<Chip> chips;
    for (const models::Tag &tag : m_tags.mid(0, m_maximum))
        chips.append({tag.name, chipColorOf(tag), false, {}});
    if (!overflowText().isEmpty())
        chips.append({overflowText(), std::nullopt, true, {}});
    const int height = chipHeight(true);
    int x = 0;
    int y = 0;
    for (Chip &chip : chips) {
        const int w = chipWidth(chip.text, chip.color.has_value(), true);
        // The test x > 0 keeps a chip wider than the whole line at the line's start instead of
        // leaving an empty line above it. In 100 px, chips of 52, 40 and 30 px start at 0 and 56,
        // and the third, due at 100, wraps to the next line.
        if (x > 0 && x + w > width) {
            x = 0;
            y += height + kGap;
        }
        chip.rect = QRect(x, y, w, height);
        x += w + kGap;
    }
    return chips;
}

QSize TagChipList::sizeHint() const
{
    const QList<Chip> chips = laidOut(QWIDGETSIZE_MAX);
    // At the widest possible width the chips stand in one line. QRect::right() is the last pixel
    // inside the rectangle, hence the + 1.
    return {chips.isEmpty() ? 0 : chips.back().rect.right() + 1, chips.isEmpty() ? 0 : chipHeight(true)};
}

int TagChipList::heightForWidth(int width) const
{
    const QList<Chip> chips = laidOut(width);
    // Chips are placed top to bottom, so the last one is on the lowest line and its bottom edge is
    // the list's height.
    return chips.isEmpty() ? 0 : chips.back().rect.bottom() + 1;
}

void TagChipList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    for (const Chip &chip : laidOut(width()))
        paintChip(painter, chip.rect, chip.text, chip.color, true, chip.overflow, colors);
}

} // namespace tags
