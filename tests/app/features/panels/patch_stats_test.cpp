// The count of proposed knowledge changes waiting for review, read from a real server.

#include "app/core/api/api_client_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "tests/app/core/api/api_test_support.h"

#include <gtest/gtest.h>

namespace {

class PatchStats : public api_test::ApiServerTest {
protected:
    // Watches the count through a client with the given tokens (none: no sign-in) until it settles.
    toolkit::state::AsyncValue<assistant::PatchStats> settledStats(std::shared_ptr<api::AccessTokenSource> tokens)
    {
        toolkit::state::Container container;
        container.overrideValue(api::apiClientProvider, std::shared_ptr<api::HttpClient>(sharedClient(std::move(tokens))));
        auto seen = toolkit::state::AsyncValue<assistant::PatchStats>::loading();
        auto watch = container.listen(
            assistant::patchStatsProvider,
            [&seen](const auto *, const toolkit::state::AsyncValue<assistant::PatchStats> &next) { seen = next; },
            true);
        EXPECT_EQ(assistant::pendingReviewCount(seen), 0) << "0 while loading";
        EXPECT_TRUE(testing_support::waitUntil([&] { return !seen.isLoading(); }));
        return seen;
    }
};

TEST_F(PatchStats, ASignedInUserHasNoneWaiting)
{
    const api_test::Session session = api_test::registerAndLogin(baseUrl());
    const auto stats = settledStats(std::make_shared<api_test::FixedTokens>(session.accessToken));
    ASSERT_TRUE(stats.isData());
    EXPECT_EQ(stats.value().pendingCount, 0);
}

TEST_F(PatchStats, AFailedReadCountsAsNone)
{
    // No token: the server refuses, and the count stays 0.
    const auto stats = settledStats(nullptr);
    EXPECT_TRUE(stats.hasError());
    EXPECT_EQ(assistant::pendingReviewCount(stats), 0);
}

} // namespace
