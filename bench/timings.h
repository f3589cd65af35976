#pragma once
// The figure line the hand-run benchmarks print: median and worst of their runs, in ms.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <vector>

namespace bench_timings {

// This thread's processor time: on a shared machine the wall clock also counts the other
// programs' turns. Offscreen painting runs on the calling thread too.
class CpuTimer {
public:
    void start() { m_start = now(); }
    [[nodiscard]] double ms() const { return double(now() - m_start) / 1e6; }

private:
    static std::int64_t now()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return std::int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    std::int64_t m_start = 0;
};

inline void printMedianAndWorst(const char *what, std::vector<double> ms, double targetMs)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%s: median %.2f ms, worst %.2f ms (target < %g ms): %s\n", what,
                ms[ms.size() / 2], ms.back(), targetMs, ms.back() < targetMs ? "met" : "NOT met");
}

} // namespace bench_timings
