// F2 to F6, Shift-F6 and F9 on the headless kit with stand-in archivers that record where they
// ran and with what: the answers, every failure message, the transfer's work directory and its
// clean-up, rename.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

using archivetest::readHostFile;
using archivetest::Strings;
using archivetest::writeHostFile;
using coretest::RecordingViewer;
using coretest::ViewerCall;

// Keys as typed: text, then the extended keys given.
std::vector<int> keys(const std::string& text, std::vector<int> more = {}) {
    std::vector<int> all;
    // Going through unsigned char keeps bytes above 0x7F from turning into negative key codes.
    for (unsigned char c : text) all.push_back(kit::charKey(c));
    // The extended keys come after the whole text. A sequence that types on after one of them,
    // such as Esc and then Enter, is joined from two calls with the operator below.
    all.insert(all.end(), more.begin(), more.end());
    return all;
}
// Joins two key sequences in typing order. The left one is taken by value and extended, so neither
// argument of the caller changes.
std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Puts the two windows into a known state before a command runs. Commands take the number of the
// window they work for, here 0, and several of them run their archiver in the other window's
// directory, so tests check afterwards that window 0 is active and its directory current.
class MemberCommands : public archivetest::ArchiverCommandsTest {
  protected:
    // Window 0 (active) shows C:\<left>, window 1 C:\<right>, both read from the disk.
    void place(const std::string& left, const std::string& right) {
        // switchWindow takes the window being left, so this makes window 1 active. Window 0 gets
        // its path last, which leaves C:\<left> as the current directory.
        if (p.activeWindow == 0) core::switchWindow(p, 0);
        core::changePath(p, 1, "C:\\" + right);
        core::switchWindow(p, 1);
        core::changePath(p, 0, "C:\\" + left);
        // A failed ASSERT returns from this helper only; the test that called it goes on.
        ASSERT_EQ(p.activeWindow, 0);
    }
    std::string currentDirectory() const { return dos::currentDirectoryText(); }
};

// ---------------------------------------------------------------------------------------------
// F2, F3, F4.

TEST_F(MemberCommands, ExtractPassesTheTaggedMembersAndRunsInTheActiveWindowsDirectory) {
    writeHostFile(c + "/RIGHT/A.ZIP", "PK\x03\x04");
    place("LEFT", "RIGHT");
    cursorOn(1, "A.ZIP");
    RecordingViewer& unzip = program("PKUNZIP");
    // The last list holds the tagged members. C:X looks like a name on a drive but belongs to a
    // member, so it must reach the archiver unchanged, while the archive's own path is turned into
    // a host path.
    loadListing(1, archive::ArchiveType::Zip, {"ONE.TXT", "C:X", "SUB/TWO.TXT"},
                {"C:X", "SUB/TWO.TXT"});
    kit::headless::typeKeys(keys("\r"));  // after the archiver
    // The tags win over the member number: 0 stands for ONE.TXT, yet only the two tagged names are
    // passed on.
    EXPECT_EQ(archive::extractMembers(p, 0, 0), 0);
    // Keys are queued before the command runs, as it waits for them inside the call. None left
    // over means that it asked as often as expected.
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    std::vector<ViewerCall> calls = unzip.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The archive lies in RIGHT but the extractor runs in LEFT, so the members land in the active
    // window's directory; that is why the archive needs its full path.
    EXPECT_EQ(calls[0].directory, c + "/LEFT");
    EXPECT_EQ(calls[0].arguments, (Strings{"-x", c + "/RIGHT/A.ZIP", "C:X", "SUB/TWO.TXT"}));
    EXPECT_EQ(p.listing.lineCount(), 0);  // released at the end
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
}

