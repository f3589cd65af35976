/*
 * Exercises the asynchronous side of the state container: units fed by a coroutine or a stream,
 * their retries after a failure, and the guards that tell an operation whether its owner still
 * exists. Completion and time are in the tests' hands, as gates finish a wait on demand and a fake
 * clock moves from timer to timer. Units are constants that several tests can share, while their
 * state lives in a Container made anew by the test. A change or a lost listener takes effect when
 * the container is flushed, so the order of change, flush and gate opening decides what a test
 * proves.
 */
#include "tests/toolkit/state/test_units.h"

#include "tests/support/event_loop.h"
#include "toolkit/time/clock.h"

#include <QCoroFuture>
#include <QPromise>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

using namespace state_test;
using namespace std::chrono_literals;

namespace {

// Futures the test completes by hand, one per query text, to control when builds finish.
struct Gates {
    std::map<QString, std::shared_ptr<QPromise<QString>>> promises;
    QFuture<QString> futureFor(const QString &query)
    {
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        // Asking again for the same text replaces the entry, so open() completes the newest wait.
        // The reload test relies on this: "first" is opened with "one" and, after the rebuild,
        // with "two".
        promises[query] = promise;
        return promise->future();
    }
    void open(const QString &query, const QString &result)
    {
        // at() throws for a text nobody has asked for, so the build must have reached its wait
        // first. The local reference keeps the promise alive through finish(), even if a resumed
        // build replaces the map entry.
        auto promise = promises.at(query);
        promise->addResult(result);
        promise->finish();
    }
};
// The units are constants whose build functions capture nothing, so they reach the current test's
// gates through this pointer. It must be set before the first build runs.
Gates *g_gates = nullptr;

class Query final : public Notifier<QString> {
public:
    QString build() override { return QStringLiteral("first"); }
    void set(const QString &q) { setState(q); }
};
const NotifierUnit<Query> queryProvider("queryProvider", Life::Kept);

const AsyncUnit<QString> searchProvider("searchProvider", Life::Kept,
                                        [](Ref ref) -> QCoro::Task<QString> {
                                            // Watched before the wait, so a new query makes this
                                            // build stale and starts another, which waits on the
                                            // gate of its own text.
                                            const QString query = ref.watch(queryProvider);
                                            co_return co_await g_gates->futureFor(query);
                                        });

TEST(AsyncUnits, SupersededBuildThatFinishesLateNeverWrites)
{
    Gates gates;
    g_gates = &gates;
    Container c;
    Subscription s = c.listen(searchProvider, [](const auto *, const auto &) {});
    EXPECT_TRUE(c.read(searchProvider).isLoading());
    c.notifier(queryProvider).set(QStringLiteral("second"));
    // Runs the rebuild, which asks for the gate of "second"; opening that gate any earlier would
    // throw.
    c.flush();
    gates.open(QStringLiteral("second"), QStringLiteral("result of second"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(searchProvider).isData(); }));
    // The superseded build ends last. If the latest finish simply won, this result would overwrite
    // the newer one.
    gates.open(QStringLiteral("first"), QStringLiteral("result of first"));
    // Gives the late build the chance to resume and try to write; without this the final check
    // would pass without testing anything.
    testing_support::processEvents();
    testing_support::processEvents();
    EXPECT_EQ(c.read(searchProvider).value(), QStringLiteral("result of second"));
}

TEST(AsyncUnits, BuildFinishingAfterDisposalIsDropped)
{
    Gates gates;
    g_gates = &gates;
    static const AsyncUnit<QString> unit("droppedSearchProvider", Life::Dropped,
                                         [](Ref ref) -> QCoro::Task<QString> {
                                             // Taken before the wait, while the unit surely
                                             // exists, because afterwards it is the only way to
                                             // find out whether it still does.
                                             const auto guard = ref.lifetime();
                                             const QString r = co_await g_gates->futureFor("x");
                                             // Back from the wait: the unit may be gone.
                                             if (!guard)
                                                 co_return QString();
                                             co_return r;
                                         });
    Container c;
    {
        Subscription s = c.listen(unit, [](const auto *, const auto &) {});
    }
    // The only listener has gone with its scope, so this flush disposes of the dropped unit while
    // its build still waits on the gate.
    c.flush();
    EXPECT_FALSE(c.exists(unit));
    gates.open(QStringLiteral("x"), QStringLiteral("late"));
    testing_support::processEvents();
    // The late result must not bring the unit back into the container.
    EXPECT_FALSE(c.exists(unit));
}

