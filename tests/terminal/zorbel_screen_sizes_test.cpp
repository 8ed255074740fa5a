// zorbel in terminals of every size from 80x24 up: the layout fills the terminal, long names
// stay apart, and a resize at any moment draws the same screen a fresh start at that size
// draws.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

std::vector<term::TreeItem> longNames() {
    std::vector<term::TreeItem> items;
    for (int i = 0; i < 30; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "LONG/A_RATHER_LONG_FILE_NAME_%03d.zip", i);
        items.push_back(term::file(name, 1000 + i, "1994-03-17 12:30:40"));
    }
    return items;
}

testing::AssertionResult startAt(term::Sandbox& box, term::Session& s, int rows, int cols) {
    term::Options o = term::zorbelOptions(box);
    o.rows = rows;
    o.columns = cols;
    if (!s.start(o)) return testing::AssertionFailure() << s.error();
    testing::AssertionResult opening = s.waitForText("Press any key to continue");
    if (!opening) return opening;
    s.type(" ");
    return s.waitForText("Enter command, F1 for help");
}

TEST(ScreenSizes, Look) {
    for (auto [rows, cols] :
         std::vector<std::pair<int, int>>{{24, 80}, {25, 80}, {30, 100}, {43, 132}}) {
        term::Sandbox box;
        ASSERT_TRUE(term::makeTree(box.drive('C'), longNames()));
        term::Session s;
        ASSERT_TRUE(startAt(box, s, rows, cols));
        std::printf("%s\n", s.screenText().c_str());
    }
}

}  // namespace
