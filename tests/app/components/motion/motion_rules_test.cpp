// The motion presets table, the springs and the small rules beside them (progress pill, card
// preview, stale refresh).

#include "app/components/motion/state/card_preview.h"
#include "app/components/motion/state/curves.h"
#include "app/components/motion/state/entrance_rules.h"
#include "app/components/motion/state/motion_presets.h"
#include "app/components/motion/state/progress_pill_rules.h"
#include "app/components/motion/state/stale_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

using namespace std::chrono_literals;
using motion::Preset;

// Three checks together pin the table down: its size equals the number of rows here, no preset
// occurs twice, and each row is found with its own values. A new preset therefore needs a row here
// as well.
TEST(MotionPresets, TableHoldsEveryMotionOnceWithItsDurationAndValues)
{
    struct Row {
        Preset preset;
        std::chrono::milliseconds duration;
        bool atOnce;
        motion::MotionValues start;
        motion::MotionValues end;
    };
    // Default-constructed, so it is the point (0, 0) and stands for no offset.
    const QPointF still;
    // Start and end are the values at progress 0 and 1 only. checkPop and singlePulse go out and
    // come back, so both their columns read the same, and the test after this one covers what
    // happens in between.
    const Row rows[] = {
        {Preset::checkPop, 150ms, false, {1, still, 1.0}, {1, still, 1.0}},
        {Preset::taskCardEntry, 250ms, false, {0, QPointF(0, 0.08), 1}, {1, still, 1}},
        {Preset::pressScale, 100ms, false, {1, still, 1.0}, {1, still, 0.92}},
        {Preset::slowPulse, 2000ms, false, {1, still, 1.0}, {1, still, 1.05}},
        {Preset::singlePulse, 450ms, false, {1, still, 1.0}, {1, still, 1.0}},
        {Preset::slideUpEntry, 250ms, true, {1, QPointF(0, 1), 1}, {1, still, 1}},
        {Preset::fadeSlideEntry, 300ms, true, {0, QPointF(0, 0.05), 1}, {1, still, 1}},
        {Preset::cardEntry, 300ms, false, {0, QPointF(0, 0.06), 1}, {1, still, 1}},
        {Preset::plain, 300ms, false, {1, still, 1}, {1, still, 1}},
    };
    EXPECT_EQ(motion::motionPresets().size(), std::size(rows));
    std::set<Preset> seen;
    // Insertion into the set reports false for a preset already seen, which catches a duplicate
    // that the size check alone would let through.
    for (const motion::MotionPreset &preset : motion::motionPresets())
        EXPECT_TRUE(seen.insert(preset.preset).second) << "listed twice: " << int(preset.preset);
    for (const Row &row : rows) {
        SCOPED_TRACE(int(row.preset));
        const motion::MotionPreset &preset = motion::motionPreset(row.preset);
        EXPECT_EQ(preset.preset, row.preset);
        EXPECT_EQ(preset.duration, row.duration);
        EXPECT_EQ(preset.startsAtOnce, row.atOnce);
        // Samples both ends through valuesAt, so the preset's curve is included and must map 0 to
        // 0 and 1 to 1 for the values to match.
        for (const auto &[t, expected] : {std::pair{0.0, row.start}, std::pair{1.0, row.end}}) {
            const motion::MotionValues values = motion::valuesAt(preset, t);
            EXPECT_NEAR(values.opacity, expected.opacity, 1e-9) << "t " << t;
            EXPECT_NEAR(values.offset.x(), expected.offset.x(), 1e-9) << "t " << t;
            EXPECT_NEAR(values.offset.y(), expected.offset.y(), 1e-9) << "t " << t;
            EXPECT_NEAR(values.scale, expected.scale, 1e-9) << "t " << t;
        }
    }
}

TEST(MotionPresets, SequencesShareTheRunByTheirWeights)
{
    // Within a part the scale moves evenly: 0.2 is half of the first 40 %, giving 1.05. 0.55 is
    // halfway down from 1.1 to 0.95, giving 1.025, and 0.85 is halfway back up to 1, giving 0.975.
    const motion::MotionPreset &pop = motion::motionPreset(Preset::checkPop);
    // Linear steps of 40, 30 and 30: at 40 % the peak, at 70 % the dip.
    for (const auto &[t, scale] : {std::pair{0.2, 1.05}, std::pair{0.4, 1.1}, std::pair{0.55, 1.025},
                                   std::pair{0.7, 0.95}, std::pair{0.85, 0.975}, std::pair{1.0, 1.0}})
        EXPECT_NEAR(motion::valuesAt(pop, t).scale, scale, 1e-9) << "t " << t;

    // The single pulse eases the whole run, so its peak comes before 40 % of the time.
    const motion::MotionPreset &pulse = motion::motionPreset(Preset::singlePulse);
    // The curve is applied to the time before the weights split it. At 0.3 the eased progress is
    // already higher, so the scale must exceed the 1.0375 that uneased time would give on the way
    // to 1.05.
    const qreal eased = pulse.curve.valueForProgress(0.3);
    EXPECT_GT(eased, 0.3);
    EXPECT_GT(motion::valuesAt(pulse, 0.3).scale, 1.0 + 0.05 * 0.3 / 0.4);
}

