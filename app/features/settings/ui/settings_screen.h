#pragma once
// "/settings": the groups the features fill, one card per slot in the page's order, each with
// its title and description; a slot no feature filled leaves its group out. The version footer
// closes the page.

#include "app/components/settings/ui/settings_sub_page.h"

namespace settings {

enum class SettingsSlot;

struct SlotHeading {
    QString title;
    QString description;
};
// The title and description the page gives a slot's group.
[[nodiscard]] SlotHeading slotHeading(SettingsSlot slot);
// "appearance" for the appearance slot, as the group's object name ends.
[[nodiscard]] QString slotName(SettingsSlot slot);

class SettingsScreen final : public SettingsSubPage {
    Q_OBJECT
public:
    explicit SettingsScreen(toolkit::state::Container &container, QWidget *parent = nullptr);
};

} // namespace settings
