// Figures and names fitted into the screen's fixed fields.
#include <gtest/gtest.h>

#include "core/core.h"

namespace {

// A figure that does not fit is divided by 1024, fraction dropped, until it fits with its unit
// letter. For 1000000000 in nine cells, ten digits are too many, so 976562K is shown after two
// blanks.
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

TEST(NameField, CutsLongNamesWithATildeAndCountsCells) {
    struct Case {
        const char* name;
        const char* shown;
    };
    // Twelve cells are the limit: a thirteenth character leaves eleven and the tilde. Width is
    // counted in cells and not bytes, so seven accented letters, 14 bytes long, are padded with
    // five blanks instead of being cut.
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

// The path carries no outer backslashes. An empty one must not double the root's backslash, and an
// empty name leaves a prefix ending in one.
TEST(BuildFullName, RootAndSubdirectory) {
    EXPECT_EQ(core::buildFullName("C:", "", "A.ZIP"), "C:\\A.ZIP");
    EXPECT_EQ(core::buildFullName("C:", "UTIL\\ARC", "A.ZIP"), "C:\\UTIL\\ARC\\A.ZIP");
    EXPECT_EQ(core::buildFullName("A:", "", ""), "A:\\");
    EXPECT_EQ(core::buildFullName("D:", "FILES", ""), "D:\\FILES\\");
}

}  // namespace