TEST(Springs, StartAtRestOvershootAndEndExactlyOnTheTarget)
{
    // The peak limits are a band rather than one number, since the test wants an overshoot of
    // about the right size and not an exact shape.
    struct Spring {
        const char *name;
        qreal (*curve)(qreal);
        qreal minPeak;
        qreal maxPeak;
    };
    // Damping ratios 0.43 and 0.71: the swipe spring overshoots by about a fifth, the entrance
    // spring by a few hundredths.
    const Spring springs[] = {{"swipe", &motion::swipeSpring, 1.15, 1.3},
                              {"entrance", &motion::entranceSpring, 1.02, 1.06}};
    for (const Spring &spring : springs) {
        SCOPED_TRACE(spring.name);
        // Compared exactly, not nearly: a widget whose run ends on the curve's last value must
        // stand precisely on its target.
        EXPECT_EQ(spring.curve(0), 0);
        EXPECT_EQ(spring.curve(1), 1);
        qreal peak = 0;
        // Takes 1001 samples including both ends, fine enough not to miss the top of the
        // overshoot.
        for (int i = 0; i <= 1000; ++i)
            peak = std::max(peak, spring.curve(i / 1000.0));
        EXPECT_GT(peak, spring.minPeak);
        EXPECT_LT(peak, spring.maxPeak);
        // Just before the end the spring must already be within 0.002 of its target, so the exact
        // 1 at the end causes no visible jump.
        EXPECT_NEAR(spring.curve(0.999), 1, 2e-3);
    }
    // The same numbers through the easing curves the controllers take.
    EXPECT_EQ(motion::entranceSpringCurve().type(), QEasingCurve::Custom);
    // Compares the wrapped curve with the plain function at an early point, where a wrong function
    // or a built-in easing would give a clearly different number.
    EXPECT_DOUBLE_EQ(motion::entranceSpringCurve().valueForProgress(0.1), motion::entranceSpring(0.1));
    EXPECT_DOUBLE_EQ(motion::swipeSpringCurve().valueForProgress(0.1), motion::swipeSpring(0.1));
    // An over-damped spring never passes its target.
    for (int i = 0; i <= 100; ++i)
        EXPECT_LE(motion::springPosition(1, 100, 40, i / 100.0), 1.0);
}

// The frame functions take progress, not time. The staggered entrance is fed with the spring's
// output, which can exceed 1, while the others get plain progress from 0 to 1.
TEST(EntranceRules, FramesAtTheRunsKeyPoints)
{
    const QEasingCurve spring = motion::entranceSpringCurve();
    EXPECT_EQ(motion::staggeredEntranceAt(spring.valueForProgress(0)).opacity, 0);
    EXPECT_EQ(motion::staggeredEntranceAt(spring.valueForProgress(0)).dy, motion::kStaggerRise);
    // The spring overshoots; the opacity does not.
    qreal leastDy = 1;
    // Follows the whole run because the overshoot lies inside it. Progress above 1 turns the
    // offset negative, but the opacity has to be held at 1, as a larger value has no meaning for
    // painting.
    for (int i = 0; i <= 100; ++i) {
        const motion::EntranceFrame frame = motion::staggeredEntranceAt(spring.valueForProgress(i / 100.0));
        EXPECT_LE(frame.opacity, 1.0);
        leastDy = std::min(leastDy, frame.dy);
    }
    EXPECT_LT(leastDy, 0) << "rises a little past its place";
    EXPECT_EQ(motion::staggeredEntranceAt(spring.valueForProgress(1)).dy, 0);

    // The rise is a tenth of the height passed in: 50 gives 5 at the start and 0 at the end.
    EXPECT_NEAR(motion::fadeRiseAt(0, 50).dy, 5, 1e-9);
    EXPECT_EQ(motion::fadeRiseAt(1, 50).dy, 0);

    const motion::GhostFrame start = motion::ghostAt(0, QPointF(0, 0), QPointF(0, 100));
    // After a fifth of the time the ghost has covered more than 40 of 100 px but lost less than a
    // tenth of its opacity, so position and fade follow different curves.
    const motion::GhostFrame early = motion::ghostAt(0.2, QPointF(0, 0), QPointF(0, 100));
    const motion::GhostFrame end = motion::ghostAt(1, QPointF(0, 0), QPointF(0, 100));
    EXPECT_EQ(start.opacity, 1);
    EXPECT_GT(early.opacity, 0.9) << "fades slowly at first";
    EXPECT_GT(early.position.y(), 40) << "covers most of the way early";
    EXPECT_EQ(end.opacity, 0);
    EXPECT_EQ(end.position, QPointF(0, 100));
    // The limit lies between these two: a distance of 3 is too short for a flight, 4 is enough.
    // The direction differs too, so both axes are covered.
    EXPECT_FALSE(motion::ghostWanted(QPointF(0, 0), QPointF(3, 0)));
    EXPECT_TRUE(motion::ghostWanted(QPointF(0, 0), QPointF(0, 4)));

    // The peak is exactly in the middle with scale 1 at either end, so a pop run in reverse swells
    // in the same way.
    EXPECT_NEAR(motion::checkPopAt(0.5).scale, 1.15, 1e-9);
    EXPECT_EQ(motion::checkPopAt(0).scale, 1);
    EXPECT_EQ(motion::checkPopAt(1).scale, 1);
    EXPECT_EQ(motion::checkPopAt(1).fill, 1);
    EXPECT_GT(motion::checkPopAt(0.25).scale, 1);
}

