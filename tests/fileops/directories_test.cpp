// Make directory (F7) and remove directory (F8).
#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"

namespace {

using fileopstest::FileOpsTest;

// Runs fileops::makeDirectory on a typed name and fileops::removeDirectory on the cursor entry of
// window 0, then checks the host tree and the messages. A refusal waits for a key, and the fixture
// records the status row at each such wait, which is where sawStatus and message look. Cases share
// one tree and run in order, so the records are cleared between them.
class DirectoryTest : public FileOpsTest {};

TEST_F(DirectoryTest, MakeDirectory) {
    tree.dir('C', "SUB");
    start();
    struct Case {
        const char* typed;
        const char* made;  // host path below C, "" when refused
    };
    // The order matters: the second case makes TOP, and the third is refused because of it.
    const Case cases[] = {
        {"SUB\\NEW", "SUB/NEW"}, {"TOP", "TOP"}, {"TOP", ""},  // exists
        {"NONE\\NEW", ""},                                     // no such parent
        {"D:\\ELSEWHERE", ""},                                 // made on D
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        statusSeen.clear();
        // The row is blanked as well as the record, since an old error still on screen would be
        // recorded again at the next key wait.
        core::showStatus(p, "");
        // An empty path alone does not mean refused: D:\ELSEWHERE has one because nothing appears
        // below C, yet it succeeds. rfind from position 0 returns 0 only for a name that starts
        // with D:, so NONE\NEW counts as refused and D:\ELSEWHERE does not.
        bool refused = !*c.made && std::string(c.typed).rfind("D:", 0) != 0;
        kit::headless::typeText(c.typed);
        kit::headless::typeKeys({kit::keyEnter});
        if (refused) kit::headless::typeKeys({kit::keySpace});
        fileops::makeDirectory(p, 0);
        if (*c.made) {
            EXPECT_TRUE(std::filesystem::is_directory(host('C', c.made)));
        }
        if (refused) {
            EXPECT_TRUE(sawStatus("Error: Could not create directory...press any key"));
        } else {
            EXPECT_EQ(message(), "");
        }
        EXPECT_EQ(kit::headless::keysLeft(), 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(host('D', "ELSEWHERE")));
    EXPECT_GE(indexOf(0, "TOP"), 0);  // the window was read again
}

TEST_F(DirectoryTest, NothingTypedMakesNothing) {
    start();
    kit::headless::typeKeys({kit::keyEnter});
    fileops::makeDirectory(p, 0);
    EXPECT_EQ(names('C'), std::vector<std::string>{});
    EXPECT_EQ(message(), "");
}

TEST_F(DirectoryTest, RemoveDirectory) {
    tree.dir('C', "SUB");
    tree.dir('C', "SUB/EMPTY");
    put('C', "SUB/FULL/F.TXT", "f");
    put('C', "SUB/FILE.TXT", "f");
    start();
    core::changePath(p, 0, "SUB");
    // A hidden directory as a search with the hidden bit shows it: 0x12 is no plain directory.
    tree.dir('C', "SUB/.HID");
    core::FileWindow& fw = core::window(p, 0);
    core::FileEntry hidden = fw.entries[0];
    // 0x12 is the directory bit 0x10 with the hidden bit 0x02. The expected message says the
    // directory bit alone is not enough to pass.
    hidden.attributes = 0x12;
    core::appendEntry(fw, ".HID", hidden);
    // indexOf searches only up to lastIndex, so without this step cursorTo would not find the
    // added entry.
    ++fw.lastIndex;

    struct Case {
        const char* entry;
        const char* message;  // "" when removed
    };
    const Case cases[] = {
        {"..", "Error: Could not remove directory...press any key"},
        {".", "Error: Could not remove directory...press any key"},
        {"FILE.TXT", "Error: Item selected must be directory...press any key"},
        {".HID", "Error: Item selected must be directory...press any key"},
        {"FULL", "Error: Could not remove directory...press any key"},
        {"EMPTY", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        statusSeen.clear();
        core::showStatus(p, "");
        cursorTo(0, c.entry);
        // Answers the wait after an error. EMPTY runs last, so a Space it leaves unread disturbs
        // no other case.
        kit::headless::typeKeys({kit::keySpace});
        fileops::removeDirectory(p, 0);
        if (*c.message) {
            EXPECT_TRUE(sawStatus(c.message));
        } else {
            EXPECT_EQ(message(), "");
        }
    }
    EXPECT_EQ(names('C', "SUB"), (std::vector<std::string>{".HID", "FILE.TXT", "FULL"}));
    EXPECT_TRUE(exists('C', "SUB"));
}

}  // namespace

namespace {

using fileopstest::FileOpsTest;

class RemoveThroughAName : public FileOpsTest {};

TEST_F(RemoveThroughAName, AnEntryNamedWithASeparatorRemovesNothingElsewhere) {
    tree.dir('C', "SUB");
    tree.dir('C', "SUB/EMPTY");
    start();
    // A FILES.BBS list can name a directory by a path; the entry is no directory of its own.
    for (const char* name : {"SUB/EMPTY", "SUB\\EMPTY"}) {
        SCOPED_TRACE(name);
        core::FileWindow& fw = core::window(p, 0);
        core::FileEntry entry;
        // A plain directory attribute, unlike 0x12 above, so the refusal has to come from the name
        // and not from the type.
        entry.attributes = 0x10;
        core::appendEntry(fw, name, entry);
        fw.lastIndex = static_cast<int>(fw.entries.size()) - 1;
        fw.cursor = fw.lastIndex;
        statusSeen.clear();
        kit::headless::typeKeys({kit::keySpace});
        fileops::removeDirectory(p, 0);
        EXPECT_TRUE(sawStatus("Error: Could not remove directory...press any key"));
        // Both spellings lead to a real, empty directory that could be removed if the name were
        // followed as a path.
        EXPECT_TRUE(exists('C', "SUB/EMPTY"));
    }
}

}  // namespace
