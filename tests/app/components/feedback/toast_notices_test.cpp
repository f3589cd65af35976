/*
 * Covers how a failure becomes a toast and how the current-toast unit holds a single toast at a
 * time. An exception is turned into an app failure, and that into an error toast whose action is
 * either retry or none. The unit's tests raise toasts through a container and read them back,
 * telling toasts with the same words apart by identity. No widget is involved, so a retry callback
 * is called straight from the message.
 */
#include "app/components/feedback/state/toast_notices.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using api::ApiRequestError;
using feedback::ToastActionKind;
using feedback::ToastTone;

// Wraps the error without throwing it, so that the cases can hold ready-made exceptions in a
// table. The fields are taken by value and moved on.
std::exception_ptr requestError(ApiRequestError::Fields fields)
{
    return std::make_exception_ptr(ApiRequestError(std::move(fields)));
}

TEST(FailureToasts, ShowTheFailureKindsMessageAndOfferRetryOnlyWhenItHelps)
{
    struct Case {
        const char *name;
        std::exception_ptr error;
        QString text;
        bool retry; // with a retry callback given
    };
    // Here the message is a marker, not text for the user: with no status code and no network flag
    // set, it alone leads to the saved-offline wording.
    ApiRequestError::Fields offline{.message = QStringLiteral("OFFLINE_QUEUED")};
    ApiRequestError::Fields noNetwork{.message = QStringLiteral("Could not reach the server."),
                                      .isNetworkError = true};
    ApiRequestError::Fields expired{.message = QStringLiteral("Unauthorized"), .statusCode = 401};
    ApiRequestError::Fields notFound{.message = QStringLiteral("Task not found"), .statusCode = 404};
    // The wait of 5 seconds reaches the user as "in 5s", while the server's own "slow down" is not
    // shown.
    ApiRequestError::Fields limited{.message = QStringLiteral("slow down"), .statusCode = 429,
                                    .retryAfter = std::chrono::seconds(5)};
    ApiRequestError::Fields server{.message = QStringLiteral("Internal error"), .statusCode = 500};
    // The server's message is kept for 404 and 500 but replaced for 401 and 429. An exception of
    // an unrelated type gets the general text, so "boom" never reaches the user. A failure that is
    // already classified keeps its own text and its own answer on retrying.
    const Case cases[] = {
        {"queued offline", requestError(offline),
         QStringLiteral("Saved offline. Will sync when connected."), true},
        {"no network", requestError(noNetwork),
         QStringLiteral("No internet connection. Check your network and try again."), true},
        {"session expired", requestError(expired),
         QStringLiteral("Your session expired. Sign in again to continue."), false},
        {"not found", requestError(notFound), QStringLiteral("Task not found"), false},
        // Retryable, but a rate-limit refusal never offers Retry.
        {"rate limited", requestError(limited), QStringLiteral("Too many requests, try again in 5s."),
         false},
        {"server", requestError(server), QStringLiteral("Internal error"), true},
        {"anything else", std::make_exception_ptr(std::runtime_error("boom")),
         QStringLiteral("That did not go through. Try again."), true},
        {"already a failure",
         std::make_exception_ptr(api::AppFailureError(
             api::AppFailure(api::FailureKind::validation, QStringLiteral("Title is required"), false))),
         QStringLiteral("Title is required"), false},
    };
    for (const Case &c : cases) {
        // A callback is given in every case, so a missing Retry comes from the failure itself. The
        // duration is passed explicitly and must come back unchanged.
        const auto toast =
            feedback::failureToast(api::AppFailure::from(c.error), [] {}, std::chrono::seconds(4));
        EXPECT_EQ(toast.message(), c.text) << c.name;
        EXPECT_EQ(toast.tone(), ToastTone::error) << c.name;
        EXPECT_EQ(toast.action().kind, c.retry ? ToastActionKind::retry : ToastActionKind::none)
            << c.name;
        EXPECT_EQ(toast.duration(), std::chrono::seconds(4)) << c.name;
    }
}

