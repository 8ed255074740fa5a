// FILES.BBS lists in a real terminal: Alt-E, Alt-A and Alt-R, then leaving the directory
// writes FILES.BBS and FILES.BAK; a list that cannot be written is kept; a hang-up and a
// termination still write the changed list.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

const std::string originalList =
    "-- Area one, kept as it is\r\n"
    "A.ZIP Old text\r\n"
    "B.ZIP Bee\r\n"
    "      more about bee\r\n";

class ZorbelSysopLists : public testing::Test {
  protected:
    void SetUp() override {
        c = box.drive('C');
        area = c + "/FILES/AREA";
        ASSERT_TRUE(term::makeTree(
            c, {term::textFile("BBS/GENERIC.CTL", "C:\\FILES\\AREA Area_one\r\n"),
                term::file("FILES/AREA/A.ZIP", 100), term::file("FILES/AREA/B.ZIP", 200),
                term::file("FILES/AREA/NEW.ZIP", 300),
                term::textFile("FILES/AREA/FILES.BBS", originalList)}));
        term::ZorbelSetup setup = term::genericBbsSetup();
        term::Options o = term::zorbelOptions(box, setup);
        o.environment.push_back({"SHELL", "/bin/sh"});  // Alt-O's shell
        // Both windows start in the program directory: a list there asks nothing.
        ASSERT_TRUE(
            term::makeTree(c, {term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
        ASSERT_TRUE(term::enterSysopMode(s));
        // P picks the one area.
        s.type("p");
        ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
        s.press(term::Key::Enter);
        ASSERT_TRUE(s.waitForText(12, "C:\\FILES\\AREA"));
        ASSERT_TRUE(s.waitForText(20, "Old text"));
        ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    }

    void editDescription(const std::string& text) {
        s.alt('e');
        ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
        s.type(text);
        s.press(term::Key::Enter);
        ASSERT_TRUE(s.waitForText(20, text));
        ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    }

    // P, Esc in the area list, and the root of C typed at the path prompt; C:\ has no list.
    void leaveForTheRoot() {
        s.type("p");
        ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
        s.press(term::Key::Esc);
        ASSERT_TRUE(s.waitForText("Enter new path ==> "));
        s.type("C:\\");
        s.press(term::Key::Enter);
    }

    void quit() {
        s.alt('x');
        ASSERT_TRUE(s.waitForText("Are you sure?"));
        s.type("y");
        EXPECT_EQ(s.waitForExit(), 0);
    }

    void endWhileAChildRuns(int signal, int exitCode);

    term::Sandbox box;
    term::Session s;
    std::string c, area;
};

// A hang-up or a shutdown while a child runs (Alt-O's shell, deaf to SIGTERM until it is told
// to end): the changed list is on disk at once, while the child still runs; the program waits
// for the child and ends after it as the signal ends it.
void ZorbelSysopLists::endWhileAChildRuns(int signal, int exitCode) {
    editDescription("Saved while a child ran");
    s.alt('o');
    ASSERT_TRUE(s.waitForText("Type EXIT to return..."));
    const std::string go = c + "/GO";
    s.type("trap '' TERM; echo RE''ADY; while [ ! -e '" + go + "' ]; do sleep 0.05; done; exit\r");
    ASSERT_TRUE(s.waitForText("READY"));
    ASSERT_EQ(kill(s.pid(), signal), 0);
    const std::string written =
        "-- Area one, kept as it is\r\nA.ZIP Saved while a child ran\r\nB.ZIP Bee\r\n"
        "      more about bee\r\n";
    EXPECT_TRUE(s.waitUntil(
        [&](const term::Session&) { return term::hostFileText(area + "/FILES.BBS") == written; },
        "the list written while the child runs", std::chrono::seconds(10)));
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), originalList);
    EXPECT_EQ(s.waitForExit(std::chrono::milliseconds(0)), -1) << "the child still runs";
    std::ofstream(go) << "go";
    EXPECT_EQ(s.waitForExit(), exitCode);
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), written);
}

TEST_F(ZorbelSysopLists, EditAddAndRemoveThenLeavingWritesFilesBbsAndFilesBak) {
    editDescription("New text");

    s.alt('a');
    ASSERT_TRUE(s.waitForText(23, "Select file to enter, <Esc> exits"));
    ASSERT_TRUE(s.waitForText(10, "C:\\FILES\\AREA"));
    s.type("N");  // the bar to NEW.ZIP
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
    s.type("Brand new");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("NEW.ZIP         300"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    s.press(term::Key::Down);
    // The box grows a row for the line that carries Bee on.
    ASSERT_TRUE(s.waitForText(19, "Bee"));
    ASSERT_TRUE(s.waitForText(20, "more about bee"));
    s.alt('r');
    ASSERT_TRUE(s.waitForText(20, "Brand new"));  // NEW.ZIP moved up under the cursor
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), originalList)
        << "nothing written before leaving";

    leaveForTheRoot();
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(12, "C:\\"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "-- Area one, kept as it is\r\nA.ZIP New text\r\nNEW.ZIP Brand new\r\n");
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), originalList);
    quit();
}

