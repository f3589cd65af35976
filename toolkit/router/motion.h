#pragma once
// One switch for reduced motion: every animation reads it and, when it is on, jumps straight
// to its end state.

namespace toolkit::motion {

[[nodiscard]] bool reducedMotion();
void setReducedMotion(bool reduced);

// Sets the switch for its own lifetime and restores the previous value afterwards.
class ReducedMotionScope final {
public:
    explicit ReducedMotionScope(bool reduced) : m_previous(reducedMotion()) { setReducedMotion(reduced); }
    ~ReducedMotionScope() { setReducedMotion(m_previous); }
    ReducedMotionScope(const ReducedMotionScope &) = delete;
    ReducedMotionScope &operator=(const ReducedMotionScope &) = delete;

private:
    bool m_previous;
};

} // namespace toolkit::motion
