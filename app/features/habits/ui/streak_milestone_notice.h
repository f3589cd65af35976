#pragma once
// The one listener of streak milestones, placed once over the window's pages: 1.5 s after a
// check-in reached one it plays the milestone sound and shows the toast, then empties the unit
// so no other screen repeats it. A milestone whose wait outlives the notice stays in the unit.

#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QWidget>

#include <list>

namespace habits {

class StreakMilestoneNotice final : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDelay{1500};

    StreakMilestoneNotice(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~StreakMilestoneNotice() override;

private:
    toolkit::state::Container &m_container;
    std::list<toolkit::time::Timer> m_waits;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace habits
