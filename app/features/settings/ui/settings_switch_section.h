#pragma once
// A section of "/settings" that is one switch showing its unit: "Daily note" (turned on, the
// journal area is made; refused, the switch goes back with Retry) and "Updates" (whether new
// versions download by themselves, this device's choice alone).

#include "toolkit/state/state.h"

#include <QWidget>

#include <functional>

namespace settings {

class SettingsSwitchRow;

class SettingsSwitchSection final : public QWidget {
public:
    // `follow` makes the row show the unit while the watch lasts; `changed` sets the unit.
    SettingsSwitchSection(toolkit::state::Container &container, const QString &name, const QString &title,
                          const QString &subtitle, std::function<void(bool)> changed,
                          const std::function<void(toolkit::state::Watch &, SettingsSwitchRow *)> &follow,
                          QWidget *parent = nullptr);

private:
    toolkit::state::Watch m_watch;
};

[[nodiscard]] SettingsSwitchSection *makeDailyNoteSection(toolkit::state::Container &container,
                                                          QWidget *parent = nullptr);
[[nodiscard]] SettingsSwitchSection *makeUpdateSection(toolkit::state::Container &container,
                                                       QWidget *parent = nullptr);

} // namespace settings
