// The archiver commands in a real terminal with the real archivers: archives made at test time
// by zip, jlha and arc; F2, F3, F4, F5, F6 and Shift-F6 run through zorbel and the archiver
// programs; the results read back with unzip, lhasa and arc, and the files' bytes compared.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// Splits at LF. The LF that ends the text adds no empty last line, an empty text gives an empty
// list, and a CR would stay on its line.
Strings lines(const std::string& text) {
    Strings result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

// Works on its own copy. Sorting both what the tools report and what a directory holds lets the
// tests compare names without depending on archive or directory order.
Strings sorted(Strings names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Member names as unzip lists them.
Strings zipMembers(const std::string& archive, const std::string& directory) {
    // With -Z1 unzip prints one bare name per line, without heading or totals, so nothing has to
    // be filtered out.
    return sorted(lines(term::runTool({"unzip", "-Z1", archive}, directory)));
}
std::string zipMember(const std::string& archive, const std::string& name,
                      const std::string& directory) {
    // With -p the member's bytes go to the output without any added text, which allows a
    // comparison with the original contents.
    return term::runTool({"unzip", "-p", archive, name}, directory);
}

// Member names as lhasa lists them (the last column of the rows between the rules).
Strings lzhMembers(const std::string& archive, const std::string& directory) {
    Strings names;
    bool inside = false;
    for (const std::string& line : lines(term::runTool({"lhasa", "l", archive}, directory))) {
        // The first rule opens the member rows and the second closes them, so the heading above
        // and the totals below are left out.
        if (line.rfind("----------", 0) == 0) {
            inside = !inside;
            continue;
        }
        // Takes what follows the last space. A name with a space in it would lose its first part,
        // so the members tested this way have none. On a row without spaces npos + 1 wraps to 0
        // and the whole row is taken.
        if (inside) names.push_back(line.substr(line.rfind(' ') + 1));
    }
    return sorted(names);
}

// Member names as arc lists them (the first column below the rule).
Strings arcMembers(const std::string& archive, const std::string& directory) {
    Strings names;
    bool inside = false;
    for (const std::string& line : lines(term::runTool({"arc", "l", archive}, directory))) {
        if (line.find("====") != std::string::npos) {
            // The second rule ends the members; the totals below it are not looked at.
            if (inside) break;
            inside = true;
            continue;
        }
        // Blank and indented rows and a row of totals are no members, even if they come before a
        // second rule.
        if (inside && !line.empty() && line[0] != ' ' && line.rfind("Total", 0) != 0)
            names.push_back(line.substr(0, line.find(' ')));
    }
    return sorted(names);
}

// Lists files and directories alike, without "." and "..". Comparing the full result also uncovers
// leftovers that a check for one expected file would miss.
Strings entriesOf(const std::string& directory) {
    Strings names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    return sorted(names);
}

// One text has CR LF and the other bare LF, so a conversion of line ends in either direction would
// change the bytes of one of them. The run of 300 equal letters gives the archivers something to
// compress.
const std::string firstText = "first file\r\nof two\r\n";
const std::string readmeText = "read me\n" + std::string(300, 'r') + "\n";

// zorbel with window 0 at C:\DATA and window 1 at C:\OTHER, work directories below C:\TEMP.
class CommandRun {
  public:
    // The directories have to exist before start(), since zorbel is given them as its work
    // directory and as the directories of its two windows.
    CommandRun() {
        data = box.drive('C') + "/DATA";
        other = box.drive('C') + "/OTHER";
        temp = box.drive('C') + "/TEMP";
        for (const std::string& d : {data, other, temp}) fs::create_directories(d);
    }
    // Puts FIRST.TXT and README.TXT into `directory`, runs the archiver there, removes them.
    bool archive(const Strings& command, const std::string& directory) {
        // The sources are there only while the archiver runs. Afterwards the directory holds the
        // archive without them, so the End key can reach it as the last entry, and any FIRST.TXT
        // found later came out of an archive. They are removed even if the archiver failed.
        term::writeHostFile(directory + "/FIRST.TXT", firstText);
        term::writeHostFile(directory + "/README.TXT", readmeText);
        bool made = term::makeWith(command, directory);
        fs::remove(directory + "/FIRST.TXT");
        fs::remove(directory + "/README.TXT");
        return made;
    }
    // Call this after the files are laid out, so that the windows show them from the start.
    // Defaults 2 and 3 are the directories of windows 0 and 1. It returns once the opening box has
    // been passed, with the keyboard at the main screen.
    testing::AssertionResult start() {
        term::ZorbelSetup setup;
        setup.defaults[1] = "C:\\TEMP\\";
        setup.defaults[2] = "C:\\DATA";
        setup.defaults[3] = "C:\\OTHER";
        term::Options o = term::zorbelOptions(box, setup);
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        return term::passOpeningBox(s);
    }
    // Besides checking the screen, this keeps test and program in step: after a series of keys it
    // waits until zorbel is ready for the next command.
    testing::AssertionResult mainScreen() {
        return s.waitForText(23, "Enter command, F1 for help");
    }
    testing::AssertionResult selection() {
        return s.waitForText(23, "<Enter> selects file, <Esc> exits without selection");
    }
    // Questions and input fields appear on row 19, unlike the command and selection hints on row
    // 23.
    testing::AssertionResult prompt(const std::string& text) { return s.waitForText(19, text); }
    // F5 on the member under the bar, to a new archive: up to the question of its name.
    testing::AssertionResult transferToANewArchive() {
        // No member is tagged here, so Enter takes the one under the bar, and the bare Enter after
        // the question accepts its default, yes. Each step waits for the screen before the next
        // key, and a failed wait is returned at once, so the caller's ASSERT reports the step that
        // went wrong.
        s.press(term::Key::F5);
        if (testing::AssertionResult shown = selection(); !shown) return shown;
        s.press(term::Key::Enter);
        if (testing::AssertionResult asked = prompt("Create a new file ? (Y/n): "); !asked)
            return asked;
        s.type("\r");
        return prompt("Enter destination file name: ");
    }
    // Then the new archive's name, its type `downs` rows down the list (up once `listed`
    // shows) and every member, back to the main screen.
    testing::AssertionResult nameTheNewArchive(const std::string& name, const std::string& listed,
                                               int downs) {
        // The wait for `listed` comes before the Down keys, so that they reach the list of types
        // and not the name field. The mask *.* then replaces the single member chosen earlier. A
        // transfer of tagged members has no mask question and cannot use this helper.
        s.type(name + "\r");
        if (testing::AssertionResult up = s.waitForText(listed); !up) return up;
        for (int i = 0; i < downs; ++i) s.press(term::Key::Down);
        s.press(term::Key::Enter);
        if (testing::AssertionResult asked = prompt("Enter file mask ==> "); !asked) return asked;
        s.type("*.*\r");
        return mainScreen();
    }
    // The archiver's own screen ends with its key wait; a key brings zorbel back.
    testing::AssertionResult afterArchiver(const std::string& wait = "Press any key...") {
        // Two conditions are needed: the key-wait text must be there, and the top row must no
        // longer carry zorbel's own title. The text alone would not tell the archiver's screen
        // from zorbel's.
        testing::AssertionResult waited = s.waitUntil(
            [&](const term::Session& t) {
                return t.screenText().find(wait) != std::string::npos &&
                       t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the archiver's key wait");
        if (!waited) return waited;
        s.type(" ");
        return mainScreen();
    }

    // Members are destroyed in reverse order, so the session goes before the sandbox whose
    // directories it uses. Keep `box` declared ahead of `s`.
    term::Sandbox box;
    term::Session s;
    std::string data, other, temp;
};

TEST(ArchiveCommandsTerminal, F2ExtractsTheTaggedMembersOfTheOtherWindowsArchive) {
    CommandRun r;
    ASSERT_TRUE(r.archive({"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"}, r.other));
    ASSERT_TRUE(r.start());
    // Tab goes to the other window, End puts its bar on T.ZIP, and the second Tab returns. DATA is
    // active again when F2 is pressed and is where the members are to land.
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::End);
    r.s.press(term::Key::Tab);
    ASSERT_TRUE(r.mainScreen());
    r.s.press(term::Key::F2);
    ASSERT_TRUE(r.selection());
    r.s.press(term::Key::Ins);  // moves down by itself
    r.s.press(term::Key::Ins);
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.afterArchiver());
    EXPECT_EQ(term::hostFileText(r.data + "/FIRST.TXT"), firstText);
    EXPECT_EQ(term::hostFileText(r.data + "/README.TXT"), readmeText);
    // The archive is still alone in its directory, so nothing was unpacked beside it.
    EXPECT_EQ(entriesOf(r.other), Strings{"T.ZIP"});
    EXPECT_TRUE(r.s.waitForText(5, "FIRST.TXT"));  // both windows read again
}

TEST(ArchiveCommandsTerminal, F3AddsTheTaggedFileOfTheOtherWindow) {
    CommandRun r;
    term::writeHostFile(r.data + "/FIRST.TXT", firstText);
    ASSERT_TRUE(term::makeWith({"zip", "-q", "T.ZIP", "FIRST.TXT"}, r.data));
    fs::remove(r.data + "/FIRST.TXT");
    term::writeHostFile(r.other + "/NEW.TXT", "new\n");
    // OLD.TXT stays untagged; its absence from the archive below shows that F3 takes the tagged
    // file and not the whole window.
    term::writeHostFile(r.other + "/OLD.TXT", "old\n");
    ASSERT_TRUE(r.start());
    // The file is tagged in the other window first. Then the bar of the active window is put on
    // T.ZIP, the archive that F3 adds to.
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::Home);
    r.s.press(term::Key::Down);
    r.s.press(term::Key::Down);  // NEW.TXT, after "." and ".."
    r.s.press(term::Key::Ins);
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.mainScreen());
    r.s.press(term::Key::F3);
    ASSERT_TRUE(r.afterArchiver());
    EXPECT_EQ(zipMembers("T.ZIP", r.data), (Strings{"FIRST.TXT", "NEW.TXT"}));
    EXPECT_EQ(zipMember("T.ZIP", "NEW.TXT", r.data), "new\n");
    EXPECT_EQ(zipMember("T.ZIP", "FIRST.TXT", r.data), firstText);
}

