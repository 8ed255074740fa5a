/*
 * Checks the file picker in two ways: by the item list it builds for a directory and mask, and by
 * whole runs driven with queued keys. Choosing a directory item opens that directory in the same
 * run, choosing a file returns its full DOS path, and Esc returns no value. Each test works on a
 * small tree on drive C with AREA as the current directory.
 */
#include "platform/kit/file_picker.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/keys.h"
#include "platform/kit/window.h"
#include "tests/support/drive_sandbox.h"

namespace {

class FilePickerTest : public test_support::DriveSandbox {
  protected:
    void SetUp() override {
        DriveSandbox::SetUp();
        kit::headless::start();
        writeHost("AREA/B.ZIP", "b");
        writeHost("AREA/a.txt", "a");
        writeHost("AREA/.hidden", "h");
        writeHost("AREA/ZSUB/IN.ZIP", "in");
        // The file is there so that ASUB exists on the host; its leading dot keeps it out of the
        // picker.
        writeHost("AREA/ASUB/.keep", "");
        writeHost("TOP.TXT", "t");
        ASSERT_TRUE(dos::changeDirectory("C:\\AREA"));
    }
    kit::PickListStyle style() const {
        kit::PickListStyle s;
        s.top = 10;
        s.left = 30;
        s.bottom = 17;
        s.right = 50;
        s.boxStyle = kit::boxDouble;
        s.borderAttr = 1;
        s.textAttr = 15;
        s.barAttr = 14;
        return s;
    }
};

TEST_F(FilePickerTest, ListsTheWayUpThenDirectoriesThenMatchingFilesInNameOrder) {
    // B.ZIP comes before a.txt because upper case sorts ahead of lower case.
    EXPECT_EQ(kit::filePickerItems("C:\\AREA", "*.*"),
              (std::vector<std::string>{"..\\", "ASUB\\", "ZSUB\\", "B.ZIP", "a.txt"}))
        << "hidden files are not offered";
    EXPECT_EQ(kit::filePickerItems("C:\\AREA\\", "*.ZIP"),
              (std::vector<std::string>{"..\\", "ASUB\\", "ZSUB\\", "B.ZIP"}))
        << "the mask filters files, not directories";
    EXPECT_EQ(kit::filePickerItems("C:\\", "*.*"), (std::vector<std::string>{"AREA\\", "TOP.TXT"}))
        << "a root has no way up";
}

TEST_F(FilePickerTest, WalksIntoDirectoriesAndReturnsTheChosenFilesFullPath) {
    std::vector<std::string> titles;
    // Records the picker's top row at each key wait, so the first title shows the starting
    // directory and the last one the directory of the chosen file.
    kit::headless::onKeyWait([&] { titles.push_back(kit::headless::screenText(10, 30, 10, 50)); });
    // Z to ZSUB\, Enter; then I to IN.ZIP, Enter.
    kit::headless::typeKeys({kit::charKey('z'), kit::keyEnter, kit::charKey('i'), kit::keyEnter});
    // An empty start path opens the current directory, which SetUp made C:\AREA.
    auto chosen = kit::pickFile("", "*.*", style(), 1);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, "C:\\AREA\\ZSUB\\IN.ZIP");
    ASSERT_GE(titles.size(), 3u);
    EXPECT_NE(titles.front().find("C:\\AREA"), std::string::npos) << titles.front();
    EXPECT_NE(titles.back().find("C:\\AREA\\ZSUB"), std::string::npos) << titles.back();
    EXPECT_EQ(dos::currentDirectoryText(), "C:\\AREA") << "the current directory stays";
    EXPECT_EQ(kit::headless::screenText(10, 30, 10, 32), "   ") << "the picker is closed";
}

TEST_F(FilePickerTest, GoesUpWithDotDotAndEscReturnsNothing) {
    // Home goes to the way up, Enter opens the root, and "t" finds TOP.TXT there.
    kit::headless::typeKeys({kit::keyHome, kit::keyEnter, kit::charKey('t'), kit::keyEnter});
    EXPECT_EQ(kit::pickFile("C:\\AREA", "*.*", style(), 1), "C:\\TOP.TXT");
    kit::headless::typeKeys({kit::keyEsc});
    EXPECT_EQ(kit::pickFile("C:\\AREA", "*.*", style(), 1), std::nullopt);
}

TEST_F(FilePickerTest, AnEmptyDirectoryStillOffersTheWayUp) {
    std::filesystem::remove(host("AREA/ASUB/.keep"));
    EXPECT_EQ(kit::filePickerItems("C:\\AREA\\ASUB", "*.*"), std::vector<std::string>{"..\\"});
    // Enter takes the only item and goes up to AREA, where Esc ends the run.
    kit::headless::typeKeys({kit::keyEnter, kit::keyEsc});
    EXPECT_EQ(kit::pickFile("C:\\AREA\\ASUB", "*.*", style(), 1), std::nullopt);
}

}  // namespace
