#pragma once
// Chance for the views that need it (blink intervals, burst directions), seeded so that tests
// can replay it.

#include <cstdint>
#include <random>

namespace motion {

class RandomSource final {
public:
    explicit RandomSource(std::uint64_t seed) : m_engine(seed) {}
    // Seeded from the system's random source.
    [[nodiscard]] static RandomSource fromSystem();

    // A whole number from 0 to bound − 1 (0 when bound is 1 or less).
    [[nodiscard]] int below(int bound);
    // A number from 0 up to but excluding 1.
    [[nodiscard]] double unit();

private:
    std::mt19937_64 m_engine;
};

} // namespace motion
