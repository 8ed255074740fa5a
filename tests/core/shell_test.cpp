// Alt-O on the headless kit: the screen around the shell and both windows afterwards.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

// Every cell as its byte and attribute. Left out: the status line, which the command loop
// rewrites, and the free-space figures, which follow a disk that others write to.
std::vector<std::string> screenRows() {
    std::vector<std::string> rows;
    for (int r = 0; r < kit::screenRows(); ++r) {
        std::string row;
        for (int c = 0; c < kit::screenCols(); ++c) {
            bool freeSpace = r == 2 && ((c >= 28 && c <= 36) || (c >= 67 && c <= 75));
            if (r == 23 || freeSpace) continue;
            row += kit::formatText("%02X%02X ", kit::cellAt(r, c).ch, kit::cellAt(r, c).attr);
        }
        rows.push_back(row);
    }
    return rows;
}

class ShellTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (const char* set = getenv("SHELL")) shell = set;
    }
    void TearDown() override {
        if (shell.empty())
            unsetenv("SHELL");
        else
            setenv("SHELL", shell.c_str(), 1);
        CoreTest::TearDown();
    }
    std::string shell;
};

TEST_F(ShellTest, TheScreenComesBackCellForCell) {
    tree.file('C', "ONE.TXT", 3);
    startOnDriveC();
    std::vector<std::string> before = screenRows();
    for (const char* program : {"/bin/true", "/no/such/shell"}) {
        SCOPED_TRACE(program);
        setenv("SHELL", program, 1);
        core::runKey(p, kit::altKey('o'));
        std::vector<std::string> after = screenRows();
        for (int r = 0; r < kit::screenRows(); ++r) EXPECT_EQ(after[r], before[r]) << "row " << r;
        EXPECT_FALSE(kit::cursorVisible());
        EXPECT_EQ(kit::activeWindow(), core::window(p, 0).listHandle);
    }
}

}  // namespace
