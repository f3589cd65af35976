// Tap targets: pressables with tooltips, selected and radio states, in both target sizes.

#include "tools/gallery/pages/pages.h"

#include "app/components/interaction/state/haptics.h"
#include "app/components/interaction/ui/hover_surface.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace gallery {
namespace {

// Builds tap targets and hover surfaces that report to the page's log what is done to them. A
// helper makes each tap target with the same padding, tooltip and logging, and the page then
// changes single ones into a radio option or a disabled target. The hover surfaces are made in a
// loop from inputs that differ in one setting. Each callback holds its own copy of the log
// function, because it runs after the page has been built.
interaction::Pressable *pressable(PageContext &context, const QString &text, bool selected = false)
{
    auto *label = new theme::TextLabel(text, theme::TextStyle{14, 500, 0, 1.3, {}});
    label->setContentsMargins(12, 6, 12, 6);
    auto *p = new interaction::Pressable(label);
    p->setLabel(text);
    p->setCornerRadius(8);
    p->setSelected(selected);
    p->setTooltipText(QStringLiteral("Tooltip of ") + text);
    p->setOnTap([log = context.log, text] { log(QStringLiteral("tapped ") + text); });
    return p;
}

} // namespace

Page interactionPage()
{
    return {QStringLiteral("interaction"), QStringLiteral("Tap targets"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto *row = new QWidget;
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->addWidget(pressable(context, QStringLiteral("Plain")));
                rowLayout->addWidget(pressable(context, QStringLiteral("Selected"), true));
                auto *radio = pressable(context, QStringLiteral("Radio option"));
                // Set on top of the common set-up; the option was built with selected left at
                // false, so it shows the mark in its unselected state.
                radio->setRadioMark(true);
                rowLayout->addWidget(radio);
                auto *disabled = pressable(context, QStringLiteral("Disabled"));
                // The tap callback stays in place, but Qt delivers no mouse or key input to a
                // disabled widget, so clicking here logs nothing.
                disabled->setEnabled(false);
                rowLayout->addWidget(disabled);
                rowLayout->addStretch(1);
                layout->addWidget(section(QStringLiteral("Pressable"), row));

                // Hover surfaces: one following the pointer, one its owner holds hovered.
                auto *surfaces = new QWidget;
                auto *surfacesLayout = new QHBoxLayout(surfaces);
                surfacesLayout->setContentsMargins(0, 0, 0, 0);
                // The first pass makes the surface that follows the pointer, the second the one
                // that is held hovered.
                for (const bool forced : {false, true}) {
                    auto *label = new theme::TextLabel(forced ? QStringLiteral("Held hovered")
                                                              : QStringLiteral("Hover me"),
                                                       theme::TextStyle{14, 500, 0, 1.3, {}});
                    label->setContentsMargins(12, 8, 12, 8);
                    // Declared inside the loop, so each surface starts from default inputs and the
                    // forced setting cannot carry over.
                    interaction::HoverSurfaceInputs inputs;
                    // Both surfaces log the same words, so a line in the log does not tell which
                    // one the pointer entered.
                    inputs.onHover = [log = context.log](bool on) {
                        log(on ? QStringLiteral("hover surface entered") : QStringLiteral("hover surface left"));
                    };
                    // The surface that follows the pointer leaves forcedHover at its default and
                    // does not write false, which would be a value of its own.
                    if (forced)
                        inputs.forcedHover = true;
                    surfacesLayout->addWidget(new interaction::HoverSurface(label, inputs));
                }
                surfacesLayout->addStretch(1);
                layout->addWidget(section(QStringLiteral("Hover surface"), surfaces));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