// Text Debian's arc squeezes into a member that fails its own CRC check (six LF lines).
std::string textArcSqueezesDamaged() {
    // A generator with a fixed seed makes the same text on every run. The seed, the constants and
    // the order of the calls together determine the text, and changing one of them could give a
    // text that arc stores correctly, which would leave the test below without its case.
    uint32_t x = 1;
    auto next = [&x] {
        // The multiplication may wrap, which is well defined for unsigned values, and the mask
        // keeps 31 bits. The higher bits are returned: the first x is 1103527590, which gives
        // 16838.
        x = (x * 1103515245u + 12345u) & 0x7fffffffu;
        return x >> 16;
    };
    std::string text;
    for (int line = 0; line < 6; ++line) {
        // Lines have 10 to 60 characters. The first has 10 + 16838 % 51 = 18.
        const uint32_t length = 10 + next() % 51;
        // The remainder is 0 to 8 and picks one of eight letters or the space.
        for (uint32_t i = 0; i < length; ++i) text += "abcdefgh "[next() % 9];
        text += '\n';
    }
    return text;
}

// F3 into an ARC never leaves a member arc stored damaged: it goes in again uncompressed, the
// screen says so, and the archive tests good with the file's own bytes.
TEST(ArchiveCommandsTerminal, F3IntoAnArcStoresAgainWhatArcDamaged) {
    CommandRun r;
    // The archive holds a sound member already, so the test also shows that storing the second one
    // again leaves the first in place.
    ASSERT_TRUE(r.archive({"arc", "a", "T.ARC", "FIRST.TXT"}, r.data));
    const std::string text = textArcSqueezesDamaged();
    term::writeHostFile(r.other + "/SQZ.TXT", text);
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::Home);
    r.s.press(term::Key::Down);
    r.s.press(term::Key::Down);  // SQZ.TXT, after "." and ".."
    r.s.press(term::Key::Ins);
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.mainScreen());
    r.s.press(term::Key::F3);
    ASSERT_TRUE(r.s.waitForText(" PK(X)ARC "));  // the add's program
    r.s.press(term::Key::Down);                  // ARC
    r.s.press(term::Key::Enter);
    // Expected, not asserted: if the line is missed, the test goes on to examine the archive
    // itself, which is the more important result.
    EXPECT_TRUE(r.s.waitUntil(
        [](const term::Session& t) {
            return t.screenText().find("arc stored SQZ.TXT damaged") != std::string::npos;
        },
        "the line naming the damaged member"));
    ASSERT_TRUE(r.afterArchiver());
    EXPECT_EQ(arcMembers("T.ARC", r.data), (Strings{"FIRST.TXT", "SQZ.TXT"}));
    // arc's own test pass checks each member's CRC. Unpacking below then compares the bytes with
    // the source, independently of that check.
    EXPECT_NE(term::runTool({"arc", "t", "T.ARC"}, r.data).find("No errors detected"),
              std::string::npos);
    // A directory of its own keeps the unpacked file away from the one the test wrote in OTHER, so
    // the comparison cannot read the wrong one.
    const std::string out = r.box.drive('C') + "/X";
    fs::create_directories(out);
    ASSERT_TRUE(term::makeWith({"arc", "x", r.data + "/T.ARC", "SQZ.TXT"}, out));
    EXPECT_EQ(term::hostFileText(out + "/SQZ.TXT"), text);
}

