// The floating scratch pad's size and place in the main window, and its offset kept in the
// preferences: read only when both keys are there, saved once after a burst of drags.
#include "app/core/sync/sync_service_units.h"
#include "app/features/secondary_windows/state/scratch_pad_position.h"
#include "tests/support/event_loop.h"
#include "toolkit/prefs/preference_store.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace secondary_windows;

TEST(ScratchPadPanelPlacement, SizeAndFirstPlaceFollowTheWindow)
{
    struct Case {
        const char *name;
        QSize window;
        std::optional<QPointF> stored;
        QRect expected;
    };
    // The panel takes 85 % of the window, at most 900 by 800 and at least 200 tall. For 1920 x
    // 1080 the caps apply and centring gives x = (1920 - 900) / 2 = 510 and y = (1080 - 800) / 2 =
    // 140. In the far-off case x stops at 100 - 900 = -800 and y at 720 - 100 = 620. For 400 x
    // 200, 85 % of the height would be 170, so 200 is used and y becomes 0.
    const Case cases[] = {
        {"large window, nothing stored: the caps, centred", {1920, 1080}, std::nullopt, {510, 140, 900, 800}},
        {"small window: 85 %", {640, 400}, std::nullopt, {48, 30, 544, 340}},
        {"far off: 100 px kept inside, top reachable", {1280, 720}, QPointF(-5000, 5000), {-800, 620, 900, 612}},
        {"inside: kept", {1280, 720}, QPointF(40, 30), {40, 30, 900, 612}},
        {"short window: at least 200 tall", {400, 200}, std::nullopt, {30, 0, 340, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scratchPadPanelRect(c.window, 0, c.stored), c.expected) << c.name;
    // An inset lifts a panel that would reach under it.
    EXPECT_EQ(scratchPadPanelRect({1280, 720}, 200, QPointF(0, 600)).y(), 720 - 200 - 442);
}

class ScratchPadPositionTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_store = std::make_shared<toolkit::prefs::PreferenceStore>(m_dir.filePath(QStringLiteral("p.json")));
    }
    // A new container for each call, so the position is built afresh from the store. A container
    // kept between calls could answer with the value it computed before.
    std::optional<QPointF> firstValue()
    {
        toolkit::state::Container c;
        c.notifier(core::sync::sharedPreferencesProvider).set(m_store);
        return c.read(scratchPadPositionProvider);
    }

    QTemporaryDir m_dir;
    std::shared_ptr<toolkit::prefs::PreferenceStore> m_store;
};

TEST_F(ScratchPadPositionTest, TheOffsetIsReadOnlyWhenBothKeysAreStored)
{
    EXPECT_EQ(firstValue(), std::nullopt);
    // With one key alone the missing half is not taken as 0; the whole offset counts as not
    // stored.
    m_store->setDouble(QString::fromLatin1(kScratchPadOffsetDxKey), 12.5);
    EXPECT_EQ(firstValue(), std::nullopt);
    m_store->setDouble(QString::fromLatin1(kScratchPadOffsetDyKey), 40);
    EXPECT_EQ(firstValue(), QPointF(12.5, 40));
}

TEST_F(ScratchPadPositionTest, TwoDragsWithin300MsWriteOnceWithTheSecondOffset)
{
    toolkit::state::Container c;
    c.notifier(core::sync::sharedPreferencesProvider).set(m_store);
    (void)c.read(scratchPadPositionProvider);
    auto &position = c.notifier(scratchPadPositionProvider);
    // These pauses are real time: 150 ms, then 200 ms. The second drag starts the 300 ms again, so
    // its save is due about 450 ms after the first drag.
    position.move(QPointF(10, 20));
    QTest::qWait(150);
    EXPECT_FALSE(m_store->contains(QString::fromLatin1(kScratchPadOffsetDxKey)));
    position.move(QPointF(30, 40));
    // The new offset can be read at once; only the write to the preferences is delayed.
    EXPECT_EQ(c.read(scratchPadPositionProvider), QPointF(30, 40));
    QTest::qWait(200);
    // 350 ms after the first drag: the first one's save was cancelled.
    EXPECT_FALSE(m_store->contains(QString::fromLatin1(kScratchPadOffsetDxKey)));
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return m_store->contains(QString::fromLatin1(kScratchPadOffsetDyKey)); }, std::chrono::seconds(2)));
    EXPECT_EQ(m_store->getDouble(QString::fromLatin1(kScratchPadOffsetDxKey)), 30);
    EXPECT_EQ(m_store->getDouble(QString::fromLatin1(kScratchPadOffsetDyKey)), 40);
}

} // namespace
