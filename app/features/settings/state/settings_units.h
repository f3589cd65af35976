#pragma once
// Switches of the settings pages that only the settings pages read; those another feature
// reads are that feature's (the daily note's is the notes', the experience points' the xp's).

#include "app/components/preferences/state/mirrored_setting.h"

namespace settings {

// Looking Back: the server's value first, this device's mirror when the server cannot say.
struct MemoryEnabledRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "memory_enabled";
    static constexpr const char *kServerKey = "memory_enabled";
    static constexpr const char *kTag = "LookingBack";
    static constexpr auto kBuild = preferences::SettingBuild::fixedDefault;
    static constexpr auto kLoad = preferences::SettingLoad::serverFirst;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return true; }
};
using MemoryEnabledNotifier = preferences::MirroredSetting<MemoryEnabledRow>;

extern const toolkit::state::NotifierUnit<MemoryEnabledNotifier> memoryEnabledProvider;

} // namespace settings
