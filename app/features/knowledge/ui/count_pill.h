#pragma once
// A count on a pill (the Review tab's, the settings row's), hidden at 0.

#include "toolkit/state/watch.h"

#include <QWidget>

namespace knowledge {

class CountPill : public QWidget {
public:
    explicit CountPill(QWidget *parent = nullptr);
    void setCount(int count);
    [[nodiscard]] int count() const { return m_count; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};

// The number of changes waiting for review, from the pending count.
class PendingCountPill final : public CountPill {
public:
    explicit PendingCountPill(toolkit::state::Container &container, QWidget *parent = nullptr);

private:
    toolkit::state::Watch m_watch;
};

} // namespace knowledge
