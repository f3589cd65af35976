/*
 * Shows a label above a row of swatches, "No colour" first and then the palette, and makes all
 * swatches anew whenever the inputs change. A tap only reports the colour through onChanged; the
 * ring moves when the caller answers with setInputs(). The gap depends on the window, so
 * showEvent() measures it again and rebuilds if it differs.
 */
#include "app/components/pickers/ui/colour_choice_row.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/pickers/state/swatch_palette.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/structure/ui/flow_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"

#include <QVBoxLayout>

namespace pickers {

namespace {

constexpr char32_t kNoColourGlyph = 0xE0E1;
const theme::TextStyle kColourRowLabel{12, 500, 0, 1.33, {}};

} // namespace

ColourChoiceRow::ColourChoiceRow(Inputs inputs, QWidget *parent) : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("colourChoiceRow"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_label = new theme::TextLabel(QStringLiteral("Color"), kColourRowLabel);
    m_label->setObjectName(QStringLiteral("colourChoiceLabel"));
    column->addWidget(m_label);
    m_swatchBox = new QWidget;
    column->addWidget(m_swatchBox);
    rebuild();
}

void ColourChoiceRow::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void ColourChoiceRow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_spacing is the gap of the last layout, so showing the row again at an unchanged gap costs
    // no rebuild.
    if (swatchSpacing(this, kColourChoiceSwatch) != m_spacing)
        rebuild();
}

void ColourChoiceRow::rebuild()
{
    const theme::AppColors colors = theme::appColorsOf(this);
    m_label->setStyle(kColourRowLabel.withColor(m_inputs.labelColour.value_or(colors.textSecondary)));
    // Later: the tap that led here may still be running inside one of them.
    for (ColourSwatch *swatch : std::as_const(m_swatches)) {
        swatch->hide();
        swatch->deleteLater();
    }
    m_swatches.clear();
    // A widget takes one layout at a time, so the old one must go before the FlowLayout below is
    // attached. Deleting a layout does not delete its widgets, which is why the swatches are dealt
    // with one by one above.
    delete m_swatchBox->layout();
    m_spacing = swatchSpacing(this, kColourChoiceSwatch);
    auto *flow = new structure::FlowLayout(m_swatchBox, m_spacing, m_spacing);
    flow->setContentsMargins(0, 0, 0, 0);

    const auto add = [this, flow](std::optional<QString> hex, std::optional<QColor> colour, bool selected) {
        // Copied into the tap, so it does not depend on m_inputs, which the handler may replace
        // through setInputs().
        auto onChanged = m_inputs.onChanged;
        auto *swatch = new ColourSwatch(
            std::move(hex), selected, kColourChoiceSwatch,
            [onChanged, colour] {
                interaction::haptics::selectionClick();
                if (onChanged)
                    onChanged(colour);
            },
            m_swatchBox);
        ColourSwatch::Look look;
        look.ring = m_inputs.ringColour.value_or(QColor(Qt::white));
        look.glyph = m_inputs.labelColour;
        look.noneGlyph = kNoColourGlyph;
        swatch->setLook(look);
        m_swatches.append(swatch);
        flow->addWidget(swatch);
    };
    // Selected when nothing is chosen; its tap reports an empty optional.
    add(std::nullopt, std::nullopt, !m_inputs.chosen);
    for (const NamedColour &named : swatchPalette()) {
        const QColor colour(named.hex);
        // Compared as colours: the stored text may be in either case, or carry full alpha.
        const bool selected = m_inputs.chosen && m_inputs.chosen->rgba() == colour.rgba();
        // For example, a chosen colour read from "#FFFF0000" selects a palette entry "#ff0000", as
        // both have the same rgba().
        add(named.hex, colour, selected);
    }
}

} // namespace pickers