TEST(ArchiveCommandsTerminal, F4DeletesTheChosenMemberOnYesAndNothingOnNo) {
    struct Case {
        const char* answer;
        Strings left;
    };
    // Only Y goes on: N, another letter and Enter alone refuse.
    const Case cases[] = {{"y", {"README.TXT"}},
                          {"n", {"FIRST.TXT", "README.TXT"}},
                          {"q", {"FIRST.TXT", "README.TXT"}},
                          {"", {"FIRST.TXT", "README.TXT"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each answer gets a new sandbox and session, because the "y" case changes the archive.
        CommandRun r;
        ASSERT_TRUE(r.archive({"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"}, r.data));
        ASSERT_TRUE(r.start());
        r.s.press(term::Key::End);
        r.s.press(term::Key::F4);
        ASSERT_TRUE(r.selection());
        r.s.press(term::Key::Enter);  // FIRST.TXT
        ASSERT_TRUE(r.prompt("Do you really want to do this? "));
        // The empty answer sends Enter alone, which must count as a refusal.
        r.s.type(std::string(c.answer) + "\r");
        // One member left marks the case that goes ahead. Only there does the mask question
        // follow, with the chosen member as its default, and the bare Enter accepts it. A refusal
        // ends with a message on row 23, and no archiver runs.
        if (c.left.size() == 1) {
            ASSERT_TRUE(r.prompt("Enter file mask ==> "));
            EXPECT_TRUE(r.s.waitForText(18, "[ Default: FIRST.TXT ]"));
            r.s.type("\r");
            ASSERT_TRUE(r.afterArchiver());
        } else {
            ASSERT_TRUE(r.s.waitForText(23, "Cancelled"));
        }
        EXPECT_EQ(zipMembers("T.ZIP", r.data), c.left);
        // README.TXT must keep its contents in each case, also after the archive was rewritten
        // without FIRST.TXT.
        EXPECT_EQ(zipMember("T.ZIP", "README.TXT", r.data), readmeText);
    }
}

TEST(ArchiveCommandsTerminal, F5TransfersArcMembersIntoTheZipAtTheOtherCursor) {
    CommandRun r;
    ASSERT_TRUE(r.archive({"arc", "a", "T.ARC", "FIRST.TXT", "README.TXT"}, r.data));
    term::writeHostFile(r.other + "/OLD.TXT", "old\n");
    ASSERT_TRUE(term::makeWith({"zip", "-q", "D.ZIP", "OLD.TXT"}, r.other));
    fs::remove(r.other + "/OLD.TXT");
    ASSERT_TRUE(r.start());
    // Both bars have to be on archives: D.ZIP in the other window as the destination and T.ARC in
    // the active one as the source.
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::End);
    r.s.press(term::Key::Tab);
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.mainScreen());
    r.s.press(term::Key::F5);
    ASSERT_TRUE(r.selection());
    r.s.press(term::Key::Ins);  // moves down by itself
    r.s.press(term::Key::Ins);
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.prompt("Create a new file ? (Y/n): "));
    // Declining a new file sends the members into the archive under the other window's bar.
    r.s.type("n\r");
    ASSERT_TRUE(r.s.waitForText(" PK(X)ARC "));  // the extract's program
    r.s.press(term::Key::Down);                  // ARC
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.mainScreen());  // no key wait after a transfer
    // OLD.TXT is still there, so the transfer added to the archive and did not create it afresh.
    EXPECT_EQ(zipMembers("D.ZIP", r.other), (Strings{"FIRST.TXT", "OLD.TXT", "README.TXT"}));
    EXPECT_EQ(zipMember("D.ZIP", "FIRST.TXT", r.other), firstText);
    EXPECT_EQ(zipMember("D.ZIP", "README.TXT", r.other), readmeText);
    // The source keeps its members: a transfer copies them.
    EXPECT_EQ(arcMembers("T.ARC", r.data), (Strings{"FIRST.TXT", "README.TXT"}));
    EXPECT_TRUE(entriesOf(r.temp).empty());  // the work directory went with all it held
}

