#pragma once
// The figure line the hand-run benchmarks print: median and worst of their runs, in ms.

#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench_timings {

inline void printMedianAndWorst(const char *what, std::vector<double> ms, double targetMs)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms, worst %.2f ms (target < %.0f ms): %s\n", what,
                ms[ms.size() / 2], ms.back(), targetMs, ms.back() < targetMs ? "met" : "NOT met");
}

} // namespace bench_timings
