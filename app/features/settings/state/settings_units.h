#pragma once
// Switches of the settings pages that other screens read.

#include "app/core/sync/preference_switch.h"

namespace settings {

inline constexpr char kDailyNoteEnabledKey[] = "daily_note_enabled";
using DailyNoteEnabledNotifier = core::sync::PreferenceSwitch<kDailyNoteEnabledKey, true>;

extern const toolkit::state::NotifierUnit<DailyNoteEnabledNotifier> dailyNoteEnabledProvider;

} // namespace settings