TEST(AsyncUnits, ReloadKeepsThePreviousValue)
{
    Gates gates;
    g_gates = &gates;
    Container c;
    std::vector<AsyncValue<QString>> seen;
    Subscription s = c.listen(searchProvider,
                              [&](const auto *, const AsyncValue<QString> &v) { seen.push_back(v); });
    gates.open(QStringLiteral("first"), QStringLiteral("one"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(searchProvider).isData(); }));
    // Invalidating, unlike a reset, keeps the last value readable while the new build runs.
    c.invalidate(searchProvider);
    c.flush();
    const AsyncValue<QString> reloading = c.read(searchProvider);
    EXPECT_TRUE(reloading.isLoading());
    EXPECT_TRUE(reloading.isRefreshing());
    EXPECT_EQ(reloading.value(), QStringLiteral("one"));
    gates.open(QStringLiteral("first"), QStringLiteral("two"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(searchProvider).isData(); }));
    EXPECT_EQ(c.read(searchProvider).value(), QStringLiteral("two"));
    // The loading state at the start is not recorded, because the listener reports changes only
    // and was added without asking for the current value.
    ASSERT_EQ(seen.size(), 3u); // data, loading again, data
    EXPECT_TRUE(seen[1].isRefreshing());
}

// What a dependent derived from the value, held by nothing else, goes with it.
const ComputedUnit<int> searchLengthProvider("searchLengthProvider", Life::Kept, [](Ref ref) {
    const AsyncValue<QString> search = ref.watch(searchProvider);
    // -1 stands for "no value", which keeps it apart from an empty text of length 0. The reset
    // test sees 3 for "one" and then -1.
    return search.hasValue() ? int(search.value().size()) : -1;
});

TEST(AsyncUnits, ResetLetsGoOfThePreviousValueAtOnce)
{
    Gates gates;
    g_gates = &gates;
    Container c;
    std::vector<AsyncValue<QString>> seen;
    Subscription s = c.listen(searchProvider,
                              [&](const auto *, const AsyncValue<QString> &v) { seen.push_back(v); });
    Subscription lengths = c.listen(searchLengthProvider, [](const int *, int) {});
    gates.open(QStringLiteral("first"), QStringLiteral("one"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(searchProvider).isData(); }));
    c.flush();
    ASSERT_EQ(c.read(searchLengthProvider), 3);

    c.reset(searchProvider);
    // Gone before the rebuild runs, and not carried into it.
    EXPECT_FALSE(c.read(searchProvider).hasValue());
    c.flush();
    EXPECT_TRUE(c.read(searchProvider).isLoading());
    EXPECT_FALSE(c.read(searchProvider).hasValue());
    // The dependent has been recomputed too, so the length of the old value is gone along with the
    // value.
    EXPECT_EQ(c.read(searchLengthProvider), -1);
    gates.open(QStringLiteral("first"), QStringLiteral("three"));
    ASSERT_TRUE(testing_support::waitUntil([&] { return c.read(searchProvider).isData(); }));
    EXPECT_EQ(c.read(searchProvider).value(), QStringLiteral("three"));
    // The same number of steps as for a reload; the difference is that the middle one carries no
    // value.
    ASSERT_EQ(seen.size(), 3u); // data, loading without it, data
    EXPECT_FALSE(seen[1].hasValue());
}

TEST(AsyncUnits, BuildThatFinishesAtOnceIsNeverLoading)
{
    class Mutations final : public AsyncNotifier<Nothing> {
    public:
        // The coroutine never suspends, so it is finished by the time the unit's first state is
        // taken.
        QCoro::Task<Nothing> build() override { co_return Nothing{}; }
    };
    static const AsyncNotifierUnit<Mutations> unit("someMutationsProvider", Life::Kept);
    Container c;
    std::vector<bool> loading;
    // The closing argument asks for a call with the current state as well. A single false in the
    // list shows that no loading state came before the result.
    Subscription s = c.listen(
        unit, [&](const auto *, const AsyncValue<Nothing> &v) { loading.push_back(v.isLoading()); },
        true);
    EXPECT_EQ(loading, std::vector<bool>{false});
}

