/*
 * Collects departure records through a sink that is active as long as the log lives, and compares
 * one view's records with its row. Both sides are turned into lists of strings in the same form,
 * so the check is a plain list comparison in which order and repeats count.
 */
#include "tests/support/release_log.h"

namespace release_log {

namespace {

QString describe(const lifecycle::DepartureRecord &record)
{
    switch (record.phase) {
    case lifecycle::DeparturePhase::stop:
        return QStringLiteral("stop: ") + record.step;
    case lifecycle::DeparturePhase::release:
        return QStringLiteral("release: ") + record.step;
    case lifecycle::DeparturePhase::ticker:
        return record.step;
    }
    return record.step;
}

} // namespace

// The sink's callback holds this object's address. The records are declared before the sink, so
// they exist before it can deliver and outlive it.
ReleaseLog::ReleaseLog()
    : m_sink([this](const lifecycle::DepartureRecord &record) { m_records.append(record); })
{
}

QStringList ReleaseLog::steps(const QString &view) const
{
    QStringList out;
    for (const lifecycle::DepartureRecord &record : m_records) {
        if (record.view == view)
            out << describe(record);
    }
    return out;
}

QStringList expectedSteps(const Row &row)
{
    // Stops {"a"}, releases {"b"} and a ticker give "stop: a", "release: b" and then the bare
    // ticker step, which describe leaves without a prefix too.
    QStringList out;
    for (const QString &step : row.stops)
        out << QStringLiteral("stop: ") + step;
    for (const QString &step : row.releases)
        out << QStringLiteral("release: ") + step;
    if (row.ticker)
        out << lifecycle::kTickerStep;
    return out;
}

testing::AssertionResult ReleaseLog::follows(const Row &row) const
{
    const QStringList actual = steps(row.view);
    const QStringList expected = expectedSteps(row);
    if (actual == expected)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << row.view.toStdString() << " went away with\n  [" << actual.join("; ").toStdString()
           << "]\nits row says\n  [" << expected.join("; ").toStdString() << "]";
}

} // namespace release_log
