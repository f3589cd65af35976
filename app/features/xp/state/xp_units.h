#pragma once
// Experience points: their switch on the settings page, and the award a completion earned, held
// until the award notice has shown it.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/models/gamification.h"
#include "toolkit/state/state.h"

#include <optional>

namespace xp {

// The award to celebrate, announced and cleared by the award notice.
class XpCelebration final : public toolkit::state::Notifier<std::optional<models::XpAwardResult>> {
public:
    void set(std::optional<models::XpAwardResult> award) { setState(std::move(award)); }

protected:
    std::optional<models::XpAwardResult> build() override { return std::nullopt; }
};

// Experience points and levels.
struct RiseEnabledRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = "gamification_enabled";
    static constexpr const char *kServerKey = "gamification_enabled";
    static constexpr const char *kTag = "Rise";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::shared;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return true; }
};
using RiseEnabledNotifier = preferences::MirroredSetting<RiseEnabledRow>;

extern const toolkit::state::NotifierUnit<XpCelebration> xpCelebrationProvider;
extern const toolkit::state::NotifierUnit<RiseEnabledNotifier> riseEnabledProvider;

} // namespace xp
