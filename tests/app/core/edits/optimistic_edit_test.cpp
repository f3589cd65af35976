#include "app/core/edits/optimistic_edit.h"

#include "app/core/sync/sync_completion.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

namespace {

using core::sync::SyncCompletion;
using edits::OptimisticEdit;
using toolkit::async::Lifetime;

// What a server step gives: a value or a failure.
struct Reply {
    std::optional<int> value;
    std::exception_ptr failure;
};

Reply answers(int value)
{
    return {value, nullptr};
}

Reply refuses(int status)
{
    return {std::nullopt, std::make_exception_ptr(api::ApiRequestError(
                              api::ApiRequestError::Fields{QStringLiteral("refused"), status}))};
}

// As the offline interceptor reports a write it stored.
Reply queuedOffline()
{
    return {std::nullopt, std::make_exception_ptr(api::ApiRequestError::fromTransportError(
                              api::HttpError::offlineQueued(api::ApiRequest())))};
}

QCoro::Task<int> replyAfter(SyncCompletion gate, Reply reply, QStringList *log, QString step)
{
    log->append(step);
    co_await gate;
    if (reply.failure)
        std::rethrow_exception(reply.failure);
    co_return *reply.value;
}

enum class Gone { never, duringCall, duringRefetch };

TEST(OptimisticEdit, EachOutcomeOfTheWrite)
{
    struct Case {
        const char *name;
        Reply call;
        std::optional<Reply> refetch; // none: the edit has no conflict refetch
        Gone gone;
        QStringList log;
        std::optional<int> result;
        std::optional<int> rethrown; // the status of the failure that reaches the caller
    };
    const Case cases[] = {
        {"success", answers(2), std::nullopt, Gone::never,
         {"apply", "prepare", "call", "commit 2"}, 2, std::nullopt},
        {"queued offline keeps the local change", queuedOffline(), answers(7), Gone::never,
         {"apply", "prepare", "call", "keep offline"}, std::nullopt, std::nullopt},
        {"conflict shows the server's copy", refuses(409), answers(7), Gone::never,
         {"apply", "prepare", "call", "refetch", "show 7"}, std::nullopt, 409},
        {"conflict whose refetch fails is undone", refuses(409), refuses(404), Gone::never,
         {"apply", "prepare", "call", "refetch", "undo", "after undo"}, std::nullopt, 409},
        {"conflict without a refetch is undone", refuses(409), std::nullopt, Gone::never,
         {"apply", "prepare", "call", "undo", "after undo"}, std::nullopt, 409},
        {"other failure is undone", refuses(400), answers(7), Gone::never,
         {"apply", "prepare", "call", "undo", "after undo"}, std::nullopt, 400},
        {"owner gone before the answer", answers(2), std::nullopt, Gone::duringCall,
         {"apply", "prepare", "call"}, std::nullopt, std::nullopt},
        {"owner gone before the refusal", refuses(400), std::nullopt, Gone::duringCall,
         {"apply", "prepare", "call"}, std::nullopt, 400},
        {"owner gone before the queue's word", queuedOffline(), std::nullopt, Gone::duringCall,
         {"apply", "prepare", "call"}, std::nullopt, std::nullopt},
        {"owner gone during the refetch", refuses(409), answers(7), Gone::duringRefetch,
         {"apply", "prepare", "call", "refetch"}, std::nullopt, 409},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList log;
        SyncCompletion callGate;
        SyncCompletion refetchGate;
        OptimisticEdit<int> edit;
        edit.apply = [&log] { log << "apply"; };
        edit.prepare = [&log]() -> QCoro::Task<> {
            log << "prepare";
            co_return;
        };
        edit.call = [&] { return replyAfter(callGate, c.call, &log, QStringLiteral("call")); };
        edit.commit = [&log](int value) -> QCoro::Task<> {
            log << QStringLiteral("commit %1").arg(value);
            co_return;
        };
        edit.keepOffline = [&log] { log << "keep offline"; };
        edit.undo = [&log] { log << "undo"; };
        edit.afterUndo = [&log]() -> QCoro::Task<> {
            log << "after undo";
            co_return;
        };
        if (c.refetch) {
            edit.refetch = [&] {
                return replyAfter(refetchGate, *c.refetch, &log, QStringLiteral("refetch"));
            };
            edit.showCurrent = [&log](int value) { log << QStringLiteral("show %1").arg(value); };
        }

        std::optional<Lifetime> owner(std::in_place);
        QCoro::Task<std::optional<int>> running =
            edits::runOptimisticEdit<int>(owner->guard(), std::move(edit));
        if (c.gone == Gone::duringCall)
            owner.reset();
        callGate.complete();
        if (c.gone == Gone::duringRefetch)
            owner.reset();
        refetchGate.complete();

        std::optional<int> result;
        std::optional<int> rethrown;
        try {
            result = testing_support::runTask(std::move(running));
        } catch (const api::ApiRequestError &error) {
            rethrown = error.statusCode();
        }
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(rethrown, c.rethrown);
    }
}

// The writes a hold catches: their local changes are made at once, their calls only on a later
// turn of the event loop and in the order they came; a write made after the hold ends but while
// those still wait goes behind them, and one whose owner went meanwhile is still sent.
TEST(OptimisticEdit, CallsHeldGoOutInOrderOnALaterTurn)
{
    QStringList log;
    std::vector<QCoro::Task<std::optional<int>>> running;
    std::optional<Lifetime> owner(std::in_place);
    std::optional<Lifetime> leaving(std::in_place);
    const auto start = [&](const QString &name, Lifetime &of) {
        OptimisticEdit<int> edit;
        edit.apply = [&log, name] { log << "apply " + name; };
        edit.call = [&log, name]() -> QCoro::Task<int> {
            log << "call " + name;
            co_return 1;
        };
        edit.commit = [&log, name](int) -> QCoro::Task<> {
            log << "commit " + name;
            co_return;
        };
        edit.undo = [] {};
        running.push_back(edits::runOptimisticEdit<int>(of.guard(), std::move(edit)));
    };
    {
        edits::CallHold hold;
        start("a", *owner);
        start("b", *leaving);
        EXPECT_EQ(log, (QStringList{"apply a", "apply b"}));
    }
    start("c", *owner);
    leaving.reset();
    EXPECT_EQ(log, (QStringList{"apply a", "apply b", "apply c"})) << "nothing sent before a turn";

    testing_support::processEvents();
    EXPECT_EQ(log, (QStringList{"apply a", "apply b", "apply c", "call a", "commit a", "call b",
                                "call c", "commit c"}));
    EXPECT_EQ(testing_support::runTask(std::move(running[1])), std::nullopt)
        << "b's owner went: sent, its answer not shown";

    log.clear();
    start("d", *owner);
    EXPECT_EQ(log, (QStringList{"apply d", "call d", "commit d"})) << "no hold: sent at once";
}

} // namespace
