// The celebration overlay: it comes up for the pending celebration and takes the XP when it
// arrives, each way of dismissing it does so once and clears the pending celebration after the
// fade, the sound and the reveal on the entrance timeline, the figures counting up, the seeded
// confetti, the figures of each kind of goal, and it renders light and dark at 0.3, 0.7 and its
// end.

#include "app/features/goals/state/celebration_figures.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/ui/goal_celebration_overlay.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

#include <random>

namespace {

using models::GoalCelebration;
using toolkit::time::Timestamp;

// Feeds celebrations into the pending unit and checks the overlay that follows it, then checks the
// figure and confetti functions on their own. The overlay tests share a container between the unit
// and the overlay: setting a celebration starts the entrance, and dismissing it clears the unit
// once the fade is over. Time is moved by hand with advanceTo or showAt, so exact points of the
// timeline can be read. Sound player and random source are replaced before the celebration is set,
// because setting it starts the show.
GoalCelebration marathon()
{
    GoalCelebration c;
    c.goalId = QStringLiteral("g1");
    c.goalTitle = QStringLiteral("Run a marathon");
    c.goalType = QStringLiteral("binary");
    // From 5 January to 19 April 2026 is 26 + 28 + 31 + 19 = 104 days, the figure expected
    // wherever this goal's duration is shown.
    c.startDate = Timestamp::utc(2026, 1, 5, 12);
    c.completedAt = Timestamp::utc(2026, 4, 19, 12);
    return c;
}

// The container is declared before the window and so is destroyed after it. The overlay is a child
// of the window, which deletes it; the raw pointer here does not own it and must not outlive the
// window.
class CelebrationOverlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        m_window.resize(900, 700);
        m_overlay = new goals::GoalCelebrationOverlay(&m_window, m_container);
        m_window.show();
    }
    goals::PendingGoalCelebration &pending() { return m_container.notifier(goals::pendingGoalCelebrationProvider); }
    // Waits for both ends of a dismissal, the emptied unit and the hidden overlay, since they come
    // after the fade and not with the key or click.
    bool cleared()
    {
        return testing_support::waitUntil([&] { return !pending().state() && m_overlay->isHidden(); });
    }

    toolkit::state::Container m_container;
    QWidget m_window;
    goals::GoalCelebrationOverlay *m_overlay = nullptr;
};

TEST_F(CelebrationOverlay, ItShowsThePendingCelebrationAndTakesTheAward)
{
    EXPECT_TRUE(m_overlay->isHidden()) << "no space while nothing is pending";
    pending().set(marathon());
    EXPECT_TRUE(m_overlay->isVisible());
    EXPECT_EQ(m_overlay->geometry(), m_window.rect());
    EXPECT_EQ(m_overlay->accessibleName(), "Goal achieved. Run a marathon.");
    // The award arrives separately from the celebration and is matched by goal id, so it fills in
    // the one already on screen.
    pending().fillInAward(QStringLiteral("g1"), 120, true);
    ASSERT_TRUE(m_overlay->shown());
    EXPECT_EQ(m_overlay->shown()->xpEarned, 120);
    pending().fillInAward(QStringLiteral("other"), 5, false);
    EXPECT_EQ(m_overlay->shown()->xpEarned, 120) << "an award of another goal is dropped";
}