TEST(FailureToasts, NoRetryWithoutACallbackEvenWhenRetryable)
{
    // The failure is marked retryable, but with no callback a Retry button would have nothing to
    // run, so the action stays none.
    const auto toast = feedback::failureToast(
        api::AppFailure(api::FailureKind::server, QStringLiteral("Internal error"), true));
    EXPECT_EQ(toast.action().kind, ToastActionKind::none);
}

TEST(ToastUnit, RaisingReplacesAndOnlyTheShownToastCanBeCleared)
{
    toolkit::state::Container container;
    EXPECT_FALSE(container.read(feedback::currentToastProvider).has_value());

    feedback::showToast(container, QStringLiteral("Saved"));
    const auto first = container.read(feedback::currentToastProvider);
    ASSERT_TRUE(first.has_value());
    // Only the text was passed, so tone and duration are the defaults: success and 4 seconds.
    EXPECT_EQ(first->tone(), ToastTone::success);
    EXPECT_EQ(first->duration(), std::chrono::seconds(4));

    // Same words, still a new toast.
    feedback::showToast(container, QStringLiteral("Saved"));
    const auto second = container.read(feedback::currentToastProvider);
    ASSERT_TRUE(second.has_value());
    // Identity is given per toast, not derived from its words; otherwise the two "Saved" toasts
    // could not be told apart.
    EXPECT_NE(first->identity(), second->identity());

    auto &notifier = container.notifier(feedback::currentToastProvider);
    // Dismissing takes an identity so that a late call for a replaced toast does nothing. Without
    // that check, the first toast's end would take down the second.
    notifier.dismiss(first->identity()); // the old toast's late dismissal
    EXPECT_TRUE(container.read(feedback::currentToastProvider).has_value());
    notifier.dismiss(second->identity());
    EXPECT_FALSE(container.read(feedback::currentToastProvider).has_value());
}

TEST(ToastUnit, ErrorAndSaveFailedToastsCarryTheirRetry)
{
    toolkit::state::Container container;
    int retried = 0;
    // The callback captures retried by reference, which works because the counter outlives the
    // toast held in the container. The 8 seconds differ from the default, so the check below shows
    // that they were passed on.
    feedback::showErrorToast(container, QStringLiteral("Couldn't load"), [&] { ++retried; },
                             std::chrono::seconds(8));
    auto shown = container.read(feedback::currentToastProvider);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->tone(), ToastTone::error);
    EXPECT_EQ(shown->duration(), std::chrono::seconds(8));
    ASSERT_EQ(shown->action().kind, ToastActionKind::retry);
    shown->action().callback();
    EXPECT_EQ(retried, 1);

    // Takes the notifier instead of the container, and replaces the error toast still held in the
    // unit. No duration is given, so the default of 4 seconds returns.
    feedback::showSaveFailedToast(container.notifier(feedback::currentToastProvider), [] {});
    shown = container.read(feedback::currentToastProvider);
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(shown->message(),
              QStringLiteral("Couldn't save that change, check your connection and try again."));
    EXPECT_EQ(shown->action().kind, ToastActionKind::retry);
    EXPECT_EQ(shown->duration(), std::chrono::seconds(4));
}

TEST(ToastUnit, UndoAndViewBuildersTakeTheirDefaultTones)
{
    // The message is only built, not presented, so the undo task is never started.
    const auto undo = feedback::ToastMessage::undoable(QStringLiteral("Task deleted"),
                                                       []() -> QCoro::Task<> { co_return; });
    EXPECT_EQ(undo.tone(), ToastTone::destructive);
    EXPECT_EQ(undo.action().label(), QStringLiteral("Undo"));
    const auto view = feedback::ToastMessage::viewable(QStringLiteral("Moved"), [] {});
    EXPECT_EQ(view.tone(), ToastTone::success);
    EXPECT_EQ(view.action().label(), QStringLiteral("View"));
}

} // namespace