TEST(ArchiveCommandsTerminal, F5TransfersZipMembersIntoANewLzhInTheOtherDirectory) {
    CommandRun r;
    ASSERT_TRUE(r.archive({"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"}, r.data));
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.transferToANewArchive());
    EXPECT_TRUE(r.s.waitForText(18, "T"));
    // Only the name part counts.
    ASSERT_TRUE(r.nameTheNewArchive("C:\\ELSEWHERE\\NEW.ZIP", "    LZH    ", 4));
    EXPECT_EQ(entriesOf(r.other), Strings{"NEW.LZH"});
    std::string out = r.box.directory("out");
    // The option w= names the directory to unpack into, so the files do not land beside the
    // archive that is being checked.
    ASSERT_TRUE(term::makeWith({"lhasa", "xqw=" + out, r.other + "/NEW.LZH"}, r.other));
    Strings members = lzhMembers("NEW.LZH", r.other);
    // The tool may show the names in another case than they were stored in, so the comparison is
    // made in upper case.
    for (std::string& m : members) std::transform(m.begin(), m.end(), m.begin(), ::toupper);
    EXPECT_EQ(members, (Strings{"FIRST.TXT", "README.TXT"}));
    Strings extracted = entriesOf(out);
    // The size is asserted because the next lines index both entries. The list is sorted, so the
    // first is FIRST.TXT and the second README.TXT, in upper or lower case alike.
    ASSERT_EQ(extracted.size(), 2u);
    EXPECT_EQ(term::hostFileText(out + "/" + extracted[0]), firstText);
    EXPECT_EQ(term::hostFileText(out + "/" + extracted[1]), readmeText);
    EXPECT_TRUE(entriesOf(r.temp).empty());
}

