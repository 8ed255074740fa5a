// chooseArchiver: the per-type tables, and the ARC-family pick list for ARC and PAK archives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archiving/archive_commands.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"

namespace {

using archive::ArchiverOperation;
using coretest::CoreTest;

// Appends whole pieces, so a piece of several UTF-8 bytes is never split, and a count of zero or
// less gives an empty string.
std::string repeatText(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

class ChooseArchiver : public CoreTest {
  protected:
    // The base SetUp has to run first: it starts the headless kit and sets the program's hooks,
    // and startOnDriveC then draws the main screen through them.
    void SetUp() override {
        CoreTest::SetUp();
        startOnDriveC();
    }
};

// One call of chooseArchiver and what it must return and write to its two output strings. Empty
// `keys` also means that no pick list may open.
struct Case {
    archive::ArchiveType type;
    ArchiverOperation operation;
    std::vector<int> keys;  // in the pick list, when it opens
    int result;
    const char* program;
    const char* commandSwitch;
};

// In the ARC-family rows the keys choose the line: Enter alone takes PAK, one Down takes ARC, two
// take PK(X)ARC. That last line stands for two programs, so the operation decides between them:
// add and remove give PKARC, extract gives PKXARC.
TEST_F(ChooseArchiver, TablesAndTheArcFamilyPickList) {
    using enum ArchiverOperation;
    const int down = kit::keyDown, enter = kit::keyEnter;
    const std::vector<Case> cases = {
        {archive::ArchiveType::Zoo, add, {}, 0, "ZOO", "a"},
        {archive::ArchiveType::Zoo, extract, {}, 0, "ZOO", "e"},
        {archive::ArchiveType::Zoo, remove, {}, 0, "ZOO", "D"},
        {archive::ArchiveType::Zip, add, {}, 0, "PKZIP", "-a"},
        {archive::ArchiveType::Zip, extract, {}, 0, "PKUNZIP", "-x"},
        {archive::ArchiveType::Zip, remove, {}, 0, "PKZIP", "-d"},
        {archive::ArchiveType::Lzh, add, {}, 0, "LHARC", "A"},
        {archive::ArchiveType::Lzh, extract, {}, 0, "LHARC", "X"},
        {archive::ArchiveType::Lzh, remove, {}, 0, "LHARC", "D"},
        // DWC goes on with empty texts; its start fails later.
        {archive::ArchiveType::Dwc, add, {}, 0, "", ""},
        {archive::ArchiveType::Dwc, extract, {}, 0, "", ""},
        {archive::ArchiveType::Dwc, remove, {}, 0, "", ""},
        {archive::ArchiveType::Arj, add, {}, 0, "ARJ", "a"},
        {archive::ArchiveType::Arj, extract, {}, 0, "ARJ", "e"},
        {archive::ArchiveType::Arj, remove, {}, 0, "ARJ", "d"},
        // RAR's add and delete start a program that says no free tool writes RAR.
        {archive::ArchiveType::Rar, add, {}, 0, "RAR", "a"},
        {archive::ArchiveType::Rar, extract, {}, 0, "RAR", "e"},
        {archive::ArchiveType::Rar, remove, {}, 0, "RAR", "d"},
        {archive::ArchiveType::Executable, add, {}, archive::archiverMissing, "", ""},
        {archive::ArchiveType::none, extract, {}, archive::archiverMissing, "", ""},
        {archive::ArchiveType::ArcPak, add, {enter}, 0, "PAK", "A"},
        {archive::ArchiveType::ArcPak, extract, {down, enter}, 0, "ARC", "E"},
        {archive::ArchiveType::ArcPak, remove, {down, enter}, 0, "ARC", "D"},
        {archive::ArchiveType::ArcPak, add, {down, down, enter}, 0, "PKARC", "-a"},
        {archive::ArchiveType::ArcPak, extract, {down, down, enter}, 0, "PKXARC", "-x"},
        {archive::ArchiveType::ArcPak, remove, {down, down, enter}, 0, "PKARC", "-d"},
        {archive::ArchiveType::ArcPak, extract, {kit::keyEsc}, archive::archiverAbort, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " " +
                     std::to_string(static_cast<int>(c.operation)));
        std::vector<std::string> shown;
        // The screen is copied while the list waits for a key, because the list exists only during
        // the call. The emptiness check keeps the first picture, so later waits after a Down don't
        // append more rows.
        kit::headless::onKeyWait([&] {
            if (shown.empty())
                for (int r = 5; r <= 10; ++r) shown.push_back(text(r, 20, 16));
        });
        // Keys are queued before the call, since chooseArchiver reads them itself and returns only
        // after the list is answered.
        kit::headless::typeKeys(c.keys);
        // Both strings start as "old" so that the rows expecting empty texts prove the call
        // cleared them, on a missing archiver or Esc as well.
        std::string program = "old", commandSwitch = "old";
        EXPECT_EQ(archive::chooseArchiver(p, c.type, c.operation, program, commandSwitch),
                  c.result);
        EXPECT_EQ(program, c.program);
        EXPECT_EQ(commandSwitch, c.commandSwitch);
        // A leftover key would mean the list closed early or never opened, and it would also reach
        // the next case.
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        if (c.type == archive::ArchiveType::ArcPak) {
            // Rows 5 to 10, columns 20 to 35: single sides, double top and bottom.
            ASSERT_EQ(shown.size(), 6u);
            // Two corners and 14 line pieces make the 16 cells that were read.
            EXPECT_EQ(shown[0], "\u2552" + repeatText("\u2550", 14) + "\u2555");
            EXPECT_EQ(shown[1], "\u2502   PAK        \u2502");
            EXPECT_EQ(shown[2], "\u2502   ARC        \u2502");
            EXPECT_EQ(shown[3], "\u2502 PK(X)ARC     \u2502");
        } else {
            EXPECT_TRUE(shown.empty());  // no pick list
        }
    }
}

}  // namespace
