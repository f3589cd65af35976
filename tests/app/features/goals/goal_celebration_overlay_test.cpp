// The celebration overlay: it comes up for the pending celebration and takes the XP when it
// arrives, each way of dismissing it does so once and clears the pending celebration after the
// fade, and it renders light and dark at 0.3, 0.7 and its end.

#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/ui/goal_celebration_overlay.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using models::GoalCelebration;
using toolkit::time::Timestamp;

GoalCelebration marathon()
{
    GoalCelebration c;
    c.goalId = QStringLiteral("g1");
    c.goalTitle = QStringLiteral("Run a marathon");
    c.goalType = QStringLiteral("binary");
    c.startDate = Timestamp::utc(2026, 1, 5, 12);
    c.completedAt = Timestamp::utc(2026, 4, 19, 12);
    return c;
}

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
    EXPECT_EQ(m_overlay->accessibleName(), "Goal achieved: Run a marathon");
    pending().fillInAward(QStringLiteral("g1"), 120, true);
    ASSERT_TRUE(m_overlay->shown());
    EXPECT_EQ(m_overlay->shown()->xpEarned, 120);
    EXPECT_EQ(m_overlay->accessibleName(), "Goal achieved: Run a marathon, +120 XP, level up");
    pending().fillInAward(QStringLiteral("other"), 5, false);
    EXPECT_EQ(m_overlay->shown()->xpEarned, 120) << "an award of another goal is dropped";
}

TEST_F(CelebrationOverlay, EachWayOfDismissingEndsItOnce)
{
    struct Case {
        const char *name;
        std::function<void(goals::GoalCelebrationOverlay &)> dismiss;
    };
    const Case cases[] = {
        {"Escape", [](auto &o) { QTest::keyClick(&o, Qt::Key_Escape); }},
        {"Back", [](auto &o) { QTest::keyClick(&o, Qt::Key_Back); }},
        {"the backdrop", [](auto &o) { QTest::mouseClick(&o, Qt::LeftButton, {}, QPoint(5, 5)); }},
        {"Nice.", [](auto &o) { QTest::mouseClick(&o, Qt::LeftButton, {}, o.niceRect().center()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pending().set(marathon());
        int clears = 0;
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

TEST_F(CelebrationOverlay, Renders)
{
    const auto settle = [] { QTest::qWait(50); };
    for (const auto &[name, at] : {std::pair{"0_3", 0.3}, std::pair{"0_7", 0.7}, std::pair{"end", 1.0}}) {
        screen_shots::renderInBothThemes(
            QStringLiteral("goals/goal_celebration_") + QLatin1String(name), QSize(900, 640),
            [&, at = at](QWidget *w) {
                w->layout()->addWidget(new QWidget(w));
                auto *overlay = new goals::GoalCelebrationOverlay(w, m_container);
                GoalCelebration c = marathon();
                c.xpEarned = 120;
                c.leveledUp = true;
                pending().set(c);
                overlay->showAt(at);
            },
            settle);
        pending().clear();
    }
}

} // namespace