TEST(ProgressPillRules, FractionTextAndTheStepIntoCompletion)
{
    struct Fraction {
        int done;
        int total;
        qreal fraction;
    };
    // A total of zero or less gives 0 whatever the count, which also avoids a division by zero.
    // Otherwise the quotient is held between 0 and 1: 7 of 5 gives 1 and -2 of 5 gives 0.
    for (const Fraction &c : {Fraction{0, 0, 0}, Fraction{3, 0, 0}, Fraction{2, -1, 0}, Fraction{1, 4, 0.25},
                              Fraction{7, 5, 1}, Fraction{-2, 5, 0}})
        EXPECT_DOUBLE_EQ(motion::progressFraction(c.done, c.total), c.fraction) << c.done << " of " << c.total;
    EXPECT_EQ(motion::progressText(0, 0), QStringLiteral("0 of 0"));
    // The text shows the counts as given, even where the fraction is capped.
    EXPECT_EQ(motion::progressText(7, 5), QStringLiteral("7 of 5"));

    struct Step {
        int done;
        int total;
        bool celebrates;
    };
    // A run of updates to one pill. Each step states whether that very update celebrates, since
    // the answer depends on the counts before it.
    struct Story {
        const char *name;
        std::vector<Step> steps;
    };
    // A celebration needs a previous update that was incomplete, a complete one now and a higher
    // count. Going from 3 of 5 to 3 of 3 completes the pill but finishes nothing new, so it stays
    // quiet.
    const Story stories[] = {
        {"first shown complete", {{5, 5, false}, {5, 5, false}}},
        {"nothing to do", {{0, 0, false}, {0, 0, false}}},
        {"4 of 5 to 5 of 5, then staying", {{4, 5, false}, {5, 5, true}, {5, 5, false}}},
        {"a new item, then done again", {{4, 5, false}, {5, 5, true}, {5, 6, false}, {6, 6, true}}},
        {"beyond the total from below", {{4, 5, false}, {7, 5, true}}},
        {"the total shrinks to the count", {{3, 5, false}, {3, 3, false}}},
        {"the total grows while done stays", {{5, 5, false}, {5, 6, false}}},
        {"done drops from beyond", {{7, 5, false}, {5, 5, false}}},
    };
    for (const Story &story : stories) {
        // A fresh object for each story, so that its first update has nothing before it and cannot
        // celebrate.
        motion::PillCelebration celebration;
        for (std::size_t i = 0; i < story.steps.size(); ++i) {
            const Step &step = story.steps[i];
            EXPECT_EQ(celebration.update(step.done, step.total), step.celebrates)
                << story.name << ", step " << i;
        }
    }
}

