#pragma once
// The release order of a view that goes away: first everything that could call back into it
// (timers, subscriptions, requests, listeners on others' objects, handlers), then what it owns.
// Declare it as the view's last member so it runs before the other members are destroyed.

#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QMetaObject>

#include <functional>
#include <vector>

namespace lifecycle {

class Departure final {
public:
    Departure() = default;
    ~Departure() { run(); }
    Departure(const Departure &) = delete;
    Departure &operator=(const Departure &) = delete;

    // A step that stops callbacks into the view.
    void onStop(std::function<void()> step);
    // A step that releases an owned object; runs after every stop step.
    void onRelease(std::function<void()> step);

    // Shorthands for the usual stop steps.
    void stop(toolkit::time::Timer &timer);
    void stop(toolkit::state::Subscription &subscription);
    void stop(QMetaObject::Connection connection);

    // Runs every step once, stop steps first, each phase in registration order. Later calls do
    // nothing.
    void run();
    [[nodiscard]] bool hasRun() const { return m_ran; }

private:
    std::vector<std::function<void()>> m_stops;
    std::vector<std::function<void()>> m_releases;
    bool m_ran = false;
};

} // namespace lifecycle
