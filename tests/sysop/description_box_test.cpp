// The description box under the windows: an entry's own line and the lines that carry it on,
// in every form a list writes them, the box grown for them and back.
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/sysop/list_fixture.h"
#include "zorbel/commands.h"

namespace {

using sysoptest::crlf;
using sysoptest::ListTest;

class DescriptionBoxTest : public ListTest {
  protected:
    // The box's rows as text, from the row of its top border to its bottom border (row 21).
    std::vector<std::string> boxRows(int top) {
        std::vector<std::string> rows;
        for (int r = top; r <= 21; ++r) rows.push_back(text(r, 0, 80));
        return rows;
    }
    static std::string inside(const std::string& text) {
        return "│" + text + std::string(78 - text.size(), ' ') + "│";
    }
};

const std::string topBorder = "╒" + std::string() + [] {
    std::string s;
    for (int i = 0; i < 29; ++i) s += "═";
    s += "╡ File Description ╞";
    for (int i = 0; i < 29; ++i) s += "═";
    return s;
}() + "╕";

std::string bottomBorder(const std::string& note) {
    std::string s = "╘";
    const int notes = note.empty() ? 0 : static_cast<int>(kit::displayWidth(note));
    for (int i = 0; i < 78 - notes - (note.empty() ? 0 : 1); ++i) s += "═";
    s += note;
    if (!note.empty()) s += "═";
    return s + "╛";
}

// A one-line entry keeps the box of old on rows 19 to 21; one that carries on grows it upwards
// a row for each line, as far as the view area's top row (six lines at 80x25), and names what
// did not fit on its bottom border; the next one-line entry puts the box back.
TEST_F(DescriptionBoxTest, TheBoxShowsTheLinesThatCarryAnEntryOn) {
    std::vector<std::string> lines = {"ONE.ZIP one line", "TWO.ZIP first of two",
                                      "                             | second, under a bar",
                                      "TEN.ZIP Line 1"};
    for (int i = 2; i <= 10; ++i)
        lines.push_back((i % 2 ? "+" : "        ") + std::string("Line ") + std::to_string(i));
    lines.push_back("PLUS.ZIP plus");
    lines.push_back("+ and more");
    putHost("AREA/FILES.BBS", crlf(lines));
    openArea();
    const std::vector<std::string> belowBefore = {text(14, 0, 80), text(18, 0, 80)};
    EXPECT_EQ(boxRows(19),
              (std::vector<std::string>{topBorder, inside("one line"), bottomBorder("")}));

    core::runKey(p, kit::keyDown);
    EXPECT_EQ(boxRows(18),
              (std::vector<std::string>{topBorder, inside("first of two"),
                                        inside("second, under a bar"), bottomBorder("")}));

    core::runKey(p, kit::keyDown);
    std::vector<std::string> ten = {topBorder};
    for (int i = 1; i <= 6; ++i) ten.push_back(inside("Line " + std::to_string(i)));
    ten.push_back(bottomBorder("╡ 4 more lines: Alt-E shows all ╞"));
    EXPECT_EQ(boxRows(14), ten);

    core::runKey(p, kit::keyDown);
    EXPECT_EQ(boxRows(18), (std::vector<std::string>{topBorder, inside("plus"), inside("and more"),
                                                     bottomBorder("")}));

    core::runKey(p, kit::keyHome);
    EXPECT_EQ(boxRows(19),
              (std::vector<std::string>{topBorder, inside("one line"), bottomBorder("")}));
    EXPECT_EQ((std::vector<std::string>{text(14, 0, 80), text(18, 0, 80)}), belowBefore)
        << "what the box covered is shown again";
}

}  // namespace