// Two members of one name in two folders both reach the new archive, under their own paths.
TEST(ArchiveCommandsTerminal, F5KeepsTheMembersFolders) {
    CommandRun r;
    // The files are built outside both windows' directories, and zip runs from here so that the
    // stored paths start at "sub" and "other".
    const std::string made = r.box.directory("made");
    fs::create_directories(made + "/sub/deeper");
    fs::create_directories(made + "/other");
    // The two files share a name but not their contents. If one overwrote the other on the way,
    // the byte comparison would show it even with both names listed.
    term::writeHostFile(made + "/sub/deeper/DEEP.TXT", firstText);
    term::writeHostFile(made + "/other/DEEP.TXT", readmeText);
    ASSERT_TRUE(term::makeWith(
        {"zip", "-q", r.data + "/T.ZIP", "sub/deeper/DEEP.TXT", "other/DEEP.TXT"}, made));
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.transferToANewArchive());
    ASSERT_TRUE(r.nameTheNewArchive("NEW", "    ZIP    ", 2));
    EXPECT_EQ(zipMembers("NEW.ZIP", r.other), (Strings{"other/DEEP.TXT", "sub/deeper/DEEP.TXT"}));
    EXPECT_EQ(zipMember("NEW.ZIP", "sub/deeper/DEEP.TXT", r.other), firstText);
    EXPECT_EQ(zipMember("NEW.ZIP", "other/DEEP.TXT", r.other), readmeText);
    EXPECT_TRUE(entriesOf(r.temp).empty());
}

