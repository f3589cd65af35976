// The gate of the Looking Back bar beside Today's tasks.
#include "app/features/task_views/state/today_sources.h"

#include <gtest/gtest.h>

namespace today_sources_test {

using toolkit::state::AsyncError;
using toolkit::state::AsyncValue;

TEST(TodayGates, TheLookingBackBarOpensOnlyOnAMemory)
{
    // Four states reach the gate. An empty optional is loaded data too, so having an answer is not
    // enough: it must hold a memory.
    models::Memory memory;
    memory.id = QStringLiteral("m1");
    memory.headline = QStringLiteral("A year ago");
    using Held = AsyncValue<std::optional<models::Memory>>;
    EXPECT_TRUE(task_views::lookingBackShown(Held::data(memory)));
    EXPECT_FALSE(task_views::lookingBackShown(Held::data(std::nullopt))) << "a day without a memory";
    EXPECT_FALSE(task_views::lookingBackShown(Held::loading()));
    // The failure arrives as a value that wraps the exception, so the gate answers false and
    // throws nothing.
    EXPECT_FALSE(task_views::lookingBackShown(
        Held::error(AsyncError::of(std::make_exception_ptr(std::runtime_error("down"))))))
        << "a failed request leaves no trace";
}

} // namespace today_sources_test