TEST(CardPreview, OneLineOfTheDescriptionWorkedOutOnlyWhenItChanges)
{
    struct Case {
        std::optional<QString> description;
        std::optional<QString> preview;
    };
    // A missing description and an empty one both give no preview, while one made only of white
    // space gives a preview that is present but empty. In the last case every run of spaces, tabs
    // and line breaks becomes one space and the ends are trimmed.
    const Case cases[] = {
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("  \n \t "), QString()},
        {QStringLiteral("Buy milk"), QStringLiteral("Buy milk")},
        {QStringLiteral("  Call\n\nthe   bank\ttoday "), QStringLiteral("Call the bank today")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(motion::descriptionPreview(c.description), c.preview)
            << c.description.value_or(QStringLiteral("<none>")).toStdString();

    // The second call passes an equal text and gets the earlier result, so the counter stays at 1.
    // Losing the description is a change like any other and raises it to 2.
    motion::CardPreview card;
    EXPECT_EQ(card.update(QStringLiteral("a  b")), QStringLiteral("a b"));
    EXPECT_EQ(card.update(QStringLiteral("a  b")), QStringLiteral("a b"));
    EXPECT_EQ(card.computations(), 1);
    EXPECT_EQ(card.update(std::nullopt), std::nullopt);
    EXPECT_EQ(card.computations(), 2);
}

// Covers the refresh decision and the day to store with it. A refresh already under way or a load
// stops everything, then comes the ten-minute limit, which only force skips, and then a new day or
// an error gives the reason.
TEST(StaleRefresh, AtMostOnceInTenMinutesAndOncePerDayWithoutAnError)
{
    using toolkit::time::LocalDate;
    const LocalDate monday(2026, 3, 2);
    const LocalDate tuesday(2026, 3, 3);
    // The inputs are in microseconds, so a minute is 60 million of them.
    const std::int64_t minute = 60'000'000;
    const std::int64_t now = 1000 * minute;
    struct Case {
        const char *name;
        motion::StaleRefreshInputs inputs;
        motion::StaleRefreshDecision expected;
    };
    // Builds inputs from how many minutes ago the last refresh was, the current day and the day
    // stored. The flags keep their defaults unless a case sets them.
    auto base = [&](std::int64_t minutesAgo, LocalDate today, std::optional<LocalDate> stored) {
        motion::StaleRefreshInputs in;
        in.nowMicros = now;
        in.lastRefreshMicros = now - minutesAgo * minute;
        in.today = today;
        in.storedDay = stored;
        return in;
    };
    // Takes the inputs by value, so a case can alter one field without touching what was passed
    // in.
    auto with = [](motion::StaleRefreshInputs in, auto change) {
        change(in);
        return in;
    };
    // Nine minutes is too soon even on a new day, while exactly ten is enough, as the error case
    // shows. A day is expected back only where it differs from the stored one or none was stored;
    // error and force on the same day give none. An empty expectation means no refresh and nothing
    // to store.
    const Case cases[] = {
        {"within 10 minutes", base(9, tuesday, monday), {}},
        {"after midnight, loaded 11 minutes before", base(11, tuesday, monday), {true, tuesday}},
        {"same day, an hour later", base(60, monday, monday), {}},
        {"never refreshed", with(base(0, monday, std::nullopt), [](auto &in) { in.lastRefreshMicros.reset(); }),
         {true, monday}},
        {"an error, same day, after 10 minutes", with(base(10, monday, monday), [](auto &in) { in.hasError = true; }),
         {true, std::nullopt}},
        {"an error within 10 minutes", with(base(2, monday, monday), [](auto &in) { in.hasError = true; }), {}},
        {"forced within 10 minutes", with(base(1, monday, monday), [](auto &in) { in.force = true; }),
         {true, std::nullopt}},
        {"loading", with(base(30, tuesday, monday), [](auto &in) { in.loading = true; }), {}},
        {"refresh running, even forced",
         with(base(30, tuesday, monday), [](auto &in) { in.refreshing = in.force = true; }), {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(motion::refreshIfStale(c.inputs), c.expected) << c.name;

    // Two resumes within 10 minutes: the second finds the first's refresh and day.
    motion::StaleRefreshInputs first = base(30, tuesday, monday);
    // The first resume comes 30 minutes after the last refresh and on a new day, so it refreshes
    // and hands back Tuesday to be stored.
    const motion::StaleRefreshDecision ran = motion::refreshIfStale(first);
    ASSERT_TRUE(ran.refresh);
    // Does what a caller does after a refresh: it records the time and the returned day. Four
    // minutes later the ten-minute limit holds, and the stored day now matches, so there is no
    // new-day reason either.
    motion::StaleRefreshInputs second = first;
    second.lastRefreshMicros = now;
    second.storedDay = ran.storeDay;
    second.nowMicros = now + 4 * minute;
    EXPECT_FALSE(motion::refreshIfStale(second).refresh);
}

} // namespace
