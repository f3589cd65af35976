#pragma once
// What views do when they go away, as their rows of the lifecycle tables say: a log of the
// departure steps views run while it lives, and a check of one view's steps against its row
// (stop steps first, then releases, the ticker last, each step once).
//
//   release_log::ReleaseLog log;
//   view.reset();
//   EXPECT_TRUE(log.follows({"ToastView", {"auto-dismiss timer"}, {}, true}));

#include "app/components/lifecycle/ui/departure.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace release_log {

// One view's row: the steps it takes when it goes, in order.
struct Row {
    QString view;
    QStringList stops;
    QStringList releases;
    bool ticker = false; // the view drives animations and lets its ticker go last
};

class ReleaseLog final {
public:
    ReleaseLog();
    ReleaseLog(const ReleaseLog &) = delete;
    ReleaseLog &operator=(const ReleaseLog &) = delete;

    [[nodiscard]] const QList<lifecycle::DepartureRecord> &records() const { return m_records; }
    // The steps of one view, in the order they ran, as "stop: name", "release: name", "ticker".
    [[nodiscard]] QStringList steps(const QString &view) const;
    // Whether `view` recorded any step (one whose steps all found nothing to do did not).
    [[nodiscard]] bool departed(const QString &view) const { return !steps(view).isEmpty(); }
    void clear() { m_records.clear(); }

    // The steps `row.view` ran equal its row exactly, in order.
    [[nodiscard]] testing::AssertionResult follows(const Row &row) const;

private:
    QList<lifecycle::DepartureRecord> m_records;
    lifecycle::ScopedDepartureSink m_sink;
};

// The steps a row expects, in the form `ReleaseLog::steps` gives.
[[nodiscard]] QStringList expectedSteps(const Row &row);

} // namespace release_log
