/*
 * Describes three on/off settings as stateless row types, which preferences::MirroredSetting turns
 * into notifiers. A row supplies the codec, the local and server keys, a log tag, the default and
 * the strategies for building, loading and setting. Other screens reach the switches through the
 * providers declared at the end.
 */
#pragma once
// Switches of the settings pages that other screens read.

#include "app/components/preferences/state/mirrored_setting.h"

namespace settings {

// The server key below repeats this text as its own literal, so changing one does not change the
// other.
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
    // Only this row declares the hook; the other two switches have no follow-up work here.
    static void accepted(const toolkit::state::Ref &ref, bool before, bool now);
};
using DailyNoteEnabledNotifier = preferences::MirroredSetting<DailyNoteEnabledRow>;

// Experience points and levels.
struct RiseEnabledRow {
    using Codec = preferences::BoolCodec;
    // The keys differ from the tag on purpose of storage: values already saved are found under
    // this text, so renaming it would lose them.
    static constexpr const char *kLocalKey = "gamification_enabled";
    static constexpr const char *kServerKey = "gamification_enabled";
    static constexpr const char *kTag = "Rise";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::shared;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return true; }
};
using RiseEnabledNotifier = preferences::MirroredSetting<RiseEnabledRow>;

// Looking Back: the server's value first, this device's mirror when the server cannot say.
struct MemoryEnabledRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "memory_enabled";
    static constexpr const char *kServerKey = "memory_enabled";
    static constexpr const char *kTag = "LookingBack";
    // Unlike the other two rows, this one builds from a fixed default and then loads from the
    // server first.
    static constexpr auto kBuild = preferences::SettingBuild::fixedDefault;
    static constexpr auto kLoad = preferences::SettingLoad::serverFirst;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return true; }
};
using MemoryEnabledNotifier = preferences::MirroredSetting<MemoryEnabledRow>;

// These are defined in settings_units.cpp. Initialisers of globals in other source files must not
// read them, as the order of initialisation across files is not fixed.
extern const toolkit::state::NotifierUnit<DailyNoteEnabledNotifier> dailyNoteEnabledProvider;
extern const toolkit::state::NotifierUnit<RiseEnabledNotifier> riseEnabledProvider;
extern const toolkit::state::NotifierUnit<MemoryEnabledNotifier> memoryEnabledProvider;

} // namespace settings
