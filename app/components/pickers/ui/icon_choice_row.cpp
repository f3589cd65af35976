/*
 * Lays the selectable icons out as wrapping swatches under a label and reports a tap through
 * onChanged. State runs one way: rebuild() makes the swatches anew from the inputs, so a tap
 * alters no selection here until the caller passes a new chosen value to setInputs(). Showing the
 * row rebuilds it too when its window calls for another gap.
 */
#include "app/components/pickers/ui/icon_choice_row.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QPainter>
#include <QVBoxLayout>

namespace pickers {

namespace {

constexpr int kSwatchGlyph = 20;
constexpr qreal kSwatchRadius = 8;
const theme::TextStyle kIconRowLabel{12, 500, 0, 1.33, {}};

// Works on a copy and sets the alpha outright instead of scaling it, so a colour that is already
// translucent also ends at the given value.
QColor swatchTint(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

} // namespace

IconSwatch::IconSwatch(Inputs inputs, QWidget *parent)
    : interaction::Pressable(nullptr, parent), m_inputs(std::move(inputs))
{
    // Read from m_inputs, because the parameter has been moved from by now.
    setLabel(m_inputs.name);
    setTooltipText(m_inputs.name);
    setSelected(m_inputs.selected);
    setOnTap(m_inputs.onTap);
    setCornerRadius(kSwatchRadius);
    setMinimumTarget(kIconChoiceSwatch);
    setFixedSize(kIconChoiceSwatch, kIconChoiceSwatch);
}

void IconSwatch::paintEvent(QPaintEvent *)
{
    const theme::AppColors colors = theme::appColorsOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = isSelected();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A chosen swatch is tinted with the item's colour, or plain surface if there is none; the
    // others are sunken and have no border.
    const QColor fill = selected ? (m_inputs.colour ? swatchTint(*m_inputs.colour, 0.15) : colors.surface)
                                 : colors.backgroundSunken;
    p.setBrush(fill);
    p.setPen(selected ? QPen(m_inputs.colour.value_or(colors.text), 1.5) : QPen(Qt::NoPen));
    p.drawRoundedRect(box, kSwatchRadius, kSwatchRadius);
    // Has to follow the box, whose fill would cover it.
    paintBackground(p); // the hover fill and the focus outline
    const QColor ink = selected ? colors.text : m_inputs.glyphColour.value_or(colors.textMuted);
    const QPixmap image = icons::pixmap(m_inputs.icon, kSwatchGlyph, ink, devicePixelRatioF());
    // The target is in logical pixels and the source in the image's own, so an image made for a
    // denser screen still fills 20 by 20, starting at 10 in the 40 px swatch.
    p.drawPixmap(QRectF((width() - kSwatchGlyph) / 2.0, (height() - kSwatchGlyph) / 2.0, kSwatchGlyph, kSwatchGlyph), image,
                     QRectF(image.rect()));
}

IconChoiceRow::IconChoiceRow(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("iconChoiceRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_label = new theme::TextLabel(QStringLiteral("Icon"), kIconRowLabel);
    m_label->setObjectName(QStringLiteral("iconChoiceLabel"));
    column->addWidget(m_label);
    m_swatchBox = new QWidget;
    column->addWidget(m_swatchBox);
    rebuild();
}

void IconChoiceRow::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void IconChoiceRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // An unchanged gap keeps the swatches, so hiding and showing the row does not remake them.
    if (swatchSpacing(this, kIconChoiceSwatch) != m_spacing)
        rebuild();
}

void IconChoiceRow::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_label->setStyle(kIconRowLabel.withColor(m_inputs.labelColour.value_or(colors.textSecondary)));
    // Later: the tap that led here may still be running inside one of them.
    for (IconSwatch *swatch : std::as_const(m_swatches)) {
        // Hidden at once, since the deferred deletion would leave the old swatches visible beside
        // the new ones until the event loop runs.
        swatch->hide();
        swatch->deleteLater();
    }
    m_swatches.clear();
    // A widget takes only one layout, so the old one must go before the new flow is made. Deleting
    // it leaves the swatches alone, and on the first run it is null.
    delete m_swatchBox->layout();
    m_spacing = swatchSpacing(this, kIconChoiceSwatch);
    auto *flow = new structure::FlowLayout(m_swatchBox, m_spacing, m_spacing);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const icons::SelectableIcon &icon : icons::selectableIcons()) {
        // The tap captures copies and not the row, so it does not depend on m_inputs, which the
        // callback may replace through setInputs().
        auto onChanged = m_inputs.onChanged;
        const char32_t codePoint = icon.codePoint;
        IconSwatch::Inputs swatch;
        swatch.name = icon.name;
        swatch.icon = codePoint;
        // If the chosen value is not among the icons, no swatch is selected.
        swatch.selected = codePoint == m_inputs.chosen;
        swatch.colour = m_inputs.itemColour;
        swatch.glyphColour = m_inputs.labelColour;
        swatch.onTap = [onChanged, codePoint] {
            interaction::haptics::selectionClick();
            if (onChanged)
                onChanged(codePoint);
        };
        auto *view = new IconSwatch(std::move(swatch), m_swatchBox);
        m_swatches.append(view);
        flow->addWidget(view);
    }
}

} // namespace pickers