TEST_F(MemberCommands, DeleteAnswers) {
    writeHostFile(c + "/LEFT/A.ZIP", "PK\x03\x04");
    place("LEFT", "RIGHT");
    RecordingViewer& zip = program("PKZIP");
    struct Case {
        const char* typed;
        bool deletes;
    };
    // Only Y deletes.
    const Case cases[] = {{"y\r", true},  {"x\r", false},  {"Y\r", true},  {"\r", false},
                          {"n\r", false}, {"No\r", false}, {"\x1b", false}};
    // calls() returns the runs of all passes so far, so the expected count is carried along rather
    // than reset.
    size_t expectedCalls = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        cursorOn(0, "A.ZIP");
        // Loaded again in each pass, so that every answer meets the same two members.
        loadListing(0, archive::ArchiveType::Zip, {"ONE.TXT", "TWO.TXT"});
        std::string prompt;
        // The screen is read at the first wait only, because later prompts of the same command
        // would replace the question. The 31 characters are the question with its trailing blank.
        kit::headless::onKeyWait([&] {
            if (prompt.empty()) prompt = text(19, 3, 31);
        });
        // The answer; then Enter at the mask prompt (the chosen member) and the key after the
        // archiver.
        kit::headless::typeKeys(keys(k.typed) + keys(k.deletes ? "\r\r" : ""));
        // Members count from zero, so 1 is TWO.TXT, the name Enter at the mask prompt must pass
        // on.
        int result = archive::deleteMembers(p, 0, 1);
        EXPECT_EQ(prompt, "Do you really want to do this? ");
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        if (k.deletes) ++expectedCalls;
        std::vector<ViewerCall> calls = zip.calls();
        ASSERT_EQ(calls.size(), expectedCalls);
        // A refusal gives -1, the same value the failing commands give further down.
        EXPECT_EQ(result, k.deletes ? 1 : -1);
        if (k.deletes) {
            // The archive by its name alone: w's directory is the current one.
            EXPECT_EQ(calls.back().arguments, (Strings{"-d", "A.ZIP", "TWO.TXT"}));
            EXPECT_EQ(calls.back().directory, c + "/LEFT");
        }
    }
}

