#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// Read through a pointer the optimiser cannot see through, so each fault happens as written.
template <typename T>
T launder(T value)
{
    volatile T kept = value;
    return kept;
}

TEST(SanitizerCheck, DISABLED_ReadsFreedMemory)
{
    auto *number = new int(7);
    delete number;
    EXPECT_EQ(*launder(number), 7);
}

TEST(SanitizerCheck, DISABLED_OverflowsASignedInteger)
{
    const int largest = launder(INT_MAX);
    EXPECT_LT(largest + 1, 0);
}

TEST(SanitizerCheck, DISABLED_LeaksABlock)
{
    void *block = launder(std::malloc(64));
    EXPECT_NE(block, nullptr);
}

} // namespace
