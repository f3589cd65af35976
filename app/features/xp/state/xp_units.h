#pragma once
// Experience points: the award a completion earned, held until the award notice has shown it.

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

extern const toolkit::state::NotifierUnit<XpCelebration> xpCelebrationProvider;

} // namespace xp
