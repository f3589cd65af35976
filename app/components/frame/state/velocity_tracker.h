#pragma once
// The speed of a pointer along one axis at its release, from the positions it passed through
// and the process clock's stopwatch (so tests drive it on fake time).

#include <QList>

#include <cstdint>

namespace frame {

class VelocityTracker final {
public:
    void reset();
    // Records the pointer at `position` now.
    void add(double position);
    // Pixels per second over the recent samples; 0 with fewer than two, or when the pointer
    // rested longer than a moment before now.
    [[nodiscard]] double velocity() const;

private:
    struct Sample {
        std::int64_t micros;
        double position;
    };
    QList<Sample> m_samples;
};

} // namespace frame
