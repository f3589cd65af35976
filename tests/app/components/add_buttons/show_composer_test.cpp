// The composer seam: one composer at a time, whatever way the open one ends.

#include "app/components/add_buttons/ui/show_composer.h"

#include "tests/support/event_loop.h"
#include "toolkit/state/container.h"

#include <QCoroSignal>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using add_buttons::ComposerItemType;
using add_buttons::ComposerPreset;
using add_buttons::composerOpenerProvider;
using add_buttons::showComposer;

// A composer that stays open until the test closes it.
struct FakeComposer {
    std::vector<ComposerPreset> opened;
    std::unique_ptr<QTimer> closing = std::make_unique<QTimer>();

    FakeComposer() { closing->setSingleShot(true); }

    add_buttons::ComposerOpener opener()
    {
        return [this](QWidget *, ComposerPreset preset) -> QCoro::Task<void> {
            opened.push_back(std::move(preset));
            QTimer *closed = closing.get();
            co_await qCoro(closed, &QTimer::timeout);
        };
    }
    void close() { closing->start(0); }
};

// Starts a call and reports whether it has completed.
struct Call {
    bool done = false;
    QCoro::Task<void> task;
};

QCoro::Task<void> track(QCoro::Task<void> call, bool &done)
{
    co_await std::move(call);
    done = true;
}

std::unique_ptr<Call> start(toolkit::state::Container &state, ComposerPreset preset)
{
    auto call = std::make_unique<Call>();
    call->task = track(showComposer(nullptr, state, std::move(preset)), call->done);
    return call;
}

TEST(ShowComposer, OneComposerAtATimeUntilItCloses)
{
    toolkit::state::Container state;
    FakeComposer composer;
    state.notifier(composerOpenerProvider).set(composer.opener());

    const ComposerPreset first{.projectId = QStringLiteral("p1")};
    auto a = start(state, first);
    ASSERT_EQ(composer.opened.size(), 1U);
    EXPECT_EQ(composer.opened[0], first);
    EXPECT_FALSE(a->done);
    EXPECT_TRUE(state.notifier(composerOpenerProvider).isComposerOpen());

    // Refused while the first is open: completes at once, opens nothing.
    auto b = start(state, {.itemType = ComposerItemType::note});
    EXPECT_TRUE(b->done);
    EXPECT_EQ(composer.opened.size(), 1U);

    composer.close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return a->done; }));
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    const ComposerPreset third{.itemType = ComposerItemType::note};
    auto c = start(state, third);
    ASSERT_EQ(composer.opened.size(), 2U);
    EXPECT_EQ(composer.opened[1], third);
    composer.close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return c->done; }));
}

TEST(ShowComposer, AFailedOrMissingComposerDoesNotBlockTheNextOne)
{
    toolkit::state::Container state;

    // Nothing published yet: nothing opens and nothing stays marked open.
    auto none = start(state, {});
    EXPECT_TRUE(none->done);
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    int attempts = 0;
    state.notifier(composerOpenerProvider).set([&attempts](QWidget *, ComposerPreset) -> QCoro::Task<void> {
        ++attempts;
        throw std::runtime_error("composer failed to build");
        co_return;
    });
    bool threw = false;
    try {
        testing_support::runTask(showComposer(nullptr, state, {}));
    } catch (const std::runtime_error &) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    FakeComposer composer;
    state.notifier(composerOpenerProvider).set(composer.opener());
    auto next = start(state, {});
    EXPECT_EQ(composer.opened.size(), 1U);
    composer.close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return next->done; }));
    EXPECT_EQ(attempts, 1);
}

} // namespace
