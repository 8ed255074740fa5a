// The first-run viewer setting README: the README program of the archiver directory shows the
// file with $PAGER, from the first start on.
#include <string>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

TEST(ReadmeViewerTerminal, FirstRunViewerShowsTheFileWithThePager) {
    struct Case {
        const char* what;
        bool firstRunScreen;
        const char* viewer;  // in ZORBEL.DEF
        const char* pager;
    } cases[] = {
        {"accepted on the first-run screen", true, "", "cat"},
        {"ZORBEL.DEF as the first run writes it", false, "README", "cat"},
        // An older ZORBEL.DEF names a viewer of its own; that one runs, not README.
        {"ZORBEL.DEF naming another viewer", false, "cat", "false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool firstRunScreen = c.firstRunScreen;
        term::Sandbox box;
        // zzz.txt sorts last in the program directory (after the link zorbel), where the first
        // window starts.
        ASSERT_TRUE(term::makeTree(
            box.drive('C'),
            {term::dir("ZORBEL"), term::textFile("ZORBEL/zzz.txt", "shown by the pager\n")}));
        term::ZorbelSetup setup;
        setup.writeDefaults = !firstRunScreen;
        setup.defaults[0] = c.viewer;
        term::Options o = term::zorbelOptions(box, setup);
        o.environment.emplace_back("PAGER", c.pager);
        term::Session s;
        ASSERT_TRUE(s.start(o)) << s.error();
        ASSERT_TRUE(s.waitForText(24, "Press any key to continue"));
        s.type(" ");
        if (firstRunScreen) {
            ASSERT_TRUE(s.waitForText(2, "[ Zorbel Configuration Options ]"));
            ASSERT_TRUE(s.waitUntil(
                [](const term::Session& t) {
                    return t.cursor() == std::pair<int, int>{4, 28} &&
                           t.rowText(20).find("Return to startup path") != std::string::npos;
                },
                "the whole configuration form"));
            for (int i = 0; i < 11; ++i) s.press(term::Key::Enter);
            ASSERT_TRUE(s.waitForText(11, "Is this information correct? Y"));
            s.press(term::Key::Enter);
        }
        ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
        s.press(term::Key::End);
        s.type("e");
        ASSERT_TRUE(s.waitForText("shown by the pager"));
        ASSERT_TRUE(s.waitForText("Press any key to continue..."));
        EXPECT_EQ(s.screenText().find("not found"), std::string::npos) << s.dump();
    }
}

}  // namespace
