// Descriptions from the archives in a real terminal: a new list made from the archives of an
// area, Alt-A offering an archive's FILE_ID.DIZ, and Alt-U on 50 archives and a list naming
// 20 of them, run twice. The archives are made by zip at test time.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// Runs the program in sysop mode on one area of a sandboxed drive C and compares what the screen
// shows with the text of FILES.BBS and FILES.BAK on the host. SetUp lays out the board, a test
// then puts its archives and perhaps a FILES.BBS into the area, and start comes last, because it
// picks the area with P and the program reads it there and then. Whether a FILES.BBS exists at
// that moment decides what follows: a question about making one, or the list itself. The signal
// tests share one body, endDuringTheRun, which interrupts a run over 300 archives.
class ZorbelSysopDescriptions : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v zip >/dev/null") != 0) GTEST_SKIP() << "zip missing";
        c = box.drive('C');
        area = c + "/FILES/AREA";
        // README.TXT is there as a file without a description to unpack, so the tests can tell
        // "added" from "added with a description".
        ASSERT_TRUE(
            term::makeTree(c, {term::textFile("BBS/GENERIC.CTL", "C:\\FILES\\AREA Area_one\r\n"),
                               term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n"),
                               term::textFile("FILES/AREA/README.TXT", "no archive\r\n")}));
    }
    // Archives T1.ZIP .. Tn.ZIP in the area, each with a three-line FILE_ID.DIZ.
    void makeArchives(int count) {
        // FILE_ID.DIZ is rewritten for every archive, so T2.ZIP says "Tool 2", and removed at the
        // end so that it is not itself a file of the area. The doubled backslashes leave \r\n for
        // the shell's printf to turn into line ends.
        std::string script = "cd '" + area + "' && for i in $(seq 1 " + std::to_string(count) +
                             "); do printf 'Tool %d\\r\\nline two\\r\\nline three\\r\\n' $i > "
                             "FILE_ID.DIZ; zip -q -X T$i.ZIP FILE_ID.DIZ; done; rm FILE_ID.DIZ";
        ASSERT_EQ(std::system(script.c_str()), 0);
    }
    void start() {
        term::Options o = term::zorbelOptions(box, term::genericBbsSetup());
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
        ASSERT_TRUE(term::enterSysopMode(s));
        s.type("p");
        ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
        // No wait after this Enter: the next screen depends on whether the test wrote a FILES.BBS,
        // so the test waits for the one it expects.
        s.press(term::Key::Enter);
    }
    void quit() { ASSERT_TRUE(term::quitZorbel(s)); }
    void endDuringTheRun(bool newList, int signal, int exitCode);

    // Declared before s and therefore destroyed after it, so the sandbox outlives the session
    // started on it.
    term::Sandbox box;
    term::Session s;
    // Host paths set in SetUp; area is the directory that GENERIC.CTL calls C:\FILES\AREA.
    std::string c, area;
};

TEST_F(ZorbelSysopDescriptions, ANewListIsMadeFromTheArchives) {
    makeArchives(2);
    start();
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
    s.type("y");
    ASSERT_TRUE(s.waitForText("Enter file mask, <Enter> for none ==> "));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    ASSERT_TRUE(s.waitForText("T1.ZIP"));
    quit();
    std::string written = term::hostFileText(area + "/FILES.BBS");
    // A new list starts its descriptions after 13 characters: "T1.ZIP" is 6 and 7 blanks follow,
    // so the further lines need 13 blanks to stand under the first.
    const std::string blanks(13, ' ');
    for (const char* n : {"1", "2"}) {
        EXPECT_NE(written.find(std::string("T") + n + ".ZIP       Tool " + n + "\r\n" + blanks +
                               "line two\r\n" + blanks + "line three\r\n"),
                  std::string::npos)
            << written;
    }
    EXPECT_NE(written.find("README.TXT \r\n"), std::string::npos) << "the default, empty here";
    // The list must not have an entry for itself.
    EXPECT_EQ(written.find("FILES.BBS"), std::string::npos);
}

TEST_F(ZorbelSysopDescriptions, AltAOffersTheArchivesDescription) {
    makeArchives(1);
    // With a list in place before start, the program shows it instead of asking to make one.
    ASSERT_TRUE(term::makeTree(c, {term::textFile("FILES/AREA/FILES.BBS", "README.TXT Read\r\n")}));
    start();
    ASSERT_TRUE(s.waitForText(20, "Read"));
    s.alt('a');
    ASSERT_TRUE(s.waitForText(23, "Select file to enter, <Esc> exits"));
    s.type("T");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
    // The box opens already filled from the archive, and the Enter below accepts that text
    // unchanged.
    ASSERT_TRUE(s.waitForText(11, "Tool 1"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    quit();
    // The further lines are indented by 7 here, the length of "T1.ZIP " with its blank, not by the
    // 13 of a newly made list.
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"),
              "README.TXT Read\r\nT1.ZIP Tool 1\r\n       line two\r\n       line three\r\n");
}

TEST_F(ZorbelSysopDescriptions, AltUAddsWhatTheListLacksAndASecondRunNothing) {
    makeArchives(50);
    std::string list;
    for (int i = 1; i <= 20; ++i) {
        std::string name = "T" + std::to_string(i) + ".ZIP";
        // Pads the name to 13 characters: 7 blanks after T1.ZIP, 6 after T20.ZIP.
        list += name + std::string(13 - name.size(), ' ') + "Listed by hand\r\n";
    }
    ASSERT_TRUE(term::makeTree(c, {term::textFile("FILES/AREA/FILES.BBS", list)}));
    start();
    ASSERT_TRUE(s.waitForText(20, "Listed by hand"));
    s.alt('u');
    // T21 to T50 are the 30 with a description; README.TXT, also missing from the list, makes 31.
    ASSERT_TRUE(s.waitForText(23, "31 added, 30 with a description of their own"));
    std::string written = term::hostFileText(area + "/FILES.BBS");
    EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), list);
    // The lines written by hand stay byte for byte at the front, and the additions follow them.
    EXPECT_EQ(written.substr(0, list.size()), list);
    EXPECT_NE(written.find("\r\nT50.ZIP      Tool 50\r\n             line two\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\r\nREADME.TXT \r\n"), std::string::npos);
    s.alt('u');
    ASSERT_TRUE(s.waitForText(23, "0 added, 0 with a description of their own"));
    // Compared while the program still runs and again after quitting, since either the second run
    // or the exit could have rewritten the file.
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), written);
    quit();
    EXPECT_EQ(term::hostFileText(area + "/FILES.BBS"), written);
}

