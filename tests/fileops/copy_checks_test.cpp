// Copy and move against files that change under them, names that lead out of the drives, the
// question before a file is replaced, dates, and a move on one file system or across two.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"

namespace {

using fileopstest::FileOpsTest;

std::string bytes(size_t count, char seed) {
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(seed + i * 13 % 241);
    return out;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    lstat(path.c_str(), &info);
    return info;
}

void setTime(const std::string& path, time_t seconds) {
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

bool hasTemporary(const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (n.rfind(".zorbel-copy.", 0) == 0) return true;
    return false;
}

class CopyChecks : public FileOpsTest {
  protected:
    void TearDown() override {
        if (mounted) umount(tree.drive('E').c_str());
        if (limited) setrlimit(RLIMIT_FSIZE, &oldLimit);
        FileOpsTest::TearDown();
    }
    // Drive D on a file system of its own (a tmpfs, as root): false when none can be had.
    bool otherFileSystem() {
        if (geteuid() != 0) return false;
        mounted = ::mount("tmpfs", tree.drive('E').c_str(), "tmpfs", 0, "size=4m") == 0;
        return mounted;
    }
    void limitFileSize(rlim_t bytes) {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &oldLimit);
        struct rlimit limit = oldLimit;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
        limited = true;
    }
    // The host names of D's root at each wait for a key.
    void watchDestination(const std::string& root) {
        kit::headless::onKeyWait([this, root] {
            statusSeen.push_back(text(23, 0, 80));
            std::vector<std::string> found;
            for (const auto& e : std::filesystem::directory_iterator(root))
                found.push_back(e.path().filename().string());
            namesAtWaits.push_back(found);
        });
    }
    // Both windows read again, nothing tagged.
    void refresh() {
        core::rereadBothWindows(p, 0);
        core::clearTags(p, 0);
        core::window(p, 0).tagCount = 0;
    }
    void moveFourFiles(bool across);
    int questions() const {
        int n = 0;
        for (const std::string& s : statusSeen)
            if (s.find("exists: Overwrite, Skip, All, None, Newer only?") != std::string::npos) ++n;
        return n;
    }
    bool mounted = false, limited = false;
    struct rlimit oldLimit {};
    std::vector<std::vector<std::string>> namesAtWaits;
};

// A source that shrinks or grows while its bytes are written, and a destination that fills:
// the message comes with the temporary already gone, the old destination and the source kept.
TEST_F(CopyChecks, ASourceThatChangesOrAFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    struct Case {
        const char* name;
        int change;  // -1 shrinks, +1 grows, 0 the destination fills
        const char* message;
    };
    const Case cases[] = {
        {"shrinks", -1, "File read error...press any key"},
        {"grows", +1, "File read error...press any key"},
        {"fills the disk", 0, "File write error...press any key"},
    };
    const std::string big = bytes(300000, 'b');
    put('C', "BIG.BIN", big);
    put('D', "BIG.BIN", "the old one");
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statusSeen.clear();
        namesAtWaits.clear();
        put('C', "BIG.BIN", big);
        bool changed = false;
        kit::headless::onPresent([&] {
            if (changed || c.change == 0 ||
                text(10, 26, 29).find(">>> Writing <<<") == std::string::npos)
                return;
            changed = true;
            if (c.change < 0) {
                ASSERT_EQ(truncate(host('C', "BIG.BIN").c_str(), 100000), 0);
            } else {
                std::ofstream(host('C', "BIG.BIN"), std::ios::binary | std::ios::app) << "more";
            }
        });
        if (c.change == 0) limitFileSize(150000);
        watchDestination(tree.drive('D'));
        refresh();
        tag(0, {"BIG.BIN"});
        kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
        fileops::copyOrMoveFiles(p, 0, false);
        kit::headless::onPresent(nullptr);
        if (limited) setrlimit(RLIMIT_FSIZE, &oldLimit);
        limited = false;
        EXPECT_TRUE(sawStatus(c.message));
        ASSERT_EQ(namesAtWaits.size(), 2u);  // the question, then the message
        EXPECT_FALSE(hasTemporary(namesAtWaits[1])) << "a temporary waits with the message";
        EXPECT_EQ(get('D', "BIG.BIN"), "the old one");
        EXPECT_EQ(names('D'), std::vector<std::string>{"BIG.BIN"});
        EXPECT_TRUE(exists('C', "BIG.BIN"));
    }
}

