/*
 * Scans real directory trees and compares the directories listed, and those left out with their
 * reasons, against what is expected. A test first maps drive C, through TempDrive or
 * initDrivesFrom, then builds its tree and calls scan, which runs scanArgument on a fresh list and
 * state. Both results come in search order, so the tests compare whole vectors. The trees cover
 * order, names, link loops, kernel file systems, missing rights, path length and lack of memory.
 */
#include "tovlin/scan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "temp_drive.h"

namespace {

struct Scanned {
    tovlin::ScanResult result = tovlin::ScanResult::done;
    std::vector<std::string> listed;
    std::vector<std::pair<std::string, tovlin::LeftOutReason>> leftOut;
    int counter = 0;
};

// Copies everything out before releaseList, because the nodes are gone afterwards. The list is
// checked with EXPECT_TRUE since ASSERT_TRUE can only be used in functions that return void.
Scanned scan(const std::string& argument) {
    tovlin::DirectoryList list;
    EXPECT_TRUE(tovlin::startList(list));
    tovlin::ScanState state;
    state.list = &list;
    Scanned scanned;
    scanned.result = tovlin::scanArgument(state, argument);
    tovlin::forEachDirectory(
        list, [&](const tovlin::DirectoryNode& node) { scanned.listed.push_back(node.path); });
    for (const tovlin::LeftOut& entry : state.leftOut) {
        scanned.leftOut.emplace_back(entry.path, entry.reason);
    }
    scanned.counter = state.counter;
    tovlin::releaseList(list);
    return scanned;
}

using Paths = std::vector<std::string>;

TEST(Scan, ListsEveryDirectoryAfterItsSubdirectoriesInSearchOrder) {
    struct Case {
        const char* what;
        std::vector<const char*> directories;
        Paths listed;
    };
    // With A/B and C the scan enters A, lists C:\A\B, then C:\A on the way back, then C:\C.
    // Siblings come sorted by name whatever order they were made in. A name with a dot is passed
    // over with all below it and gets no entry in leftOut.
    const std::vector<Case> cases = {
        {"nothing below the root", {}, {}},
        {"one level", {"B", "A", "C"}, {"C:\\A", "C:\\B", "C:\\C"}},
        {"subdirectory before its parent", {"A/B", "C"}, {"C:\\A\\B", "C:\\A", "C:\\C"}},
        {"four deep",
         {"A/B/C/D", "A/B2", "E"},
         {"C:\\A\\B\\C\\D", "C:\\A\\B\\C", "C:\\A\\B", "C:\\A\\B2", "C:\\A", "C:\\E"}},
        {"extension hides the directory and all below it", {"OLD.DIR/SUB", "NEW"}, {"C:\\NEW"}},
        {"dot directory is hidden, not plain", {".cache/x", "KEEP"}, {"C:\\KEEP"}},
        {"host case kept", {"Files/Uploads"}, {"C:\\Files\\Uploads", "C:\\Files"}},
    };
    for (const Case& c : cases) {
        tovlin_test::TempDrive drive;
        for (const char* directory : c.directories) drive.makeDirectories({directory});
        Scanned scanned = scan("C:");
        EXPECT_EQ(scanned.result, tovlin::ScanResult::done) << c.what;
        EXPECT_EQ(scanned.listed, c.listed) << c.what;
        // The counter counts listed directories only, so OLD.DIR and SUB add nothing to it.
        EXPECT_EQ(scanned.counter, static_cast<int>(c.listed.size())) << c.what;
        EXPECT_TRUE(scanned.leftOut.empty()) << c.what;
    }
}

// README and NOTES have no extension, just like a plain directory, so the name alone cannot keep
// them out.
TEST(Scan, FilesWithoutExtensionAreFoundButNotListed) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A"});
    drive.makeFile("README");
    drive.makeFile("A/NOTES");
    EXPECT_EQ(scan("C:").listed, (Paths{"C:\\A"}));
}

// The list holds only what lies below the argument: C:\BBS itself and its neighbour OTHER are
// absent. A missing argument is not reported in leftOut either.
TEST(Scan, ArgumentDirectoryItselfIsNotListedAndAMissingOneFindsNothing) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"BBS/FILES/NEW", "OTHER"});
    EXPECT_EQ(scan("C:\\BBS").listed, (Paths{"C:\\BBS\\FILES\\NEW", "C:\\BBS\\FILES"}));
    Scanned missing = scan("C:\\NOPE");
    EXPECT_TRUE(missing.listed.empty());
    EXPECT_TRUE(missing.leftOut.empty());
}

