// Copy, move, delete, make and remove directory in a real terminal, on real files.
#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/held_file.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

// Reads raw bytes with no newline translation. A file that cannot be opened gives an empty string
// instead of an exception, so a missing copy shows up as a failed comparison with the expected
// bytes.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// directory_iterator promises no order, so the names are sorted to let a test compare the whole
// list at once. Comparing the whole list also catches extra files, not just missing ones.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// zorbel with the left window on C:\WORK and the right one on D:\, at the command prompt.
class FileOpsTerminal : public testing::Test {
  protected:
    // Prepares the drives but does not start the program: a test first puts its files in place,
    // then calls startZorbel(), so the first listing already has them. Drive D is requested here
    // because zorbelOptions() takes the drives from the sandbox at the moment it is called.
    void SetUp() override {
        work = box.drive('C') + "/WORK";
        d = box.drive('D');
        ASSERT_TRUE(term::makeTree(box.drive('C'), {term::dir("WORK")}));
    }
    void startZorbel() {
        term::ZorbelSetup setup;
        // The same twelve lines as firstRunDefaults() except for indexes 2 and 3, the start paths
        // of the left and the right window. Position gives a line its meaning, so none may be
        // dropped.
        setup.defaults = {"README", "", "C:\\WORK\\", "D:\\", "", "", "N", "N", "0", "0", "0", "0"};
        ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
    }
    // The same text is on row 23 before a command begins, so a test first waits for some other
    // sign of the command, such as a new entry count, and then for the prompt before it looks at
    // the disk.
    testing::AssertionResult atPrompt() { return s.waitForText(23, "Enter command, F1 for help"); }
    void put(const std::string& path, const std::string& bytes) {
        // The temporary stream is destroyed at the end of the statement, so the bytes are written
        // out and the file is closed before the next step. An existing file is replaced.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Declared before the session, so destroyed after it: the session ends while its sandbox still
    // exists.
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
    // A copy must leave its sources where they were.
    EXPECT_EQ(namesIn(work), (std::vector<std::string>{"KEEP.DOC", "ONE.TXT", "TWO.TXT"}));

    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("KEEP.DOC\r");
    // The count goes from 2 to 3 with KEEP.DOC, so the screen left by the copy cannot satisfy this
    // wait.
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
    // The first Ins moved the cursor on to B.TXT, so this one tags a second file and C.TXT stays
    // untagged.
    s.press(term::Key::Ins);
    // Both tags must have registered before Alt-C, which works on the tagged files.
    ASSERT_TRUE(s.waitForText(11, "[Tagged:02]"));
    s.alt('c');
    ASSERT_TRUE(s.waitForText(2, "[Entries:   2]"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(namesIn(d), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    // Looks at the final screen. Reaching the prompt with no mask typed already shows that no
    // question was holding the program up.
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
    ASSERT_TRUE(s.waitForText(23, "BIG.BIN exists: Overwrite, Skip, All, None, Newer only?"));
    s.type("o");
    ASSERT_TRUE(s.waitForText(23, "File write error...press any key"));
    EXPECT_EQ(namesIn(d), std::vector<std::string>{"BIG.BIN"}) << "a temporary waits with it";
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

struct stat statOf(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info;
}

void setTime(const std::string& path, time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// A copy keeps the source's date; a move on one file system is a rename (same inode, same
// date); a move to a tmpfs copies with the date, then deletes.
TEST_F(FileOpsTerminal, CopyAndMoveKeepTheDates) {
    const time_t date = 631152000;  // 1990-01-01 00:00 UTC
    for (const char* name : {"COPY.TXT", "MOVE.TXT", "FAR.TXT"}) {
        put(work + "/" + name, name);
        setTime(work + "/" + name, date);
    }
    const ino_t moved = statOf(work + "/MOVE.TXT").st_ino;
    std::string far = box.drive('E');
    bool tmpfs = geteuid() == 0 && ::mount("tmpfs", far.c_str(), "tmpfs", 0, "size=1m") == 0;
    struct Unmount {
        std::string at;
        bool mounted;
        ~Unmount() {
            if (mounted) umount2(at.c_str(), MNT_DETACH);
        }
    } unmount{far, tmpfs};
    startZorbel();
    s.alt('c');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("COPY.TXT\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   1]"));
    ASSERT_TRUE(atPrompt());
    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("MOVE.TXT\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   2]"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(readAll(d + "/COPY.TXT"), "COPY.TXT");
    EXPECT_EQ(statOf(d + "/COPY.TXT").st_mtime, date);
    EXPECT_EQ(statOf(d + "/MOVE.TXT").st_mtime, date);
    EXPECT_EQ(statOf(d + "/MOVE.TXT").st_ino, moved);
    EXPECT_FALSE(fs::exists(work + "/MOVE.TXT"));
    if (!tmpfs) return;
    // The right window to E:, a tmpfs: another file system.
    s.press(term::Key::Tab);
    s.type("p");
    ASSERT_TRUE(s.waitForText("Enter new path ==> "));
    s.type("E:\\\r");
    ASSERT_TRUE(atPrompt());
    s.press(term::Key::Tab);
    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("FAR.TXT\r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   1]"));
    ASSERT_TRUE(atPrompt());
    EXPECT_EQ(readAll(far + "/FAR.TXT"), "FAR.TXT");
    EXPECT_EQ(statOf(far + "/FAR.TXT").st_mtime, date);
    EXPECT_FALSE(fs::exists(work + "/FAR.TXT"));
}

// The question before a file is replaced, one key each: Overwrite and Skip for one file, All,
// None and Newer only for the rest, Esc ending the command with what was done.
TEST_F(FileOpsTerminal, TheOverwriteQuestionOnThreeFiles) {
    startZorbel();
    auto reset = [&] {
        for (const char* name : {"X1.TXT", "X2.TXT", "X3.TXT"}) {
            put(work + "/" + name, std::string("new ") + name);
            put(d + "/" + name, std::string("old ") + name);
        }
        // X2's source is older than the file it would replace.
        setTime(work + "/X1.TXT", 900000000);
        setTime(d + "/X1.TXT", 800000000);
        setTime(work + "/X2.TXT", 800000000);
        setTime(d + "/X2.TXT", 900000000);
        setTime(work + "/X3.TXT", 900000000);
        setTime(d + "/X3.TXT", 800000000);
    };
    struct Case {
        const char* name;
        std::vector<std::string> answers;  // one key for each question shown, in turn
        std::string replaced;              // of X1, X2, X3
    };
    const Case cases[] = {
        {"overwrite, skip, overwrite", {"o", "s", "o"}, "yny"},
        {"all", {"a"}, "yyy"},
        {"none", {"n"}, "nnn"},
        {"newer only", {"w"}, "yny"},
        {"overwrite, then Esc", {"o", "\x1b"}, "ynn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        s.alt('c');
        ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
        s.type("X*.TXT\r");
        for (size_t i = 0; i < c.answers.size(); ++i) {
            std::string asked = "X" + std::to_string(i + 1) +
                                ".TXT exists: Overwrite, Skip, All, "
                                "None, Newer only?";
            ASSERT_TRUE(s.waitForText(23, asked));
            s.type(c.answers[i]);
        }
        // Esc's word stays until the next key.
        if (c.answers.back() == "\x1b")
            ASSERT_TRUE(s.waitForText(23, "Cancelled"));
        else
            ASSERT_TRUE(atPrompt());
        for (int i = 0; i < 3; ++i) {
            std::string name = "X" + std::to_string(i + 1) + ".TXT";
            SCOPED_TRACE(name);
            EXPECT_EQ(readAll(d + "/" + name),
                      (c.replaced[static_cast<size_t>(i)] == 'y' ? "new " : "old ") + name);
            EXPECT_EQ(readAll(work + "/" + name), "new " + name);
        }
        EXPECT_EQ(namesIn(d), (std::vector<std::string>{"X1.TXT", "X2.TXT", "X3.TXT"}));
    }
}

// SIGTERM while a copy writes (a shutdown, SIGKILL soon after): the program ends by the signal
// with no temporary left and the old destination whole. The source is served by the test and
// holds the copy halfway through its bytes until the signal is sent, however fast the machine.
TEST_F(FileOpsTerminal, ATerminationDuringACopyLeavesNoTemporary) {
    const int64_t size = int64_t{4} << 20;
    term::HeldFile source;
    if (!source.mount(work, "BIG.BIN", size, size / 2)) GTEST_SKIP() << source.error();
    put(d + "/BIG.BIN", "old");
    startZorbel();
    s.alt('c');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("BIG.BIN\r");
    ASSERT_TRUE(s.waitForText(23, "BIG.BIN exists: Overwrite, Skip, All, None, Newer only?"));
    s.type("o");
    ASSERT_TRUE(s.waitForText(10, ">>> Writing <<<"));
    ASSERT_TRUE(s.waitUntil([&](const term::Session&) { return source.holding(); },
                            "the copy held at the middle of the source"));
    EXPECT_EQ(namesIn(d).size(), 2u) << "the temporary beside the old file";
    kill(s.pid(), SIGTERM);
    source.release();
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM);
    EXPECT_EQ(namesIn(d), std::vector<std::string>{"BIG.BIN"});
    EXPECT_EQ(readAll(d + "/BIG.BIN"), "old");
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
    // The new directory lies below SUB, so the listing of C:\WORK gains no entry to wait for. The
    // wait watches the disk instead.
    ASSERT_TRUE(
        s.waitUntil([&](const term::Session&) { return fs::is_directory(made); }, "SUB\\NEW made"));

    s.press(term::Key::F7);
    ASSERT_TRUE(s.waitForText("Enter directory name to create ==>"));
    s.type("GONE\r");
    // The list starts on row 3 with "." and "..", so GONE, sorted before SUB, lands on row 5.
    ASSERT_TRUE(s.waitForText(5, "GONE"));
    ASSERT_TRUE(atPrompt());
    EXPECT_TRUE(fs::is_directory(work + "/GONE"));

    // The list: ".", "..", GONE, SUB. F8 on ".." is refused; on GONE it removes it.
    s.press(term::Key::Down);
    s.press(term::Key::F8);
    ASSERT_TRUE(s.waitForText(23, "Error: Could not remove directory...press any key"));
    s.type(" ");
    ASSERT_TRUE(atPrompt());
    // The refused removal left the cursor on "..", so one Down reaches GONE.
    s.press(term::Key::Down);
    s.press(term::Key::F8);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) { return t.screenText().find("GONE") == std::string::npos; },
        "GONE gone from the window"));
    ASSERT_TRUE(atPrompt());
    EXPECT_FALSE(fs::exists(work + "/GONE"));
    // The neighbouring SUB and its contents must survive the removal.
    EXPECT_TRUE(fs::is_directory(work + "/SUB/NEW"));
}

}  // namespace