// Across file systems a move copies, then deletes each source only while its name still leads
// to the file copied, unchanged.
TEST_F(CopyChecks, AMoveDeletesOnlyTheFileItCopied) {
    if (!otherFileSystem()) GTEST_SKIP() << "a second file system needs root (tmpfs)";
    struct Case {
        const char* name;
        bool inPlace;  // rewritten in place, else replaced under its name
    };
    start(tree.drive('E'));
    for (const Case& c : {Case{"replaced by a rename", false}, Case{"rewritten in place", true}}) {
        SCOPED_TRACE(c.name);
        statusSeen.clear();
        put('C', "A.BIN", "first upload");
        put('C', "B.TXT", "b");
        std::filesystem::remove(tree.drive('E') + "/A.BIN");
        std::ofstream(tree.drive('E') + "/B.TXT") << "old b";
        refresh();
        tag(0, {"A.BIN", "B.TXT"});
        // While the question about B waits, A is no longer what was copied.
        kit::headless::onKeyWait([&] {
            statusSeen.push_back(text(23, 0, 80));
            if (statusSeen.size() != 1) return;
            if (c.inPlace) {
                std::ofstream(host('C', "A.BIN"), std::ios::binary) << "second upload, longer";
            } else {
                put('C', "A.NEW", "second upload");
                rename(host('C', "A.NEW").c_str(), host('C', "A.BIN").c_str());
            }
        });
        kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
        fileops::copyOrMoveFiles(p, 0, true);
        EXPECT_TRUE(sawStatus("Source changed during the move, kept: A.BIN...press any key"));
        EXPECT_NE(get('C', "A.BIN").find("second upload"), std::string::npos);
        std::ifstream in(tree.drive('E') + "/A.BIN", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first upload");
        EXPECT_FALSE(exists('C', "B.TXT"));  // unchanged: moved
        std::ifstream inB(tree.drive('E') + "/B.TXT", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inB), {}), "b");
    }
}

// On one file system a move is a rename: the same inode and dates, nothing copied; across two
// the copy keeps the modification time. An error on the third file keeps what is not moved.
void CopyChecks::moveFourFiles(bool across) {
    std::string d = across ? tree.drive('E') : tree.drive('D');
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
        put('C', name, name);
        setTime(host('C', name), 631152000);  // 1990-01-01
    }
    struct stat before = statOf(host('C', "A.TXT"));
    std::ofstream(d + "/C.TXT") << "read-only";
    chmod((d + "/C.TXT").c_str(), 0444);
    start(d);
    tag(0, {"A.TXT", "B.TXT", "C.TXT", "D.TXT"});
    kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_TRUE(sawStatus("Output file creation error...press any key"));
    struct stat after = statOf(d + "/A.TXT");
    EXPECT_EQ(after.st_mtime, 631152000);
    EXPECT_EQ(after.st_ino == before.st_ino && after.st_dev == before.st_dev, !across);
    // Renamed files are moved at once; copies keep their sources after an error.
    EXPECT_EQ(exists('C', "A.TXT"), across);
    EXPECT_EQ(exists('C', "B.TXT"), across);
    EXPECT_EQ(get('C', "C.TXT"), "C.TXT");
    EXPECT_TRUE(exists('C', "D.TXT"));
    EXPECT_FALSE(std::filesystem::exists(d + "/D.TXT"));

    // Without the obstacle the rest goes, and every source with it.
    chmod((d + "/C.TXT").c_str(), 0644);
    refresh();
    tag(0, across ? std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "D.TXT"}
                  : std::vector<std::string>{"C.TXT", "D.TXT"});
    kit::headless::typeKeys({kit::charKey('a')});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_EQ(names('C'), std::vector<std::string>{});
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) {
        std::ifstream in(d + "/" + name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), name);
        EXPECT_EQ(statOf(d + "/" + name).st_mtime, 631152000) << name;
    }
}

