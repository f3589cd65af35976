#pragma once
// What the editor's "@" searches with: the search feature's mention service, which the editor
// cannot reach itself. Hosts that can reach the search feature hand it in; the others (today's
// note in the notes feature) take the one the search feature publishes at start.

#include "app/components/mention_text/state/mention_trigger_controller.h"
#include "toolkit/state/state.h"

#include <functional>
#include <memory>

namespace editor {

using MentionSearchCall = mention_text::MentionSearchCall;

class MentionSearchSeam final : public toolkit::state::Notifier<std::shared_ptr<const MentionSearchCall>> {
public:
    void set(MentionSearchCall call) { setState(std::make_shared<const MentionSearchCall>(std::move(call))); }

protected:
    std::shared_ptr<const MentionSearchCall> build() override { return std::make_shared<const MentionSearchCall>(); }
};

extern const toolkit::state::NotifierUnit<MentionSearchSeam> mentionSearchSeamProvider;

// A search through the published call, read at each use; none found while nothing is published.
[[nodiscard]] MentionSearchCall publishedMentionSearch(toolkit::state::Container &container);

} // namespace editor
