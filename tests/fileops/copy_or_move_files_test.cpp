// Copy and move between the two windows: what lands where, what stays on an error, the
// progress window and the messages.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

#include "fileops/fileops.h"
#include "tests/fileops/fileops_fixture.h"

namespace {

using fileopstest::FileOpsTest;

// Runs fileops::copyOrMoveFiles on real files in a temporary tree and judges it by what both
// directories hold afterwards and by the status lines seen while it waited for a key. A test puts
// its files first, calls start(), then tags names or queues typed text, because the call reads its
// answers from the keys already queued. Window 0 shows the source on C and window 1 the
// destination on D. Two further fixtures make a write fail partway, one through a destination that
// fills up and one through a file-size limit that the second pass meets.
class CopyTest : public FileOpsTest {};

// The pattern repeats only after 251 bytes, as 7 and 251 share no factor. Blocks of 10000 bytes
// and passes of 30000 are no multiples of that, so a block that is written twice, dropped or
// swapped with its neighbour changes the result.
std::string bytes(size_t count, char seed) {
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(seed + i * 7 % 251);
    return out;
}

TEST_F(CopyTest, EveryTaggedFileIsCopiedWhateverTheirNumberAndLength) {
    // Twenty names of 60 characters: more than 17 names and far beyond 127 characters.
    std::vector<std::string> tagged;
    for (int i = 0; i < 20; ++i) {
        std::string name = kit::formatText("%02d", i) + std::string(56, 'x') + ".TXT";
        // Lengths run from 100 to 119, so contents that land under another file's name fail the
        // comparison.
        put('C', name, bytes(static_cast<size_t>(100 + i), 'a'));
        tagged.push_back(name);
    }
    put('C', "UNTAGGED.TXT", "u");
    start();
    tag(0, tagged);
    fileops::copyOrMoveFiles(p, 0, false);
    for (size_t i = 0; i < tagged.size(); ++i) {
        SCOPED_TRACE(tagged[i]);
        EXPECT_EQ(get('D', tagged[i]), bytes(100 + i, 'a'));
        EXPECT_TRUE(exists('C', tagged[i]));
    }
    EXPECT_FALSE(exists('D', "UNTAGGED.TXT"));
    EXPECT_EQ(names('D').size(), 20u);  // no temporary left behind
    EXPECT_EQ(message(), "");
    // The index counts from zero: the 20 files now in D give 19.
    EXPECT_EQ(core::window(p, 1).lastIndex, 19);  // both windows read again
}

TEST_F(CopyTest, CopyOntoAnExistingLongerFileLeavesExactlyTheSourceBytes) {
    put('C', "SHORT.TXT", "short");
    put('D', "SHORT.TXT", bytes(50000, 'z'));
    start();
    tag(0, {"SHORT.TXT"});
    kit::headless::typeText("o");  // overwrite
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_TRUE(get('D', "SHORT.TXT") == "short");
}

TEST_F(CopyTest, PassesThroughLittleMemoryKeepEveryByte) {
    std::string big = bytes(70000, 'q');
    put('C', "BIG.BIN", big);
    // A file of no bytes needs no pass at all, yet it must still be made at the destination.
    put('C', "EMPTY.BIN", "");
    start();
    // Room for the work texts, the transfer block and 30500 bytes more: 30000 for the buffer.
    dos::setFarBudget(uint64_t{1} << 40);
    // Under a huge budget, what is missing from the free memory is what is already in use. It is
    // measured after start(), so that whatever start() holds is counted too. The next budget adds
    // two texts of 80 bytes, the block of 10000 and 30500 for the buffer: the size falls from
    // 70000 in steps of 1000 until 30000 fits, giving passes of 30000, 30000 and 10000 bytes.
    uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    dos::setFarBudget(used + 80 + 80 + 10000 + 30500);
    tag(0, {"BIG.BIN", "EMPTY.BIN"});
    fileops::copyOrMoveFiles(p, 0, false);
    dos::setFarBudget(256u << 20);
    EXPECT_EQ(get('D', "BIG.BIN"), big);
    EXPECT_TRUE(exists('D', "EMPTY.BIN"));
    EXPECT_EQ(get('D', "EMPTY.BIN"), "");
    EXPECT_EQ(message(), "");
}

TEST_F(CopyTest, NoMemoryForAnyBufferStopsBeforeTheDestinationIsTouched) {
    put('C', "A.TXT", "a");
    put('C', "B.TXT", bytes(5000, 'b'));
    put('D', "B.TXT", "old b");
    start();
    // Room for the work texts and the transfer block, and 999 bytes: no 1000-byte step fits.
    dos::setFarBudget(uint64_t{1} << 40);
    uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    dos::setFarBudget(used + 80 + 80 + 10000 + 999);
    tag(0, {"A.TXT", "B.TXT"});
    kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, false);
    dos::setFarBudget(256u << 20);
    EXPECT_TRUE(sawStatus("Far memory allocation failure...press any key"));
    EXPECT_EQ(get('D', "A.TXT"), "a");
    EXPECT_EQ(get('D', "B.TXT"), "old b");
    EXPECT_EQ(names('D'), (std::vector<std::string>{"A.TXT", "B.TXT"}));
    EXPECT_EQ(names('C'), (std::vector<std::string>{"A.TXT", "B.TXT"}));
}

