/*
 * The constructor builds the whole page: one switch per attribute, the title reading section and a
 * reset card. Switches and reset write to the hidden-attributes provider and do not touch the
 * cards themselves. The watch set up last carries the provider's set back to the switches, so a
 * toggle and a reset reach them by the same path.
 */
#include "app/features/quick_add/ui/quick_add_settings_page.h"

#include "app/components/settings/ui/settings_group_card.h"
#include "app/components/settings/ui/settings_reset_card.h"
#include "app/components/settings/ui/settings_toggle_card.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/composer_chips.h"
#include "app/features/quick_add/ui/title_reading_section.h"

#include <QVBoxLayout>

namespace quick_add_ui {

QuickAddSettingsPage::QuickAddSettingsPage(toolkit::state::Container &container, QWidget *parent)
    : SettingsSubPage(container, QStringLiteral("quickAddSettingsPage"), QStringLiteral("Customize quick add"),
                      kQuickAddPageIntroduction, parent),
      m_watch(container)
{
    // The callbacks copy this pointer, so the container has to outlive the cards that hold them.
    toolkit::state::Container *state = &container;
    for (const auto &entry : models::EnumTraits<QuickAddAttribute>::entries) {
        const QuickAddAttribute attribute = entry.value;
        auto *card = new settings::SettingsToggleCard(
            QStringLiteral("quickAddAttribute_") + models::enumNameText(attribute), attributeIcon(attribute),
            attributeLabel(attribute), attributeDescription(attribute), true,
            [state, attribute] { state->notifier(quick_add::hiddenQuickAddAttributesProvider).toggle(attribute); });
        column()->addWidget(card);
        // Cards are appended in the order of the enum's entries; the watch below finds them again
        // by that position alone, so both loops must walk the same list.
        m_cards.append(card);
    }
    column()->addSpacing(16);
    column()->addWidget(new settings::SettingsGroupCard(QStringLiteral("quickAddTitleReading"), QString(), QString(),
                                                        {new TitleReadingSection(container)}));
    column()->addSpacing(16);
    column()->addWidget(new settings::SettingsResetCard(
        QStringLiteral("quickAddResetCard"), QStringLiteral("Show every button again?"),
        QStringLiteral("Every button you hid comes back to the composer. There is no undo."),
        [state] { state->notifier(quick_add::hiddenQuickAddAttributesProvider).save({}); }));
    finish();

    m_watch.on(quick_add::hiddenQuickAddAttributesProvider, [this](const QSet<QuickAddAttribute> &hidden) {
        int i = 0;
        // The set is inverted for the switches: with one attribute hidden, its card gets false and
        // the others true.
        for (const auto &entry : models::EnumTraits<QuickAddAttribute>::entries)
            m_cards[i++]->setValue(!hidden.contains(entry.value));
    });
}

} // namespace quick_add_ui
