#pragma once
// Small units shared by the container tests.

#include "toolkit/state/state.h"

#include <QString>

namespace state_test {

using namespace toolkit::state;

// A notifier with a counter of its builds, so a test can tell a rebuild from a kept state.
class Counter final : public Notifier<int> {
public:
    int build() override
    {
        ++builds;
        ref().onDispose([this] { ++disposals; });
        return 0;
    }
    void set(int value) { setState(value); }
    void increment() { setState(state() + 1); }
    int builds = 0;
    int disposals = 0;
};

} // namespace state_test