TEST_F(MemberCommands, AddRunsInTheOtherWindowWithItsTaggedFiles) {
    // The length is needed because a string built from the literal alone would end at its first
    // zero byte. Seven takes in the three zeros, lh5 and the literal's closing zero.
    writeHostFile(c + "/LEFT/A.LZH", std::string("\0\0\0lh5", 7));
    writeHostFile(c + "/RIGHT/ONE.TXT", "1");
    writeHostFile(c + "/RIGHT/TWO.TXT", "2");
    // Left untagged on purpose: it must not turn up among the archiver's arguments.
    writeHostFile(c + "/RIGHT/THREE.TXT", "3");
    place("LEFT", "RIGHT");
    cursorOn(0, "A.LZH");
    tag(1, {"ONE.TXT", "TWO.TXT"});
    RecordingViewer& lharc = program("LHARC");
    // Tagged files make the mask prompt unnecessary, so the only key is the one after the
    // archiver. With a mere cursor file two are needed, as in the long-name test.
    kit::headless::typeKeys(keys("\r"));
    archive::addFiles(p, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    std::vector<ViewerCall> calls = lharc.calls();
    ASSERT_EQ(calls.size(), 1u);
    // Run in RIGHT, the archiver can be given bare file names, while the archive in LEFT needs its
    // whole path.
    EXPECT_EQ(calls[0].directory, c + "/RIGHT");
    EXPECT_EQ(calls[0].arguments, (Strings{"A", c + "/LEFT/A.LZH", "ONE.TXT", "TWO.TXT"}));
    EXPECT_EQ(p.activeWindow, 0);
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
}

TEST_F(MemberCommands, FailuresOfExtractAddAndDelete) {
    // The same files on both sides: F2 looks at the other window, F3 and F4 at the active one.
    for (const char* side : {"/LEFT/", "/RIGHT/"}) {
        writeHostFile(c + side + "A.ZIP", "PK\x03\x04");
        writeHostFile(c + side + "A.ARC", "\x1A\x08");
        writeHostFile(c + side + "PROG.EXE", "MZ\x10\x00\x01\x00");
        writeHostFile(c + side + "TEXT.TXT", "just text");
        // substr(1) drops the leading slash, so "/LEFT/" gives LEFT/SUBDIR, a path relative to the
        // drive's root.
        tree.dir('C', std::string(side).substr(1) + "SUBDIR");
    }
    Strings longNames;  // nine names of 12 with their blanks: 117, beyond the room left
    // The loop stops before J, which makes the nine names A to I; with a blank each they take 9 *
    // 13 = 117 characters.
    for (char n = 'A'; n < 'J'; ++n) {
        longNames.push_back(std::string(1, n) + "LONGNAME.ZZ");
        writeHostFile(c + "/RIGHT/" + longNames.back(), "x");
    }
    struct Case {
        const char* what;
        const char* command;                             // F2, F3 or F4
        const char* cursor;                              // in the window the command looks at
        // Two different things: ArchiveType::none loads a listing that has no archive type, while
        // an empty optional loads no listing at all.
        std::optional<archive::ArchiveType> listedType;  // none: no listing loaded
        bool tagLongNames;                               // in the other window
        std::vector<int> typed;
        Strings messages;
    };
    // The typed keys also fix how far each command gets. Most rows need a single Enter, for the
    // message, or Esc before it; the text file goes through the mask prompt and the wait after the
    // archiver before its message appears.
    const std::vector<Case> cases = {
        {"F2 without a listed archive",
         "F2",
         "A.ZIP",
         archive::ArchiveType::none,
         false,
         keys("\r"),
         {"Invalid or no arcfile selected...press any key"}},
        {"F4 without a listed archive",
         "F4",
         "A.ZIP",
         archive::ArchiveType::none,
         false,
         keys("\r"),
         {"Invalid or no arcfile selected...press any key"}},
        {"F2 Esc in the ARC-family menu",
         "F2",
         "A.ARC",
         archive::ArchiveType::ArcPak,
         false,
         std::vector<int>{kit::keyEsc} + keys("\r"),
         {"User abort...press any key"}},
        {"F4 Esc in the ARC-family menu",
         "F4",
         "A.ARC",
         archive::ArchiveType::ArcPak,
         false,
         std::vector<int>{kit::keyEsc} + keys("\r"),
         {"User abort...press any key"}},
        {"F3 on a directory",
         "F3",
         "SUBDIR",
         std::nullopt,
         false,
         keys("\r"),
         {"Invalid or no arcfile selected...press any key"}},
        {"F3 on a program",
         "F3",
         "PROG.EXE",
         std::nullopt,
         false,
         keys("\r"),
         {"Archive type not supported...press any key"}},
        // The mask prompt, the key after the archiver, the message.
        {"F3 on a text file: DWC, whose empty program cannot start",
         "F3",
         "TEXT.TXT",
         std::nullopt,
         false,
         keys("\r\r\r"),
         {"Path/file not found...press any key"}},
        {"F3 Esc in the ARC-family menu",
         "F3",
         "A.ARC",
         std::nullopt,
         false,
         std::vector<int>{kit::keyEsc} + keys("\r"),
         {"User abort...press any key"}},
        {"F3 with tagged names that bring the room above 127",
         "F3",
         "A.ZIP",
         std::nullopt,
         true,
         keys("\r"),
         {"Too many files selected...press any key"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        place("LEFT", "RIGHT");
        // The old text is blanked first and the record cleared after it, so that neither can count
        // as a message of this case.
        core::showStatus(p, "");
        statusSeen.clear();
        std::string command = k.command;
        // F2 extracts from the archive in the other window; F3 and F4 work on the one in the
        // active window.
        int looked = command == "F2" ? 1 : 0;
        cursorOn(looked, k.cursor);
        cursorOn(1 - looked, "TEXT.TXT");
        if (k.tagLongNames) tag(1, longNames);
        if (k.listedType) loadListing(looked, *k.listedType, {"ONE.TXT"});
        kit::headless::typeKeys(k.typed);
        // addFiles returns nothing, so for F3 this preset is what the shared check below sees;
        // only F2 and F4 are really tested by it.
        int result = -1;
        if (command == "F2") result = archive::extractMembers(p, 0, 0);
        if (command == "F3") archive::addFiles(p, 0);
        if (command == "F4") result = archive::deleteMembers(p, 0, 0);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        // Prompts are recorded too, so only texts with the closing phrase count as messages.
        // Comparing the whole list also catches a message that is shown twice or followed by
        // another.
        Strings messages;
        for (const std::string& shown : statusSeen)
            if (shown.find("...press any key") != std::string::npos) messages.push_back(shown);
        EXPECT_EQ(messages, k.messages) << allStatus();
        EXPECT_EQ(p.activeWindow, 0);
    }
}

TEST_F(MemberCommands, AfterF2ToF5NoMemberStaysChosenF6AndShiftF6LeaveThem) {
    place("LEFT", "RIGHT");
    struct Case {
        const char* what;
        int key;
        const char* typed;
        bool reset;
    };
    const Case cases[] = {
        {"F2", kit::keyF2, "\r", true},              // "Invalid or no arcfile selected..."
        {"F3", kit::keyF3, "\r", true},              // the cursor is on ".": not an archive
        {"F4", kit::keyF4, "\r", true},              // "Invalid or no arcfile selected..."
        {"F5", kit::keyF5, "\r", true},              // the same
        {"F6", kit::keyF6, "\r", false},             // no name typed
        {"Shift-F6", kit::keyShiftF6, "\r", false},  // "Invalid/not supported..."
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both windows get a chosen member and a listing without a type. That makes F2, F4 and F5
        // fail at once, and the reset must happen even then.
        for (int w = 0; w < 2; ++w) {
            core::window(p, w).archiveMember = 0;
            core::window(p, w).listedArchiveType = archive::ArchiveType::none;
        }
        kit::headless::typeKeys(keys(k.typed));
        // Goes through the key dispatch instead of calling the command, so the check covers what a
        // key press as a whole leaves behind.
        core::runKey(p, k.key);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        // -1 means no chosen member. Both windows are looked at, not just the active one.
        for (int w = 0; w < 2; ++w) EXPECT_EQ(core::window(p, w).archiveMember, k.reset ? -1 : 0);
    }
}

TEST_F(MemberCommands, WithoutAChosenMemberAFailedListingEndsF2AndF5) {
    // F2 lists the file in the other window and F5 the one in the active window, so the same plain
    // file on both sides serves the two commands.
    writeHostFile(c + "/LEFT/TEXT.TXT", "not an archive");
    writeHostFile(c + "/RIGHT/TEXT.TXT", "not an archive");
    for (const char* command : {"F2", "F5"}) {
        SCOPED_TRACE(command);
        place("LEFT", "RIGHT");
        cursorOn(0, "TEXT.TXT");
        cursorOn(1, "TEXT.TXT");
        core::showStatus(p, "");
        statusSeen.clear();
        // The listing's own "Press any key to continue...", then the command's message.
        kit::headless::typeKeys(keys("\r\r"));
        if (std::string(command) == "F2") {
            // With -1 for the member the command first tries to list the archive itself. That
            // fails here, and the command ends before any archiver is started.
            EXPECT_EQ(archive::extractMembers(p, 0, -1), -1);
        } else {
            archive::transferMembers(p, 0, -1);
        }
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        // The whole record is compared, so the listing's wait must come first, the command's
        // message second, and nothing else in between.
        EXPECT_EQ(statusSeen, (Strings{"Press any key to continue...",
                                       "An arc'd file must be selected first...press any key"}));
        EXPECT_EQ(currentDirectory(), "C:\\LEFT");
    }
}

TEST_F(MemberCommands, ALongArchiveNameIsKeptWhole) {
    // Drive, path and name beyond the 70- and 80-byte texts of the commands.
    const std::string deep =
        "A123456789\\B123456789\\C123456789\\D123456789\\"
        "E123456789\\F123456789\\G12345";
    std::string host = deep;
    // The same directory is needed in two forms: with backslashes for the window, with slashes for
    // the host file and the expected argument.
    std::replace(host.begin(), host.end(), '\\', '/');
    writeHostFile(c + "/" + host + "/LONGNAME.ZIP", "PK\x03\x04");
    writeHostFile(c + "/RIGHT/ONE.TXT", "1");
    place(deep, "RIGHT");
    cursorOn(0, "LONGNAME.ZIP");
    cursorOn(1, "ONE.TXT");
    // Guards the test's own premise: 3 + 72 + 13 makes 88 characters. With a shorter path the test
    // would pass without showing anything about long names.
    ASSERT_GT(("C:\\" + deep + "\\LONGNAME.ZIP").size(), 80u);
    RecordingViewer& zip = program("PKZIP");
    kit::headless::typeKeys(keys("\r\r"));  // the mask prompt, the key after the archiver
    archive::addFiles(p, 0);
    std::vector<ViewerCall> calls = zip.calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments, (Strings{"-a", c + "/" + host + "/LONGNAME.ZIP", "ONE.TXT"}));
}

// ---------------------------------------------------------------------------------------------
// F5.

class Transfer : public MemberCommands {
  protected:
    void SetUp() override {
        // The base comes first, because the drive tree, c and p used below belong to it.
        MemberCommands::SetUp();
        writeHostFile(c + "/LEFT/SOURCE.ZIP", "PK\x03\x04");
        writeHostFile(c + "/RIGHT/OLD.LZH", std::string("\0\0\0lh5", 7));
        writeHostFile(c + "/RIGHT/PROG.EXE", "MZ\x10\x00\x01\x00");
        writeHostFile(c + "/KEEP/PRECIOUS.TXT", "mine");
        tree.dir('C', "TEMP");
        place("LEFT", "RIGHT");
        cursorOn(0, "SOURCE.ZIP");
        p.settings.tempPath = "C:\\TEMP\\";
    }
    // PKUNZIP puts what it names into the current directory, and more: a directory and a
    // link out of the work directory, as an archive may hold.
    RecordingViewer& extractor() {
        // The script skips options and arguments that begin with a slash, which is how the
        // archive's host path arrives, and makes a file for each other name. OUT points to KEEP,
        // so a clean-up that descended through it would delete PRECIOUS.TXT.
        return program("PKUNZIP",
                       "for n in \"$@\"; do case \"$n\" in -*|/*) ;; *) echo m > \"$n\";; "
                       "esac; done; mkdir -p SUB; echo s > SUB/S.TXT; ln -s " +
                           c + "/KEEP OUT");
    }
};

TEST_F(Transfer, IntoANewArchiveOfTheChosenTypeInTheOtherDirectory) {
    RecordingViewer& unzip = extractor();
    RecordingViewer& zip = program("PKZIP", "ls -A > " + bin + "/work.txt");
    loadListing(0, archive::ArchiveType::Zip, {"A.TXT", "B.TXT"}, {"A.TXT", "B.TXT"});
    // Create: yes; the name typed with a drive, a directory and an extension; ZIP (row 2).
    // Then Enter at the mask prompt: member 0.
    kit::headless::typeKeys(keys("\rC:\\OTHER\\NEW.ARC\r", {kit::keyDown, kit::keyDown}) +
                            keys("\r\r"));
    archive::transferMembers(p, 0, 0);  // member 0 chosen: the tags no longer count
    std::vector<ViewerCall> extracted = unzip.calls();
    ASSERT_EQ(extracted.size(), 1u);
    EXPECT_EQ(extracted[0].directory, c + "/TEMP/$TMPDIR$");
    // Both members are tagged, but only A.TXT, the chosen one, is extracted. The archive is named
    // by its full path because the extractor runs in the work directory.
    EXPECT_EQ(extracted[0].arguments, (Strings{"-x", c + "/LEFT/SOURCE.ZIP", "A.TXT"}));
    std::vector<ViewerCall> added = zip.calls();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].directory, c + "/TEMP/$TMPDIR$");
    // Of the typed C:\OTHER\NEW.ARC only NEW is kept and placed in the other window's directory;
    // drive, directory and extension are dropped.
    EXPECT_EQ(added[0].arguments, (Strings{"-a", c + "/RIGHT/NEW", "A.TXT"}));
    // Everything the extraction made went with the work directory, and nothing else.
    EXPECT_FALSE(fs::exists(c + "/TEMP/$TMPDIR$"));
    // The link itself had to go for the work directory to be removable, but the file behind it
    // must survive.
    EXPECT_EQ(readHostFile(c + "/KEEP/PRECIOUS.TXT"), "mine");
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
    for (const std::string& s : statusSeen) EXPECT_EQ(s.find("Couldn't"), std::string::npos) << s;
}

