#pragma once
// The release order of a view that goes away: first everything that could call back into it
// (timers, subscriptions, requests, listeners on others' objects, handlers), then what it owns,
// and last the ticker its animations run on. Declare it as the view's last member so it runs
// before the other members are destroyed.
//
// Every step carries the name its view's row gives it; a test watches the steps as they run
// through `ScopedDepartureSink` (tests/support/release_log.h).

#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QMetaObject>
#include <QString>

#include <concepts>
#include <functional>
#include <vector>

class QObject;

namespace lifecycle {

enum class DeparturePhase { stop, release, ticker };

// One step that did something, as a test sees it.
struct DepartureRecord {
    QString view;
    DeparturePhase phase = DeparturePhase::stop;
    QString step;
    friend bool operator==(const DepartureRecord &, const DepartureRecord &) = default;
};

using DepartureSink = std::function<void(const DepartureRecord &)>;

// Replaces the process-wide sink for as long as it lives (none by default: nothing records).
class ScopedDepartureSink final {
public:
    explicit ScopedDepartureSink(DepartureSink sink);
    ~ScopedDepartureSink();
    ScopedDepartureSink(const ScopedDepartureSink &) = delete;
    ScopedDepartureSink &operator=(const ScopedDepartureSink &) = delete;

private:
    DepartureSink m_previous;
};

inline const QString kTickerStep = QStringLiteral("ticker");

class Departure final {
public:
    // `view` names the view's row in the records.
    explicit Departure(QString view = {}) : m_view(std::move(view)) {}
    ~Departure() { run(); }
    Departure(const Departure &) = delete;
    Departure &operator=(const Departure &) = delete;

    // A step that stops callbacks into the view. A step returning bool reports whether there
    // was anything to stop (a timer that was not running, say); only steps that did are
    // recorded.
    template<typename F>
    void onStop(QString step, F &&work)
    {
        add(m_stops, std::move(step), std::forward<F>(work));
    }
    // A step that releases an owned object; runs after every stop step.
    template<typename F>
    void onRelease(QString step, F &&work)
    {
        add(m_releases, std::move(step), std::forward<F>(work));
    }
    // The last step: stops every animation `view` itself holds (its direct children), so none
    // ticks into a half-destroyed view, then runs `extra` when given.
    void releaseTicker(QObject *view, std::function<void()> extra = {});

    // Shorthands for the usual stop steps; each is recorded only when it cancelled something.
    void stop(QString step, toolkit::time::Timer &timer);
    void stop(QString step, toolkit::state::Subscription &subscription);
    void stop(QString step, QMetaObject::Connection connection);

    // Runs every step once: stop steps, then releases, then the ticker, each phase in
    // registration order. Later calls do nothing.
    void run();
    [[nodiscard]] bool hasRun() const { return m_ran; }

private:
    struct Step {
        QString name;
        std::function<bool()> work;
    };

    template<typename F>
    void add(std::vector<Step> &steps, QString name, F &&work)
    {
        if (m_ran)
            return;
        if constexpr (std::is_same_v<std::invoke_result_t<F &>, bool>) {
            steps.push_back({std::move(name), std::function<bool()>(std::forward<F>(work))});
        } else {
            steps.push_back({std::move(name), [w = std::forward<F>(work)]() mutable {
                                 w();
                                 return true;
                             }});
        }
    }
    void runPhase(std::vector<Step> steps, DeparturePhase phase);

    QString m_view;
    std::vector<Step> m_stops;
    std::vector<Step> m_releases;
    std::vector<Step> m_ticker;
    bool m_ran = false;
};

} // namespace lifecycle