TEST_F(CopyTest, AnErrorInAMoveKeepsEveryFileNotYetMoved) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) put('C', name, name);
    // The third cannot be made at the destination: a read-only file holds its name.
    put('D', "C.TXT", "read-only");
    chmod(host('D', "C.TXT").c_str(), 0444);
    start();
    tag(0, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"});
    kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_TRUE(sawStatus("Output file creation error...press any key"));
    // On one file system the first two were moved whole by their renames.
    for (const char* name : {"A.TXT", "B.TXT"}) {
        EXPECT_FALSE(exists('C', name));
        EXPECT_EQ(get('D', name), name);
    }
    for (const char* name : {"C.TXT", "D.TXT", "E.TXT"}) EXPECT_EQ(get('C', name), name);
    EXPECT_EQ(get('D', "C.TXT"), "read-only");
    EXPECT_EQ(names('D'), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));

    // Without the obstacle the move goes through and the sources go.
    chmod(host('D', "C.TXT").c_str(), 0644);
    core::clearTags(p, 0);
    core::window(p, 0).tagCount = 0;
    tag(0, {"C.TXT", "D.TXT", "E.TXT"});
    kit::headless::typeKeys({kit::charKey('o')});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_EQ(names('C'), std::vector<std::string>{});
    EXPECT_EQ(get('D', "C.TXT"), "C.TXT");
    EXPECT_EQ(names('D').size(), 5u);
}

TEST_F(CopyTest, ATypedMaskTakesNormalFilesOnly) {
    put('C', "A.TXT", "a");
    put('C', "LOCKED.TXT", "r");
    chmod(host('C', "LOCKED.TXT").c_str(), 0444);
    put('C', ".HIDDEN.TXT", "h");
    put('C', "OTHER.DOC", "o");
    tree.dir('C', "DIR.TXT");
    mkfifo(host('C', "PIPE.TXT").c_str(), 0644);
    put('C', "SUB/IN.TXT", "in");
    put('C', "IN.TXT", "not this one");
    start();
    kit::headless::typeText("*.TXT");
    kit::headless::typeKeys({kit::keyEnter});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_EQ(names('D'), (std::vector<std::string>{"A.TXT", "IN.TXT", "LOCKED.TXT"}));
    // A mask with a directory copies from that directory.
    kit::headless::typeText("SUB\\*.TXT");
    kit::headless::typeKeys({kit::keyEnter, kit::charKey('o')});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_EQ(get('D', "IN.TXT"), "in");
}

TEST_F(CopyTest, AMaskTakesAtMostNinetySixFiles) {
    for (const std::string& name : numberedNames(100)) put('C', name, "n");
    start();
    kit::headless::typeText("*.TXT");
    kit::headless::typeKeys({kit::keyEnter});
    fileops::copyOrMoveFiles(p, 0, false);
    std::vector<std::string> copied = names('D');
    ASSERT_EQ(copied.size(), 96u);
    // The first 96 names in order are taken, F000 to F095, and the last four stay behind.
    EXPECT_EQ(copied.back(), "F095.TXT");
}

TEST_F(CopyTest, TheCursorFileIsTheDefaultAndNeverAMask) {
    put('C', "*.TXT", "star");
    put('C', "A.TXT", "a");
    start();
    cursorTo(0, "*.TXT");
    // Enter alone accepts the name offered from the cursor. Taken as a mask, it would move A.TXT
    // as well.
    kit::headless::typeKeys({kit::keyEnter});
    fileops::copyOrMoveFiles(p, 0, true);
    EXPECT_EQ(names('D'), std::vector<std::string>{"*.TXT"});
    EXPECT_EQ(names('C'), std::vector<std::string>{"A.TXT"});
}

TEST_F(CopyTest, TheSameFileThroughTwoDriveLettersIsRefused) {
    put('C', "ONLY.TXT", "the only copy");
    start(tree.drive('C'));  // D is C's directory under another letter
    tag(0, {"ONLY.TXT"});
    for (bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        // Cleared for each round, or the message of the copy would pass for that of the move.
        statusSeen.clear();
        kit::headless::typeKeys({kit::keySpace});
        fileops::copyOrMoveFiles(p, 0, move);
        EXPECT_TRUE(sawStatus("Source and destination are the same file...press any key"));
        EXPECT_EQ(get('C', "ONLY.TXT"), "the only copy");
        EXPECT_EQ(names('C'), std::vector<std::string>{"ONLY.TXT"});
    }
}

