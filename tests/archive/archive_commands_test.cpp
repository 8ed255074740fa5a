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

#include "archiving/archive_commands.h"
#include "archiving/argument_vector.h"
#include "archiving/member_commands.h"
#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/archive/archiver_commands_fixture.h"
#include "zorbel/commands.h"

namespace fs = std::filesystem;

namespace {

using archivetest::writeHostFile;
using coretest::RecordingViewer;
using coretest::ViewerCall;

class ArchiveCommands : public archivetest::ArchiverCommandsTest {};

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
    // The largest room accepted is 127. Six names of 12 with their blanks take 6 * 13 = 78, and 9
    // + 40 + 78 = 127; one more character makes 128 and is refused. For members the archive counts
    // 41, so the names may take 77: 5 * 13 + 12.
    const Case cases[] = {
        {"files: 6 names of 12 use 78", false, {12, 12, 12, 12, 12, 12}, true},
        {"files: one more character is room 128", false, {12, 12, 12, 12, 12, 13}, false},
        {"files: one long name of 77", false, {77}, true},
        {"files: one long name of 78", false, {78}, false},
        {"members: the archive's blank leaves 77", true, {12, 12, 12, 12, 12, 11}, true},
        {"members: 78 is room 128", true, {12, 12, 12, 12, 12, 12}, false},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        statusSeen.clear();
        std::vector<std::string> names;
        // The first letter differs from name to name, A, B, C and so on, so that names of equal
        // length stay distinct and a wrong order is noticed.
        for (size_t i = 0; i < one.nameLengths.size(); ++i)
            names.push_back(std::string(1, char('A' + i)) + repeated('X', one.nameLengths[i] - 1));
        archive::ArgumentVector args;
        int count;
        if (one.members) {
            loadListing(1, archive::ArchiveType::Zip, names, names);
            count = archive::buildMemberArguments(p, args, p.listing, "PKZIP", "-a", archiveName,
                                                  names[0]);
        } else {
            setEntries(1, names);
            tag(1, names);
            count = archive::buildFileArguments(p, args, 1, "PKZIP", "-a", archiveName);
        }
        // An accepted list holds program, switch and archive in slots 0 to 2 and the names after
        // them in their order, with no message. A refused one is not shortened to fit: the result
        // is -1, the slots are empty and one message was shown.
        if (one.accepted) {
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
    for (const Case& one : {Case{"files", false}, Case{"members", true}}) {
        SCOPED_TRACE(one.what);
        statusSeen.clear();
        // Even all 18 names with their blanks take only 10 * 3 + 8 * 4 = 62, so it is the limit on
        // the number of names that is met here, not the room.
        std::vector<std::string> names;  // short, so that the room allows 17: F0 .. F17
        for (int i = 0; i < 18; ++i) names.push_back("F" + std::to_string(i));
        archive::ArgumentVector args;
        int count;
        if (one.members) {
            loadListing(1, archive::ArchiveType::Zip, names, names);
            count = archive::buildMemberArguments(p, args, p.listing, "P", "-x", "A.ZIP", "");
        } else {
            setEntries(1, names);
            tag(1, names);
            count = archive::buildFileArguments(p, args, 1, "P", "-a", "A.ZIP");
        }
        // Too many names, unlike too little room, do not refuse the command: 3 slots and 17 names
        // make 20. The names are kept from the front, so slot 19 holds F16 and F17 is the one left
        // out.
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
    // Enter alone takes the default, the name under the cursor at index 1. A typed mask replaces
    // it and is passed on unexpanded, as a single argument.
    const Case cases[] = {{"\r", "B.TXT"}, {"*.TXT\r", "*.TXT"}};
    for (const Case& one : cases) {
        SCOPED_TRACE(one.typed);
        setEntries(1, {"A.TXT", "B.TXT"});
        core::window(p, 1).cursor = 1;
        std::string title, prompt;
        // The prompt has to be read while it waits for a key, since buildFileArguments returns
        // only after the answer. The hook therefore copies both texts from the screen, and they
        // are checked afterwards.
        kit::headless::onKeyWait([&] {
            title = text(18, 2, 30);
            prompt = text(19, 3, 20);
        });
        // The keys are queued before the call, which would otherwise find no answer to its prompt.
        kit::headless::typeText(one.typed);
        archive::ArgumentVector args;
        ASSERT_EQ(archive::buildFileArguments(p, args, 1, "PKZIP", "-a", "C:\\X.ZIP"), 4);
        EXPECT_EQ(args.slots[3], one.expected);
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
    // Using the current slot count as the index appends each text. The last four look like DOS
    // paths or masks, and a start that translated every argument would change them.
    for (const char* text : {"PKUNZIP", "-x", "C:\\LEFT\\A.ZIP", "C:X", "\\X", "SUB\\Y", "*.*"})
        archive::setArgument(p, args, args.slots.size(), text);
    // The current directory differs from the archive's, so the recorded call shows that the
    // archiver runs in the DOS current directory and not beside the archive.
    ASSERT_TRUE(dos::changeDirectory("C:\\RIGHT"));
    EXPECT_EQ(archive::startArchiver(args), 0);
    std::vector<ViewerCall> calls = zip.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The temporary directory may be reached through a symbolic link; the canonical form makes
    // both sides comparable.
    EXPECT_EQ(calls[0].directory, fs::canonical(tree.drive('C') + "/RIGHT").string());
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{
                                      "-x", fs::canonical(tree.drive('C')).string() + "/LEFT/A.ZIP",
                                      "C:X", "\\X", "SUB\\Y", "*.*"}));
    archive::freeArguments(p, args);
}

TEST_F(ArchiveCommands, StartFailuresAreReportedByTheirError) {
    // Each file fails at a different point: GARBAGE may be executed but has no format the system
    // can run, NOEXEC lacks the execute permission, and FINE is a proper script that fails only
    // through its arguments.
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
    // The optional fourth argument is 200000 bytes long. Linux limits a single argument to 131072
    // bytes with 4 KB pages, so this one name is enough to make the start fail.
    for (const Case& one : cases) {
        SCOPED_TRACE(one.program);
        statusSeen.clear();
        archive::ArgumentVector args;
        archive::setArgument(p, args, 0, one.program);
        archive::setArgument(p, args, 1, "");
        archive::setArgument(p, args, 2, "C:\\X.ZIP");
        if (one.extraBytes > 0) archive::setArgument(p, args, 3, std::string(one.extraBytes, 'N'));
        EXPECT_EQ(archive::startArchiver(args), -1);
        // The report is handed neither the result nor the arguments, so it depends on the error
        // left by the start just before it. A call put between the two could change the message.
        archive::reportStartError(p);
        EXPECT_EQ(statusSeen, std::vector<std::string>{one.message});
        archive::freeArguments(p, args);
    }
}

}  // namespace

namespace {

// The report's size columns and the file windows scale a figure that does not fit alike.
TEST(ReportSizeText, FollowsTheFileWindowsRule) {
    // The values cross the step from eight digits to nine and the signed 32-bit limit (3000000000
    // is above 2147483647), then go on to sizes that need the larger units.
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
        // Both functions are compared with each other and not with fixed texts, so a change of the
        // scaling rule must reach both of them.
        EXPECT_EQ(archive::reportSizeText(value),
                  core::fitFigure(value, static_cast<int>(archive::reportSizeWidth)));
    }
}

}  // namespace
