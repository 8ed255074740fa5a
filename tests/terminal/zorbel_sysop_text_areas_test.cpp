// Today's area lists in a real terminal. A Maximus 3 board: its FILEAREA.CTL names a CD-ROM
// area on drive D by a Linux path, with the area's list kept on drive C (FileList). Picking it
// with P, editing one description and leaving writes that list and its backup; the area's own
// directory is left as it was. A Husky point: the file echo htick tosses into a Linux
// directory is picked from its fidoconfig, and its FILES.BBS edited there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// Checks that areas named in two kinds of configuration text can be picked in sysop mode, and that
// an edited description goes to the list that belongs to the area. Both tests fill drives C and D
// of a sandbox, set the defaults before the session starts, pick an area with P, change one entry
// with Alt-E and compare the files on the host as whole texts. In the first the list lies on
// another drive than its files and is written on leaving the area; in the second it lies beside
// them and is checked once the program has been quit.
const std::string cdList =
    "-- Games CD, disc one\r\n"
    "DOOM.ZIP Old description\r\n"
    "KEEN.ZIP Commander Keen\r\n";
// Names DOOM.ZIP too, but with other words, so a program that read this list instead of the one on
// drive C would fail the wait for "Old description".
const std::string discOwnList = "DOOM.ZIP the disc's own list, never written\r\n";

