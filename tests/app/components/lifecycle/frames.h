#pragma once
// Lets the event loop pass a frame: deferred work goes through the queue in more than one hop.

#include "tests/support/event_loop.h"

namespace lifecycle_testing {

inline void passFrame()
{
    for (int i = 0; i < 3; ++i)
        testing_support::processEvents();
}

} // namespace lifecycle_testing
