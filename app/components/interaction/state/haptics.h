#pragma once
// The platform's touch feedback. Linux desktops have none, so the default sink does nothing; tests
// put their own sink in to count what a control asked for.

#include <functional>

namespace interaction::haptics {

enum class Feedback { selectionClick, lightImpact, mediumImpact, heavyImpact, tap };

using Sink = std::function<void(Feedback)>;

void selectionClick();
// The feedback of a plain tap on a button or row.
void tap();
void impact(Feedback strength = Feedback::lightImpact);

// Replaces the sink for its own lifetime.
class ScopedSink final {
public:
    explicit ScopedSink(Sink sink);
    ~ScopedSink();
    ScopedSink(const ScopedSink &) = delete;
    ScopedSink &operator=(const ScopedSink &) = delete;

private:
    Sink m_previous;
};

} // namespace interaction::haptics