// On one file system a move is a rename: the same inode and dates, nothing copied; an error
// on the third file leaves the first two moved and the rest where they were.
TEST_F(CopyChecks, AMoveOnOneFileSystemIsARename) {
    moveFourFiles(false);
}

// Across two, a copy that keeps the date, then the delete, once every file is copied: an error
// on the third file leaves the first two in both places.
TEST_F(CopyChecks, AMoveAcrossFileSystemsCopiesWithTheDateThenDeletes) {
    if (!otherFileSystem()) GTEST_SKIP() << "a second file system needs root (tmpfs)";
    moveFourFiles(true);
}

// A destination name that is a link: into a drive the file it leads to is replaced, out of
// every drive the link itself, whatever it leads to staying as it was.
TEST_F(CopyChecks, ALinkOutOfTheDrivesIsReplacedNeverWrittenThrough) {
    std::string outside = tree.drive('Z') + "/host.conf";  // no drive maps Z
    struct Case {
        const char* name;
        bool move;
        bool intoDrive;
    };
    const Case cases[] = {
        {"copy, link out", false, false},
        {"move, link out", true, false},
        {"copy, link into C", false, true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(outside) << "host secret";
        put('C', "IN/KEPT.TXT", "kept inside");
        put('C', "NEW.TXT", "copied bytes");
        std::filesystem::remove(host('D', "NEW.TXT"));
        std::string target = c.intoDrive ? host('C', "IN/KEPT.TXT") : outside;
        ASSERT_EQ(symlink(target.c_str(), host('D', "NEW.TXT").c_str()), 0);
        refresh();
        tag(0, {"NEW.TXT"});
        kit::headless::typeKeys({kit::charKey('o')});
        fileops::copyOrMoveFiles(p, 0, c.move);
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "host secret");
        EXPECT_EQ(get('D', "NEW.TXT"), "copied bytes");
        EXPECT_EQ(S_ISLNK(statOf(host('D', "NEW.TXT")).st_mode), c.intoDrive);
        EXPECT_EQ(get('C', "IN/KEPT.TXT"), c.intoDrive ? "copied bytes" : "kept inside");
        EXPECT_EQ(exists('C', "NEW.TXT"), !c.move);
    }
}

// The question before a file is replaced: each answer on three files that are all there.
TEST_F(CopyChecks, TheOverwriteQuestionsAnswers) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        bool move;
        std::vector<bool> replaced;  // of X1, X2, X3
        int questions;
    };
    const int esc = kit::keyEsc;
    const Case cases[] = {
        {"overwrite, skip, overwrite", {'o', 's', 'O'}, false, {true, false, true}, 3},
        {"all", {'a'}, false, {true, true, true}, 1},
        {"none", {'N'}, false, {false, false, false}, 1},
        {"newer only", {'w'}, false, {true, false, true}, 1},
        {"skip, then Esc", {'s', esc}, false, {false, false, false}, 2},
        {"move: overwrite, then Esc", {'o', esc}, true, {true, false, false}, 2},
        // One question, waited on three times.
        {"a key that answers nothing", {'x', 'q', 'a'}, false, {true, true, true}, 3},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statusSeen.clear();
        for (const char* name : {"X1.TXT", "X2.TXT", "X3.TXT"}) {
            put('C', name, std::string("new ") + name);
            put('D', name, std::string("old ") + name);
        }
        // For newer only: the second source is older than its destination.
        setTime(host('C', "X1.TXT"), 900000000);
        setTime(host('D', "X1.TXT"), 800000000);
        setTime(host('C', "X2.TXT"), 800000000);
        setTime(host('D', "X2.TXT"), 900000000);
        setTime(host('C', "X3.TXT"), 900000000);
        setTime(host('D', "X3.TXT"), 800000000);
        refresh();
        tag(0, {"X1.TXT", "X2.TXT", "X3.TXT"});
        std::vector<int> keys;
        for (int k : c.keys) keys.push_back(k == esc ? esc : kit::charKey(static_cast<uint8_t>(k)));
        kit::headless::typeKeys(keys);
        int bells = kit::headless::bellCount();
        fileops::copyOrMoveFiles(p, 0, c.move);
        EXPECT_EQ(questions(), c.questions);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        EXPECT_FALSE(kit::headless::keysExhausted());
        if (c.keys[0] == 'x') {
            EXPECT_EQ(kit::headless::bellCount(), bells + 2);
        }
        EXPECT_TRUE(sawStatus("X1.TXT exists: Overwrite, Skip, All, None, Newer only?"));
        int i = 0;
        for (const char* name : {"X1.TXT", "X2.TXT", "X3.TXT"}) {
            SCOPED_TRACE(name);
            bool replaced = c.replaced[static_cast<size_t>(i++)];
            EXPECT_EQ(get('D', name), std::string(replaced ? "new " : "old ") + name);
            EXPECT_EQ(exists('C', name), !(c.move && replaced));
        }
        EXPECT_FALSE(hasTemporary(names('D')));
    }
}

