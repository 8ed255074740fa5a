/*
 * Tests saving, loading and changing the defaults through the functions that also drive the
 * screen. ScreenSandbox supplies a program directory on PATH and services that record messages and
 * prompts. A test arranges the disk and PATH, calls the function, then checks the result, the
 * recorded texts and the file in bin. Loading without a file or program goes to the first-run
 * screen, which needs scripted keys, so tests that expect a plain load make sure the file is there
 * first.
 */
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/kit/headless.h"
#include "platform/kit/keys.h"
#include "platform/kit/video.h"
#include "platform/kit/window.h"
#include "screen_sandbox.h"

namespace config_test {
namespace {

using config::Settings;

using DefaultsTest = ScreenSandbox;

Settings sample() {
    Settings s;
    s.viewerCommand = "LIST";
    s.tempPath = "C:\\TMP\\";
    s.autosave = "Y";
    s.returnToStartPath = "N";
    s.bbsType = config::bbsOpus110;
    return s;
}

TEST_F(DefaultsTest, SaveShowsItsWindowAndWritesNextToTheProgram) {
    ASSERT_TRUE(config::saveDefaults(sample(), services));
    EXPECT_EQ(defaultsText(),
              "LIST\r\nC:\\TMP\\\r\n\r\n\r\n\r\n\r\nY\r\nN\r\n2\r\n0\r\n0\r\n0\r\n");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(kit::activeWindow(), 0);
}

struct SaveFailure {
    const char* name;
    std::function<void(ScreenSandbox&)> arrange;
    std::string message;
};

TEST_F(DefaultsTest, SaveFailuresAreShownAndReportedAsFailures) {
    const std::vector<SaveFailure> cases = {
        {"program found nowhere", [](ScreenSandbox&) { setenv("PATH", "/nonexistent-zorbel", 1); },
         "Could not locate ZORBEL.EXE...press any key"},
        {"file cannot be created",
         [this](ScreenSandbox&) {
             // Undoes the PATH of the case before, since the program search would otherwise fail
             // first. The directory made next takes the name ZORBEL.DEF, so the file cannot be
             // created. Members are reached through the captured this because C++ bars a derived
             // class from using protected members through a base reference.
             setenv("PATH", (root / "bin").c_str(), 1);
             std::filesystem::create_directories(host("bin/ZORBEL.DEF"));
         },
         "Error creating defaults file...press any key"},
    };
    for (const SaveFailure& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        c.arrange(*this);
        EXPECT_FALSE(config::saveDefaults(sample(), services));
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(kit::activeWindow(), 0);
    }
}

TEST_F(DefaultsTest, ReadLoadsTheFileAndAppliesTheVideoNumbers) {
    struct Case {
        const char* name;
        int adapter;
        std::string numbers;  // lines 9 to 12
        bool bios, snow, mono;
    };
    const std::vector<Case> cases = {
        {"BIOS and snow on CGA: snow wins", kit::adapterCga, "3\r\n1\r\n1\r\n0\r\n", false, true,
         false},
        {"BIOS and snow elsewhere: BIOS", kit::adapterVga, "3\r\n1\r\n1\r\n0\r\n", true, false,
         false},
        {"monochrome mapping", kit::adapterVga, "3\r\n0\r\n0\r\n1\r\n", false, false, true},
        {"numbers missing: direct writes, mapping off", kit::adapterVga, "3\r\n", false, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start(c.adapter);
        // Changes the kit's video state before the read, so the flags checked below have to come
        // from the file's numbers.
        kit::setVideoMethod(2);
        kit::setVideoMethod(3);
        writeHost("bin/ZORBEL.DEF", "VIEW\r\n\r\nC:\\\r\n\r\n\r\n\r\nY\r\nN\r\n" + c.numbers);
        Settings s;
        config::readDefaults(s, services);
        EXPECT_EQ(s.viewerCommand, "VIEW");
        EXPECT_EQ(s.leftStartPath, "C:\\");
        EXPECT_EQ(s.autosave, "Y");
        EXPECT_EQ(s.bbsType, config::bbsMaxi100);
        EXPECT_EQ(kit::useBiosVideo(), c.bios);
        EXPECT_EQ(kit::cgaSnow(), c.snow);
        EXPECT_EQ(kit::monochromeMapping(), c.mono);
        EXPECT_EQ(kit::activeWindow(), 0) << "no screen opened";
    }
}

TEST_F(DefaultsTest, MissingFileOrProgramOpensTheFirstRunScreen) {
    // The first path holds the program but no defaults file, the second not even the program. Both
    // have to end in the same screen.
    const std::vector<std::string> paths = {(root / "bin").string(), "/nonexistent-zorbel"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        kit::headless::start();
        setenv("PATH", path.c_str(), 1);
        std::string title;
        // The title is taken while the screen waits for its key, because readDefaults returns only
        // after Esc has been handled.
        kit::headless::onKeyWait([&] { title = kit::headless::screenText(2, 5, 2, 67); });
        kit::headless::typeKeys({kit::keyEsc});
        // Starts from filled settings to show that the screen's defaults replace them: LIST
        // becomes README and Y becomes N. Esc keeps those values in memory but writes no file.
        Settings s = sample();
        config::readDefaults(s, services);
        EXPECT_NE(title.find("Zorbel Configuration Options"), std::string::npos) << title;
        EXPECT_EQ(s.viewerCommand, "README");
        EXPECT_EQ(s.autosave, "N");
        EXPECT_EQ(s.bbsType, config::bbsNone);
        EXPECT_FALSE(defaultsWritten());
    }
}

struct TempCase {
    const char* name;
    std::string before;
    std::string typed;
    std::string after;
    std::string title;
    bool saved;
};

// An empty promptAnswer makes the recording prompt return false: the path then only loses its
// trailing blanks and nothing is saved. Typed text is stored with its blanks and lower case
// unchanged, and saved at once.
TEST_F(DefaultsTest, NewTempAreaIsStoredAsTyped) {
    const std::string longPath = "C:\\" + std::string(72, 'W');  // 75 characters
    const std::vector<TempCase> cases = {
        {"typed text kept as it is", "C:\\TMP\\   ", " d:\\work ", " d:\\work ",
         "[ Default: C:\\TMP\\ ]", true},
        {"nothing typed changes nothing but trailing blanks", "C:\\TMP\\  ", "", "C:\\TMP\\",
         "[ Default: C:\\TMP\\ ]", false},
        {"75 characters come back whole", "", longPath, longPath, "[ Default:  ]", true},
    };
    for (const TempCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the file of the case before, or defaultsWritten would report that one.
        std::filesystem::remove(host("bin/ZORBEL.DEF"));
        prompts.clear();
        Settings s = sample();
        s.tempPath = c.before;
        promptAnswer = c.typed;
        config::setTempArea(s, services);
        EXPECT_EQ(s.tempPath, c.after);
        EXPECT_EQ(prompts, std::vector<std::string>{"80|New tmp area ==> |" + c.title});
        EXPECT_EQ(defaultsWritten(), c.saved);
        if (c.saved) {
            // Reading back makes sense only after a save: without the file, readDefaults would
            // open the first-run screen and wait for a key.
            Settings read;
            config::readDefaults(read, services);
            EXPECT_EQ(read.tempPath, c.after);
        }
    }
}

}  // namespace
}  // namespace config_test
