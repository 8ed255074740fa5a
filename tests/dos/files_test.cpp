/*
 * Checks the file calls on two mapped drives, C and D, from opening, reading and stamping to
 * deleting, renaming and whole text files. Tests act through DOS names and then look at the host
 * tree, so a call has to report the right result and also leave the right files behind. Names
 * typed in another case must find the file on disk. Several tests also check that a refused call
 * has changed nothing.
 */
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("c");
        tree.dir("c/Dir");
        tree.file("c/Data.Bin", "0123456789");
        tree.file("c/Locked.txt", "keep");
        // Without write permission the file is read-only to DOS as well, and the tests expect it
        // to resist writing, replacing and deleting.
        chmod(tree.path("c/Locked.txt").c_str(), 0444);
        tree.fifo("c/pipe");
        // The target resolves to "outside" at the top of the tree, beyond both drives, and does
        // not exist. A create that followed the link would make it appear there.
        tree.link("../outside", "c/dangling");
        tree.dir("d");
        dostest::mount("C=" + tree.path("c") + ";D=" + tree.path("d"), tree.path("c"));
    }
    TempTree tree;
};

TEST_F(Files, ReadSeekAndLength) {
    int handle = dos::openFile("DATA.BIN", dos::OpenMode::read);
    ASSERT_GE(handle, 0);
    char buffer[16] = {};
    EXPECT_EQ(dos::readFile(handle, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Three bytes before the end of ten is offset 7, so a read of 16 bytes gets the last three and
    // the next one gets 0, which marks the end and is no error.
    EXPECT_EQ(dos::seekFile(handle, -3, dos::SeekFrom::end), 7);
    EXPECT_EQ(dos::readFile(handle, buffer, sizeof buffer), 3);  // short at the end
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(dos::readFile(handle, buffer, sizeof buffer), 0);
    EXPECT_EQ(dos::seekFile(handle, 2, dos::SeekFrom::start), 2);
    EXPECT_EQ(dos::seekFile(handle, 3, dos::SeekFrom::current), 5);
    EXPECT_EQ(dos::fileLength(handle), 10);
    EXPECT_EQ(dos::writeFile(handle, "x", 1), -1);  // opened for reading
    EXPECT_TRUE(dos::closeFile(handle));
    // Closing ends the handle's life, so a second close and a later read must both fail.
    EXPECT_FALSE(dos::closeFile(handle));
    EXPECT_EQ(dos::lastError(), dos::errInvalidHandle);
    EXPECT_EQ(dos::readFile(handle, buffer, 1), -1);
}

TEST_F(Files, CreateWriteAndStampTheDate) {
    int handle = dos::createFile("D:\\New File.TXT");
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dos::writeFile(handle, "hello", 5), 5);
    // DOS keeps seconds in steps of two, so an even value is needed for the time to come back
    // unchanged.
    uint16_t date = dos::packDate(1991, 3, 4), time = dos::packTime(5, 6, 8);
    EXPECT_TRUE(dos::setFileDateTime(handle, date, time));
    uint16_t gotDate = 0, gotTime = 0;
    EXPECT_TRUE(dos::getFileDateTime(handle, gotDate, gotTime));
    EXPECT_EQ(gotDate, date);
    EXPECT_EQ(gotTime, time);
    EXPECT_TRUE(dos::closeFile(handle));
    EXPECT_EQ(tree.read("d/New File.TXT"), "hello");

    handle = dos::createFile("d:\\new file.txt");  // the same file, truncated
    ASSERT_GE(handle, 0);
    EXPECT_EQ(dos::fileLength(handle), 0);
    EXPECT_TRUE(dos::closeFile(handle));
}

TEST_F(Files, OpenAndCreateRefusals) {
    struct Refusal {
        const char* path;
        // When set, the case goes through createFile and the mode is not used.
        bool create;
        dos::OpenMode mode;
        int error;
    };
    // A missing file and a missing directory on the way to it have different codes. A directory, a
    // FIFO, a read-only file and a dangling link are refused as access denied.
    const Refusal cases[] = {
        {"MISSING.TXT", false, dos::OpenMode::read, dos::errFileNotFound},
        {"NoDir\\X.TXT", false, dos::OpenMode::read, dos::errPathNotFound},
        {"NoDir\\X.TXT", true, dos::OpenMode::readWrite, dos::errPathNotFound},
        {"DIR", false, dos::OpenMode::read, dos::errAccessDenied},
        {"DIR", true, dos::OpenMode::readWrite, dos::errAccessDenied},
        {"PIPE", false, dos::OpenMode::read, dos::errAccessDenied},  // and it must not block
        {"PIPE", true, dos::OpenMode::readWrite, dos::errAccessDenied},
        {"LOCKED.TXT", false, dos::OpenMode::write, dos::errAccessDenied},
        {"LOCKED.TXT", false, dos::OpenMode::readWrite, dos::errAccessDenied},
        {"LOCKED.TXT", true, dos::OpenMode::readWrite, dos::errAccessDenied},
        {"DANGLING", true, dos::OpenMode::readWrite, dos::errAccessDenied},
    };
    for (const Refusal& c : cases) {
        int handle = c.create ? dos::createFile(c.path) : dos::openFile(c.path, c.mode);
        EXPECT_EQ(handle, -1) << c.path;
        EXPECT_EQ(dos::lastError(), c.error) << c.path;
    }
    // The refused create must not have truncated the file first.
    EXPECT_EQ(tree.read("c/Locked.txt"), "keep");
    EXPECT_FALSE(tree.exists("outside"));
    int handle = dos::openFile("LOCKED.TXT", dos::OpenMode::read);
    EXPECT_GE(handle, 0);
    dos::closeFile(handle);
}

TEST_F(Files, DeleteKeepsDirectoriesAndReadOnlyFiles) {
    EXPECT_FALSE(dos::deleteFile("LOCKED.TXT"));
    EXPECT_EQ(dos::lastError(), dos::errAccessDenied);
    EXPECT_FALSE(dos::deleteFile("DIR"));
    EXPECT_EQ(dos::lastError(), dos::errAccessDenied);
    EXPECT_FALSE(dos::deleteFile("NONE"));
    EXPECT_EQ(dos::lastError(), dos::errFileNotFound);
    EXPECT_TRUE(dos::deleteFile("data.bin"));
    EXPECT_FALSE(tree.exists("c/Data.Bin"));
    EXPECT_TRUE(tree.exists("c/Locked.txt"));
    EXPECT_TRUE(tree.exists("c/Dir"));
}

TEST_F(Files, RenameNeverReplacesAndStaysOnItsDrive) {
    tree.file("c/Other.txt", "other");
    // Two names for one file are a special case: the POSIX rename call reports success for them
    // and does nothing, so the refusal has to come from a check of its own.
    link(tree.path("c/Other.txt").c_str(), tree.path("c/hardlink").c_str());
    struct Refusal {
        const char* from;
        const char* to;
        int error;
    };
    // An existing target blocks the rename, whether it is a file, a directory or the source under
    // its exact own name. A target on another drive is refused rather than copied.
    const Refusal cases[] = {
        {"DATA.BIN", "OTHER.TXT", dos::errAccessDenied},
        {"DATA.BIN", "other.txt", dos::errAccessDenied},  // one name to DOS
        {"DATA.BIN", "DIR", dos::errAccessDenied},
        {"OTHER.TXT", "HARDLINK", dos::errAccessDenied},
        {"Other.txt", "Other.txt", dos::errAccessDenied},
        {"DATA.BIN", "D:\\DATA.BIN", dos::errNotSameDevice},
        {"DATA.BIN", "NoDir\\X", dos::errPathNotFound},
        {"DATA.BIN", "\\", dos::errAccessDenied},
        {"NONE", "X", dos::errFileNotFound},
        {"NoDir\\NONE", "X", dos::errPathNotFound},
    };
    for (const Refusal& c : cases) {
        EXPECT_FALSE(dos::renameFile(c.from, c.to)) << c.from << " -> " << c.to;
        EXPECT_EQ(dos::lastError(), c.error) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(tree.read("c/Other.txt"), "other");
    EXPECT_EQ(tree.read("c/Data.Bin"), "0123456789");
    EXPECT_TRUE(tree.exists("c/hardlink"));

    // The target is found on disk here, but it is the source itself in another spelling, so this
    // must not count as replacing a file.
    EXPECT_TRUE(dos::renameFile("data.bin", "DATA.BIN"));  // a change of case only
    EXPECT_TRUE(tree.exists("c/DATA.BIN"));
    EXPECT_FALSE(tree.exists("c/Data.Bin"));
    EXPECT_TRUE(dos::renameFile("DATA.BIN", "dir\\moved.bin"));
    EXPECT_EQ(tree.read("c/Dir/moved.bin"), "0123456789");
    // Directories can be renamed too, and their contents move along.
    EXPECT_TRUE(dos::renameFile("dir", "Folder"));
    EXPECT_TRUE(tree.exists("c/Folder/moved.bin"));
}

struct TextCase {
    std::string bytes;
    std::vector<std::string> lines;
};

TEST_F(Files, TextLinesReadCrLfOrLfAndStopAtCtrlZ) {
    // LF ends a line and a CR directly before it is dropped, while a CR elsewhere stays in the
    // text. Ctrl-Z ends the file: text before it on the same line still counts, so "b" is kept,
    // but a Ctrl-Z right after a line end adds no empty line. A last line without an ending counts
    // as well.
    const TextCase cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\nb\r\n\x1a", {"a", "b"}},
        {"a\r\nb\x1agarbage\r\nmore\r\n", {"a", "b"}},
        {"\x1a\r\nx", {}},
        {"", {}},
        {"tab\there \xe9\r\n", {"tab\there \xe9"}},
        {"cr\rinside\r\n", {"cr\rinside"}},
    };
    for (const TextCase& c : cases) {
        tree.file("c/text.txt", c.bytes);
        // The leftover entry shows that the result replaces the vector's contents instead of being
        // added to them.
        std::vector<std::string> lines = {"stale"};
        ASSERT_TRUE(dos::readTextLines("TEXT.TXT", lines));
        EXPECT_EQ(lines, c.lines) << c.bytes;
    }
    std::vector<std::string> lines;
    EXPECT_FALSE(dos::readTextLines("NONE.TXT", lines));
}

TEST_F(Files, TextLinesWriteCrLfInPlaceOfTheOldFile) {
    tree.file("c/files.bbs", "old\r\n");
    chmod(tree.path("c/files.bbs").c_str(), 0640);
    ASSERT_TRUE(dos::writeTextLines("FILES.BBS", {"one", "", "two"}));
    EXPECT_EQ(tree.read("c/files.bbs"), "one\r\n\r\ntwo\r\n");
    struct stat info;
    ASSERT_EQ(stat(tree.path("c/files.bbs").c_str(), &info), 0);
    // Replacing the contents must keep the permissions the old file had.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    ASSERT_TRUE(dos::writeTextLines("D:\\GENERIC.CTL", {"x"}));
    EXPECT_EQ(tree.read("d/GENERIC.CTL"), "x\r\n");

    // A refused write must leave the old text whole.
    EXPECT_FALSE(dos::writeTextLines("LOCKED.TXT", {"lost"}));
    EXPECT_EQ(tree.read("c/Locked.txt"), "keep");
    EXPECT_FALSE(dos::writeTextLines("DIR", {"x"}));
    EXPECT_FALSE(dos::writeTextLines("NoDir\\X", {"x"}));

    std::vector<std::string> names;
    dos::FindData data;
    // Lists drive C after successful and failed writes, so a helper file left behind by either
    // would show up as an extra name.
    for (int r = dos::findFirst("*.*", 0x16, data); r == 0; r = dos::findNext(data)) {
        names.push_back(data.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Data.Bin", "Dir", "Locked.txt", "dangling",
                                               "files.bbs", "pipe"}));  // no leftovers
}

