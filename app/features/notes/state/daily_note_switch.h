#pragma once
// The daily-note switch of the settings page, which the notes screens, Today and the
// destinations read.

#include "app/components/preferences/state/mirrored_setting.h"

namespace notes {

inline constexpr char kDailyNoteEnabledKey[] = "daily_note_enabled";

// Daily notes: refused while signed out; turned on and accepted, the user's journal area is made.
struct DailyNoteEnabledRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kDailyNoteEnabledKey;
    static constexpr const char *kServerKey = "daily_note_enabled";
    static constexpr const char *kTag = "DailyNoteEnabled";
    static constexpr const char *kRevertLine = "[DailyNoteEnabled] Cache revert failed: ";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::standard;
    static constexpr auto kSet = preferences::SettingSet::strict;
    static bool defaultValue() { return true; }
    static void accepted(const toolkit::state::Ref &ref, bool before, bool now);
};
using DailyNoteEnabledNotifier = preferences::MirroredSetting<DailyNoteEnabledRow>;

extern const toolkit::state::NotifierUnit<DailyNoteEnabledNotifier> dailyNoteEnabledProvider;

} // namespace notes