// A hang-up or a shutdown while Alt-U, or the making of a new list, goes through archives
// whose descriptions their tool unpacks (bzip2 members, which zlib does not read, go to unzip):
// the run stops at the archive it is on, the entries made so far are on disk long before the
// last archive would have been reached, none of them with a description cut short, and the
// program ends as the signal says.
void ZorbelSysopDescriptions::endDuringTheRun(bool newList, int signal, int exitCode) {
    const int count = 300;
    // Zip runs once and the other 299 archives are copies of T1.ZIP, which keeps the preparation
    // short. Forty lines make a description long enough for a cut to matter.
    const std::string script = "cd '" + area +
                               "' && for i in $(seq 1 40); do printf 'Tool line %d\\r\\n' $i; "
                               "done > FILE_ID.DIZ && zip -q -X -Z bzip2 T1.ZIP FILE_ID.DIZ && "
                               "rm FILE_ID.DIZ";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 2; i <= count; ++i)
        std::filesystem::copy_file(area + "/T1.ZIP", area + "/T" + std::to_string(i) + ".ZIP");
    // Empty for a new list, so the prefix check below holds trivially and the count of entries
    // starts at offset 0.
    const std::string list = newList ? "" : "README.TXT Read\r\n";
    if (!newList) {
        ASSERT_TRUE(term::makeTree(c, {term::textFile("FILES/AREA/FILES.BBS", list)}));
    }
    start();
    if (newList) {
        ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
        s.type("y");
        ASSERT_TRUE(s.waitForText("Enter file mask, <Enter> for none ==> "));
        s.press(term::Key::Enter);
    } else {
        ASSERT_TRUE(s.waitForText(20, "Read"));
        s.alt('u');
    }
    const std::string lead = newList ? "Reading descriptions..." : "Adding descriptions...";
    // Waits until the number after the lead on row 23 is at least 4, so that some entries are
    // finished before the signal. While no number is there yet, atoi gives 0 and the wait goes on.
    ASSERT_TRUE(s.waitUntil(
        [&](const term::Session& now) {
            const std::string row = now.rowText(23);
            const size_t at = row.find(lead);
            return at != std::string::npos && std::atoi(row.c_str() + at + lead.size()) >= 4;
        },
        "the run under way"));
    ASSERT_EQ(kill(s.pid(), signal), 0);
    // The file is read after the exit, so what is checked is the final state.
    EXPECT_EQ(s.waitForExit(), exitCode);
    const std::string written = term::hostFileText(area + "/FILES.BBS");
    EXPECT_EQ(written.substr(0, list.size()), list);
    if (newList)
        EXPECT_FALSE(std::filesystem::exists(area + "/FILES.BAK"));
    else
        EXPECT_EQ(term::hostFileText(area + "/FILES.BAK"), list) << "the list as it was read";
    int made = 0;
    // Walks the lines behind the original list. Those starting with T are counted as entries;
    // README.TXT and indented lines are passed over. A last line without its \r\n fails the test,
    // as the file would have been cut off in the middle of it.
    for (size_t at = list.size(); at < written.size();) {
        const size_t end = written.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << written;
        const std::string line = written.substr(at, end - at);
        if (line[0] == 'T') {
            ++made;
            EXPECT_NE(line.find(".ZIP"), std::string::npos) << line;
            // The text has to be on the line of the name, so an entry added without its
            // description fails.
            EXPECT_NE(line.find(" Tool line 1"), std::string::npos) << "described whole: " << line;
        }
        at = end + 2;
    }
    EXPECT_GE(made, 2);  // three done, README.TXT maybe one of them
    EXPECT_LT(made, count) << "stopped at the archive it was on";
}

TEST_F(ZorbelSysopDescriptions, AShutdownDuringAltUWritesWhatWasAddedAndEnds) {
    endDuringTheRun(false, SIGTERM, 128 + SIGTERM);
}

TEST_F(ZorbelSysopDescriptions, AHangUpDuringAltUWritesWhatWasAddedAndEnds) {
    // A hang-up ends with plain 1, where SIGTERM gives 128 + 15 = 143.
    endDuringTheRun(false, SIGHUP, 1);
}

TEST_F(ZorbelSysopDescriptions, AShutdownWhileANewListIsMadeWritesWhatWasMadeAndEnds) {
    endDuringTheRun(true, SIGTERM, 128 + SIGTERM);
}

}  // namespace