TEST_F(ZorbelSysopLists, AListThatCannotBeWrittenIsReportedAndLosesNothing) {
    ASSERT_EQ(chmod((area + "/FILES.BBS").c_str(), 0444), 0);  // read-only, also for root
    editDescription("New text");
    leaveForTheRoot();
    ASSERT_TRUE(s.waitForText(23, "Error making FILES.BBS...press any key"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not written...drop the changes (y/N) ?"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_TRUE(s.waitForText(12, "C:\\FILES\\AREA")) << "the window stays with its list";
    EXPECT_TRUE(s.waitForText(20, "New text"));
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), originalList);

    // Writable again, the next leave writes it.
    ASSERT_EQ(chmod((area + "/FILES.BBS").c_str(), 0644), 0);
    leaveForTheRoot();
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_NE(term::hostFileText(area + "/FILES.BBS").find("A.ZIP New text\r\n"),
              std::string::npos);
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), originalList);
    quit();
}

TEST_F(ZorbelSysopLists, AHangUpStillWritesTheChangedList) {
    editDescription("Saved on hang-up");
    kill(s.pid(), SIGHUP);
    EXPECT_EQ(s.waitForExit(), 1);
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "-- Area one, kept as it is\r\nA.ZIP Saved on hang-up\r\nB.ZIP Bee\r\n"
              "      more about bee\r\n");
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), originalList);
}

TEST_F(ZorbelSysopLists, ATerminationWritesTheChangedListAndRestoresTheTerminal) {
    editDescription("Saved on shutdown");
    kill(s.pid(), SIGTERM);
    EXPECT_EQ(s.waitForExit(), 128 + SIGTERM);
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "-- Area one, kept as it is\r\nA.ZIP Saved on shutdown\r\nB.ZIP Bee\r\n"
              "      more about bee\r\n");
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), originalList);
    // The normal screen is back, without the program's screen on it.
    EXPECT_EQ(s.screenText().find("Enter command, F1 for help"), std::string::npos);
    EXPECT_NE(s.rawOutput().find("\x1b[?1049l"), std::string::npos);
}

TEST_F(ZorbelSysopLists, ATerminationWhileAChildRunsWritesTheListAtOnce) {
    endWhileAChildRuns(SIGTERM, 128 + SIGTERM);
}

TEST_F(ZorbelSysopLists, AHangUpWhileAChildRunsWritesTheListAtOnce) {
    endWhileAChildRuns(SIGHUP, 1);
}

