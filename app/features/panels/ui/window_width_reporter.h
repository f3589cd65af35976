#pragma once
// Keeps windowWidthProvider at the logical width of the view the frame lays out in: set at once
// when made, then after each frame in which the width changed (one write per frame, however many
// resize steps it saw).

#include "toolkit/state/state.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace panels {

class WindowWidthReporter final : public QObject {
public:
    // Lives as long as `view` (its parent).
    WindowWidthReporter(toolkit::state::Container &container, QWidget *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report();

    toolkit::state::Container &m_container;
    QPointer<QWidget> m_view;
    bool m_pending = false;
};

} // namespace panels
