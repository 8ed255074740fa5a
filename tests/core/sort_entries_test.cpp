// Order of a window's entries: unsigned bytes, "." and ".." first, then directories, then files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/core.h"

namespace {

core::FileWindow windowOf(const std::vector<std::string>& names) {
    core::FileWindow fw;
    for (const std::string& name : names) core::appendEntry(fw, name);
    fw.lastIndex = static_cast<int>(names.size()) - 1;
    return fw;
}

std::vector<std::string> namesOf(const core::FileWindow& fw) {
    std::vector<std::string> names;
    for (const core::FileEntry& entry : fw.entries) names.emplace_back(core::entryName(fw, entry));
    return names;
}

struct SortCase {
    const char* what;
    std::vector<std::string> given;
    std::vector<std::string> sorted;
};

TEST(SortEntries, OrdersByUnsignedBytes) {
    // The high-byte case needs unsigned comparison: as signed chars, 0x80 and 0xE9 would be
    // negative and come before E.
    const SortCase cases[] = {
        {"dots before digits and letters",
         {"ZIP", "1ST", "..", "A", "."},
         {".", "..", "1ST", "A", "ZIP"}},
        {"upper case before lower case", {"b", "B", "a", "A"}, {"A", "B", "a", "b"}},
        {"a prefix before its extensions", {"AB.C", "A.B", "A", "AB"}, {"A", "A.B", "AB", "AB.C"}},
        {"bytes above 0x7F after ASCII",
         {"\xE9t\xE9", "zz", "\x80", "E"},
         {"E", "zz", "\x80", "\xE9t\xE9"}},
        {"two entries swapped", {"B", "A"}, {"A", "B"}},
        {"equal names kept", {"X", "X", "A"}, {"A", "X", "X"}},
        {"one entry", {"ONLY"}, {"ONLY"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.what);
        core::FileWindow fw = windowOf(c.given);
        core::sortEntries(fw, 0, fw.lastIndex);
        EXPECT_EQ(namesOf(fw), c.sorted);
    }
}

// Name puts the directories first too, each part by name: from a shuffled list, and from the
// name order the directory search gives (the pass that only takes the directories forward).
TEST(SortEntries, NamePutsDirectoriesBeforeFiles) {
    const std::vector<std::string> expected = {".",     "..",    "ADIR",  "Z.D",  "ZDIR",
                                               "BFILE", "CFILE", "DFILE", "Z.ZIP"};
    const std::vector<std::vector<std::string>> givens = {
        {"ZDIR", "BFILE", "..", "Z.ZIP", "ADIR", "CFILE", "Z.D", ".", "DFILE"},
        {".", "..", "ADIR", "BFILE", "CFILE", "DFILE", "Z.D", "Z.ZIP", "ZDIR"},
    };
    for (const auto& given : givens) {
        core::FileWindow fw = windowOf(given);
        for (core::FileEntry& entry : fw.entries) {
            const std::string n(core::entryName(fw, entry));
            // "Z.D" is a directory; an entry with more bits than 0x10 counts as a file.
            entry.attributes = n == "." || n == ".." || n == "ADIR" || n == "ZDIR" || n == "Z.D"
                                   ? 0x10
                               : n == "DFILE" ? 0x12
                                              : 0x20;
        }
        core::sortEntries(fw, 0, fw.lastIndex);
        EXPECT_EQ(namesOf(fw), expected);
    }
}

// The pivot is taken as a record, so the swaps around it must not lose or repeat entries.
TEST(SortEntries, AgreesWithAReferenceSortOnShuffledLists) {
    // A fixed seed repeats the same lists on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    auto unsignedLess = [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(
            a.begin(), a.end(), b.begin(), b.end(),
            [](char x, char y) { return static_cast<uint8_t>(x) < static_cast<uint8_t>(y); });
    };
    for (int size : {3, 8, 17, 100, 500}) {
        SCOPED_TRACE(size);
        std::vector<std::string> names;
        std::uniform_int_distribution<int> byte(0x20, 0xFF);
        std::uniform_int_distribution<int> length(1, 12);
        for (int i = 0; i < size; ++i) {
            std::string name;
            for (int k = length(random); k > 0; --k) name += static_cast<char>(byte(random));
            // Every seventh name after the first repeats its predecessor, so name 7 equals name 6.
            // This puts duplicates into the lists of 8 names and more.
            names.push_back(i % 7 == 0 && i > 0 ? names[static_cast<size_t>(i - 1)] : name);
        }
        core::FileWindow fw = windowOf(names);
        core::sortEntries(fw, 0, fw.lastIndex);
        // The window took its own copies above, so sorting names here leaves its entries alone.
        // Equal names are indistinguishable, so their relative order does not matter.
        std::sort(names.begin(), names.end(), unsignedLess);
        EXPECT_EQ(namesOf(fw), names);
    }
}

