#pragma once
// Placed first in a scrolling list or board: while a drag is in progress it follows every
// pointer move of the application (one event filter, installed when the drag starts) and scrolls
// the enclosing scroll area while the pointer is held near one of its edges. It draws nothing.

#include "toolkit/state/watch.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;

namespace organize {

class DragAutoScroll final : public QWidget {
public:
    static constexpr int kEdgeBand = 60;   // px from an edge where scrolling starts
    static constexpr int kSpeedFactor = 25; // px per step at the very edge
    static constexpr int kStepMs = 16;

    explicit DragAutoScroll(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~DragAutoScroll() override;

    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isTracking() const { return m_tracking; }
    [[nodiscard]] bool isEdgeScrolling() const { return m_edgeTimer.isActive(); }
    // How often the pointer route was registered: once per drag.
    [[nodiscard]] int routeRegistrations() const { return m_registrations; }
    [[nodiscard]] std::optional<QPoint> lastPointer() const { return m_lastPointer; }

    QSize sizeHint() const override { return {0, 0}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void dragStarted();
    void dragEnded();
    void follow(QPoint globalPos);
    void step();
    [[nodiscard]] QAbstractScrollArea *scrollArea() const;

    bool m_active = false;
    bool m_tracking = false;
    int m_registrations = 0;
    std::optional<QPoint> m_lastPointer;
    QPoint m_velocity; // px per step, x and y
    QTimer m_edgeTimer;
    toolkit::state::Watch m_watch;
};

} // namespace organize