TEST(Scan, LinkBackToAnAncestorIsLeftOutAndNotFollowed) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A/B", "C"});
    std::filesystem::create_directory_symlink(drive.host("A"), drive.host("A/B/UP"));
    std::filesystem::create_directory_symlink(drive.root(), drive.host("C/ROOT"));
    // A link to a directory that is not above it leads to no loop and is an area of its own.
    std::filesystem::create_directory_symlink(drive.host("C"), drive.host("A/TOC"));

    // C is reached twice, directly and through A\TOC, and is listed under both paths. Its link
    // ROOT is therefore also met twice and left out each time, because the drive's root is above
    // it on both ways.
    Scanned scanned = scan("C:");
    EXPECT_EQ(scanned.listed, (Paths{"C:\\A\\B", "C:\\A\\TOC", "C:\\A", "C:\\C"}));
    using R = tovlin::LeftOutReason;
    EXPECT_EQ(scanned.leftOut,
              (std::vector<std::pair<std::string, R>>{{"C:\\A\\B\\UP", R::linkToAncestor},
                                                      {"C:\\A\\TOC\\ROOT", R::linkToAncestor},
                                                      {"C:\\C\\ROOT", R::linkToAncestor}}));
}

// The drive's current directory is not the root being scanned: with C:\WORK current, a scan
// of C: still lists C:\WORK and leaves out the link back to the root.
TEST(Scan, TheRootsOwnIdentityGuardsAgainstLoops) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A", "WORK"});
    // The target is relative to the directory holding the link, so A/loop leads to the drive's
    // root.
    std::filesystem::create_directory_symlink("..", drive.host("A/loop"));
    std::string error;
    // Maps the drive a second time to make WORK the current directory; TempDrive had made it the
    // root.
    ASSERT_TRUE(dos::initDrivesFrom("C=" + drive.root(), drive.host("WORK").string(), error))
        << error;
    ASSERT_EQ(dos::currentDirectoryText(), "C:\\WORK");
    for (const char* argument : {"C:", "C:\\"}) {
        SCOPED_TRACE(argument);
        Scanned scanned = scan(argument);
        // Listed paths are the argument as given, a backslash and the name, so an argument of
        // "C:\" yields two backslashes in a row.
        const std::string root = std::string(argument) == "C:" ? "C:" : "C:\\";
        EXPECT_EQ(scanned.listed, (Paths{root + "\\A", root + "\\WORK"}));
        using R = tovlin::LeftOutReason;
        EXPECT_EQ(
            scanned.leftOut,
            (std::vector<std::pair<std::string, R>>{{root + "\\A\\loop", R::linkToAncestor}}));
    }
}

// What counts is where a link leads, not where it stands: A stays in the list although PROCS below
// it is left out.
TEST(Scan, TheKernelsOwnFileSystemsAreLeftOut) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A"});
    std::filesystem::create_directory_symlink("/proc", drive.host("A/PROCS"));
    std::filesystem::create_directory_symlink("/sys", drive.host("SYS"));
    Scanned scanned = scan("C:");
    EXPECT_EQ(scanned.listed, (Paths{"C:\\A"}));
    using R = tovlin::LeftOutReason;
    EXPECT_EQ(scanned.leftOut,
              (std::vector<std::pair<std::string, R>>{{"C:\\A\\PROCS", R::kernelFileSystem},
                                                      {"C:\\SYS", R::kernelFileSystem}}));
    // An argument on one is not searched either.
    Scanned tables = scan("C:\\SYS");
    EXPECT_TRUE(tables.listed.empty());
    EXPECT_EQ(tables.leftOut,
              (std::vector<std::pair<std::string, R>>{{"C:\\SYS", R::kernelFileSystem}}));
}

// The host's whole tree, as with DOS_DRIVES unset: the scan ends, and nothing of /proc or
// /sys is in the list.
TEST(Scan, TheWholeHostTreeEndsWithoutTheKernelsTables) {
    std::string error;
    ASSERT_TRUE(dos::initDrivesFrom("C=/", "/", error)) << error;
    Scanned scanned = scan("C:");
    EXPECT_EQ(scanned.result, tovlin::ScanResult::done);
    EXPECT_FALSE(scanned.listed.empty());
    // rfind with position 0 matches only at the start of the path. The prefixes end in a backslash
    // so that a directory whose name merely begins with "proc" is not caught; the bare names are
    // compared on their own.
    for (const std::string& path : scanned.listed) {
        ASSERT_NE(path.rfind("C:\\proc\\", 0), 0u) << path;
        ASSERT_NE(path.rfind("C:\\sys\\", 0), 0u) << path;
        ASSERT_NE(path, "C:\\proc");
        ASSERT_NE(path, "C:\\sys");
    }
    using R = tovlin::LeftOutReason;
    // Their absence from the list is not enough: the entries show that the scan met both and
    // turned them away.
    for (const char* kernel : {"C:\\proc", "C:\\sys"}) {
        EXPECT_NE(std::find(scanned.leftOut.begin(), scanned.leftOut.end(),
                            std::pair<std::string, R>{kernel, R::kernelFileSystem}),
                  scanned.leftOut.end())
            << kernel;
    }
}

