// Copy, move, delete, make and remove directory in a real terminal, on real files.
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// zorbel with the left window on C:\WORK and the right one on D:\, at the command prompt.
class FileOpsTerminal : public testing::Test {
  protected:
    void SetUp() override {
        work = box.drive('C') + "/WORK";
        d = box.drive('D');
        ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("WORK")}));
    }
    void startZorbel() {
        term::ZorbelSetup setup;
        setup.defaults = {"README", "", "C:\\WORK\\", "D:\\", "", "", "N", "N", "0", "0", "0", "0"};
        ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
    }
    testing::AssertionResult atPrompt() { return s.waitForText(23, "Enter command, F1 for help"); }
    void put(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    term::Sandbox box;
    term::Session s;
    std::string work, d;
};

TEST_F(FileOpsTerminal, AltCCopiesAMaskAndAltMMovesTheRest) {
    put(work + "/ONE.TXT", "one");
    put(work + "/TWO.TXT", "two");
    put(work + "/KEEP.DOC", "doc");
    startZorbel();
    s.alt('c');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("*.TXT\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   2]"));  // the right window read again
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(readAll(d + "/ONE.TXT"), "one");
    EXPECT_EQ(readAll(d + "/TWO.TXT"), "two");
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"KEEP.DOC", "ONE.TXT", "TWO.TXT"}));

    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("KEEP.DOC\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   3]"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(readAll(d + "/KEEP.DOC"), "doc");
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"ONE.TXT", "TWO.TXT"}));
}

TEST_F(FileOpsTerminal, AltCTakesTheTaggedFilesWithoutAsking) {
    put(work + "/A.TXT", "a");
    put(work + "/B.TXT", "b");
    put(work + "/C.TXT", "c");
    startZorbel();
    // ".", "..", A.TXT, B.TXT, C.TXT: Ins tags the cursor entry and moves down.
    s.press(term::Key::Down);
    s.press(term::Key::Down);
    s.press(term::Key::Ins);
    s.press(term::Key::Ins);
    ASSERT_TRUE(s.waitForText(11, "[Tagged:02]"));
    s.alt('c');
    ASSERT_TRUE(s.waitForText(2, "[Entries:   2]"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(namesIn(d), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(s.screenText().find("Enter file mask"), std::string::npos);
}

TEST_F(FileOpsTerminal, AltMOntoAFullDiskShowsTheWriteErrorAndKeepsEverything) {
    if (geteuid() != 0) GTEST_SKIP() << "a small tmpfs needs root";
    ASSERT_EQ(::mount("tmpfs", d.c_str(), "tmpfs", 0, "size=64k"), 0);
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{d};
    std::string big(300000, 'b');
    put(work + "/BIG.BIN", big);
    put(d + "/BIG.BIN", "old");
    startZorbel();
    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("BIG.BIN\r");
    ASSERT_TRUE(s.waitForText(23, "File write error...press any key"));
    // The progress window: rows 7 to 17, columns 25 to 55, box style 3 in red.
    EXPECT_EQ(s.cp437At(7, 25), 0xD5);
    EXPECT_EQ(s.cp437At(17, 55), 0xBE);
    EXPECT_EQ(term::pcAttribute(s.cell(7, 25)), 4);
    EXPECT_NE(s.rowText(8).find("<<< Move Files >>>"), std::string::npos) << s.dump();
    EXPECT_NE(s.rowText(10).find(">>> Writing <<<"), std::string::npos) << s.dump();
    EXPECT_EQ(term::pcAttribute(s.cell(10, 33)), 0x8E);
    EXPECT_NE(s.rowText(12).find("D:\\BIG.BIN"), std::string::npos) << s.dump();
    EXPECT_NE(s.rowText(14).find("0        50       100"), std::string::npos);
    EXPECT_EQ(s.cp437At(15, 31), 0xB3);
    EXPECT_EQ(s.cp437At(16, 31), 0xDB);  // written blocks
    EXPECT_EQ(s.cp437At(16, 50), 0xB0);  // read, not yet written
    s.type(" ");
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(readAll(work + "/BIG.BIN"), big);
    EXPECT_EQ(readAll(d + "/BIG.BIN"), "old");
    EXPECT_EQ(namesIn(d), std::vector<std::string>{"BIG.BIN"});
}

TEST_F(FileOpsTerminal, AltDAsksFirst) {
    put(work + "/OLD.TXT", "old");
    put(work + "/NEW.TXT", "new");
    startZorbel();
    s.alt('d');
    ASSERT_TRUE(s.waitForText("Do you really want to do this? "));
    s.type("n\r");
    ASSERT_TRUE(s.waitForText(23, "Cancelled"));  // a refusal says so until the next key
    s.alt('d');
    ASSERT_TRUE(s.waitForText("Do you really want to do this? "));
    s.type("y\r");
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("OLD.TXT\r");
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return t.screenText().find("OLD.TXT") == std::string::npos; },
        "OLD.TXT gone from the window"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(namesIn(work), std::vector<std::string>{"NEW.TXT"});
}

TEST_F(FileOpsTerminal, F7MakesAndF8RemovesDirectories) {
    ASSERT_TRUE(term::makeTree(work, {term::dir("SUB")}));
    startZorbel();
    s.press(term::Key::F7);
    ASSERT_TRUE(s.waitForText("Enter directory name to create ==>"));
    s.type("SUB\\NEW\r");
    std::string made = work + "/SUB/NEW";
    ASSERT_TRUE(
        s.waitUntil([&](const term::Session&) { return fs::is_directory(made); }, "SUB\\NEW made"));

    s.press(term::Key::F7);
    ASSERT_TRUE(s.waitForText("Enter directory name to create ==>"));
    s.type("GONE\r");
    ASSERT_TRUE(s.waitForText(5, "GONE"));
    ASSERT_TRUE(atPrompt());
    EXPECT_TRUE(fs::is_directory(work + "/GONE"));

    // The list: ".", "..", GONE, SUB. F8 on ".." is refused; on GONE it removes it.
    s.press(term::Key::Down);
    s.press(term::Key::F8);
    ASSERT_TRUE(s.waitForText(23, "Error: Could not remove directory...press any key"));
    s.type(" ");
    ASSERT_TRUE(atPrompt());
    s.press(term::Key::Down);
    s.press(term::Key::F8);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return t.screenText().find("GONE") == std::string::npos; },
        "GONE gone from the window"));
    ASSERT_TRUE(atPrompt());
    EXPECT_FALSE(fs::exists(work + "/GONE"));
    EXPECT_TRUE(fs::is_directory(work + "/SUB/NEW"));
}

}  // namespace
