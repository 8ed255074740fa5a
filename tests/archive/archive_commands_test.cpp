// The archiver commands on the headless kit: the argument list and its room, the start of the
// archiver, the answers and every failure message, the transfer's work directory, rename.
// Programs are stand-ins that record their directory and arguments (the real archivers are
// driven by the terminal tests).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "archive/archive_commands.h"
#include "archive/argument_vector.h"
#include "archive/member_commands.h"
#include "core/commands.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "tests/core/recording_viewer.h"

namespace fs = std::filesystem;

namespace {

using coretest::CoreTest;
using coretest::RecordingViewer;
using coretest::ViewerCall;

[[maybe_unused]] std::string hostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeHostFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    chmod(path.c_str(), mode);
}

class ArchiveCommands : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        if (const char* set = getenv("PATH")) savedPath = set;
        bin = tree.drive('B') + "/bin";
        fs::create_directories(bin);
        setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
        tree.dir('C', "LEFT");
        tree.dir('C', "RIGHT");
        startOnDriveC();
        kit::headless::onKeyWait([this] { statusSeen.push_back(statusText()); });
    }
    void TearDown() override {
        setenv("PATH", savedPath.c_str(), 1);
        CoreTest::TearDown();
    }
    std::string statusText() const {
        std::string line = text(23, 10, 69);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    }
    // A stand-in program of that name on PATH; what it was called with is read back by calls().
    RecordingViewer& program(const std::string& name, const std::string& extra = "") {
        recorders.emplace_back(
            std::make_unique<RecordingViewer>(bin + "/" + name, bin + "/" + name + ".log"));
        if (!extra.empty()) {
            std::ofstream(bin + "/" + name, std::ios::app) << extra << "\n";
        }
        return *recorders.back();
    }
    // Shows window w at a directory of drive C with real entries read from it.
    void showDirectory(int w, const std::string& path) {
        core::FileWindow& fw = core::window(p, w);
        fw.drive = "C:";
        fw.path = path;
        dos::selectDrive(2);
        ASSERT_TRUE(dos::changeDirectory("C:\\" + path));
        fw.lastIndex = core::readDirectory(p, w, "*.*");
        fw.cursor = 0;
        if (p.activeWindow != w) core::switchWindow(p, p.activeWindow == 0 ? 0 : 1);
    }
    void cursorOn(int w, const std::string& name) {
        core::FileWindow& fw = core::window(p, w);
        for (int i = 0; i <= fw.lastIndex; ++i)
            if (fw.entries[static_cast<size_t>(i)]->name == name) fw.cursor = i;
        ASSERT_EQ(fw.entries[static_cast<size_t>(fw.cursor)]->name, name);
    }
    void tagAll(int w, const std::vector<std::string>& names) {
        core::FileWindow& fw = core::window(p, w);
        for (int i = 0; i <= fw.lastIndex; ++i) {
            for (const std::string& name : names) {
                if (fw.entries[static_cast<size_t>(i)]->name != name) continue;
                fw.tags[static_cast<size_t>(i)] = core::tagMark;
                ++fw.tagCount;
            }
        }
    }
    // A listing as an examination leaves it, with the given members tagged.
    void loadListing(int w, int type, const std::vector<std::string>& names,
                     const std::vector<std::string>& tagged = {}) {
        p.listing = archive::ArchiveListing{};
        for (const std::string& name : names) {
            p.listing.lines.push_back(name);
            p.listing.memberNames.push_back(name);
            bool on = std::find(tagged.begin(), tagged.end(), name) != tagged.end();
            p.listing.memberTags.push_back(on ? archive::memberTagged : archive::memberUntagged);
            if (on) ++p.listing.taggedMemberCount;
        }
        core::window(p, w).listedArchiveType = type;
    }
    bool sawStatus(const std::string& text) const {
        return std::find(statusSeen.begin(), statusSeen.end(), text) != statusSeen.end();
    }
    std::string allStatus() const {
        std::string all;
        for (const std::string& s : statusSeen) all += "[" + s + "]";
        return all;
    }

    std::string savedPath;
    std::string bin;
    std::vector<std::unique_ptr<RecordingViewer>> recorders;
    std::vector<std::string> statusSeen;
};

