#pragma once
// Which ends of a scrolling view hide content: the leading fade shows while anything lies
// before the start, the trailing one while more than 1 px lies after the end.

namespace paging {

struct EdgeFadeFlags {
    bool leading = false;
    bool trailing = false;

    friend bool operator==(const EdgeFadeFlags &, const EdgeFadeFlags &) = default;
};

// The 1 px keeps the trailing fade away once scrolled to the very end.
inline constexpr double kTrailingTolerance = 1;

[[nodiscard]] inline EdgeFadeFlags edgeFadeFlags(double position, double minimum, double maximum)
{
    return {position > minimum, position < maximum - kTrailingTolerance};
}

} // namespace paging