TEST_F(CelebrationOverlay, EachWayOfDismissingEndsItOnce)
{
    struct Case {
        const char *name;
        std::function<void(goals::GoalCelebrationOverlay &)> dismiss;
    };
    // The last two differ only in where they click: the point 5,5 lies in the corner outside the
    // card, while the button's place is asked from the overlay at the time of the click.
    const Case cases[] = {
        {"Escape", [](auto &o) { QTest::keyClick(&o, Qt::Key_Escape); }},
        {"Back", [](auto &o) { QTest::keyClick(&o, Qt::Key_Back); }},
        {"the backdrop", [](auto &o) { QTest::mouseClick(&o, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Nice.", [](auto &o) { QTest::mouseClick(&o, Qt::LeftButton, {}, o.niceRect().center()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One overlay serves all the cases, so each pass has to end fully cleared before the next
        // celebration is set.
        pending().set(marathon());
        int clears = 0;
        // Listening begins after the celebration is set, and a change counts only if the new value
        // is empty. The handle is kept for the whole pass, so that a second clear would be counted
        // too.
        auto watching = m_container.listen(goals::pendingGoalCelebrationProvider, [&](auto, const auto &next) {
            clears += !next.has_value();
        });
        c.dismiss(*m_overlay);
        EXPECT_TRUE(m_overlay->isDismissing());
        c.dismiss(*m_overlay); // a second time while it fades
        QTest::mouseClick(m_overlay, Qt::LeftButton, {}, m_overlay->cardRect().center()); // the card: nothing
        ASSERT_TRUE(cleared());
        EXPECT_EQ(clears, 1);
    }
}

// A seeded source, so a run draws the same shower.
std::function<double()> seeded(unsigned seed)
{
    // The engine is shared through a pointer because a std::function may be copied. Copies then go
    // on along one sequence; an engine held by value would start each copy from the same state.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

TEST_F(CelebrationOverlay, TheSoundPlaysAt04AndTheFiguresCountUpFrom06)
{
    QList<bool> sounds;
    m_overlay->setSoundPlayer([&](bool haptic) { sounds << haptic; });
    m_overlay->setRandomSource(seeded(7));
    GoalCelebration c = marathon();
    c.goalType = QStringLiteral("currency");
    c.targetValue = 10000;
    c.currentValue = 12500;
    pending().set(c);
    EXPECT_TRUE(m_overlay->isTicking()) << "the ticker runs while it animates";
    // Times given to advanceTo count from the start of the show and are not added up. The entrance
    // lasts 1500 ms: 590 / 1500 is about 0.39, 600 / 1500 is 0.4 and 900 / 1500 is 0.6. The first
    // call also stops the ticker, so real time no longer moves the figures.
    m_overlay->advanceTo(std::chrono::milliseconds(590)); // 0.39 of the entrance
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(m_overlay->isTicking());
    m_overlay->advanceTo(std::chrono::milliseconds(600));
    EXPECT_EQ(sounds, QList<bool>{true}) << "at 0.4, with the haptic";
    EXPECT_FALSE(m_overlay->isRevealed());
    EXPECT_EQ(m_overlay->tileTexts().first(), "$0") << "0 before the reveal";
    // The reveal begins here, and the count starts from it, so the tile still reads zero at this
    // very moment.
    m_overlay->advanceTo(std::chrono::milliseconds(900));
    EXPECT_TRUE(m_overlay->isRevealed());
    EXPECT_EQ(m_overlay->tileTexts().first(), "$0");
    // 300 of the count's 900 ms have passed. The test asks only for a value between the ends,
    // which leaves the easing free to change.
    m_overlay->advanceTo(std::chrono::milliseconds(900 + 300));
    const QString partWay = m_overlay->tileTexts().first();
    EXPECT_NE(partWay, "$0");
    EXPECT_NE(partWay, "$12,500") << "still counting";
    m_overlay->advanceTo(std::chrono::milliseconds(900 + 900));
    EXPECT_EQ(m_overlay->tileTexts().first(), "$12,500") << "the value reached, after 900 ms";
    // Far past the end, the sound must not have played again and the confetti progress stays at 1.
    m_overlay->advanceTo(std::chrono::milliseconds(6000));
    EXPECT_EQ(sounds.size(), 1) << "once";
    EXPECT_EQ(m_overlay->confetti().size(), goals::kConfettiCount);
    EXPECT_DOUBLE_EQ(m_overlay->confettiProgress(), 1.0);
    EXPECT_EQ(m_overlay->accessibleName(), "Goal achieved. Run a marathon. $12,500 Saved. 104 days in the making.");
}

TEST_F(CelebrationOverlay, WithAnimationsOffTheNumbersAreFinalAtOnceWithoutConfettiAndTheSoundStillPlays)
{
    // In force until the end of the test, and it has to exist before the celebration is set, as
    // the overlay starts its show at that point.
    toolkit::motion::ReducedMotionScope still(true);
    QList<bool> sounds;
    m_overlay->setSoundPlayer([&](bool haptic) { sounds << haptic; });
    pending().set(marathon());
    EXPECT_FALSE(m_overlay->drawsConfetti());
    EXPECT_FALSE(m_overlay->isTicking());
    EXPECT_TRUE(m_overlay->isRevealed());
    // A binary goal has no headline figure, so the duration is the one tile, already at its final
    // number.
    EXPECT_EQ(m_overlay->tileTexts(), QStringList{"104"});
    EXPECT_EQ(sounds, QList<bool>{false}) << "the sound without the haptic";
}

TEST(CelebrationFigures, EachKindOfGoalShowsItsTiles)
{
    using Kind = goals::CelebrationTile::Kind;
    // Texts and captions are matched by position, so a row also fixes the order of its tiles.
    struct Case {
        const char *name;
        GoalCelebration celebration;
        std::optional<models::GoalTaskProgress> tasks;
        std::pair<qsizetype, qsizetype> milestones;
        QStringList texts;
        QStringList captions;
    };
    const auto make = [](const char *type, std::optional<double> target, std::optional<double> current,
                         std::optional<QString> unit = std::nullopt) {
        GoalCelebration c;
        c.goalTitle = QStringLiteral("Goal");
        c.goalType = QString::fromLatin1(type);
        c.targetValue = target;
        c.currentValue = current;
        c.unit = unit;
        // Start and completion are one hour apart, and such a goal still counts as 1 day, not 0.
        // Rows that do not change the dates therefore end with the tile for 1 day.
        c.startDate = Timestamp::utc(2026, 3, 2, 12).toLocal();
        c.completedAt = Timestamp::utc(2026, 3, 2, 13).toLocal();
        return c;
    };
    GoalCelebration early = make("binary", std::nullopt, std::nullopt);
    // Completed on 2 March against a date of 5 March, which gives 3 days early.
    early.targetDate = Timestamp::utc(2026, 3, 5, 12).toLocal();
    GoalCelebration late = early;
    // The date falls on the day of completion but a few hours before it, so there is no tile for
    // being early and none for being late.
    late.targetDate = Timestamp::utc(2026, 3, 2, 8).toLocal();
    GoalCelebration week = make("numeric", 20, 21, QStringLiteral("books"));
    // From 2 to 9 March, 7 days. With no target date set, this goal gets no early tile either.
    week.completedAt = Timestamp::utc(2026, 3, 9, 12).toLocal();
    // The money rows show which number wins: 12500 reached of 10000 gives 12500, and 2000 of 10000
    // gives 2000, but 0 of 500 falls back to the target. A target of 0 drops the headline even
    // though 4 was reached, and zero tasks or milestones in total drop their tiles.
    const Case cases[] = {
        {"a binary goal done the day it was made", make("binary", std::nullopt, std::nullopt), std::nullopt, {0, 0},
         {"1"}, {"day"}},
        {"money above its target", make("currency", 10000, 12500), std::nullopt, {0, 0}, {"$12,500", "1"}, {"Saved", "day"}},
        {"money marked achieved early shows what it reached", make("currency", 10000, 2000), std::nullopt, {0, 0},
         {"$2,000", "1"}, {"Saved", "day"}},
        {"money in another currency", make("currency", 500, 0, QStringLiteral("EUR")), std::nullopt, {0, 0},
         {"500 EUR", "1"}, {"Saved", "day"}},
        {"a percentage without a value", make("percentage", std::nullopt, std::nullopt), std::nullopt, {0, 0},
         {"100%", "1"}, {"Complete", "day"}},
        {"a count with its unit, tasks and milestones", week, models::GoalTaskProgress{3, 5}, {1, 2},
         {"21", "3", "1", "7"}, {"books", "of 5 tasks", "of 2 milestones", "days"}},
        {"a count without a target has no headline", make("numeric", 0, 4), models::GoalTaskProgress{0, 0}, {0, 0},
         {"1"}, {"day"}},
        {"3 days before its date", early, std::nullopt, {0, 0}, {"3", "1"}, {"days early", "day"}},
        {"on or after its date", late, std::nullopt, {0, 0}, {"1"}, {"day"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<goals::CelebrationTile> tiles = goals::celebrationTiles(c.celebration, c.tasks, c.milestones);
        QStringList texts;
        QStringList captions;
        for (const goals::CelebrationTile &tile : tiles) {
            // The number to print is passed apart from the tile; giving the tile's full value asks
            // for the text at the end of the count.
            texts << goals::celebrationTileText(c.celebration, tile, tile.value);
            captions << tile.caption;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(captions, c.captions);
        // The duration closes the row in every case, and last() needs the list to be non-empty,
        // which the duration tile ensures.
        EXPECT_EQ(tiles.last().kind, Kind::duration);
    }
    const GoalCelebration counted = week;
    // The spoken summary words the same tiles as sentences, so "3" with "of 5 tasks" becomes "3 of
    // 5 tasks done".
    EXPECT_EQ(goals::celebrationSummary(counted, goals::celebrationTiles(counted, models::GoalTaskProgress{3, 5}, {1, 2}), true),
              "Goal achieved. Goal. 21 books. 3 of 5 tasks done. 1 of 2 milestones. 7 days in the making.");
}

TEST(CelebrationFigures, OneSeedDrawsOneShowerOf44)
{
    // Two separate sources with the same seed, since one source used twice would carry on along
    // its sequence and draw a different shower.
    const QList<goals::ConfettiPiece> first = goals::makeConfetti(seeded(3));
    const QList<goals::ConfettiPiece> again = goals::makeConfetti(seeded(3));
    ASSERT_EQ(first.size(), 44);
    for (int i = 0; i < first.size(); ++i) {
        EXPECT_DOUBLE_EQ(first[i].x, again[i].x);
        EXPECT_DOUBLE_EQ(first[i].spin, again[i].spin);
        // Colours take no draw: they repeat every 5 pieces, so piece 7 has the colour of piece 2.
        EXPECT_EQ(first[i].color, first[i % 5].color) << "the palette by position";
        EXPECT_GE(first[i].width, 5);
        EXPECT_LE(first[i].width, 10);
        EXPECT_GE(std::abs(first[i].spin), 1);
        EXPECT_LE(std::abs(first[i].spin), 3);
    }
    // The draws in their order: x, width, height, delay, speed, drift, phase, the spin's sign, its size.
    std::vector<double> draws{0.25, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5, 0.9, 0.5};
    std::size_t next = 0;
    // The nine values start over for each piece. Width runs from 5 to 10, so 0.5 gives 5 + 0.5 * 5
    // = 7.5. For the spin, a sign draw of 0.9 means negative and a size draw of 0.5 gives 1 + 0.5
    // * 2 = 2, hence -2. A draw added or moved in makeConfetti would shift these results.
    const goals::ConfettiPiece piece = goals::makeConfetti([&] { return draws[next++ % draws.size()]; }).first();
    EXPECT_DOUBLE_EQ(piece.x, 0.25);
    EXPECT_DOUBLE_EQ(piece.width, 7.5);
    EXPECT_DOUBLE_EQ(piece.delay, 0.1);
    EXPECT_DOUBLE_EQ(piece.spin, -2.0) << "a sign drawn as 1 is negative";
}

TEST_F(CelebrationOverlay, Renders)
{
    const auto settle = [] { QTest::qWait(50); };
    for (const auto &[name, at] : {std::pair{"0_3", 0.3}, std::pair{"0_7", 0.7}, std::pair{"end", 1.0}}) {
        // The position is captured again by name inside the callback because C++17 lambdas cannot
        // capture a structured binding directly.
        screen_shots::renderInBothThemes(
            QStringLiteral("goals/goal_celebration_") + QLatin1String(name), QSize(900, 640),
            [&, at = at](QWidget *w) {
                // The plain widget fills the host's layout, while the overlay is only a child of
                // the host and lies on top of it.
                w->layout()->addWidget(new QWidget(w));
                auto *overlay = new goals::GoalCelebrationOverlay(w, m_container);
                GoalCelebration c = marathon();
                c.goalType = QStringLiteral("currency");
                c.targetValue = 5000;
                c.currentValue = 5200;
                c.targetDate = Timestamp::utc(2026, 4, 22, 12);
                c.xpEarned = 1250;
                c.leveledUp = true;
                // The seed is fixed before the celebration is set, so both themes and repeated
                // runs draw the same confetti.
                overlay->setRandomSource(seeded(11));
                pending().set(c);
                overlay->showAt(at);
                // At 2600 ms the count, which ends at 900 + 900 = 1800 ms, is over, so the last
                // shot has the final figures.
                if (at >= 1.0)
                    overlay->advanceTo(std::chrono::milliseconds(2600)); // the figures counted, confetti falling
            },
            settle);
        // The container outlives each shot, so the celebration is removed before the next overlay
        // is built on it.
        pending().clear();
    }
}

} // namespace