std::string repeated(char c, size_t n) {
    return std::string(n, c);
}

// ---------------------------------------------------------------------------------------------
// The argument list.

TEST_F(ArchiveCommands, CommandRoomCountsProgramSwitchArchiveAndEveryNameWithItsBlank) {
    // PKZIP and -a take 6 + 3; a 40-character archive leaves 78 for the names with their
    // blanks (the file list counts the archive without its blank, the member list with it).
    const std::string archiveName = "C:\\" + repeated('A', 33) + ".ZIP";
    ASSERT_EQ(archiveName.size(), 40u);
    struct Case {
        const char* what;
        bool members;
        std::vector<size_t> nameLengths;
        bool accepted;
    };
    const Case cases[] = {
        {"files: 6 names of 12 use 78", false, {12, 12, 12, 12, 12, 12}, true},
        {"files: one more character is room 128", false, {12, 12, 12, 12, 12, 13}, false},
        {"files: one long name of 77", false, {77}, true},
        {"files: one long name of 78", false, {78}, false},
        {"members: the archive's blank leaves 77", true, {12, 12, 12, 12, 12, 11}, true},
        {"members: 78 is room 128", true, {12, 12, 12, 12, 12, 12}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        statusSeen.clear();
        std::vector<std::string> names;
        for (size_t i = 0; i < c.nameLengths.size(); ++i)
            names.push_back(std::string(1, char('A' + i)) + repeated('X', c.nameLengths[i] - 1));
        archive::ArgumentVector args;
        int count;
        if (c.members) {
            loadListing(1, archive::Zip, names, names);
            count = archive::buildMemberArguments(p, args, p.listing, "PKZIP", "-a", archiveName,
                                                  names[0]);
        } else {
            setEntries(1, names);
            tagAll(1, names);
            count = archive::buildFileArguments(p, args, 1, "PKZIP", "-a", archiveName);
        }
        if (c.accepted) {
            ASSERT_EQ(count, static_cast<int>(3 + names.size()));
            EXPECT_EQ(args.slots[0], "PKZIP");
            EXPECT_EQ(args.slots[1], "-a");
            EXPECT_EQ(args.slots[2], archiveName);
            EXPECT_EQ(std::vector<std::string>(args.slots.begin() + 3, args.slots.end()), names);
            EXPECT_TRUE(statusSeen.empty()) << allStatus();
        } else {
            EXPECT_EQ(count, -1);
            EXPECT_TRUE(args.slots.empty());
            EXPECT_EQ(statusSeen,
                      std::vector<std::string>{"Too many files selected...press any key"});
        }
        archive::freeArguments(p, args);
    }
}

TEST_F(ArchiveCommands, EighteenTaggedNamesPassSeventeenAndSayHowManyWereLeftOut) {
    struct Case {
        const char* what;
        bool members;
    };
    for (const Case& c : {Case{"files", false}, Case{"members", true}}) {
        SCOPED_TRACE(c.what);
        statusSeen.clear();
        std::vector<std::string> names;  // short, so that the room allows 17: F0 .. F17
        for (int i = 0; i < 18; ++i) names.push_back("F" + std::to_string(i));
        archive::ArgumentVector args;
        int count;
        if (c.members) {
            loadListing(1, archive::Zip, names, names);
            count = archive::buildMemberArguments(p, args, p.listing, "P", "-x", "A.ZIP", "");
        } else {
            setEntries(1, names);
            tagAll(1, names);
            count = archive::buildFileArguments(p, args, 1, "P", "-a", "A.ZIP");
        }
        ASSERT_EQ(count, 20);
        EXPECT_EQ(args.slots[3], "F0");
        EXPECT_EQ(args.slots[19], "F16");
        EXPECT_EQ(statusSeen, std::vector<std::string>{
                                  "Only 17 names fit one command, 1 left out...press any key"});
        archive::freeArguments(p, args);
    }
}

TEST_F(ArchiveCommands, WithoutTagsTheMaskPromptOffersTheCursorName) {
    struct Case {
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {{"\r", "B.TXT"}, {"*.TXT\r", "*.TXT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setEntries(1, {"A.TXT", "B.TXT"});
        core::window(p, 1).cursor = 1;
        std::string title, prompt;
        kit::headless::onKeyWait([&] {
            title = text(18, 2, 30);
            prompt = text(19, 3, 20);
        });
        kit::headless::typeText(c.typed);
        archive::ArgumentVector args;
        ASSERT_EQ(archive::buildFileArguments(p, args, 1, "PKZIP", "-a", "C:\\X.ZIP"), 4);
        EXPECT_EQ(args.slots[3], c.expected);
        EXPECT_NE(title.find("[ Default: B.TXT ]"), std::string::npos) << title;
        EXPECT_EQ(prompt, "Enter file mask ==> ");
        archive::freeArguments(p, args);
    }
}

// ---------------------------------------------------------------------------------------------
// Starting the archiver.

TEST_F(ArchiveCommands, OnlyTheArchiveIsAPathNamesReachTheArchiverAsTheyAre) {
    tree.file('C', "LEFT/A.ZIP", 10);
    RecordingViewer& zip = program("PKUNZIP");
    archive::ArgumentVector args;
    for (const char* text : {"PKUNZIP", "-x", "C:\\LEFT\\A.ZIP", "C:X", "\\X", "SUB\\Y", "*.*"})
        archive::setArgument(p, args, args.slots.size(), text);
    ASSERT_TRUE(dos::changeDirectory("C:\\RIGHT"));
    EXPECT_EQ(archive::startArchiver(args), 0);
    std::vector<ViewerCall> calls = zip.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].directory, fs::canonical(tree.drive('C') + "/RIGHT").string());
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{
                                      "-x", fs::canonical(tree.drive('C')).string() + "/LEFT/A.ZIP",
                                      "C:X", "\\X", "SUB\\Y", "*.*"}));
    archive::freeArguments(p, args);
}

