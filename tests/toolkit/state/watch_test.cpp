#include "tests/toolkit/state/test_units.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace state_test;

namespace {

const NotifierUnit<Counter> shownCountProvider("shownCountProvider", Life::Dropped);

// A view that shows the count; its Watch is its last member.
class CountLabel final : public QLabel {
public:
    CountLabel(Container &c, int *updates) : m_watch(c)
    {
        m_watch.on(shownCountProvider, [this, updates](const int &count) {
            ++*updates;
            setText(QString::number(count));
        });
    }

private:
    Watch m_watch;
};

TEST(Watch, CallsBackWithCurrentStateThenChangesAndStopsWithTheWidget)
{
    Container c;
    int updates = 0;
    auto *label = new CountLabel(c, &updates);
    EXPECT_EQ(label->text(), QStringLiteral("0"));
    c.notifier(shownCountProvider).increment();
    EXPECT_EQ(label->text(), QStringLiteral("1"));
    EXPECT_EQ(updates, 2);

    delete label;
    c.flush();
    EXPECT_FALSE(c.exists(shownCountProvider)) << "the widget was its last watcher";
    (void)c.read(shownCountProvider);
    c.notifier(shownCountProvider).increment();
    EXPECT_EQ(updates, 2);
}

// ---- errors of synchronous units ------------------------------------------------------------

// What the count label below is told: "n" for a count, "!what" for an error.
const NotifierUnit<Counter> sourceCountProvider("sourceCountProvider", Life::Dropped);
// Odd counts are an error; the value is the count halved, so 2 and 3 would both give 1.
const ComputedUnit<int> halfCountProvider(
    "halfCountProvider", Life::Dropped,
    [](Ref ref) {
        const int count = ref.watch(sourceCountProvider);
        if (count % 2 != 0)
            throw std::runtime_error("odd count " + std::to_string(count));
        return count / 2;
    },
    neverRetry);

class HalfLabel final : public QLabel {
public:
    explicit HalfLabel(Container &c) : m_watch(c)
    {
        m_watch.on(
            halfCountProvider,
            [this](const int &half) { seen.push_back(QString::number(half)); },
            [this](const std::exception_ptr &error) {
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception &e) {
                    seen.push_back(QLatin1Char('!') + QString::fromUtf8(e.what()));
                }
            });
    }
    QStringList seen;

private:
    Watch m_watch;
};

TEST(Watch, AThrowingSynchronousUnitReachesItsWatcherAndSoDoesItsRecovery)
{
    struct Case {
        const char *name;
        std::vector<int> counts; // the source count before the label, then after each flush
        QStringList seen;
    };
    const Case cases[] = {
        {"fails on a rebuild", {0, 1}, {"0", "!odd count 1"}},
        {"already failed when watched", {1}, {"!odd count 1"}},
        // 0 halved is 0 again: a recovery is told even when the value did not change.
        {"recovers with the value it had", {0, 1, 0}, {"0", "!odd count 1", "0"}},
        {"stays failed", {1, 3, 4}, {"!odd count 1", "!odd count 3", "2"}},
    };
    for (const Case &c : cases) {
        Container container;
        const Subscription keep = container.listen(sourceCountProvider, [](const int *, const int &) {});
        container.notifier(sourceCountProvider).set(c.counts.front());
        HalfLabel label(container);
        for (std::size_t i = 1; i < c.counts.size(); ++i) {
            container.notifier(sourceCountProvider).set(c.counts[i]);
            container.flush();
        }
        EXPECT_EQ(label.seen.join('|').toStdString(), c.seen.join('|').toStdString()) << c.name;
    }
}

TEST(Watch, ANotifierWhoseBuildThrowsReachesItsWatcher)
{
    class Failing final : public Notifier<int> {
    public:
        int build() override { throw std::runtime_error("no service yet"); }
        void set(int value) { setState(value); }
    };
    static const NotifierUnit<Failing> unit("failingProvider", Life::Dropped, {}, neverRetry);
    Container c;
    QStringList seen;
    {
        Watch watch(c);
        watch.on(
            unit, [&](const int &value) { seen.push_back(QString::number(value)); },
            [&](const std::exception_ptr &) { seen.push_back(QStringLiteral("error")); });
        watch.notifier(unit).set(4);
        EXPECT_EQ(seen.join('|').toStdString(), "error|4");
    }
    // Without an error callback the first read throws, as a read of the unit does.
    Watch plain(c);
    c.flush();
    EXPECT_THROW(plain.on(unit, [](const int &) {}), std::runtime_error);
}

} // namespace