TEST_F(CopyTest, TheSameFileThroughALinkOrAHardLinkIsRefused) {
    put('C', "SOFT.TXT", "soft");
    put('C', "HARD.TXT", "hard");
    ASSERT_EQ(symlink(host('C', "SOFT.TXT").c_str(), host('D', "SOFT.TXT").c_str()), 0);
    ASSERT_EQ(link(host('C', "HARD.TXT").c_str(), host('D', "HARD.TXT").c_str()), 0);
    start();
    for (const char* name : {"SOFT.TXT", "HARD.TXT"}) {
        for (bool move : {false, true}) {
            SCOPED_TRACE(std::string(name) + (move ? " moved" : " copied"));
            statusSeen.clear();
            core::readAndDrawWindow(p, 0);
            core::clearTags(p, 0);
            core::window(p, 0).tagCount = 0;
            tag(0, {name});
            kit::headless::typeKeys({kit::keySpace});
            fileops::copyOrMoveFiles(p, 0, move);
            EXPECT_TRUE(sawStatus("Source and destination are the same file...press any key"));
        }
    }
    EXPECT_EQ(get('C', "SOFT.TXT"), "soft");
    EXPECT_EQ(get('C', "HARD.TXT"), "hard");
    EXPECT_EQ(get('D', "SOFT.TXT"), "soft");
    EXPECT_EQ(get('D', "HARD.TXT"), "hard");
}

TEST_F(CopyTest, TheCopyKeepsTheSourceDates) {
    put('C', "OLD.TXT", "old");
    // 1990-01-01, with a fraction of a second the copy keeps too.
    struct timespec times[2] = {{631152000, 250000000}, {631152000, 123456789}};
    ASSERT_EQ(utimensat(AT_FDCWD, host('C', "OLD.TXT").c_str(), times, 0), 0);
    start();
    tag(0, {"OLD.TXT"});
    fileops::copyOrMoveFiles(p, 0, false);
    struct stat info;
    ASSERT_EQ(stat(host('D', "OLD.TXT").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtim.tv_sec, 631152000);
    EXPECT_EQ(info.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(get('D', "OLD.TXT"), "old");
}

TEST_F(CopyTest, MissingSourceAndMissingDestinationDirectory) {
    put('C', "A.TXT", "a");
    start();
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"NOPE.TXT", "Input file open error...press any key"},
        {"SUB", "Input file open error...press any key"},
    };
    tree.dir('C', "SUB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        statusSeen.clear();
        kit::headless::typeText(c.typed);
        kit::headless::typeKeys({kit::keyEnter, kit::keySpace});
        fileops::copyOrMoveFiles(p, 0, false);
        EXPECT_TRUE(sawStatus(c.message));
    }
    // The typed name keeps its directory at the destination, which D lacks.
    put('C', "SUB/X.TXT", "x");
    statusSeen.clear();
    kit::headless::typeText("SUB\\X.TXT");
    // Enter ends the name and the space answers the error message. Both must be queued before the
    // call.
    kit::headless::typeKeys({kit::keyEnter, kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_TRUE(sawStatus("Output file creation error...press any key"));
    EXPECT_EQ(names('D'), std::vector<std::string>{});
}

// A destination that fills up: a small tmpfs as root, else a file-size limit.
class FullDestination : public FileOpsTest {
  protected:
    void SetUp() override {
        FileOpsTest::SetUp();
        dRoot = tree.drive('E');
        // Root alone is not enough, as a container may forbid mounting; the file-size limit then
        // takes over.
        if (geteuid() == 0 && ::mount("tmpfs", dRoot.c_str(), "tmpfs", 0, "size=72k") == 0) {
            mounted = true;
        } else {
            // By default this signal ends the process when a write passes the limit. Ignored, it
            // lets the write fail with an error that the copy can report.
            signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &old);
            struct rlimit small = old;
            // Only the soft limit is lowered, so TearDown can raise it again without privileges.
            small.rlim_cur = 60000;
            setrlimit(RLIMIT_FSIZE, &small);
            limited = true;
        }
    }
    void TearDown() override {
        if (mounted) umount(dRoot.c_str());
        // The limit belongs to the whole process and would otherwise make later tests fail.
        if (limited) setrlimit(RLIMIT_FSIZE, &old);
        FileOpsTest::TearDown();
    }
    std::string dRoot;
    bool mounted = false, limited = false;
    struct rlimit old {};
};

TEST_F(FullDestination, WriteErrorKeepsTheOldFileAndEverySource) {
    std::string big = bytes(200000, 'f');
    put('C', "BIG.BIN", big);
    put('C', "A.TXT", "a");
    start(dRoot);
    std::ofstream(dRoot + "/BIG.BIN", std::ios::binary) << "the old one";
    tag(0, {"A.TXT", "BIG.BIN"});
    std::string window;
    int phaseAttr = 0;
    kit::headless::onKeyWait([&] {
        statusSeen.push_back(text(23, 0, 80));
        if (text(23, 0, 80).find("press any key") == std::string::npos) return;
        window = kit::headless::screenText(7, 25, 17, 55);
        phaseAttr = kit::cellAt(10, 33).attr;
    });
    kit::headless::typeKeys({kit::charKey('o'), kit::keySpace});
    // A move onto the tmpfs copies; with the file-size limit, on one file system, it would be
    // a rename, so the copy stands in for it there.
    fileops::copyOrMoveFiles(p, 0, mounted);
    EXPECT_TRUE(sawStatus("File write error...press any key"));
    // The bar where the write failed: 1 + 2 cells for each block of 10000 written, in full
    // blocks over the shades of the reading.
    size_t barAt = window.find("│     █");
    ASSERT_NE(barAt, std::string::npos) << window;
    std::string bar = window.substr(barAt + std::string("│     ").size(), 20 * 3);
    int written = 0;
    while (bar.compare(static_cast<size_t>(written) * 3, 3, "█") == 0) ++written;
    EXPECT_EQ(written % 2, 1) << bar;
    EXPECT_LT(written, 20) << bar;
    for (int i = written; i < 20; ++i) EXPECT_EQ(bar.substr(static_cast<size_t>(i) * 3, 3), "░");
    EXPECT_EQ(window, std::string("╒═════════════════════════════╕\n") +
                          (mounted ? "│     <<< Move Files >>>      │\n"
                                   : "│     <<< Copy Files >>>      │\n") +
                          "│                             │\n"
                          "│       >>> Writing <<<       │\n"
                          "│                             │\n"
                          "│         D:\\BIG.BIN          │\n"
                          "│                             │\n"
                          "│     0        50       100   │\n"
                          "│     │        │         │    │\n"
                          "│     " +
                          bar +
                          "    │\n"
                          "╘═════════════════════════════╛");
    EXPECT_EQ(phaseAttr, 0x8E);
    std::ifstream in(dRoot + "/BIG.BIN", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old one");
    EXPECT_EQ(get('C', "BIG.BIN"), big);
    EXPECT_EQ(get('C', "A.TXT"), "a");
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dRoot))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"A.TXT", "BIG.BIN"}));
}

}  // namespace

