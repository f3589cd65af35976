/*
 * Puts the "/settings" page together once, in the constructor: it walks settingsSlots(), wraps the
 * rows settingsRows() gives for each slot in a card, and closes with the version footer. The slot
 * list decides the order of the cards, and the two switches below give each slot its heading and
 * its object name. A new slot therefore needs a case in both.
 */
#include "app/features/settings/ui/settings_screen.h"

#include "app/components/settings/ui/settings_group_card.h"
#include "app/features/settings/ui/settings_version_footer.h"
#include "app/shell/settings_host/settings_host.h"

#include <QVBoxLayout>

namespace settings {

SlotHeading slotHeading(SettingsSlot slot)
{
    using S = SettingsSlot;
    // There is no default label, so a compiler with switch warnings on reports a slot that has no
    // case. Such a value would otherwise leave the switch and get the heading of legal, which also
    // returns from below.
    switch (slot) {
    case S::account:
        return {QStringLiteral("Account"), {}};
    case S::appearance:
        return {QStringLiteral("Appearance"), {}};
    case S::dailyNote:
        return {QStringLiteral("Daily note"), {}};
    case S::meetingNotes:
        return {QStringLiteral("Meeting notes"), {}};
    case S::weather:
        return {QStringLiteral("Weather"), QStringLiteral("Shown on Today, Tomorrow, and Next 7 Days.")};
    case S::regional:
        return {QStringLiteral("Regional"), QStringLiteral("Used for dates, times, and natural language parsing.")};
    case S::quickCapture:
        return {QStringLiteral("Quick capture"), {}};
    case S::notifications:
        return {QStringLiteral("Notifications"), {}};
    case S::features:
        return {QStringLiteral("Features"), {}};
    case S::aiPrivacy:
        return {QStringLiteral("AI privacy"), QStringLiteral("Choose which data the AI can see when it answers.")};
    case S::integrations:
        return {QStringLiteral("Integrations"), {}};
    case S::mcpAccess:
        return {QStringLiteral("MCP access"), {}};
    case S::yourData:
        return {QStringLiteral("Your data"), {}};
    case S::importFromApp:
        return {QStringLiteral("Import from another app"),
                QStringLiteral("Bring your tasks, notes and projects across. Your existing data is untouched.")};
    case S::archived:
        return {QStringLiteral("Archived"), {}};
    case S::helpSupport:
        return {QStringLiteral("Help & support"), {}};
    case S::updates:
        return {QStringLiteral("Updates"), {}};
    case S::legal:
        break;
    }
    return {QStringLiteral("Legal"), {}};
}

// These names end up in object names, apart from the visible titles: the mcpAccess slot gives
// "settingsGroup_mcpAccess" however its heading reads. Changing one changes what a lookup by
// object name finds.
QString slotName(SettingsSlot slot)
{
    using S = SettingsSlot;
    switch (slot) {
    case S::account: return QStringLiteral("account");
    case S::appearance: return QStringLiteral("appearance");
    case S::dailyNote: return QStringLiteral("dailyNote");
    case S::meetingNotes: return QStringLiteral("meetingNotes");
    case S::weather: return QStringLiteral("weather");
    case S::regional: return QStringLiteral("regional");
    case S::quickCapture: return QStringLiteral("quickCapture");
    case S::notifications: return QStringLiteral("notifications");
    case S::features: return QStringLiteral("features");
    case S::aiPrivacy: return QStringLiteral("aiPrivacy");
    case S::integrations: return QStringLiteral("integrations");
    case S::mcpAccess: return QStringLiteral("mcpAccess");
    case S::yourData: return QStringLiteral("yourData");
    case S::importFromApp: return QStringLiteral("importFromApp");
    case S::archived: return QStringLiteral("archived");
    case S::helpSupport: return QStringLiteral("helpSupport");
    case S::updates: return QStringLiteral("updates");
    case S::legal: break;
    }
    return QStringLiteral("legal");
}

SettingsScreen::SettingsScreen(toolkit::state::Container &container, QWidget *parent)
    : SettingsSubPage(container, QStringLiteral("settingsScreen"), QStringLiteral("Settings"), QString(), parent,
                      Back::none)
{
    column()->setSpacing(24);
    // The loop makes a card for each slot listed, even when settingsRows() returns nothing for it,
    // so it doesn't skip empty groups itself.
    for (const SettingsSlot slot : settingsSlots()) {
        const SlotHeading heading = slotHeading(slot);
        column()->addWidget(new SettingsGroupCard(QStringLiteral("settingsGroup_") + slotName(slot), heading.title,
                                                  heading.description, settingsRows(slot, container)));
    }
    column()->addWidget(new SettingsVersionFooter(container));
    column()->addSpacing(80);
    // Called once the column is complete, after the footer and the 80 pixels under it.
    finish();
}

} // namespace settings
