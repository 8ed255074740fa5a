/*
 * Tests the far-memory budget, a byte count that farReserve draws on and farRelease refills.
 */
#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

// Looks at the starting budget, so it has to run before a test in the same process calls
// setFarBudget.
TEST(FarMemory, StartsAtAQuarterOfAvailableMemoryAtMost256MiB) {
    uint64_t free = dos::farMemoryFree();
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, 256ull << 20);
}

TEST(FarMemory, BudgetRefusesRequestsBeyondIt) {
    dos::setFarBudget(10000);
    EXPECT_TRUE(dos::farReserve(6000));
    EXPECT_EQ(dos::farMemoryFree(), 4000u);
    // One byte more than is left; the refusal takes nothing, so the next 4000 still fit.
    EXPECT_FALSE(dos::farReserve(4001));
    EXPECT_EQ(dos::lastError(), dos::errInsufficientMemory);
    EXPECT_TRUE(dos::farReserve(4000));
    EXPECT_EQ(dos::farMemoryFree(), 0u);
    dos::farRelease(10000);
    EXPECT_EQ(dos::farMemoryFree(), 10000u);
    dos::farRelease(1);  // more than was reserved never wraps
    EXPECT_EQ(dos::farMemoryFree(), 10000u);
}

}  // namespace