TEST(ZorbelSysopMaximus, AnAreasListKeptElsewhereIsEditedInItsOwnFile) {
    term::Sandbox box;
    const std::string c = box.drive('C');
    const std::string d = box.drive('D');
    // A host path that belongs to neither drive, used to see how the area list shows a directory
    // without a drive letter.
    const std::string outside = box.root() + "/nodrive";
    ASSERT_TRUE(term::makeTree(
        d, {term::file("cdrom/games/DOOM.ZIP", 1000), term::file("cdrom/games/KEEN.ZIP", 2000),
            term::textFile("cdrom/games/FILES.BBS", discOwnList)}));
    // The paths are written in three ways: relative ones, which come out under C:\MAX, a host path
    // below drive D, and one outside the drives. The Include line says etc\cdareas.ctl while the
    // file is ETC/CDAREAS.CTL, so it has to be found whatever the case of its letters.
    ASSERT_TRUE(term::makeTree(
        c, {term::textFile("MAX/FILEAREA.CTL",
                           "% The file areas of a test board\r\n"
                           "FileArea 1\r\n"
                           "    Desc     Uploads\r\n"
                           "    Download file\\uploads\\\r\n"
                           "End FileArea\r\n"
                           "Include etc\\cdareas.ctl\r\n"),
            term::textFile("MAX/ETC/CDAREAS.CTL",
                           "FileArea cd.1\r\n"
                           "    Desc     Games CD\r\n"
                           "    Download " +
                               d +
                               "/cdrom/games\r\n"
                               "    FileList lists\\cd1.bbs\r\n"
                               "    Type     CD\r\n"
                               "End FileArea\r\n"
                               "FileArea gone\r\n"
                               "    Desc     Elsewhere\r\n"
                               "    Download " +
                               outside +
                               "\r\n"
                               "End FileArea\r\n"),
            term::dir("MAX/file/uploads"), term::textFile("MAX/lists/cd1.bbs", cdList),
            term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
    term::ZorbelSetup setup;
    // The directory that holds FILEAREA.CTL.
    setup.defaults[4] = "C:\\MAX\\";
    setup.defaults[8] = "7";
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
    ASSERT_TRUE(term::enterSysopMode(s));

    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    // Rows 6 to 8 follow the order of the configuration: the area of the main file, then the two
    // of the included one.
    ASSERT_TRUE(s.waitForText(6, "C:\\MAX\\file\\uploads"));
    ASSERT_TRUE(s.waitForText(7, "D:\\cdrom\\games"));
    // Compares no more than the first 24 characters of the path, so the test does not depend on
    // where a long sandbox path is cut.
    ASSERT_TRUE(s.waitForText(8, "[no drive] " + outside.substr(0, 24)));
    // One step down from row 6 reaches the CD area on row 7.
    s.press(term::Key::Down);
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(12, "List:  C:\\MAX\\lists\\cd1.bbs"));
    ASSERT_TRUE(s.waitForText(20, "Old description"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    s.alt('e');
    ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
    s.type("Doom, shareware episode");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(20, "Doom, shareware episode"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_EQ(term::hostFileText(c + "/MAX/lists/cd1.bbs"), cdList)
        << "nothing written before leaving";

    // Leaving the area writes its list: P, Esc in the list, and the root of C typed.
    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText("Enter new path ==> "));
    s.type("C:\\");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(23, "FILES.BBS not found...make one (y/N) ?"));
    s.type("n");
    // Waiting for the new directory and the prompt makes sure the area has been left before its
    // files are compared.
    ASSERT_TRUE(s.waitForText(12, "Path:  C:\\"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    // The comment line and the KEEN.ZIP entry come through the rewrite unchanged.
    EXPECT_EQ(term::hostFileText(c + "/MAX/lists/cd1.bbs"),
              "-- Games CD, disc one\r\n"
              "DOOM.ZIP Doom, shareware episode\r\n"
              "KEEN.ZIP Commander Keen\r\n");
    // The backup stands beside the list and takes its name, cd1.bbs becoming cd1.BAK.
    EXPECT_EQ(term::hostFileText(c + "/MAX/lists/cd1.BAK"), cdList);
    EXPECT_EQ(term::hostFileText(d + "/cdrom/games/FILES.BBS"), discOwnList);
    // Together with the unchanged list above, this shows that neither a list nor a backup was
    // written into the area's own directory.
    EXPECT_FALSE(std::filesystem::exists(d + "/cdrom/games/FILES.BAK"));
    ASSERT_TRUE(term::quitZorbel(s));
}

TEST(ZorbelSysopHusky, AFileEchoOfTheFidoconfigIsPickedAndItsFilesBbsEdited) {
    term::Sandbox box;
    const std::string c = box.drive('C');
    const std::string d = box.drive('D');
    const std::string echo = d + "/fido/fileecho/nodelist";
    // NODEDIFF.A19 is listed without a file of that name in the directory; its line must still
    // survive the rewrite.
    const std::string list = "NODELIST.Z12 Nodelist, day 012\r\nNODEDIFF.A19 Nodediff\r\n";
    ASSERT_TRUE(term::makeTree(d, {term::file("fido/fileecho/nodelist/NODELIST.Z12", 5000),
                                   term::textFile("fido/fileecho/nodelist/FILES.BBS", list)}));
    // The echo's directory is given as a host path and must appear as D:\fido\fileecho\nodelist.
    // PASSED is a passthrough area, which has no directory to name.
    ASSERT_TRUE(term::makeTree(
        c, {term::textFile("FIDO/config",
                           "# fidoconfig of a test point\r\n"
                           "address 2:5020/9999.1\r\n"
                           "FileArea NODELIST " +
                               echo +
                               " -a 2:5020/9999.1 -d \"Nodelists\"\r\n"
                               "FileArea PASSED passthrough -d \"Not kept here\"\r\n"),
            term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
    term::ZorbelSetup setup;
    // Here the setting names the configuration file itself, FIDO/config, in capitals and with a
    // backslash at the end, not the directory it is in.
    setup.defaults[4] = "C:\\FIDO\\CONFIG\\";
    setup.defaults[8] = "8";
    term::Session s;
    ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));
    ASSERT_TRUE(term::enterSysopMode(s));

    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    ASSERT_TRUE(s.waitForText(6, "D:\\fido\\fileecho\\nodelist"));
    ASSERT_TRUE(s.waitForText(6, "Nodelists"));
    // NODELIST is on the first row, so Enter takes it without moving the bar.
    s.press(term::Key::Enter);
    // The path is compared up to "node", leaving the rest of a long name out of the check.
    ASSERT_TRUE(s.waitForText(12, "Path:  D:\\fido\\fileecho\\node"));
    ASSERT_TRUE(s.waitForText(20, "Nodelist, day 012"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    s.alt('e');
    ASSERT_TRUE(s.waitForText("[ Enter Description ]"));
    s.type("Nodelist of day 012");
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(20, "Nodelist of day 012"));
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    // The area is not left first: quitting with a changed list has to write it as well.
    ASSERT_TRUE(term::quitZorbel(s));

    EXPECT_EQ(term::hostFileText(echo + "/FILES.BBS"),
              "NODELIST.Z12 Nodelist of day 012\r\nNODEDIFF.A19 Nodediff\r\n");
    // The backup holds the list as it was before the edit.
    EXPECT_EQ(term::hostFileText(echo + "/FILES.BAK"), list);
}

}  // namespace
