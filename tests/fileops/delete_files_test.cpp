// Delete: the question, the names it takes, and what it leaves.
#include <sys/stat.h>

#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"

namespace {

using fileopstest::FileOpsTest;

// Runs fileops::deleteFiles on window 0 with every keystroke queued beforehand, then compares the
// files left on C's host directory with what should survive. Files are put before the window is
// read, because cursorTo and tag find only names the window already lists. The queued keys follow
// the prompts: the answer first, then a file mask when nothing is tagged.
class DeleteTest : public FileOpsTest {};

TEST_F(DeleteTest, TheAnswerDecides) {
    struct Case {
        const char* what;
        std::vector<int> keys;  // the answer
        bool deleted;
    };
    const Case cases[] = {
        {"Y", {'Y', kit::keyEnter}, true},
        {"y", {'y', kit::keyEnter}, true},
        // Only Y deletes.
        {"a blank", {' ', kit::keyEnter}, false},
        {"another letter", {'q', kit::keyEnter}, false},
        {"Enter alone", {kit::keyEnter}, false},
        {"Esc", {kit::keyEsc}, false},
        {"n", {'n', kit::keyEnter}, false},
        {"N", {'N', kit::keyEnter}, false},
    };
    put('C', "VICTIM.TXT", "v");
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases that delete take the file with them, so each round puts it back and reads the
        // window again before cursorTo looks for it.
        put('C', "VICTIM.TXT", "v");
        core::readAndDrawWindow(p, 0);
        cursorTo(0, "VICTIM.TXT");
        std::vector<int> keys = c.keys;
        if (c.deleted) keys.push_back(kit::keyEnter);  // the file mask prompt: the cursor file
        kit::headless::typeKeys(keys);
        fileops::deleteFiles(p, 0);
        EXPECT_EQ(exists('C', "VICTIM.TXT"), !c.deleted);
        // A key left over would mean that a prompt the case counts on never came.
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        if (!c.deleted) {
            EXPECT_EQ(text(23, 10, 9), "Cancelled");
        }
    }
}

// Esc at the file mask prompt ends the delete: not even the highlighted file goes.
TEST_F(DeleteTest, EscAtTheMaskDeletesNothing) {
    put('C', "VICTIM.TXT", "v");
    start();
    cursorTo(0, "VICTIM.TXT");
    kit::headless::typeKeys({'y', kit::keyEnter, 'V', kit::keyEsc});
    fileops::deleteFiles(p, 0);
    EXPECT_TRUE(exists('C', "VICTIM.TXT"));
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_EQ(text(23, 10, 9), "Cancelled");
}

TEST_F(DeleteTest, TaggedFilesAndAMaskOfNormalFiles) {
    for (const std::string& name : numberedNames(25)) put('C', name, "n");
    put('C', "KEEP.DOC", "k");
    start();
    // The tags replace the mask prompt, so no mask is queued, and the untagged KEEP.DOC has to
    // stay.
    std::vector<std::string> all = numberedNames(25);
    tag(0, all);
    kit::headless::typeKeys({'y', kit::keyEnter});
    fileops::deleteFiles(p, 0);
    EXPECT_EQ(names('C'), std::vector<std::string>{"KEEP.DOC"});

    put('C', "A.TXT", "a");
    put('C', "LOCKED.TXT", "r");
    // The host lets a directory's owner unlink a file of mode 0444, so LOCKED.TXT survives only if
    // the delete itself respects the read-only mode.
    chmod(host('C', "LOCKED.TXT").c_str(), 0444);
    put('C', ".HIDDEN.TXT", "h");
    tree.dir('C', "DIR.TXT");
    // Same name as the file that goes, one level down: the mask must not reach into
    // subdirectories.
    put('C', "SUB/A.TXT", "in sub");
    kit::headless::typeKeys({'y', kit::keyEnter});
    kit::headless::typeText("*.TXT");
    kit::headless::typeKeys({kit::keyEnter});
    fileops::deleteFiles(p, 0);
    EXPECT_EQ(message(), "");  // the read-only one fails quietly
    EXPECT_EQ(names('C'), (std::vector<std::string>{".HIDDEN.TXT", "DIR.TXT", "KEEP.DOC",
                                                    "LOCKED.TXT", "SUB"}));
    EXPECT_EQ(get('C', "SUB/A.TXT"), "in sub");
}

TEST_F(DeleteTest, ANameFromTheDiskIsNeverAPathOrAMask) {
    // On the host a backslash is an ordinary character, so this is one file in the root. Read as a
    // DOS path, its name would mean SUB/X.TXT, put below.
    put('C', "SUB\\X.TXT", "a host name with backslashes");
    put('C', "*.TXT", "star");
    put('C', "A.TXT", "a");
    put('C', "SUB/X.TXT", "x");
    start();
    tag(0, {"SUB\\X.TXT", "*.TXT"});
    kit::headless::typeKeys({'y', kit::keyEnter});
    fileops::deleteFiles(p, 0);
    EXPECT_EQ(get('C', "SUB/X.TXT"), "x");
    // The file named *.TXT went, but only as a literal name: A.TXT, which it would match as a
    // mask, is still there.
    EXPECT_EQ(names('C'), (std::vector<std::string>{"A.TXT", "SUB", "SUB\\X.TXT"}));
}

}  // namespace