TEST_F(ArchiveCommands, StartFailuresAreReportedByTheirError) {
    writeHostFile(bin + "/GARBAGE", "\x01\x02\x03 not a program", 0755);
    writeHostFile(bin + "/NOEXEC", "#!/bin/sh\n", 0644);
    writeHostFile(bin + "/FINE", "#!/bin/sh\n", 0755);
    struct Case {
        const char* program;
        const char* message;
        size_t extraBytes = 0;  // one name this long: beyond what the kernel takes
    };
    const Case cases[] = {
        {"", "Path/file not found...press any key"},  // the empty DWC archiver
        {"NOSUCHARC", "Path/file not found...press any key"},
        {"GARBAGE", "Exec file error...press any key"},
        {"NOEXEC", "Path/file not found...press any key"},  // not executable: not found
        {"FINE", "Arg list too big...press any key", 200000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        statusSeen.clear();
        archive::ArgumentVector args;
        archive::setArgument(p, args, 0, c.program);
        archive::setArgument(p, args, 1, "");
        archive::setArgument(p, args, 2, "C:\\X.ZIP");
        if (c.extraBytes > 0) archive::setArgument(p, args, 3, std::string(c.extraBytes, 'N'));
        EXPECT_EQ(archive::startArchiver(args), -1);
        archive::reportStartError(p);
        EXPECT_EQ(statusSeen, std::vector<std::string>{c.message});
        archive::freeArguments(p, args);
    }
}

}  // namespace

namespace {

// The report's size columns and the file windows scale a figure that does not fit alike.
TEST(ReportSizeText, FollowsTheFileWindowsRule) {
    const int64_t values[] = {0,
                              7,
                              99999999,
                              100000000,
                              3000000000,
                              int64_t{5} << 30,
                              int64_t{5} << 40,
                              int64_t{1} << 62};
    for (int64_t value : values) {
        SCOPED_TRACE(value);
        EXPECT_EQ(archive::reportSizeText(value),
                  core::fitFigure(value, static_cast<int>(archive::reportSizeWidth)));
    }
}

}  // namespace