TEST(AsyncUnits, ErrorCarriesItsTextAndStack)
{
    static const AsyncUnit<int> plain("failingProvider", Life::Kept,
                                      [](Ref) -> QCoro::Task<int> {
                                          throw std::runtime_error("server said no");
                                          // Never reached, but a co_return is what makes the
                                          // lambda a coroutine. Without it the exception would
                                          // leave the call itself and not travel inside the task.
                                          co_return 0;
                                      },
                                      neverRetry);
    static const AsyncUnit<int> traced("tracedFailingProvider", Life::Kept,
                                       [](Ref) -> QCoro::Task<int> {
                                           throw toolkit::async::TracedError("traced failure");
                                           co_return 0;
                                       },
                                       neverRetry);
    Container c;
    const AsyncValue<int> a = c.read(plain);
    ASSERT_TRUE(a.hasError());
    EXPECT_EQ(a.error()->message, QStringLiteral("server said no"));
    // A plain std::runtime_error brings no trace of its own, yet the error state must still hold
    // one.
    EXPECT_FALSE(a.error()->stackTrace.isEmpty());
    // With no earlier value to fall back on, value() throws; the stream test shows the other case.
    EXPECT_THROW((void)a.value(), std::runtime_error);
    const AsyncValue<int> b = c.read(traced);
    ASSERT_TRUE(b.hasError());
    EXPECT_EQ(b.error()->message, QStringLiteral("traced failure"));
    // How a trace reads depends on the platform, so either the type's name or a first frame marked
    // #0 will do.
    EXPECT_TRUE(b.error()->stackTrace.contains(QStringLiteral("TracedError"))
                || b.error()->stackTrace.contains(QStringLiteral("#0")));
}

TEST(RetryRule, DefaultDelays)
{
    const auto network = std::make_exception_ptr(std::runtime_error("offline"));
    // The first number counts the retries already made. The delay is 200 ms doubled that many
    // times and capped at 6400: 200 * 2^5 is 6400, and 6 retries would give 12800 but stay at
    // 6400. After ten retries there is no further delay, meaning stop.
    const std::vector<std::pair<int, std::optional<std::int64_t>>> cases = {
        {0, 200},  {1, 400},  {2, 800},  {3, 1600},         {4, 3200},
        {5, 6400}, {6, 6400}, {9, 6400}, {10, std::nullopt}, {25, std::nullopt}};
    for (const auto &[made, expected] : cases) {
        const RetryDelay delay = defaultRetry(made, network);
        EXPECT_EQ(delay ? std::optional<std::int64_t>(delay->count()) : std::nullopt, expected)
            << "after " << made << " retries";
    }
    // Errors in the program itself would fail the same way again, so they get no retry even at the
    // first failure.
    EXPECT_FALSE(defaultRetry(0, std::make_exception_ptr(std::logic_error("bug"))));
    EXPECT_FALSE(defaultRetry(0, std::make_exception_ptr(ProgrammingError("misuse"))));
}

int g_failingBuilds = 0;
QCoro::Task<int> alwaysFails(Ref)
{
    // Counted before the throw, so failed attempts are included.
    ++g_failingBuilds;
    throw std::runtime_error("network unreachable");
    co_return 0;
}

TEST(RetryRule, FailingUnitIsRetriedTenTimesWithBackoffThenStays)
{
    static const AsyncUnit<int> unit("retriedProvider", Life::Kept, alwaysFails);
    // Made before the container, so it is in place when the first build fails and sets its timer,
    // and it outlives the container.
    toolkit::time::FakeTime time;
    g_failingBuilds = 0;
    Container c;
    Subscription s = c.listen(unit, [](const auto *, const auto &) {});
    EXPECT_EQ(g_failingBuilds, 1);
    std::vector<std::int64_t> gaps;
    // The bound of 12 lies above the ten expected retries, so a rule that never stops shows up as
    // extra gaps and not as a hang.
    for (int i = 0; i < 12 && time.pendingTimers() > 0; ++i) {
        // The fake clock counts in microseconds; dividing by 1000 gives the milliseconds of the
        // expected list.
        gaps.push_back(time.nextDueIn() / 1000);
        time.advance(std::chrono::microseconds(time.nextDueIn()));
    }
    const std::vector<std::int64_t> expected = {200, 400, 800, 1600, 3200,
                                                6400, 6400, 6400, 6400, 6400};
    EXPECT_EQ(gaps, expected);
    // The first build and its ten retries.
    EXPECT_EQ(g_failingBuilds, 11);
    EXPECT_TRUE(c.read(unit).hasError());
}