// Root reads every directory; it scans as nobody for the while.
class UnprivilegedScan {
  public:
    // mkdtemp opens the directory to its owner alone, so the rights are widened while still root;
    // otherwise the other user could not even enter the drive. seteuid changes the effective user
    // only, which lets the destructor return to root. A caller that is not root needs no switch.
    explicit UnprivilegedScan(const std::string& root) {
        if (geteuid() != 0) return;
        // Group rights too: the group stays root's.
        std::filesystem::permissions(root, std::filesystem::perms(0755));
        switched_ = seteuid(65534) == 0;
    }
    ~UnprivilegedScan() {
        if (switched_) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    // False only when the process is root and the switch failed, in which case the locked
    // directory would be read after all.
    bool ready() const { return switched_ || geteuid() != 0; }

  private:
    bool switched_ = false;
};

TEST(Scan, UnreadableDirectoryIsPassedOverAndTheScanGoesOn) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A", "LOCKED/HIDDEN", "Z"});
    std::filesystem::permissions(drive.host("LOCKED"), std::filesystem::perms::none);
    // Declared outside the block so that the result outlives the guard. The block ends the guard
    // before TempDrive removes the tree, which needs the former rights again.
    Scanned scanned;
    {
        UnprivilegedScan unprivileged(drive.root());
        if (!unprivileged.ready()) GTEST_SKIP() << "cannot scan without root's rights";
        scanned = scan("C:");
    }
    EXPECT_EQ(scanned.listed, (Paths{"C:\\A", "C:\\Z"}));
    using R = tovlin::LeftOutReason;
    // LOCKED gets one entry, and HIDDEN none, since its name could not be read.
    EXPECT_EQ(scanned.leftOut,
              (std::vector<std::pair<std::string, R>>{{"C:\\LOCKED", R::unreadable}}));
}

TEST(Scan, PathsThatCannotBeWrittenWholeAreLeftOutWithTheirReason) {
    tovlin_test::TempDrive drive;
    const std::string longName(77, 'L');  // "C:\" + 77 = 80 characters: still fits
    drive.makeDirectories({"MY DIR/SUB", "TAB\tDIR", "BACK\\SLASH"});
    // 80 characters and "\DEEPER" make 87, so the parent is listed while its subdirectory is left
    // out.
    std::filesystem::create_directories(drive.host(longName + "/DEEPER"));
    const std::string tooLong(78, 'T');
    std::filesystem::create_directories(drive.host(tooLong + "/BELOW"));

    Scanned scanned = scan("C:");
    EXPECT_EQ(scanned.listed, (Paths{"C:\\" + longName}));
    using R = tovlin::LeftOutReason;
    // Nothing below a directory left out is searched, so SUB and BELOW appear nowhere. BACK\SLASH
    // is a single name on the host but would read back as two directories.
    EXPECT_EQ(scanned.leftOut, (std::vector<std::pair<std::string, R>>{
                                   {"C:\\BACK\\SLASH", R::readsBackOther},
                                   {"C:\\" + longName + "\\DEEPER", R::tooLong},
                                   {"C:\\MY DIR", R::readsBackOther},
                                   {"C:\\TAB\tDIR", R::readsBackOther},
                                   {"C:\\" + tooLong, R::tooLong},
                               }));
}

TEST(Scan, StopsWhenMemoryRunsOut) {
    tovlin_test::TempDrive drive;
    drive.makeDirectories({"A", "B", "C"});
    const uint64_t before = dos::farMemoryFree();
    // One record goes to the end node and one to C:\A; the append of C:\B then fails and ends the
    // scan with a counter of 1.
    dos::setFarBudget(2 * tovlin::nodeRecordBytes);
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    tovlin::ScanState state;
    state.list = &list;
    EXPECT_EQ(tovlin::scanArgument(state, "C:"), tovlin::ScanResult::outOfMemory);
    EXPECT_EQ(state.counter, 1);
    // The list stays with the caller even when the scan stops early, and the node already appended
    // must be released too.
    tovlin::releaseList(list);
    dos::setFarBudget(before);
}

}  // namespace