// Tagged folder entries ("empty/", "sub/", as zip stores folders) come along as folders, with
// the member below one; the transfer ends without a failure's key wait.
TEST(ArchiveCommandsTerminal, F5OfTaggedFolderEntriesBringsThemAsFolders) {
    CommandRun r;
    const std::string made = r.box.directory("made");
    fs::create_directories(made + "/sub");
    fs::create_directories(made + "/empty");
    term::writeHostFile(made + "/sub/DEEP.TXT", firstText);
    // The folders are named one by one and zip gets no -r, so each becomes an entry of its own,
    // and "empty/" is stored although nothing lies below it.
    ASSERT_TRUE(
        term::makeWith({"zip", "-q", r.data + "/T.ZIP", "empty/", "sub/", "sub/DEEP.TXT"}, made));
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::End);
    ASSERT_TRUE(r.mainScreen());
    r.s.press(term::Key::F5);
    ASSERT_TRUE(r.selection());
    // Three tags cover the two folder entries and the file below "sub/".
    for (int i = 0; i < 3; ++i) r.s.press(term::Key::Ins);  // each moves down by itself
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.prompt("Create a new file ? (Y/n): "));
    r.s.type("\r");
    ASSERT_TRUE(r.prompt("Enter destination file name: "));
    r.s.type("NEW\r");
    ASSERT_TRUE(r.s.waitForText("    ZIP    "));
    for (int i = 0; i < 2; ++i) r.s.press(term::Key::Down);
    // With tagged members no mask is asked for, so choosing the type starts the transfer.
    // Returning to the main screen without another key is part of the check.
    r.s.press(term::Key::Enter);
    ASSERT_TRUE(r.mainScreen());
    EXPECT_EQ(zipMembers("NEW.ZIP", r.other), (Strings{"empty/", "sub/", "sub/DEEP.TXT"}));
    EXPECT_EQ(zipMember("NEW.ZIP", "sub/DEEP.TXT", r.other), firstText);
    EXPECT_TRUE(entriesOf(r.temp).empty());
}

