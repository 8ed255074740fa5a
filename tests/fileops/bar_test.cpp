// The bar of the progress window and the size of a pass's buffer, as tables.
#include <gtest/gtest.h>

#include <vector>

#include "fileops/fileops.h"

namespace {

struct Pass {
    int64_t bytes;
    std::vector<int> readCells;   // after each block while reading
    std::vector<int> writeCells;  // after each block while writing
};

// The cells after every block of every pass of a file of `length` with a buffer of `size`,
// reading and writing as the copy does.
std::vector<Pass> bars(int64_t length, int64_t size) {
    std::vector<Pass> passes;
    float ratio = fileops::barRatio(length);
    for (int64_t done = 0; done < length;) {
        Pass pass;
        pass.bytes = std::min(size, length - done);
        int base = fileops::barBase(done, ratio);
        int64_t block = std::min(size, fileops::transferBlock);
        int k = 0;
        for (int64_t got = 0; got < pass.bytes; got += block)
            pass.readCells.push_back(
                fileops::barCells(block < fileops::transferBlock, ratio, base, ++k));
        k = 0;
        for (int64_t put = 0; put < pass.bytes; put += fileops::transferBlock)
            pass.writeCells.push_back(
                fileops::barCells(pass.bytes < fileops::transferBlock, ratio, base, ++k));
        passes.push_back(pass);
        done += pass.bytes;
    }
    return passes;
}

TEST(Bar, CellsAfterEveryBlock) {
    struct Case {
        const char* what;
        int64_t length, buffer;
        std::vector<std::vector<int>> cells;  // per pass, the same reading and writing
    };
    const Case cases[] = {
        {"5000 bytes: all at once", 5000, 5000, {{20}}},
        {"10000 bytes: ratio 20 and base 1", 10000, 10000, {{20}}},
        {"100000 bytes in one pass", 100000, 100000, {{3, 5, 7, 9, 11, 13, 15, 17, 19, 20}}},
        {"70000 bytes, memory for 30000", 70000, 30000, {{3, 6, 9}, {10, 13, 16}, {19}}},
        {"25000 bytes, one pass, a short last block", 25000, 25000, {{9, 17, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Pass> passes = bars(c.length, c.buffer);
        ASSERT_EQ(passes.size(), c.cells.size());
        for (size_t i = 0; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i].readCells, c.cells[i]) << "pass " << i;
            EXPECT_EQ(passes[i].writeCells, c.cells[i]) << "pass " << i;
        }
    }
}

TEST(Bar, BaseOfLaterPasses) {
    float ratio = fileops::barRatio(70000);
    EXPECT_EQ(fileops::barBase(0, ratio), 1);
    EXPECT_EQ(fileops::barBase(30000, ratio), 8);
    EXPECT_EQ(fileops::barBase(60000, ratio), 17);
}

TEST(Bar, SmallBuffersReadInShortBlocksShowTheWholeBar) {
    // A 4000-byte buffer reads in 4000-byte blocks: every reading block shows 20 cells, while
    // the writing of each 4000-byte pass does too.
    std::vector<Pass> passes = bars(12000, 4000);
    ASSERT_EQ(passes.size(), 3u);
    for (const Pass& pass : passes) {
        EXPECT_EQ(pass.readCells, std::vector<int>{20});
        EXPECT_EQ(pass.writeCells, std::vector<int>{20});
    }
}

TEST(PassBuffer, ShrinksInThousandByteStepsFromTheLength) {
    struct Case {
        int64_t length;
        uint64_t free;
        int64_t size;
    };
    const Case cases[] = {
        {100000, 1000000, 100000},
        {70000, 70000, 70000},
        {70000, 30000, 30000},
        {70000, 30999, 30000},
        {70500, 30999, 30500},
        {1500, 600, 500},
        {1500, 400, 0},
        {5000, 999, 0},
        {5000, 1000, 1000},
        {1000000000000, 268435456, 268435000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " with " << c.free << " free");
        EXPECT_EQ(fileops::passBufferSize(c.length, c.free), c.size);
    }
}

}  // namespace
