#pragma once
// What the shell asks of the assistant before the assistant itself is built: the switch of the
// settings, whether the assistant may be shown, a pending request to open its panel, and the
// count of proposed knowledge changes waiting for review.

#include "app/components/preferences/state/mirrored_setting.h"
#include "app/features/knowledge/knowledge_module.h"
#include "toolkit/state/state.h"

#include <optional>

namespace assistant {

class PendingPanelOpenNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool pending) { setState(pending); }

protected:
    bool build() override { return false; }
};

// The AI assistant switch of the settings, off until switched on.
inline constexpr char kAiEnabledKey[] = "ai_enabled";
struct AiEnabledRow {
    using Codec = preferences::BoolCodec;
    static constexpr const char *kLocalKey = kAiEnabledKey;
    static constexpr const char *kServerKey = "ai_enabled";
    static constexpr const char *kTag = "AiEnabled";
    static constexpr auto kBuild = preferences::SettingBuild::common;
    static constexpr auto kLoad = preferences::SettingLoad::shared;
    static constexpr auto kSet = preferences::SettingSet::reverting;
    static bool defaultValue() { return false; }
};
using AiEnabledNotifier = preferences::MirroredSetting<AiEnabledRow>;
extern const toolkit::state::NotifierUnit<AiEnabledNotifier> aiEnabledProvider;

// True exactly while the switch is on.
extern const toolkit::state::ComputedUnit<bool> aiAssistantAvailableProvider;
extern const toolkit::state::NotifierUnit<PendingPanelOpenNotifier> pendingAiPanelOpenProvider;

class PanelSessionNotifier final : public toolkit::state::Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> sessionId) { setState(std::move(sessionId)); }

protected:
    std::optional<QString> build() override { return std::nullopt; }
};

// The conversation the assistant side panel shows; none for a new one.
extern const toolkit::state::NotifierUnit<PanelSessionNotifier> aiPanelSessionIdProvider;

// The count of changes waiting for review is the knowledge base's.
using PatchStats = models::PatchStatsResponse;
using knowledge::patchStatsProvider;

// The pending count of a loaded value; 0 while loading or failed.
[[nodiscard]] int pendingReviewCount(const toolkit::state::AsyncValue<PatchStats> &stats);

} // namespace assistant
