#pragma once
// Reloads a scrolling list when it is pulled down past its top: a touch or pen drag that starts
// with the list at its top and overshoots it by the threshold runs the refresh action on release,
// and the indicator spins 40 px below the top edge until the action returns. The pull is read
// from the list's QScroller overshoot; mouse drags and the wheel only scroll, they never pull.

#include "toolkit/async/lifetime.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QScroller;

namespace structure {

class RefreshIndicator;

class PullToRefresh final : public QWidget {
    Q_OBJECT
public:
    using RefreshAction = std::function<QCoro::Task<>()>;

    // The overshoot at release that starts a refresh, and where the spinning indicator rests.
    static constexpr int kTriggerPull = 40;
    static constexpr int kIndicatorRest = 40;

    PullToRefresh(RefreshAction onRefresh, QAbstractScrollArea *child, QWidget *parent = nullptr);
    ~PullToRefresh() override;

    [[nodiscard]] QAbstractScrollArea *child() const { return m_child; }
    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }
    // How far the list is pulled past its top now (0 when not pulled).
    [[nodiscard]] qreal pull() const { return m_pull; }
    [[nodiscard]] QWidget *indicator() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scrollerStateChanged(int state);
    void startRefresh();
    QCoro::Task<> runRefresh();
    void placeIndicator();

    RefreshAction m_onRefresh;
    QAbstractScrollArea *m_child;
    QPointer<QScroller> m_scroller;
    RefreshIndicator *m_indicator;
    qreal m_pull = 0;
    bool m_dragging = false;
    bool m_startedAtTop = false;
    bool m_refreshing = false;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace structure
