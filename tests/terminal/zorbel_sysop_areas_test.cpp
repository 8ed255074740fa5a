// Sysop mode in a real terminal: Alt-S without a BBS, and a GENERIC.CTL written by the real
// tovlin whose area is picked with P.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

// Starts zorbel and waits for the command prompt behind the opening box.
testing::AssertionResult startZorbel(term::Session& s, term::Sandbox& box,
                                     const term::ZorbelSetup& setup) {
    if (!s.start(term::zorbelOptions(box, setup))) return testing::AssertionFailure() << s.error();
    return term::passOpeningBox(s);
}

TEST(ZorbelSysopAreas, AltSWithoutABbsStaysInNormalMode) {
    term::Sandbox box;
    box.drive('C');
    term::Session s;
    ASSERT_TRUE(startZorbel(s, box, {}));
    EXPECT_TRUE(s.waitForText(0, "[ Normal Mode ]"));
    s.alt('s');
    ASSERT_TRUE(s.waitForText(23, "No BBS System specified...press any key"));
    EXPECT_TRUE(s.waitForText(0, "[ Normal Mode ]"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_TRUE(s.waitForText(0, "[ Normal Mode ]"));
    s.alt('x');
    ASSERT_TRUE(s.waitForText("Are you sure?"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0);
}

TEST(ZorbelSysopAreas, MissingGenericCtlIsReportedAndTriedAgainOnTheNextAltS) {
    term::Sandbox box;
    const std::string c = box.drive('C');
    ASSERT_TRUE(term::makeTree(c, {term::dir("BBS")}));
    term::ZorbelSetup setup = term::genericBbsSetup();
    term::Session s;
    ASSERT_TRUE(startZorbel(s, box, setup));
    s.alt('s');
    ASSERT_TRUE(s.waitForText(23, "GENERIC.CTL not found...press any key"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "Error reading system files...press any key"));
    s.type(" ");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    EXPECT_TRUE(s.waitForText(0, "[ Normal Mode ]"));

    ASSERT_TRUE(term::makeTree(c, {term::textFile("BBS/GENERIC.CTL", "C:\\BBS Control_files\r\n"),
                                   term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
    ASSERT_TRUE(term::enterSysopMode(s));
    s.alt('x');
    ASSERT_TRUE(s.waitForText("Are you sure?"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0);
}

TEST(ZorbelSysopAreas, AreaFromTovlinsGenericCtlPickedWithP) {
    term::Sandbox box;
    const std::string c = box.drive('C');
    ASSERT_TRUE(term::makeTree(
        c, {term::dir("BBS"), term::dir("FILES/UPLOADS"), term::file("FILES/UPLOADS/NEW.ZIP", 1234),
            term::textFile("FILES/UPLOADS/FILES.BBS", "NEW.ZIP Fresh from a caller\r\n")}));

    // tovlin run in C:\BBS offers that directory (skipped here), then the two FILES
    // directories, the subdirectory first.
    {
        term::Session t;
        term::Options o;
        o.program = term::tovlinBinary();
        o.arguments = {"C:"};
        o.drives = box.dosDrives();
        o.workingDirectory = c + "/BBS";
        ASSERT_TRUE(t.start(o)) << t.error();
        const std::vector<std::pair<std::string, std::string>> answers = {
            {"C:\\BBS", "S"}, {"C:\\FILES\\UPLOADS", "DNew uploads\r"}, {"C:\\FILES", "N"}};
        for (const auto& [path, keys] : answers) {
            ASSERT_TRUE(t.waitForRow(6, "    Path: " + path));
            ASSERT_TRUE(t.waitForRow(14, "    S)kip, N)ext, D)escription, Q)uit ?"));
            t.type(keys.substr(0, 1));
            if (keys[0] == 'D') {
                ASSERT_TRUE(t.waitForRow(14, "    Enter Description..."));
                t.type(keys.substr(1));
            }
        }
        ASSERT_TRUE(t.waitForRow(14, "    S)ave or A)bandon ?"));
        t.type("S");
        ASSERT_EQ(t.waitForExit(), 0);
    }

    term::ZorbelSetup setup = term::genericBbsSetup();
    term::Options o = term::zorbelOptions(box, setup);
    // The program directory is where both windows start: a list there asks nothing.
    ASSERT_TRUE(term::makeTree(c, {term::textFile("ZORBEL/FILES.BBS", "ZORBEL.DEF Settings\r\n")}));
    term::Session s;
    ASSERT_TRUE(s.start(o)) << s.error();
    ASSERT_TRUE(term::passOpeningBox(s));

    ASSERT_TRUE(term::enterSysopMode(s));
    ASSERT_TRUE(s.waitForText("Settings"));  // the description of the list's entry

    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    // The status line may arrive after the list.
    EXPECT_TRUE(s.waitForText(23, "Select system directory"));
    // tovlin's line "C:\\FILES\\UPLOADS New_uploads" and, for N, "C:\\FILES " without a name.
    std::string first = "C:\\FILES\\UPLOADS";
    first += std::string(35 - first.size(), ' ') + " New uploads";
    EXPECT_NE(s.rowText(6).find(first), std::string::npos) << s.rowText(6);
    EXPECT_NE(s.rowText(7).find("C:\\FILES" + std::string(27 + 1 + 34, ' ')), std::string::npos)
        << s.rowText(7);

    // Esc leads to the ordinary prompt; nothing typed keeps the window where it is.
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText("Enter new path ==> "));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));

    s.type("p");
    ASSERT_TRUE(s.waitForText(5, "Select BBS System Directory"));
    s.press(term::Key::Enter);
    ASSERT_TRUE(s.waitForText("NEW.ZIP"));
    ASSERT_TRUE(s.waitForText("Fresh from a caller"));
    ASSERT_TRUE(s.waitForText(12, "C:\\FILES\\UPLOADS"));

    s.alt('x');
    ASSERT_TRUE(s.waitForText("Are you sure?"));
    s.type("y");
    EXPECT_EQ(s.waitForExit(), 0);
}

}  // namespace
