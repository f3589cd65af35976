/*
 * Draws single colour swatches and lays them out as a wrapping row. The row turns swatchEntries()
 * into one swatch per entry; a tap hands the entry's value to onChanged, and the selection changes
 * only when setInputs() brings the new value and the swatches are made again.
 */
#include "app/components/pickers/ui/colour_swatch_row.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/targets.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"

#include <QPainter>

#include <algorithm>

namespace pickers {

// With a gap of 8 and a size of 28, a target of 32 gives 8 - 4 = 4 and one of 48 gives 8 - 20,
// raised to 0. The inner max keeps a swatch larger than the target from widening the gap.
int swatchSpacing(const QWidget *context, int size, int gap)
{
    return std::max(0, gap - std::max(0, interaction::touchTargetSize(context) - size));
}

ColourSwatch::ColourSwatch(std::optional<QString> value, bool selected, int size,
                           std::function<void()> onTap, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_value(std::move(value)), m_size(size)
{
    const QString label = swatchLabel(m_value);
    setLabel(label);
    setTooltipText(label);
    setSelected(selected);
    setOnTap(std::move(onTap));
    // The swatch is as small as it is drawn; the row's spacing makes room for fingers.
    setMinimumTarget(size);
    setFixedSize(size, size);
}

void ColourSwatch::setLook(Look look)
{
    m_look = look;
    update();
}

QSize ColourSwatch::sizeHint() const
{
    return QSize(m_size, m_size);
}

void ColourSwatch::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal ring = isSelected() ? 2 : 1;
    // The pen is centred on the path, so an inset of half its width puts the ring's outer edge on
    // the widget's edge: 1 px for the selected ring, 0.5 otherwise.
    const QRectF circle = QRectF(rect()).adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2);
    // Look::ring counts only for a real colour; a selected "no colour" swatch keeps the text
    // colour.
    const QColor selectedRing = m_value ? m_look.ring.value_or(colors.text) : colors.text;
    p.setBrush(m_value ? QBrush(itemColorOrDefault(*m_value)) : QBrush(Qt::NoBrush));
    p.setPen(QPen(isSelected() ? selectedRing : colors.border, ring));
    p.drawEllipse(circle);
    if (!m_value) {
        // Half the swatch, 14 px centred at offset 7 for a size of 28; the floor of 1 avoids an
        // empty pixmap at very small sizes.
        const int glyph = std::max(1, m_size / 2);
        const QPixmap image = icons::pixmap(m_look.noneGlyph, glyph, m_look.glyph.value_or(colors.textSubtle),
                                            devicePixelRatioF());
        // The source rectangle is the whole pixmap in its own pixels, so a sharper image for a
        // scaled screen still fills the same logical square.
        p.drawPixmap(QRectF((m_size - glyph) / 2.0, (m_size - glyph) / 2.0, glyph, glyph), image,
                     QRectF(image.rect()));
    }
}

ColourSwatchRow::ColourSwatchRow(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("colourSwatchRow"));
    rebuild();
}

void ColourSwatchRow::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void ColourSwatchRow::rebuild()
{
    // Later: the tap that led here may still be running inside one of them.
    for (ColourSwatch *swatch : std::as_const(m_swatches)) {
        swatch->hide();
        swatch->deleteLater();
    }
    m_swatches.clear();
    // The old layout must go before a new one can be set; on the first call there is none, and
    // deleting null does nothing.
    delete layout();
    const int spacing = swatchSpacing(this, m_inputs.swatchSize, m_inputs.gap);
    auto *flow = new structure::FlowLayout(this, spacing, spacing);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const SwatchEntry &entry : swatchEntries(m_inputs.value)) {
        // The tap keeps its own copies, since both the entry and m_inputs may be gone or replaced
        // by the time it runs.
        const std::optional<QString> value = entry.value;
        auto onChanged = m_inputs.onChanged;
        auto *swatch = new ColourSwatch(value, entry.selected, m_inputs.swatchSize,
                                        [onChanged, value] {
                                            interaction::haptics::selectionClick();
                                            if (onChanged)
                                                onChanged(value);
                                        },
                                        this);
        m_swatches.append(swatch);
        flow->addWidget(swatch);
    }
}

} // namespace pickers