TEST_F(Files, OddNamesArePlainData) {
    const std::string names[] = {
        "with blank.txt", "semi;colon",   "$(touch pwned)",        "`x`",   "quote'\"s",
        "-dash",          "\xe9\x81\xfe", "\xc3\xa9t\xc3\xa9.txt", "star*", "ques?",
    };
    // Each name serves as its own file content, which ties the file found on the host to the name
    // that was asked for. The star and the question mark must be taken literally when creating,
    // renaming and deleting, not as patterns.
    for (const std::string& name : names) {
        std::string dosName = "D:\\" + name;
        int handle = dos::createFile(dosName);
        ASSERT_GE(handle, 0) << name;
        EXPECT_EQ(dos::writeFile(handle, name.data(), name.size()),
                  static_cast<int64_t>(name.size()));
        dos::closeFile(handle);
        EXPECT_EQ(tree.read("d/" + name), name);
        EXPECT_EQ(dos::getAttributes(dosName), 0x20) << name;
        EXPECT_TRUE(dos::renameFile(dosName, dosName + ".old")) << name;
        EXPECT_TRUE(dos::deleteFile(dosName + ".old")) << name;
        EXPECT_FALSE(tree.exists("d/" + name + ".old")) << name;
    }
    // Had a name been run as a command, pwned would have appeared, so both drives are checked.
    EXPECT_FALSE(tree.exists("d/pwned"));
    EXPECT_FALSE(tree.exists("c/pwned"));
}

}  // namespace