// Two areas side by side: a copy adds the line to the other list and keeps it here, a move
// takes it along; both lists are written once the windows are read again.
TEST(ZorbelSysopTwoAreas, ACopyKeepsTheLineAndAMoveTakesItAlong) {
    term::Sandbox box;
    const std::string c = box.drive('C');
    const std::string one = c + "/FILES/ONE", two = c + "/FILES/TWO";
    ASSERT_TRUE(term::makeTree(
        c,
        {term::textFile("BBS/GENERIC.CTL",
                        "C:\\FILES\\ONE Area_one\r\nC:\\FILES\\TWO Area_two\r\n"),
         term::file("FILES/ONE/COPY.ZIP", 10), term::file("FILES/ONE/MOVE.ZIP", 20),
         term::textFile("FILES/ONE/FILES.BBS",
                        "COPY.ZIP To be copied\r\n   its second line\r\nMOVE.ZIP To be moved\r\n"),
         term::file("FILES/TWO/OLD.ZIP", 30),
         term::textFile("FILES/TWO/FILES.BBS", "OLD.ZIP Already here\r\n"),
         term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
    term::ZorbelSetup setup = term::genericBbsSetup();
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
    ASSERT_TRUE(term::enterSysopMode(s));
    // The right window to area two, the left one to area one.
    s.press(term::Key::Tab);
    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    s.press(term::Key::Down);
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(12, "C:\\FILES\\TWO"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    s.press(term::Key::Tab);
    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(12, "C:\\FILES\\ONE"));
    ASSERT_TRUE(s.waitForText(19, "To be copied"));  // the box grown for its second line
    ASSERT_TRUE(s.waitForText(20, "its second line"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    s.alt('c');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("COPY.ZIP\r");
    // Both windows read again: the right one shows the copy, the left one its two files.
    ASSERT_TRUE(s.waitForText(4, "│COPY.ZIP"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(one + "/FILES.BBS"),
              "COPY.ZIP To be copied\r\n   its second line\r\nMOVE.ZIP To be moved\r\n")
        << "the copied file is still here, and so is its line";
    EXPECT_EQ(term::hostFileText(two + "/FILES.BBS"),
              "OLD.ZIP Already here\r\nCOPY.ZIP To be copied\r\n   its second line\r\n");

    s.alt('m');
    ASSERT_TRUE(s.waitForText("Enter file mask ==> "));
    s.type("MOVE.ZIP\r");
    ASSERT_TRUE(s.waitForText(5, "│MOVE.ZIP"));
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            return t.rowText(2).find("[Entries:   1]") != std::string::npos;
        },
        "the left window with one entry"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(one + "/FILES.BBS"),
              "COPY.ZIP To be copied\r\n   its second line\r\n");
    EXPECT_EQ(term::hostFileText(two + "/FILES.BBS"),
              "OLD.ZIP Already here\r\nCOPY.ZIP To be copied\r\n   its second line\r\n"
              "MOVE.ZIP To be moved\r\n");
    EXPECT_EQ(term::hostFileText(two + "/MOVE.ZIP").size(), 20u);

    s.alt('x');
    ASSERT_TRUE(s.waitForText("Are you sure?"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace

namespace {

// Alt-D on the last entry of the list, the cursor on it: the file and its lines go, and the
// window is read again with the cursor on the entry before.
TEST_F(ZorbelSysopLists, DeletingTheLastEntryUnderTheCursor) {
    s.press(term::Key::Down);
    ASSERT_TRUE(s.waitForText(19, "Bee"));
    s.alt('d');
    ASSERT_TRUE(s.waitForText("Do you really want to do this? "));
    s.type("y");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("[ Default: B.ZIP ]"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(2, "[Entries:   1]"));
    ASSERT_TRUE(s.waitForText(20, "Old text"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "-- Area one, kept as it is\r\nA.ZIP Old text\r\n");
    struct stat info;
    EXPECT_NE(stat((area + "/B.ZIP").c_str(), &info), 0);
    quit();
}

}  // namespace

// Both windows on the area: Alt-D in one writes its list before the other reads the directory
// again, so the other window drops the deleted file too instead of showing it "Missing".
TEST_F(ZorbelSysopLists, DeletingWithBothWindowsOnTheAreaLeavesBothListsRight) {
    s.press(term::Key::Tab);
    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(12, "C:\\FILES\\AREA        "));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    s.press(term::Key::Tab);
    s.press(term::Key::Down);
    ASSERT_TRUE(s.waitForText(19, "Bee"));
    s.alt('d');
    ASSERT_TRUE(s.waitForText("Do you really want to do this? "));
    s.type("y");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("[ Default: B.ZIP ]"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitUntil(
        [](const term::Session& t) {
            const std::string row = t.rowText(2);
            size_t first = row.find("[Entries:   1]");
            return first != std::string::npos &&
                   row.find("[Entries:   1]", first + 1) != std::string::npos;
        },
        "both windows to hold one entry"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(s.screenText().find("Missing"), std::string::npos) << s.dump();
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "-- Area one, kept as it is\r\nA.ZIP Old text\r\n");
    ASSERT_TRUE(term::quitZorbel(s));
    EXPECT_EQ(s.rawOutput().find("was changed since it was read"), std::string::npos);
}

// An entry of ten lines: the box grows over the view area for six of them and names the
// rest; Alt-E shows every line; R with the edit unwritten asks first, N keeps the edit, Y drops
// it, and leaving then writes nothing.
TEST_F(ZorbelSysopLists, ATenLineEntryInTheBoxAndTheEditorAndRAsksBeforeDropping) {
    std::string list = "TEN.ZIP Line 1\r\n";
    for (int i = 2; i <= 10; ++i) list += "        Line " + std::to_string(i) + "\r\n";
    list += "A.ZIP Old text\r\n";
    { std::ofstream(area + "/FILES.BBS", std::ios::binary) << list; }
    s.type("r");
    ASSERT_TRUE(s.waitForText(2, "[Entries:   2]"));
    s.press(term::Key::Home);  // R kept the highlight on A.ZIP
    ASSERT_TRUE(s.waitForText(15, "Line 1"));
    for (int i = 2; i <= 6; ++i) ASSERT_TRUE(s.waitForText(14 + i, "Line " + std::to_string(i)));
    ASSERT_TRUE(s.waitForText(21, "4 more lines: Alt-E shows all"));
    ASSERT_TRUE(s.waitForText(14, "File Description"));

    s.alt('e');
    ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
    ASSERT_TRUE(s.waitForText(20, "Line 10")) << s.dump();
    s.press(term::Key::Down);
    s.type("Second!");
    s.ctrl('j');
    ASSERT_TRUE(s.waitForText(16, "Second!"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    s.type("r");
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not written...drop the changes (y/N) ?"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_TRUE(s.waitForText(16, "Second!")) << "the edit is kept";
    s.type("r");
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not written...drop the changes (y/N) ?"));
    s.type("y");
    ASSERT_TRUE(s.waitForText(16, "Line 2"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    // A one-line entry puts the box back on its three rows.
    s.press(term::Key::Down);
    ASSERT_TRUE(s.waitForText(20, "Old text"));
    ASSERT_TRUE(s.waitForText(19, "File Description"));
    EXPECT_EQ(s.rowText(15).find("Line"), std::string::npos) << s.dump();

    leaveForTheRoot();
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
    s.type("n");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), list);
    EXPECT_FALSE(std::ifstream(area + "/FILES.BAK").good()) << "nothing was written";
    quit();
}