// The windows come back after a question's Esc, with what was done shown.
TEST_F(CopyChecks, EscAtTheQuestionKeepsWhatWasDoneAndRereads) {
    put('C', "A.TXT", "a");
    put('C', "B.TXT", "b");
    put('D', "B.TXT", "old b");
    start();
    tag(0, {"A.TXT", "B.TXT"});
    kit::headless::typeKeys({kit::keyEsc});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_FALSE(exists('C', "A.TXT"));
    EXPECT_EQ(get('D', "A.TXT"), "a");
    EXPECT_EQ(get('D', "B.TXT"), "old b");
    EXPECT_EQ(get('C', "B.TXT"), "b");
    EXPECT_EQ(core::window(p, 1).lastIndex, 1);  // read again: A.TXT and B.TXT
    EXPECT_NE(text(23, 0, 80).find("Cancelled"), std::string::npos) << text(23, 0, 80);
    EXPECT_TRUE(p.statusHeld);
}

// A sparse source stays sparse: its holes are not written.
TEST_F(CopyChecks, ASparseFileStaysSparse) {
    std::string path = host('C', "SPARSE.IMG");
    { std::ofstream(path, std::ios::binary) << "head"; }
    ASSERT_EQ(truncate(path.c_str(), 16 << 20), 0);
    {
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(8 << 20);
        f << "middle";
    }
    start();
    tag(0, {"SPARSE.IMG"});
    fileops::copyOrMoveFiles(p, 0, false);
    struct stat copy = statOf(host('D', "SPARSE.IMG"));
    EXPECT_EQ(copy.st_size, 16 << 20);
    EXPECT_LT(copy.st_blocks * 512, 1 << 20) << "the holes were written";
    EXPECT_TRUE(get('D', "SPARSE.IMG") == get('C', "SPARSE.IMG"));
}

}  // namespace

namespace {

// The budget is charged with each pass while the file is copied, as the memory shown has
// always counted it, and given back after; the bytes themselves pass through no such buffer.
TEST_F(CopyChecks, ThePassIsChargedToTheBudgetWhileTheFileIsCopied) {
    put('C', "BIG.BIN", bytes(70000, 'm'));
    start();
    const uint64_t before = dos::farMemoryFree();
    uint64_t during = 0;
    kit::headless::onPresent([&] {
        if (during == 0 && text(10, 26, 29).find(">>> Writing <<<") != std::string::npos)
            during = dos::farMemoryFree();
    });
    tag(0, {"BIG.BIN"});
    fileops::copyOrMoveFiles(p, 0, false);
    kit::headless::onPresent(nullptr);
    EXPECT_EQ(before - during, 80u + 80u + 10000u + 70000u);
    // Given back: what stays taken is the windows' new entries.
    EXPECT_LT(before - dos::farMemoryFree(), 1000u);
    EXPECT_TRUE(get('D', "BIG.BIN") == bytes(70000, 'm'));
}

}  // namespace