TEST_F(Transfer, IntoTheArchiveAtTheOtherCursorWithAMaskFromAnEmptyTempPath) {
    p.settings.tempPath = "";
    RecordingViewer& unzip = extractor();
    RecordingViewer& lharc = program("LHARC");
    cursorOn(1, "OLD.LZH");
    loadListing(0, archive::ArchiveType::Zip, {"A.TXT", "B.TXT"});
    // No new file; the mask *.* at the member prompt.
    kit::headless::typeKeys(keys("n\r*.*\r"));
    // Member 1 is chosen, yet the typed mask takes its place, so B.TXT appears in neither command
    // line.
    archive::transferMembers(p, 0, 1);
    std::vector<ViewerCall> extracted = unzip.calls();
    ASSERT_EQ(extracted.size(), 1u);
    // An empty tempPath puts the work directory into w's own.
    EXPECT_EQ(extracted[0].directory, c + "/LEFT/$TMPDIR$");
    EXPECT_EQ(extracted[0].arguments, (Strings{"-x", c + "/LEFT/SOURCE.ZIP", "*.*"}));
    std::vector<ViewerCall> added = lharc.calls();
    ASSERT_EQ(added.size(), 1u);
    // The mask goes to both steps: what the extractor was asked for is what the archiver is told
    // to add.
    EXPECT_EQ(added[0].arguments, (Strings{"A", c + "/RIGHT/OLD.LZH", "*.*"}));
    // The mask names no file, yet the clean-up leaves nothing behind.
    EXPECT_FALSE(fs::exists(c + "/LEFT/$TMPDIR$"));
    EXPECT_EQ(readHostFile(c + "/KEEP/PRECIOUS.TXT"), "mine");
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
    for (const std::string& s : statusSeen) EXPECT_EQ(s.find("Couldn't"), std::string::npos) << s;
}

