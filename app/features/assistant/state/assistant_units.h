#pragma once
// What the shell asks of the assistant before the assistant itself is built: whether it may be
// shown, and a pending request to open its panel.

#include "toolkit/state/state.h"

namespace assistant {

class PendingPanelOpenNotifier final : public toolkit::state::Notifier<bool> {
public:
    void set(bool pending) { setState(pending); }

protected:
    bool build() override { return false; }
};

// False until the assistant is built.
extern const toolkit::state::ComputedUnit<bool> aiAssistantAvailableProvider;
extern const toolkit::state::NotifierUnit<PendingPanelOpenNotifier> pendingAiPanelOpenProvider;

} // namespace assistant