namespace {

// In sysop mode a line leaves the source list only with a file that left the directory, and
// the destination list gets one only for a file that arrived: a kept source, an error, a
// skipped name leave both lists telling where the files are. D is a file system of its own,
// so a move copies.
TEST_F(CopyChecks, InSysopModeALineGoesOnlyWithAFileThatMoved) {
    if (!otherFileSystem()) GTEST_SKIP() << "a second file system needs root (tmpfs)";
    const std::string d = tree.drive('E');
    struct Case {
        const char* name;
        bool move;
        size_t bigB;          // B.ZIP's length: 300000 shrinks while written, 5 MB fills D
        bool changeA;         // A.ZIP replaced while the question about B waits
        bool oldA, oldB;      // an unlisted file of that name on D: a question, answered
        const char* answers;  // ... with these keys
        const char* message;
        const char* listC;
        const char* listD;
    };
    const Case cases[] = {
        {"a source changed during the move is kept with its line", true, 0, true, false, true, "o",
         "Source changed during the move, kept: A.ZIP...press any key", "A.ZIP first\r\n",
         "X.ZIP other\r\nB.ZIP second\r\n"},
        {"both moved", true, 0, false, false, false, "", "", "",
         "X.ZIP other\r\nA.ZIP first\r\nB.ZIP second\r\n"},
        {"a read error on the second file", true, 300000, false, false, false, "",
         "File read error...press any key", "A.ZIP first\r\nB.ZIP second\r\n", "X.ZIP other\r\n"},
        {"the disk fills on the second file", true, 5 << 20, false, false, false, "",
         "File write error...press any key", "A.ZIP first\r\nB.ZIP second\r\n", "X.ZIP other\r\n"},
        {"No at the question about the first", true, 0, false, true, false, "s", "",
         "A.ZIP first\r\n", "X.ZIP other\r\nB.ZIP second\r\n"},
        {"a copy with a read error on the second file", false, 300000, false, false, false, "",
         "File read error...press any key", "A.ZIP first\r\nB.ZIP second\r\n", "X.ZIP other\r\n"},
    };
    p.sysopMode = true;
    start(d);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statusSeen.clear();
        for (const auto& e : std::filesystem::directory_iterator(d))
            std::filesystem::remove_all(e.path());
        put('C', "A.ZIP", "first upload");
        put('C', "B.ZIP", c.bigB > 0 ? bytes(c.bigB, 'B') : "b");
        put('C', "FILES.BBS", "A.ZIP first\r\nB.ZIP second\r\n");
        std::ofstream(d + "/X.ZIP") << "x";
        std::ofstream(d + "/FILES.BBS", std::ios::binary) << "X.ZIP other\r\n";
        if (c.oldA) std::ofstream(d + "/A.ZIP") << "old a";
        if (c.oldB) std::ofstream(d + "/B.ZIP") << "old b";
        refresh();
        ASSERT_TRUE(core::window(p, 0).descriptionsShown);
        ASSERT_TRUE(core::window(p, 1).descriptionsShown);
        tag(0, {"A.ZIP", "B.ZIP"});
        bool shrunk = false;
        kit::headless::onPresent([&] {
            if (shrunk || c.bigB != 300000 ||
                text(10, 26, 29).find(">>> Writing <<<") == std::string::npos ||
                text(12, 26, 29).find("B.ZIP") == std::string::npos)
                return;
            shrunk = true;
            ASSERT_EQ(truncate(host('C', "B.ZIP").c_str(), 100000), 0);
        });
        kit::headless::onKeyWait([&] {
            statusSeen.push_back(text(23, 0, 80));
            if (c.changeA && statusSeen.size() == 1) {
                put('C', "A.NEW", "second upload");
                rename(host('C', "A.NEW").c_str(), host('C', "A.ZIP").c_str());
            }
        });
        std::vector<int> keys;
        for (const char* k = c.answers; *k != '\0'; ++k)
            keys.push_back(kit::charKey(static_cast<uint8_t>(*k)));
        keys.push_back(kit::keySpace);
        kit::headless::typeKeys(keys);
        fileops::copyOrMoveFiles(p, 0, c.move);
        kit::headless::onPresent(nullptr);
        if (c.message[0] == '\0')
            EXPECT_EQ(message(), "");
        else
            EXPECT_TRUE(sawStatus(c.message)) << message();
        // Whatever stayed unwritten goes now, as the next reread would write it.
        refresh();
        EXPECT_EQ(get('C', "FILES.BBS"), c.listC);
        std::ifstream in(d + "/FILES.BBS", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.listD);
    }
}

}  // namespace
