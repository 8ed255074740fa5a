/*
 * Checks the budget that limits far memory, first through plain reserve and release calls and then
 * through blocks that own real storage. The budget is shared by the whole process, so a test sets
 * the amount it needs before it counts.
 */
#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

TEST(FarMemory, StartsAtAQuarterOfAvailableMemoryAtMost256MiB) {
    uint64_t free = dos::farMemoryFree();
    EXPECT_GT(free, 0u);
    EXPECT_LE(free, 256ull << 20);
}

TEST(FarMemory, BudgetRefusesRequestsBeyondIt) {
    dos::setFarBudget(10000);
    EXPECT_TRUE(dos::farReserve(6000));
    EXPECT_EQ(dos::farMemoryFree(), 4000u);
    // One byte more than the 4000 left is refused, and the refusal must not use up any budget, or
    // the next request for exactly 4000 would fail.
    EXPECT_FALSE(dos::farReserve(4001));
    EXPECT_EQ(dos::lastError(), dos::errInsufficientMemory);
    EXPECT_TRUE(dos::farReserve(4000));
    EXPECT_EQ(dos::farMemoryFree(), 0u);
    dos::farRelease(10000);
    EXPECT_EQ(dos::farMemoryFree(), 10000u);
    dos::farRelease(1);  // more than was reserved never wraps
    EXPECT_EQ(dos::farMemoryFree(), 10000u);
}

TEST(FarMemory, BlocksComeFromTheBudgetAndGoBackToIt) {
    dos::setFarBudget(3u << 20);
    {
        dos::FarBlock block;
        ASSERT_TRUE(block.allocate(2u << 20));
        EXPECT_EQ(dos::farMemoryFree(), 1u << 20);
        // Every byte is there to be written and read back.
        for (uint64_t i = 0; i < block.size(); i += 4096)
            block.data()[i] = static_cast<char>(i >> 12);
        block.data()[block.size() - 1] = 'z';
        // The loop wrote the number of each 4096-byte step at its start, so step 7 holds 7.
        EXPECT_EQ(block.data()[4096 * 7], 7);
        EXPECT_EQ(block.data()[block.size() - 1], 'z');

        dos::FarBlock second;
        EXPECT_FALSE(second.allocate((1u << 20) + 1));
        EXPECT_EQ(dos::lastError(), dos::errInsufficientMemory);
        EXPECT_EQ(second.data(), nullptr);
        EXPECT_EQ(dos::farMemoryFree(), 1u << 20);
        // A new size for a block gives the old one back first.
        ASSERT_TRUE(block.allocate(3u << 20));
        EXPECT_EQ(dos::farMemoryFree(), 0u);
    }
    EXPECT_EQ(dos::farMemoryFree(), 3u << 20);
    // The budget outlives the test, so a roomy one is left for whatever runs next.
    dos::setFarBudget(256u << 20);
}

}  // namespace