namespace {

// A file-size limit that the second pass of a copy runs into.
class SecondPass : public FileOpsTest {
  protected:
    // Files of the process can grow to 45000 bytes from now on.
    void limitFileSize() {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old);
        struct rlimit limit = old;
        // The first pass ends at 30000 bytes and fits. In the second, the block from 30000 to
        // 40000 fits too, but the one up to 50000 crosses the limit.
        limit.rlim_cur = 45000;
        setrlimit(RLIMIT_FSIZE, &limit);
        limited = true;
    }
    void TearDown() override {
        if (limited) setrlimit(RLIMIT_FSIZE, &old);
        dos::setFarBudget(256u << 20);
        FileOpsTest::TearDown();
    }
    bool limited = false;
    struct rlimit old {};
};

TEST_F(SecondPass, TheBarOfALaterPassStartsFromItsBase) {
    put('C', "BIG.BIN", bytes(70000, 's'));
    start();
    // Room for the work texts, the transfer block and 30500 bytes more: passes of 30000.
    dos::setFarBudget(uint64_t{1} << 40);
    uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    dos::setFarBudget(used + 80 + 80 + 10000 + 30500);
    tag(0, {"BIG.BIN"});
    limitFileSize();
    std::string bar;
    kit::headless::onKeyWait([&] {
        statusSeen.push_back(text(23, 0, 80));
        bar = text(16, 31, 20);
    });
    kit::headless::typeKeys({kit::keySpace});
    fileops::copyOrMoveFiles(p, 0, false);
    EXPECT_TRUE(sawStatus("File write error...press any key"));
    // Pass 1 read and wrote 9 cells; pass 2 read from base 8 to 16 cells and stopped in its
    // second block of writing, after 8 + 2 cells; the last four were never reached.
    EXPECT_EQ(bar, "██████████░░░░░░■■■■");
    EXPECT_TRUE(get('C', "BIG.BIN") == bytes(70000, 's'));
    EXPECT_EQ(names('D'), std::vector<std::string>{});
}

}  // namespace