TEST(SortEntries, SortsOnlyTheGivenRange) {
    core::FileWindow fw = windowOf({"Z", "D", "C", "B", "A"});
    // Only D, C and B at positions 1 to 3 may move. Z and A are out of order at the ends and would
    // be moved by a sort that overran its bounds.
    core::sortEntries(fw, 1, 3);
    EXPECT_EQ(namesOf(fw), (std::vector<std::string>{"Z", "B", "C", "D", "A"}));
}

}  // namespace

namespace {

struct Made {
    const char* name;
    bool directory;
    int64_t size;
    uint32_t stamp;
    int diskOrder;
};

core::FileWindow windowMade(const std::vector<Made>& made) {
    core::FileWindow fw;
    for (const Made& m : made) {
        core::FileEntry entry;
        entry.attributes = m.directory ? 0x10 : 0x20;
        entry.size = m.size;
        entry.date = static_cast<uint16_t>(m.stamp >> 16);
        entry.time = static_cast<uint16_t>(m.stamp);
        entry.diskOrder = m.diskOrder;
        core::appendEntry(fw, m.name, entry);
    }
    fw.lastIndex = static_cast<int>(made.size()) - 1;
    return fw;
}

}  // namespace

// Name, Extension, Size (largest first), Date (newest first) and Unsorted (as the host listed
// them): "." and ".." on top, then the directories, then the files, each part in the order; equal
// keys by name. A directory with other attribute bits counts as a file, as everywhere.
TEST(SortEntries, EveryOrderKeepsDotsAndDirectoriesFirst) {
    const std::vector<Made> made = {
        {"B.ZIP", false, 300, 0x58210000, 4}, {"..", true, 0, 0, -1},
        {"A.TXT", false, 300, 0x59210000, 2}, {"SUB", true, 0, 0x50210000, 5},
        {"C.ARJ", false, 100, 0x59210001, 0}, {".", true, 0, 0, -1},
        {"D", false, 900, 0x40210000, 1},     {"OLD.DIR", true, 0, 0x60210000, 3},
    };
    struct Case {
        core::SortOrder order;
        std::vector<std::string> sorted;
    };
    const Case cases[] = {
        {core::SortOrder::name, {".", "..", "OLD.DIR", "SUB", "A.TXT", "B.ZIP", "C.ARJ", "D"}},
        {core::SortOrder::extension, {".", "..", "SUB", "OLD.DIR", "D", "C.ARJ", "A.TXT", "B.ZIP"}},
        {core::SortOrder::size, {".", "..", "OLD.DIR", "SUB", "D", "A.TXT", "B.ZIP", "C.ARJ"}},
        {core::SortOrder::date, {".", "..", "OLD.DIR", "SUB", "C.ARJ", "A.TXT", "B.ZIP", "D"}},
        {core::SortOrder::unsorted, {".", "..", "OLD.DIR", "SUB", "C.ARJ", "D", "A.TXT", "B.ZIP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        core::FileWindow fw = windowMade(made);
        fw.sortOrder = c.order;
        core::sortEntries(fw, 0, fw.lastIndex);
        EXPECT_EQ(namesOf(fw), c.sorted);
        // Sorting again in the same order changes nothing.
        core::sortEntries(fw, 0, fw.lastIndex);
        EXPECT_EQ(namesOf(fw), c.sorted);
    }
}
