// Figures and names fitted into the screen's fixed fields.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "core/core.h"
#include "platform/kit/text.h"

namespace {

// A value that fits is right-aligned as it is; otherwise it is divided by 1024 until the digits
// and the unit letter fit. 1000000000 has ten digits for nine cells, and 1000000000 / 1024 =
// 976562.5 is cut, not rounded, to 976562K. For 5 << 40 the K figure 5368709120 is still too wide,
// so M is used.
TEST(FitFigure, KeepsTheFieldWidthAndScalesWhatDoesNotFit) {
    struct Case {
        int64_t value;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {0, 4, "   0"},
        {999999999, 9, "999999999"},
        {1000000000, 9, "  976562K"},
        {int64_t{5} << 40, 9, " 5242880M"},
        {int64_t{5} << 50, 9, " 5242880G"},
        {999999, 6, "999999"},
        {1000000, 6, "  976K"},
        {int64_t{3} << 30, 6, " 3072M"},
        {int64_t{9} << 33, 6, "73728M"},
        {268435456, 10, " 268435456"},
        {-5, 3, " -5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(core::fitFigure(c.value, c.width), c.shown);
    }
}

// The field is twelve cells. A thirteen-character name keeps its first eleven and gets the tilde
// as the twelfth, while one of exactly twelve stays whole. Seven accented letters take 14 bytes
// but seven cells, so five blanks follow.
TEST(NameField, CutsLongNamesWithATildeAndCountsCells) {
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"README.TXT", "README.TXT  "},
        {"TWELVE.CHARS", "TWELVE.CHARS"},
        {"thirteen.char", "thirteen.ch~"},
        {"a-very-long-linux-name.tar.gz", "a-very-long~"},
        {"caf\xC3\xA9.txt", "caf\xC3\xA9.txt    "},  // one cell for the accented letter
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9     "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(core::nameField(c.name), c.shown);
    }
}

// The ellipsis takes one cell of the width. At 19 cells, 11 from the start, the ellipsis and the 7
// of "029.zip" fill the column. At 16 without an extension the tail is 16 / 3 = 5 cells, and at 15
// the long extension is held to 15 / 2 = 7.
TEST(ListNameField, WideColumnsKeepTheStartAndTheEndOfALongName) {
    struct Case {
        const char* name;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"A_RATHER_LONG_FILE_NAME_029.zip", 12, "A_RATHER_LO~"},  // the classic column
        {"A_RATHER_LONG_FILE_NAME_029.zip", 19, "A_RATHER_LO\u2026029.zip"},
        {"A_RATHER_LONG_FILE_NAME_029.zip", 31, "A_RATHER_LONG_FILE_NAME_029.zip"},
        {"A_RATHER_LONG_FILE_NAME_029.zip", 34, "A_RATHER_LONG_FILE_NAME_029.zip   "},
        {"SHORT.TXT", 20, "SHORT.TXT           "},
        // No extension: the last third of the column.
        {"a-name-without-any-extension-at-all", 16, "a-name-wit\u2026t-all"},
        // A long extension is held to half the column.
        {"report.a-very-long-extension", 15, "report.\u2026tension"},
        // Cells, not bytes: the accented letters are one cell each and never cut in two.
        {"\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9-2024.txt", 14,
         "\xC3\xA9t\xC3\xA9-\xC3\xA9t\xC3\xA9\u202624.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " in " << c.width);
        const std::string shown = core::listNameField(c.name, c.width);
        EXPECT_EQ(shown, c.shown);
        // Checked apart from the text because std::string::size would count three bytes for the
        // ellipsis.
        EXPECT_EQ(kit::displayWidth(shown), c.width);
    }
    // Thirty names that differ only before the extension stay thirty names.
    std::set<std::string> seen;
    // The set drops duplicates, so its size reaches 30 only if the number survives the cut in
    // every name. The buffer of 40 holds the 31 characters and the terminator.
    for (int i = 0; i < 30; ++i) {
        char name[40];
        std::snprintf(name, sizeof name, "A_RATHER_LONG_FILE_NAME_%03d.zip", i);
        seen.insert(core::listNameField(name, 19));
    }
    EXPECT_EQ(seen.size(), 30u);
}

// An empty directory adds no second backslash after the root's, and an empty name leaves a path
// ending in a backslash, ready for a name to be appended.
TEST(BuildFullName, RootAndSubdirectory) {
    EXPECT_EQ(core::buildFullName("C:", "", "A.ZIP"), "C:\\A.ZIP");
    EXPECT_EQ(core::buildFullName("C:", "UTIL\\ARC", "A.ZIP"), "C:\\UTIL\\ARC\\A.ZIP");
    EXPECT_EQ(core::buildFullName("A:", "", ""), "A:\\");
    EXPECT_EQ(core::buildFullName("D:", "FILES", ""), "D:\\FILES\\");
}

}  // namespace
