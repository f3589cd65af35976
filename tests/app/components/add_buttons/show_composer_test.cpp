// The composer seam: one composer at a time, whatever way the open one ends.

#include "app/components/add_buttons/ui/show_composer.h"

#include "tests/app/components/add_buttons/composer_support.h"
#include "tests/support/event_loop.h"
#include "toolkit/state/container.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

using add_buttons::ComposerItemType;
using add_buttons::ComposerPreset;
using add_buttons::composerOpenerProvider;
using add_buttons::showComposer;
using add_buttons_test::FakeComposer;

// Starts a call and reports whether it has completed, and with what.
struct Call {
    bool done = false;
    std::optional<models::Note> created;
    QCoro::Task<void> task;
};

// Writes through a reference, so the Call has to outlive the task and stay at one address; start()
// keeps it on the heap for that.
QCoro::Task<void> track(QCoro::Task<std::optional<models::Note>> call, Call &into)
{
    into.created = co_await std::move(call);
    // Set last, so once `done` is true `created` holds the answer. If the awaited call throws, it
    // stays false.
    into.done = true;
}

std::unique_ptr<Call> start(toolkit::state::Container &state, ComposerPreset preset)
{
    auto call = std::make_unique<Call>();
    // A QCoro task runs at once up to its first real suspension, so a call that has nothing to
    // wait for is already done when start() returns.
    call->task = track(showComposer(nullptr, state, std::move(preset)), *call);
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
    // close() without a note answers with an empty optional, which the caller receives unchanged.
    EXPECT_FALSE(a->created);
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    const ComposerPreset third{.itemType = ComposerItemType::note};
    auto c = start(state, third);
    ASSERT_EQ(composer.opened.size(), 2U);
    EXPECT_EQ(composer.opened[1], third);
    // The note the composer made comes back to the caller.
    models::Note made;
    made.id = QStringLiteral("n1");
    // The fake puts the note in the answer the open call already holds, then swaps in a fresh one,
    // so a later composer cannot return this note.
    composer.close(made);
    EXPECT_TRUE(testing_support::waitUntil([&] { return c->done; }));
    ASSERT_TRUE(c->created);
    EXPECT_EQ(c->created->id, QStringLiteral("n1"));
}

TEST(ShowComposer, AFailedOrMissingComposerDoesNotBlockTheNextOne)
{
    toolkit::state::Container state;

    // Nothing published yet: nothing opens and nothing stays marked open.
    auto none = start(state, {});
    // Completes without the event loop turning, so a missing opener does not leave the caller
    // waiting.
    EXPECT_TRUE(none->done);
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    int attempts = 0;
    state.notifier(composerOpenerProvider)
        .set([&attempts](QWidget *, ComposerPreset) -> QCoro::Task<std::optional<models::Note>> {
            ++attempts;
            throw std::runtime_error("composer failed to build");
            // Never reached, but the keyword makes the lambda a coroutine, so the exception is
            // kept in the task and rethrown to whoever awaits it instead of escaping from the
            // call.
            co_return std::nullopt;
        });
    bool threw = false;
    try {
        // Run directly and not through start(), where the exception would stay inside the stored
        // task and never reach this catch.
        testing_support::runTask(showComposer(nullptr, state, {}));
    } catch (const std::runtime_error &) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    // The open mark must be cleared on the failure path too, or each later call would be refused.
    EXPECT_FALSE(state.notifier(composerOpenerProvider).isComposerOpen());

    FakeComposer composer;
    // Replaces the throwing opener in the same container, so the next call meets whatever state
    // the failure left behind.
    state.notifier(composerOpenerProvider).set(composer.opener());
    auto next = start(state, {});
    EXPECT_EQ(composer.opened.size(), 1U);
    composer.close();
    EXPECT_TRUE(testing_support::waitUntil([&] { return next->done; }));
    // Still 1: the failed opener was neither retried nor used for the last call.
    EXPECT_EQ(attempts, 1);
}

} // namespace