TEST(ArchiveCommandsTerminal, F6CreatesAZipAnLzhOrAnArjFromTheOtherWindowsFiles) {
    struct Case {
        const char* type;
        int downs;
        const char* made;
    };
    // `downs` is the number of rows from the first type in the list to the wanted one, so a change
    // to that list's order has to be followed here.
    const Case cases[] = {{"ZIP", 2, "NEW.ZIP"}, {"LZH", 4, "NEW.LZH"}, {"ARJ", 5, "NEW.ARJ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CommandRun r;
        term::writeHostFile(r.other + "/A.TXT", firstText);
        term::writeHostFile(r.other + "/B.TXT", readmeText);
        // This file does not match *.TXT and must be missing from the new archive, which shows
        // that the mask is applied.
        term::writeHostFile(r.other + "/C.DOC", "not this\n");
        ASSERT_TRUE(r.start());
        r.s.press(term::Key::F6);
        ASSERT_TRUE(r.prompt("Enter new arc file name: "));
        r.s.type("NEW\r");
        ASSERT_TRUE(r.s.waitForText("Select archive file type to create..."));
        for (int i = 0; i < c.downs; ++i) r.s.press(term::Key::Down);
        r.s.press(term::Key::Enter);
        ASSERT_TRUE(r.prompt("Enter file mask ==> "));
        r.s.type("*.TXT\r");
        ASSERT_TRUE(r.afterArchiver());
        // The archive appears in the active window's directory, although its files come from the
        // other window, and no work file is left beside it.
        EXPECT_EQ(entriesOf(r.data), Strings{c.made});
        std::string out = r.box.directory("out");
        // Each type is read back with a tool that knows the format, so what is checked is the real
        // archive and not zorbel's own listing of it.
        if (std::string(c.type) == "ZIP") {
            EXPECT_EQ(zipMembers(c.made, r.data), (Strings{"A.TXT", "B.TXT"}));
            EXPECT_EQ(zipMember(c.made, "A.TXT", r.data), firstText);
            EXPECT_EQ(zipMember(c.made, "B.TXT", r.data), readmeText);
        } else if (std::string(c.type) == "ARJ") {
            // arj unpacks into the directory it runs in, hence `out`, and -y answers its questions
            // so that the test cannot hang on one.
            ASSERT_TRUE(term::makeWith({"arj", "e", "-y", r.data + "/" + c.made}, out));
            EXPECT_EQ(entriesOf(out), (Strings{"A.TXT", "B.TXT"}));
            EXPECT_EQ(term::hostFileText(out + "/A.TXT"), firstText);
            EXPECT_EQ(term::hostFileText(out + "/B.TXT"), readmeText);
        } else {
            Strings members = lzhMembers(c.made, r.data);
            for (std::string& m : members) std::transform(m.begin(), m.end(), m.begin(), ::toupper);
            EXPECT_EQ(members, (Strings{"A.TXT", "B.TXT"}));
            ASSERT_TRUE(term::makeWith({"lhasa", "xqw=" + out, r.data + "/" + c.made}, r.data));
            Strings extracted = entriesOf(out);
            ASSERT_EQ(extracted.size(), 2u);
            EXPECT_EQ(term::hostFileText(out + "/" + extracted[0]), firstText);
            EXPECT_EQ(term::hostFileText(out + "/" + extracted[1]), readmeText);
        }
    }
}

TEST(ArchiveCommandsTerminal, ShiftF6MakesALinuxSelfExtractorThatCListsAsZip) {
    CommandRun r;
    ASSERT_TRUE(r.archive({"zip", "-q", "T.ZIP", "FIRST.TXT", "README.TXT"}, r.data));
    ASSERT_TRUE(r.start());
    r.s.press(term::Key::End);
    r.s.press(term::Key::F6, term::shift);
    // This question takes a single key on row 23, so "y" is typed without Enter, unlike the
    // answers on row 19.
    ASSERT_TRUE(r.s.waitForText(23, "Do you really want to do this (y/N) ?"));
    r.s.type("y");
    // The program that makes the self-extractor ends with a different wait text from the
    // archivers, so it is passed in.
    ASSERT_TRUE(r.afterArchiver("Press any key to continue..."));
    EXPECT_EQ(entriesOf(r.data), (Strings{"T.EXE", "T.ZIP"}));
    // unzip finds a ZIP's directory from the end of the file, so it reads the members despite the
    // program code in front of them.
    EXPECT_EQ(zipMembers("T.EXE", r.data), (Strings{"FIRST.TXT", "README.TXT"}));
    // The program runs and unpacks itself.
    std::string out = r.box.directory("out");
    // Run as a host program, T.EXE takes -d as unzip does. Unpacking into `out` leaves DATA
    // unchanged for the keys that follow.
    ASSERT_TRUE(term::makeWith({r.data + "/T.EXE", "-d", out}, r.data));
    EXPECT_EQ(term::hostFileText(out + "/FIRST.TXT"), firstText);
    // C lists it as it lists a DOS self-extractor.
    r.s.press(term::Key::End);  // the windows were read again: T.ZIP, then T.EXE before it
    r.s.press(term::Key::Up);
    r.s.type("c");
    ASSERT_TRUE(r.selection());
    EXPECT_TRUE(r.s.waitForText(14, "Archive file type: ZIP"));
    EXPECT_TRUE(r.s.waitForText(14, "T.EXE"));
    // Leaves the member list without choosing, and the return to the main screen shows that
    // listing alone started no archiver.
    r.s.press(term::Key::Esc);
    ASSERT_TRUE(r.mainScreen());
}

}  // namespace