TEST(RetryRule, UnitWithNoRetryStaysInItsError)
{
    static const AsyncUnit<int> unit("noRetryProvider", Life::Kept, alwaysFails, neverRetry);
    toolkit::time::FakeTime time;
    g_failingBuilds = 0;
    Container c;
    (void)c.read(unit);
    EXPECT_EQ(time.pendingTimers(), 0u);
    EXPECT_EQ(g_failingBuilds, 1);
}

TEST(RetryRule, SuccessAfterRetriesStopsThem)
{
    static int attempts = 0;
    static const AsyncUnit<int> unit("recoveringProvider", Life::Kept,
                                     [](Ref) -> QCoro::Task<int> {
                                         // The build at listen time and the one after 200 ms fail;
                                         // the third, 400 ms later, returns 42.
                                         if (++attempts < 3)
                                             throw std::runtime_error("not yet");
                                         co_return 42;
                                     });
    toolkit::time::FakeTime time;
    // The counter is static and would keep its value if the test ran again in the same process.
    attempts = 0;
    Container c;
    Subscription s = c.listen(unit, [](const auto *, const auto &) {});
    time.advance(200ms);
    time.advance(400ms);
    EXPECT_EQ(c.read(unit).value(), 42);
    EXPECT_EQ(time.pendingTimers(), 0u);
}

// Notifiers whose build fails until someone sets them (a service handed in by the start-up).
class SetLater final : public Notifier<int> {
public:
    int build() override { throw std::runtime_error("not handed in yet"); }
    void put(int value) { setState(value); }
};
class SetLaterAsync final : public AsyncNotifier<int> {
public:
    QCoro::Task<int> build() override
    {
        throw std::runtime_error("not handed in yet");
        co_return 0;
    }
    void put(int value) { setData(value); }
};

// A set after a failed build stands: the failed build's retry must not rebuild it away.
TEST(RetryRule, ANotifierSetAfterAFailedBuildKeepsItsState)
{
    static const NotifierUnit<SetLater> syncUnit("setLaterProvider", Life::Kept);
    static const AsyncNotifierUnit<SetLaterAsync> asyncUnit("setLaterAsyncProvider", Life::Kept);
    toolkit::time::FakeTime time;
    Container c;
    // A synchronous unit passes its build failure to the reader as an exception, while the
    // asynchronous one holds it as an error state.
    EXPECT_THROW((void)c.read(syncUnit), std::runtime_error);
    EXPECT_TRUE(c.read(asyncUnit).hasError());
    c.notifier(syncUnit).put(7);
    c.notifier(asyncUnit).put(8);
    // Far beyond the first retry at 200 ms. A retry still pending would run build() again, fail,
    // and lose the 7 and the 8.
    time.advance(30s);
    EXPECT_EQ(c.read(syncUnit), 7);
    ASSERT_TRUE(c.read(asyncUnit).isData());
    EXPECT_EQ(c.read(asyncUnit).value(), 8);
    EXPECT_EQ(time.pendingTimers(), 0u);
}

// An operation that waits on a gate, then writes its notifier when its lifetime still holds.
class Waiter final : public Notifier<int> {
public:
    int build() override { return 0; }
    // sawEnd belongs to the caller and must outlive the task, since it is written after the wait.
    QCoro::Task<> waitThenCount(bool *sawEnd)
    {
        // Taken from the notifier before the wait; once the notifier is gone, asking it for
        // anything would touch freed memory.
        const auto guard = lifetime();
        QFuture<QString> waiting = g_gates->futureFor(QStringLiteral("wait"));
        (void)co_await waiting;
        if (!guard) {
            *sawEnd = true; // the frame's own data only: the notifier may be gone
            co_return;
        }
        // Reads the state after the wait and not before it, so it counts from whatever a rebuild
        // has left: 0 becomes 1.
        setState(state() + 1);
    }
};