TEST_F(Transfer, Failures) {
    struct Case {
        const char* what;
        archive::ArchiveType listedType;
        const char* otherCursor;
        std::string tempPath;
        std::vector<int> typed;
        Strings messages;
    };
    // The key counts show the order of the steps. A program as the target and a work directory
    // that can't be made both end after the first answer, with one Enter for the message, so they
    // are found before the member prompt. The extractor's failure takes one Enter more, for that
    // prompt.
    const std::vector<Case> cases = {
        {"no listed archive",
         archive::ArchiveType::none,
         "OLD.LZH",
         "C:\\TEMP\\",
         keys("\r"),
         {"Invalid or no arcfile selected...press any key"}},
        {"into a program",
         archive::ArchiveType::Zip,
         "PROG.EXE",
         "C:\\TEMP\\",
         keys("n\r\r"),
         {"Archive type not supported...press any key"}},
        {"Esc in the type menu",
         archive::ArchiveType::Zip,
         "OLD.LZH",
         "C:\\TEMP\\",
         keys("\r\r", {kit::keyEsc}) + keys("\r"),
         {"User abort...press any key"}},
        {"Esc in the ARC-family menu of the extract",
         archive::ArchiveType::ArcPak,
         "OLD.LZH",
         "C:\\TEMP\\",
         keys("n\r", {kit::keyEsc}) + keys("\r"),
         {"User abort...press any key"}},
        {"no work directory",
         archive::ArchiveType::Zip,
         "OLD.LZH",
         "C:\\NOSUCH\\",
         keys("n\r\r"),
         {"Error making temporary directory...press any key"}},
        {"the extractor cannot start",
         archive::ArchiveType::Zip,
         "OLD.LZH",
         "C:\\TEMP\\",
         keys("n\r\r\r"),
         {"Path/file not found...press any key"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        core::showStatus(p, "");
        statusSeen.clear();
        p.settings.tempPath = k.tempPath;
        cursorOn(1, k.otherCursor);
        loadListing(0, k.listedType, {"A.TXT"});
        kit::headless::typeKeys(k.typed);
        archive::transferMembers(p, 0, 0);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        Strings messages;
        for (const std::string& s : statusSeen)
            if (s.find("...press any key") != std::string::npos) messages.push_back(s);
        EXPECT_EQ(messages, k.messages) << allStatus();
        // Checked for each failure, as the extractor's case fails after the work directory has
        // been made: it must be gone again and the window's own directory current.
        EXPECT_EQ(currentDirectory(), "C:\\LEFT");
        EXPECT_FALSE(fs::exists(c + "/TEMP/$TMPDIR$"));
    }
}

TEST_F(Transfer, CleanUpFailuresAreShownAndTheWindowsDirectoryIsCurrentAgain) {
    if (geteuid() == 0) GTEST_SKIP() << "root removes files from a directory without write bits";
    // The extraction leaves a file in a directory that refuses its removal.
    program("PKUNZIP", "mkdir -p LOCKED; echo x > LOCKED/F.TXT; chmod 555 LOCKED");
    program("PKZIP");
    cursorOn(1, "OLD.LZH");
    program("LHARC");
    loadListing(0, archive::ArchiveType::Zip, {"A.TXT"});
    // No new file, the member prompt, then the two messages.
    kit::headless::typeKeys(keys("n\r\r\r\r"));
    archive::transferMembers(p, 0, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    // The name is shown relative to the work directory and in DOS form. The file that stays also
    // keeps the work directory from being removed, which brings the second message.
    EXPECT_TRUE(saw("Couldn't delete LOCKED\\F.TXT")) << allStatus();
    EXPECT_TRUE(saw("Couldn't remove C:\\TEMP\\$TMPDIR$")) << allStatus();
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
    // Gives the write permission back so that the test's tree can be deleted afterwards.
    chmod((c + "/TEMP/$TMPDIR$/LOCKED").c_str(), 0755);
}

TEST_F(Transfer, IntoAFileThatIsNoArchiveTheAddCannotStart) {
    // A plain file at o's cursor counts as DWC, whose archiver is empty.
    writeHostFile(c + "/RIGHT/NOTES.TXT", "some notes");
    // NOTES.TXT was written after SetUp had read the directories, so both windows are read again
    // and both cursors set anew.
    place("LEFT", "RIGHT");
    cursorOn(0, "SOURCE.ZIP");
    cursorOn(1, "NOTES.TXT");
    RecordingViewer& unzip = extractor();
    loadListing(0, archive::ArchiveType::Zip, {"A.TXT"});
    kit::headless::typeKeys(keys("n\r\r\r"));  // no new file, the member prompt, the message
    archive::transferMembers(p, 0, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    // The extraction has already run when the add fails, so the work directory holds files that
    // must still be cleaned up.
    EXPECT_EQ(unzip.calls().size(), 1u);
    EXPECT_EQ(statusSeen.back(), "Path/file not found...press any key");
    EXPECT_EQ(readHostFile(c + "/RIGHT/NOTES.TXT"), "some notes");
    EXPECT_FALSE(fs::exists(c + "/TEMP/$TMPDIR$"));
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");
}

TEST_F(Transfer, NoAnswerOnAnUnreadableOtherFileEndsWithoutAMessage) {
    tree.dir('C', "RIGHT/DIR");
    place("LEFT", "RIGHT");
    cursorOn(0, "SOURCE.ZIP");
    cursorOn(1, "DIR");
    loadListing(0, archive::ArchiveType::Zip, {"A.TXT"});
    // Only the answer is queued. A message would wait for a key that isn't there, in contrast to
    // the program file in the failures above.
    kit::headless::typeKeys(keys("N\r"));
    archive::transferMembers(p, 0, 0);
    EXPECT_FALSE(saw("Archive type not supported...press any key")) << allStatus();
    for (const std::string& s : statusSeen)
        EXPECT_EQ(s.find("...press any key"), std::string::npos) << s;
}

// ---------------------------------------------------------------------------------------------
// F6, Shift-F6, F9.

TEST_F(MemberCommands, CreateTakesTheNameAsTypedAndTheFilesOfTheOtherWindow) {
    writeHostFile(c + "/RIGHT/ONE.TXT", "1");
    place("LEFT", "RIGHT");
    cursorOn(1, "ONE.TXT");
    RecordingViewer& zip = program("PKZIP");
    // The name, ZIP from the type menu, Enter at the mask prompt (o's cursor file), the key
    // after the archiver.
    kit::headless::typeKeys(keys("NEW.ARC\r", {kit::keyDown, kit::keyDown}) + keys("\r\r\r"));
    archive::createArchive(p, 0);
    std::vector<ViewerCall> calls = zip.calls();
    ASSERT_EQ(calls.size(), 1u);
    // The new archive belongs to LEFT, but the archiver runs where the files to be added are.
    EXPECT_EQ(calls[0].directory, c + "/RIGHT");
    // The typed extension stays although the type chosen is ZIP. In a transfer the same kind of
    // name loses its extension.
    EXPECT_EQ(calls[0].arguments, (Strings{"-a", c + "/LEFT/NEW.ARC", "ONE.TXT"}));
    EXPECT_EQ(currentDirectory(), "C:\\LEFT");

    statusSeen.clear();
    // Esc leaves the type menu; the Enter after it acknowledges the message.
    kit::headless::typeKeys(keys("NEW\r", {kit::keyEsc}) + keys("\r"));
    archive::createArchive(p, 0);
    EXPECT_EQ(statusSeen.back(), "User abort...press any key");
    statusSeen.clear();
    kit::headless::typeKeys(keys("\r"));
    archive::createArchive(p, 0);  // no name: nothing, no message
    // Still the single run from the start of the test: neither the Esc nor the empty name started
    // the archiver.
    EXPECT_EQ(zip.calls().size(), 1u);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_EQ(statusSeen.size(), 1u) << allStatus();  // the prompt's Enter, no message
}

TEST_F(MemberCommands, SelfExtractingRunsTheMakerWithTheNameAsData) {
    // The blank matters: the name must arrive as one argument and not be split in two on its way
    // through the command interpreter.
    writeHostFile(c + "/LEFT/A B.ZIP", "PK\x03\x04");
    writeHostFile(c + "/LEFT/A.ARC", "\x1A\x08");
    writeHostFile(c + "/LEFT/TEXT.TXT", "text");
    writeHostFile(c + "/LEFT/PROG.EXE", "MZ\x10\x00");
    place("LEFT", "RIGHT");
    RecordingViewer& maker = program("ZIP2EXE");
    struct Case {
        const char* name;
        bool sysop;
        const char* keys;     // the answer (or the message's key), the key after the maker
        const char* message;  // "" none
        bool runs;
    };
    // The first three rows use the same valid archive, so only the mode and the answer decide. The
    // answer is a single key without Enter: "n" is complete, and the Enter in "y\r" is for the
    // wait after the maker.
    const Case cases[] = {
        {"A B.ZIP", true, "\r", "Command not valid in sysop mode", false},
        {"A B.ZIP", false, "n", "", false},
        {"A B.ZIP", false, "y\r", "", true},
        {"A.ARC", false, "\r", "Sorry, I can't make a SFX file of this type...press any key",
         false},
        {"TEXT.TXT", false, "\r", "Sorry, I can't make a SFX file of this type...press any key",
         false},
        {"PROG.EXE", false, "\r", "Invalid/not supported archive file...press any key", false},
        {"MISSING", false, "\r", "Invalid/not supported archive file...press any key", false},
    };
    size_t runs = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        statusSeen.clear();
        // Set for this pass only and taken back right after the call, so the mode can't reach the
        // following rows.
        p.sysopMode = k.sysop;
        kit::headless::typeKeys(keys(k.keys));
        archive::makeSelfExtracting(p, 0, k.name);
        EXPECT_EQ(kit::headless::keysLeft(), 0);
        p.sysopMode = false;
        if (k.runs) ++runs;
        std::vector<ViewerCall> calls = maker.calls();
        ASSERT_EQ(calls.size(), runs);
        if (k.runs) {
            EXPECT_EQ(calls.back().directory, c + "/LEFT");
            EXPECT_EQ(calls.back().arguments, Strings{"A B.ZIP"});
        }
        // Compared with the full text, so a prompt or a longer message doesn't count. Rows with an
        // empty message skip the check.
        Strings messages;
        for (const std::string& s : statusSeen)
            if (s == k.message) messages.push_back(s);
        if (*k.message) {
            EXPECT_EQ(messages.size(), 1u) << allStatus();
        }
    }
}

// The rows left: an archiver that runs and fails says nothing; Esc in the ARC-family menu of
// create; the self-extracting maker's interpreter that cannot start.
TEST_F(MemberCommands, AFailingArchiverEscInCreateAndAnInterpreterThatCannotStart) {
    writeHostFile(c + "/LEFT/A.ZIP", "PK\x03\x04");
    writeHostFile(c + "/RIGHT/ONE.TXT", "1");
    place("LEFT", "RIGHT");
    cursorOn(0, "A.ZIP");
    cursorOn(1, "ONE.TXT");
    // The program starts and returns 3. Its exit code brings no message; the commands report only
    // an archiver that can't be started, as the checks on the text files above show.
    program("PKZIP", "exit 3");
    kit::headless::typeKeys(keys("\r\r"));  // the mask prompt, the key after the archiver
    archive::addFiles(p, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    for (const std::string& shown : statusSeen)
        EXPECT_EQ(shown.find("...press any key"), std::string::npos) << shown;

    core::showStatus(p, "");
    statusSeen.clear();
    // ARC/PAK is row 0 of the type menu; Esc in the three-program list that follows.
    kit::headless::typeKeys(keys("NEW\r\r", {kit::keyEsc}) + keys("\r"));
    archive::createArchive(p, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_EQ(statusSeen.back(), "User abort...press any key");

    const char* set = getenv("COMSPEC");
    // Copied before setenv, since the pointer from getenv may no longer be valid once the variable
    // changes. Afterwards the pointer serves only to tell whether the variable was set at all.
    std::string saved = set ? set : "";
    // The maker is run through the interpreter named by COMSPEC, so a path without a file makes
    // the start itself fail.
    setenv("COMSPEC", (bin + "/no-such-interpreter").c_str(), 1);
    core::showStatus(p, "");
    statusSeen.clear();
    place("LEFT", "RIGHT");
    kit::headless::typeKeys(keys("y\r\r"));  // the answer, the key after it, the message
    archive::makeSelfExtracting(p, 0, "A.ZIP");
    // An unset variable is removed again rather than left empty, so later tests find the
    // environment as it was.
    if (set) {
        setenv("COMSPEC", saved.c_str(), 1);
    } else {
        unsetenv("COMSPEC");
    }
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    EXPECT_EQ(statusSeen.back(), "Error in OS shell...press any key");
}

TEST_F(MemberCommands, RenameTakesTheFirstOfThreeTaggedFilesAndNeverReplaces) {
    // Each file contains its own name, so its content still tells which file it was after a
    // rename.
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) writeHostFile(c + "/LEFT/" + name, name);
    place("LEFT", "RIGHT");
    tag(0, {"A.TXT", "B.TXT", "C.TXT"});
    kit::headless::typeKeys(keys("NEW.TXT\r"));
    // Of three tagged files only the first is renamed. The other two are checked for both name and
    // content.
    archive::renameFile(p, 0);
    EXPECT_EQ(readHostFile(c + "/LEFT/NEW.TXT"), "A.TXT");
    EXPECT_FALSE(fs::exists(c + "/LEFT/A.TXT"));
    EXPECT_EQ(readHostFile(c + "/LEFT/B.TXT"), "B.TXT");
    EXPECT_EQ(readHostFile(c + "/LEFT/C.TXT"), "C.TXT");

    // Onto an existing name: the error, and both files as they were.
    statusSeen.clear();
    tag(0, {"B.TXT"});
    // The second Enter acknowledges the error.
    kit::headless::typeKeys(keys("C.TXT\r\r"));
    archive::renameFile(p, 0);
    EXPECT_EQ(kit::headless::keysLeft(), 0);
    // A plain POSIX rename would silently replace C.TXT, so the refusal has to come from the
    // command, as on DOS, where renaming onto an existing name fails.
    EXPECT_TRUE(saw("Error: Access denied")) << allStatus();
    EXPECT_EQ(readHostFile(c + "/LEFT/B.TXT"), "B.TXT");
    EXPECT_EQ(readHostFile(c + "/LEFT/C.TXT"), "C.TXT");

    statusSeen.clear();
    p.sysopMode = true;
    kit::headless::typeKeys(keys("\r"));
    archive::renameFile(p, 0);
    p.sysopMode = false;
    // The record holds nothing else, so the refusal comes before any prompt for a name.
    EXPECT_EQ(statusSeen, Strings{"Command not valid in sysop mode"});
}

}  // namespace
