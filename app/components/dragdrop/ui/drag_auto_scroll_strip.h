#pragma once
// The first, zero-height piece of a scrolling list or board: while a drag is in progress it
// follows every pointer move of the application (one event filter, installed when the drag
// starts) and scrolls the enclosing scroll area while the pointer is held near one of its edges.
// Scrolling waits until the pointer has left the spot where the item was picked up and has stayed
// near the edge a moment, so that lifting an item close to an edge does not move what lies under
// a pointer held still. It takes no space and draws nothing.

#include "app/components/lifecycle/ui/departure.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/clock.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QAbstractScrollArea;

namespace dragdrop {

class DragAutoScrollStrip final : public QWidget {
public:
    static constexpr int kEdgeBand = 60;    // px from an edge where scrolling starts
    static constexpr int kSpeedFactor = 25; // px per step at the very edge
    static constexpr std::chrono::milliseconds kStep{16};
    static constexpr std::chrono::milliseconds kEdgeDwell{250}; // near the edge before scrolling

    explicit DragAutoScrollStrip(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~DragAutoScrollStrip() override;

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] bool isEdgeScrolling() const { return m_stepping; }
    // Near an edge, waiting out the dwell before scrolling.
    [[nodiscard]] bool isDwelling() const { return !m_stepping && m_stepTimer.isActive(); }
    // How often the pointer route was registered: once per drag.
    [[nodiscard]] int routeRegistrations() const { return m_registrations; }
    [[nodiscard]] std::optional<QPoint> lastPointer() const { return m_lastPointer; }

    QSize sizeHint() const override { return {0, 0}; }

    // The edge band for a viewport of this extent: at most half of it less 1 px, at least 0.5 px.
    [[nodiscard]] static qreal bandFor(int viewportExtent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dragStarted();
    void dragEnded();
    void follow(QPoint globalPos);
    void stopScrolling();
    void scheduleStep();
    void step();
    [[nodiscard]] QAbstractScrollArea *scrollArea() const;

    bool m_active = false;
    bool m_tracking = false;
    bool m_stepping = false;
    int m_registrations = 0;
    std::optional<QPoint> m_lastPointer;
    std::optional<QPoint> m_origin; // where the drag picked its item up
    bool m_leftOrigin = false;
    QPoint m_velocity; // px per step, x and y
    toolkit::time::Timer m_stepTimer; // the dwell, then each step
    toolkit::state::Watch m_watch;
    lifecycle::Departure m_departure{QStringLiteral("DragEdgeAutoScroller")}; // last
};

} // namespace dragdrop
