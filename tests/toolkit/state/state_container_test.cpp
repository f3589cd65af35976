/*
 * Pins down the life of a unit inside a container: built at first use, kept or dropped when its
 * last watcher leaves, rebuilt after an invalidation or a changed dependency, and disposed with
 * the container. Units are constants shared between tests, but their state belongs to a container,
 * so each test makes its own. Dropping and the rebuilding of watched units wait for a flush, which
 * is why many tests check before and after one. Build counters are globals or statics that outlive
 * containers, so tests reset them before relying on their values.
 */
#include "tests/toolkit/state/test_units.h"

#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <vector>

using namespace state_test;

namespace cycle {
// Each lambda names the other unit, so one must be declared ahead of its definition; extern is
// also needed because a namespace-scope const otherwise has internal linkage and must be
// initialised at once.
extern const ComputedUnit<int> cycleBProvider;
const ComputedUnit<int> cycleAProvider("cycleAProvider", Life::Dropped,
                                       [](Ref ref) { return ref.watch(cycleBProvider); });
const ComputedUnit<int> cycleBProvider("cycleBProvider", Life::Dropped,
                                       [](Ref ref) { return ref.watch(cycleAProvider); });
} // namespace cycle

namespace {

int g_keptBuilds = 0;
// The value is the build's running number, so a second build shows up as a different value.
const ComputedUnit<int> keptValueProvider("keptValueProvider", Life::Kept, [](Ref) {
    return ++g_keptBuilds;
});

const NotifierUnit<Counter> keptCounterProvider("keptCounterProvider", Life::Kept);
const NotifierUnit<Counter> droppedCounterProvider("droppedCounterProvider", Life::Dropped);

// Computed from the kept counter: whether it is even. Counts its builds.
int g_parityBuilds = 0;
const ComputedUnit<bool> parityProvider("parityProvider", Life::Dropped, [](Ref ref) {
    ++g_parityBuilds;
    return ref.watch(keptCounterProvider) % 2 == 0;
});

TEST(StateContainer, KeptUnitIsBuiltOncePerContainer)
{
    g_keptBuilds = 0;
    Container main;
    EXPECT_EQ(main.read(keptValueProvider), 1);
    EXPECT_EQ(main.read(keptValueProvider), 1);
    Container secondary;
    // The second container builds its own state, giving 2, while the first goes on holding 1.
    EXPECT_EQ(secondary.read(keptValueProvider), 2);
    EXPECT_EQ(main.read(keptValueProvider), 1);
}

TEST(StateContainer, ExistsDoesNotCreate)
{
    Container c;
    EXPECT_FALSE(c.exists(keptCounterProvider));
    EXPECT_FALSE(c.exists(keptCounterProvider));
    // Asking twice has still created nothing; the read that follows does.
    EXPECT_EQ(c.unitCount(), 0u);
    (void)c.read(keptCounterProvider);
    EXPECT_TRUE(c.exists(keptCounterProvider));
}

struct LifeCase {
    const char *name;
    // Points at a namespace-scope unit, which lives until the program ends, so the case can be
    // copied freely.
    const NotifierUnit<Counter> *unit;
    bool survives;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const LifeCase &c, std::ostream *os)
{
    *os << c.name;
}

class LifeRules : public ::testing::TestWithParam<LifeCase> {};

// A dropped unit goes with its last watcher and starts from its first state at its next use;
// a kept unit keeps its state.
TEST_P(LifeRules, LastWatcherLeaving)
{
    const LifeCase &tc = GetParam();
    Container c;
    {
        Subscription watcher = c.listen(*tc.unit, [](const int *, const int &) {});
        c.notifier(*tc.unit).set(5);
        EXPECT_EQ(c.read(*tc.unit), 5);
    }
    c.flush();
    // This check has to come before the read, which would create a dropped unit anew.
    EXPECT_EQ(c.exists(*tc.unit), tc.survives);
    EXPECT_EQ(c.read(*tc.unit), tc.survives ? 5 : 0);
    // One build in both cases, for different reasons: the kept notifier was never rebuilt, and the
    // dropped one was replaced by a new Counter that has built once.
    EXPECT_EQ(c.notifier(*tc.unit).builds, 1);
}

INSTANTIATE_TEST_SUITE_P(Units, LifeRules,
                         ::testing::Values(LifeCase{"dropped", &droppedCounterProvider, false},
                                           LifeCase{"kept", &keptCounterProvider, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(StateContainer, DroppedUnitRunsDisposeCallbacksWhenItGoes)
{
    static int disposed = 0;
    static const ComputedUnit<int> unit("disposeProbeProvider", Life::Dropped, [](Ref ref) {
        ref.onDispose([] { ++disposed; });
        return 1;
    });
    disposed = 0;
    Container c;
    Subscription s = c.listen(unit, [](const int *, const int &) {});
    c.flush();
    EXPECT_EQ(disposed, 0);
    s.cancel();
    EXPECT_EQ(disposed, 0) << "disposal waits for the flush, so a quick re-watch keeps the unit";
    c.flush();
    EXPECT_EQ(disposed, 1);
    EXPECT_FALSE(c.exists(unit));
}

TEST(StateContainer, DroppedUnitReadOnceGoesAtNextTurn)
{
    Container c;
    EXPECT_EQ(c.read(droppedCounterProvider), 0);
    EXPECT_TRUE(c.exists(droppedCounterProvider));
    // No flush is called here: the container schedules its own, and running the event loop lets it
    // drop the unwatched unit.
    testing_support::processEvents();
    EXPECT_FALSE(c.exists(droppedCounterProvider));
}

TEST(StateContainer, InvalidateRunsDisposeCallbacksAndRebuilds)
{
    Container c;
    Subscription watcher = c.listen(keptCounterProvider, [](const int *, const int &) {});
    // The reference stays good across the invalidation, because the same Counter object is built
    // again: its builds go from 1 to 2.
    Counter &counter = c.notifier(keptCounterProvider);
    counter.set(7);
    c.invalidate(keptCounterProvider);
    // Dispose callbacks run inside invalidate itself; just the rebuild waits for the flush.
    EXPECT_EQ(counter.disposals, 1);
    c.flush();
    EXPECT_EQ(counter.builds, 2);
    EXPECT_EQ(c.read(keptCounterProvider), 0);
}

TEST(StateContainer, InvalidatedUnwatchedUnitRebuildsOnNextRead)
{
    Container c;
    Counter &counter = c.notifier(keptCounterProvider);
    counter.set(3);
    c.invalidate(keptCounterProvider);
    c.flush();
    EXPECT_EQ(counter.builds, 1) << "nothing watches it, so nothing rebuilds it yet";
    EXPECT_EQ(c.read(keptCounterProvider), 0);
    EXPECT_EQ(counter.builds, 2);
}

TEST(StateContainer, ListenGetsPreviousAndNext)
{
    Container c;
    std::vector<std::pair<std::optional<int>, int>> seen;
    // The final true asks for a call at once with the current state. There is no previous state
    // then, so the pointer is null and the first entry is {nullopt, 0}. Later calls come straight
    // from set, without a flush.
    Subscription s = c.listen(
        keptCounterProvider,
        [&](const int *previous, const int &next) {
            seen.emplace_back(previous ? std::optional<int>(*previous) : std::nullopt, next);
        },
        true);
    c.notifier(keptCounterProvider).set(1);
    c.notifier(keptCounterProvider).set(1); // equal: no call
    c.notifier(keptCounterProvider).set(2);
    s.cancel();
    c.notifier(keptCounterProvider).set(3);
    const std::vector<std::pair<std::optional<int>, int>> expected = {
        {std::nullopt, 0}, {0, 1}, {1, 2}};
    EXPECT_EQ(seen, expected);
}

TEST(StateContainer, ComputedUnitRecomputesOnChangeAndDropsEqualValues)
{
    g_parityBuilds = 0;
    Container c;
    int calls = 0;
    // Listening builds the unit once but makes no call, so calls starts from 0.
    Subscription s = c.listen(parityProvider, [&](const bool *, const bool &) { ++calls; });
    EXPECT_TRUE(c.read(parityProvider));
    Counter &counter = c.notifier(keptCounterProvider);
    counter.set(2); // still even
    c.flush();
    // Going from 0 to 2 runs the second build, but it gives true again and the listener isn't
    // called. Only 3 turns the value to false.
    EXPECT_EQ(g_parityBuilds, 2);
    EXPECT_EQ(calls, 0);
    counter.set(3);
    c.flush();
    EXPECT_FALSE(c.read(parityProvider));
    EXPECT_EQ(calls, 1);
}

TEST(StateContainer, ReadOfDirtyComputedUnitIsFreshBeforeTheFlush)
{
    Container c;
    Subscription s = c.listen(parityProvider, [](const bool *, const bool &) {});
    c.notifier(keptCounterProvider).set(1);
    // The count of 1 is odd, and no flush has run, so the read itself must recompute the value
    // rather than return the held true.
    EXPECT_FALSE(c.read(parityProvider));
}

TEST(StateContainer, DependencyOfDroppedUnitGoesWithIt)
{
    static const ComputedUnit<int> inner("innerProvider", Life::Dropped, [](Ref) { return 2; });
    static const ComputedUnit<int> outer("outerProvider", Life::Dropped,
                                         [](Ref ref) { return ref.watch(inner) * 2; });
    Container c;
    {
        Subscription s = c.listen(outer, [](const int *, const int &) {});
        EXPECT_EQ(c.read(outer), 4);
        c.flush();
        // The inner unit has no listener of its own; the watch made by outer's build is what holds
        // it through the flush.
        EXPECT_TRUE(c.exists(inner));
    }
    c.flush();
    EXPECT_FALSE(c.exists(outer));
    // One flush takes both: dropping outer releases its watch on inner, which then has no watcher
    // left.
    EXPECT_FALSE(c.exists(inner));
}

TEST(StateContainer, ComputedErrorRethrowsOnReadAndRecoversOnRebuild)
{
    static bool fail = true;
    // With neverRetry the unit isn't built again by itself after the throw, so the recovery below
    // comes from the invalidation.
    static const ComputedUnit<int> unit(
        "flakyProvider", Life::Kept,
        [](Ref) -> int {
            if (fail)
                throw std::runtime_error("not yet");
            return 9;
        },
        neverRetry);
    fail = true;
    Container c;
    EXPECT_THROW((void)c.read(unit), std::runtime_error);
    fail = false;
    c.invalidate(unit);
    EXPECT_EQ(c.read(unit), 9);
}

// ---- overrides --------------------------------------------------------------------------

// A notifier that a test may stand in for: not final, its operation virtual.
class Level : public Notifier<int> {
public:
    virtual void raise() { setState(state() + 1); }

protected:
    int build() override { return 1; }
};
class FastLevel final : public Level {
public:
    void raise() override { setState(state() + 10); }

protected:
    int build() override { return 40; }
};
const NotifierUnit<Level> levelProvider("levelProvider", Life::Kept);
const ComputedUnit<int> doubledLevelProvider("doubledLevelProvider", Life::Dropped,
                                             [](Ref ref) { return 2 * ref.watch(levelProvider); });

TEST(StateContainer, OverridesReplaceAUnitsBuildForTheirContainerOnly)
{
    Container overridden;
    overridden.overrideValue(keptValueProvider, 7);
    // The factory may return a subclass: notifier() still hands out a Level, and the virtual raise
    // reaches FastLevel.
    overridden.overrideBuild(levelProvider, [] { return std::make_shared<FastLevel>(); });
    EXPECT_EQ(overridden.read(keptValueProvider), 7);
    // Dependents watch the stand-in as they would watch the unit.
    const Subscription keep =
        overridden.listen(doubledLevelProvider, [](const int *, const int &) {});
    // FastLevel starts at 40, so the double is 80; raise adds 10, and after the flush it is 2 * 50
    // = 100.
    EXPECT_EQ(overridden.read(doubledLevelProvider), 80);
    overridden.notifier(levelProvider).raise();
    overridden.flush();
    EXPECT_EQ(overridden.read(doubledLevelProvider), 100);

    g_keptBuilds = 0;
    Container plain;
    // The value 7 above came without running the real build, and this container has no overrides,
    // so its first build counts 1.
    EXPECT_EQ(plain.read(keptValueProvider), 1);
    EXPECT_EQ(plain.read(doubledLevelProvider), 2);
}

TEST(StateContainer, AnOverrideOfAFamilyUnitHoldsForItsArgumentOnly)
{
    static const ComputedFamily<int, int> squareProvider(
        "squareProvider", [](Ref, const int &n) { return n * n; });
    Container c;
    // No square is negative, so -1 can come from nowhere but the override.
    c.overrideValue(squareProvider(3), -1);
    EXPECT_EQ(c.read(squareProvider(3)), -1);
    EXPECT_EQ(c.read(squareProvider(4)), 16);
}

TEST(StateContainer, AnOverrideAfterTheFirstUseIsAProgrammingError)
{
    Container c;
    (void)c.read(keptCounterProvider);
    EXPECT_THROW(c.overrideBuild(keptCounterProvider, [] { return std::make_shared<Counter>(); }),
                 ProgrammingError);
    // The refused override leaves the existing unit and its state usable.
    EXPECT_EQ(c.read(keptCounterProvider), 0);
}

TEST(StateContainer, CycleIsAProgrammingError)
{
    Container c;
    // Building A watches B, whose build watches A while A is still being built; the container
    // reports this instead of recursing without end.
    EXPECT_THROW((void)c.read(cycle::cycleAProvider), ProgrammingError);
}

TEST(StateContainer, KeepAliveHoldsDroppedUnitUntilClosed)
{
    static KeepAliveLink link;
    static const ComputedUnit<int> unit("keptAliveProvider", Life::Dropped, [](Ref ref) {
        // The link must outlive the build, since holding it open is what keeps the unwatched unit
        // through the flush.
        link = ref.keepAlive();
        return 1;
    });
    Container c;
    (void)c.read(unit);
    c.flush();
    EXPECT_TRUE(c.exists(unit));
    link.close();
    c.flush();
    EXPECT_FALSE(c.exists(unit));
}

TEST(StateContainer, HandleUseAfterDisposalIsAProgrammingError)
{
    class Holder final : public Notifier<int> {
    public:
        int build() override
        {
            saved = ref();
            return 1;
        }
        Ref saved;
    };
    static const NotifierUnit<Holder> unit("holderProvider", Life::Dropped);
    Container c;
    Holder *holder = nullptr;
    {
        Subscription s = c.listen(unit, [](const int *, const int &) {});
        holder = &c.notifier(unit);
    }
    // The handle is copied out before the flush, because the flush drops the unit and holder must
    // not be followed after that.
    Ref saved = holder->saved;
    c.flush();
    EXPECT_FALSE(saved.lifetime());
    // The unit being read is fine and the container is still alive; the throw comes from the
    // handle, whose own unit has gone.
    EXPECT_THROW((void)saved.read(keptCounterProvider), ProgrammingError);
}

TEST(StateContainer, DisposingTheContainerDisposesEveryUnit)
{
    static int disposed = 0;
    static const ComputedUnit<int> unit("containerEndProvider", Life::Kept, [](Ref ref) {
        ref.onDispose([] { ++disposed; });
        return 0;
    });
    disposed = 0;
    {
        Container c;
        (void)c.read(unit);
    }
    // A kept unit ignores the loss of watchers, but the container's destructor still runs its
    // dispose callback, with no flush needed.
    EXPECT_EQ(disposed, 1);
}

} // namespace