TEST(NotifierLifetime, EndsAtDisposalNotAtRebuild)
{
    static const NotifierUnit<Waiter> kept("keptWaiterProvider", Life::Kept);
    static const NotifierUnit<Waiter> dropped("droppedWaiterProvider", Life::Dropped);
    struct Case {
        const char *name;
        const NotifierUnit<Waiter> *unit;
        // What happens while the operation waits; the container may go.
        std::function<void(std::optional<Container> &)> meanwhile;
        bool ended;
    };
    const Case cases[] = {
        {"nothing", &kept, [](std::optional<Container> &) {}, false},
        {"invalidated and rebuilt", &kept,
         [](std::optional<Container> &c) {
             c->invalidate(kept);
             (void)c->read(kept);
         },
         false},
        {"unit dropped", &dropped, [](std::optional<Container> &c) { c->flush(); }, true},
        {"container destroyed", &kept, [](std::optional<Container> &c) { c.reset(); }, true},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        Gates gates;
        g_gates = &gates;
        // Held in an optional so that a case can destroy the container by resetting it while the
        // operation waits.
        std::optional<Container> c(std::in_place);
        bool sawEnd = false;
        // The task runs up to its wait right away, so the gate exists when it is opened below.
        QCoro::Task<> waiting = c->notifier(*each.unit).waitThenCount(&sawEnd);
        each.meanwhile(c);
        gates.open(QStringLiteral("wait"), QString());
        // Keeps the event loop going until the operation has ended, so sawEnd is final when it is
        // checked.
        testing_support::runTask(std::move(waiting));
        EXPECT_EQ(sawEnd, each.ended);
        // In the last case the container no longer exists, so it may be read only where the
        // lifetime held.
        if (!each.ended) {
            EXPECT_EQ(c->read(*each.unit), 1) << "the operation landed";
        }
    }
}

TEST(StreamUnits, ValuesErrorsAndCancellation)
{
    // The unit is static and its function captures nothing, so it reaches the controller of the
    // current run through this pointer.
    static toolkit::async::StreamController<int> *controller = nullptr;
    static bool cancelled = false;
    static const StreamUnit<int> unit("tickerProvider", Life::Dropped, [](Ref) {
        controller->setOnCancel([] { cancelled = true; });
        return controller->stream();
    });
    // Declared before the container, so the stream's source outlives the subscription that the
    // container holds on it.
    toolkit::async::StreamController<int> source;
    controller = &source;
    cancelled = false;
    Container c;
    {
        Subscription s = c.listen(unit, [](const auto *, const auto &) {});
        EXPECT_TRUE(c.read(unit).isLoading());
        source.add(1);
        EXPECT_EQ(c.read(unit).value(), 1);
        source.addError(std::make_exception_ptr(std::runtime_error("stream broke")));
        EXPECT_TRUE(c.read(unit).hasError());
        // An error after a value keeps both: hasError() is true, yet value() returns the 1 and
        // does not throw.
        EXPECT_EQ(c.read(unit).value(), 1) << "the previous value stays visible";
        source.add(2);
        EXPECT_EQ(c.read(unit).value(), 2);
    }
    // Disposing of the unit, now without a listener, must also cancel its subscription to the
    // stream.
    c.flush();
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(c.exists(unit));
}

// A build whose dispose step ends its wait at once (a request aborted by its cancel token)
// resumes inside the rebuild: its failure is stale by then and never reaches the listeners.
testing_support::Gate *g_aborted = nullptr;
const AsyncUnit<QString> abortableProvider("abortableProvider", Life::Kept,
                                           [](Ref ref) -> QCoro::Task<QString> {
                                               const QString query = ref.watch(queryProvider);
                                               // Copied into the coroutine because the global
                                               // already points to the second gate when the first
                                               // build is disposed. Reading it in the dispose step
                                               // would release the wrong one.
                                               testing_support::Gate *gate = g_aborted;
                                               ref.onDispose([gate] { gate->release(); });
                                               co_await *gate;
                                               throw std::runtime_error("aborted " + query.toStdString());
                                           });

TEST(AsyncUnits, ABuildEndedByItsOwnDisposalNeverWrites)
{
    // Both gates outlive the container, whose disposal releases the one still waited on.
    testing_support::Gate first;
    testing_support::Gate second;
    g_aborted = &first;
    Container c;
    std::vector<QString> seen;
    Subscription s = c.listen(abortableProvider, [&](const auto *, const AsyncValue<QString> &next) {
        // Records the message of a failure, so a stale one can be recognised by the query it
        // carries.
        seen.push_back(next.hasError() ? next.error()->message : QStringLiteral("loading"));
    });
    // Has to be switched before the flush, as the rebuild picks up its gate from here.
    g_aborted = &second;
    c.notifier(queryProvider).set(QStringLiteral("second"));
    // Disposes of the first build, which releases its gate. That build then resumes and throws
    // "aborted first" in the middle of the rebuild.
    c.flush();
    // The second build is still waiting, so an error here could only have come from the first one.
    EXPECT_TRUE(c.read(abortableProvider).isLoading());
    for (const QString &value : seen)
        EXPECT_FALSE(value.contains(QStringLiteral("aborted first"))) << value.toStdString();
    second.release();
}

} // namespace
