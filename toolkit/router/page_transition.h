#pragma once
// How pages of each kind enter and leave, as pure functions of the animation's progress.

#include "toolkit/router/route_state.h"

#include <chrono>

namespace toolkit::router {

struct PageDurations {
    std::chrono::milliseconds enter;
    std::chrono::milliseconds leave;
};

[[nodiscard]] PageDurations durationsOf(PageKind kind);

// How a page looks at a point of its transition; progress 0 is fully out, 1 in place.
struct TransitionFrame {
    double opacity = 1.0;
    double yOffset = 0.0; // fraction of the page's own height, downwards
};

[[nodiscard]] TransitionFrame transitionFrame(PageKind kind, double progress);

// The slide curve of detail pages: a spring (mass 1, stiffness 200, damping 20) released from
// rest, its motion over 0.6 s squeezed into the transition and bent to land exactly on 1.
[[nodiscard]] double springCurve(double progress);

// Cubic ease-out with control points (0, 0) and (0.58, 1).
[[nodiscard]] double easeOutCurve(double progress);

} // namespace toolkit::router
