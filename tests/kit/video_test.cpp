/*
 * Exercises the video state behind the screen: attribute mapping for monochrome, the choice of
 * video method, the passage between program mode and the plain terminal, and sound. That state is
 * shared by the free functions of the kit, so each test begins with a headless start, and some
 * start again midway to get a fresh one. The headless backend stands in for the hardware: it
 * records terminal output, bells and pauses, and feeds in keys, which the tests then compare with
 * what they asked for.
 */
#include "platform/kit/video.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/console.h"
#include "platform/kit/headless.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/sound.h"
#include "platform/kit/window.h"

namespace {

// The attributes the program uses, as a monochrome adapter shows them.
TEST(Monochrome, ColourAttributesMapToNormalBrightReverseAndUnderline) {
    struct Case {
        uint8_t colour, mono;
    };
    // Background 0 or 1 counts as dark and is dropped, so 0x1F becomes bright 0x0F. Backgrounds 3
    // and 7 turn into reverse 0x70, whatever the foreground. Blue on black (0x01, 0x09) stays as
    // it is because those codes mean underline on a monochrome adapter. The top bit survives: 0x8E
    // becomes 0x8F.
    const std::vector<Case> cases = {
        {0x01, 0x01}, {0x02, 0x07}, {0x03, 0x07}, {0x04, 0x07}, {0x07, 0x07},
        {0x09, 0x09}, {0x0E, 0x0F}, {0x0F, 0x0F}, {0x00, 0x00}, {0x12, 0x07},
        {0x17, 0x07}, {0x1A, 0x0F}, {0x1F, 0x0F}, {0x3F, 0x70}, {0x3E, 0x70},
        {0x70, 0x70}, {0x71, 0x70}, {0x7F, 0x70}, {0x8E, 0x8F}, {0xF0, 0xF0},
    };
    kit::headless::start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.colour));
        EXPECT_EQ(kit::monochromeAttribute(c.colour), c.mono);
        EXPECT_EQ(kit::mapAttribute(c.colour), c.colour);  // mapping off
    }
    // Method 3 switches the mapping on and method 4 switches it off again. monochromeAttribute()
    // converts regardless of this switch, as the loop above shows with mapping off.
    ASSERT_TRUE(kit::setVideoMethod(3));
    EXPECT_TRUE(kit::monochromeMapping());
    EXPECT_EQ(kit::mapAttribute(0x71), 0x70);
    ASSERT_TRUE(kit::setVideoMethod(4));
    EXPECT_EQ(kit::mapAttribute(0x71), 0x71);
}

TEST(VideoMethod, BiosAndSnowFreeExcludeEachOtherAndSnowNeedsCga) {
    // One call of setVideoMethod() with its expected answer and the two flags as they should stand
    // afterwards.
    struct Step {
        int method;
        bool accepted, bios, snow;
    };
    struct Case {
        int adapter;
        std::vector<Step> steps;
    };
    // The steps build on each other, so their order matters. On VGA, method 1 is refused and must
    // leave the BIOS flag from step one untouched; on CGA it is accepted and clears that flag.
    // Method 0 clears both flags, and the unknown 7 changes nothing.
    const std::vector<Case> cases = {
        {kit::adapterVga,
         {{2, true, true, false},
          {1, false, true, false},
          {0, true, false, false},
          {7, false, false, false}}},
        {kit::adapterCga,
         {{2, true, true, false},
          {1, true, false, true},
          {2, true, true, false},
          {0, true, false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adapter);
        kit::headless::start(c.adapter);
        EXPECT_EQ(kit::adapterCode(), c.adapter);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(s.method);
            EXPECT_EQ(kit::setVideoMethod(s.method), s.accepted);
            EXPECT_EQ(kit::useBiosVideo(), s.bios);
            EXPECT_EQ(kit::cgaSnow(), s.snow);
        }
    }
    // Mode 7 is the standard monochrome text mode, the one an MDA has.
    kit::headless::start(kit::adapterMda);
    EXPECT_EQ(kit::videoMode(), 7);
}

TEST(ProgramMode, LastWordsOnAClearedScreenStayOnTheTerminal) {
    kit::headless::start();
    // This window is gone before the clear, so nothing of it may reach the terminal. The exact
    // comparison after stopVideo() proves that just the text written since clearScreen() is
    // replayed.
    kit::openWindow(0, 0, 24, 79, kit::boxNone, 0x71, 0x01);
    kit::closeAllWindows();
    kit::resetConsoleWindow();
    kit::textAttribute(15);
    kit::clearScreen();
    kit::cputs("\r\nError - No compatible video system...\r\n");
    kit::stopVideo();
    EXPECT_EQ(kit::headless::terminalOutput(), "\r\nError - No compatible video system...\r\n");
    kit::cputs("Have a nice day!!\n");  // after program mode: straight to the terminal
    EXPECT_EQ(kit::headless::terminalOutput(),
              "\r\nError - No compatible video system...\r\nHave a nice day!!\n");
}

TEST(ProgramMode, ScreenDrawnAfterTheClearIsNotReplayed) {
    kit::headless::start();
    kit::clearScreen();
    kit::cputs("Type EXIT to return...\n");
    kit::leaveProgramMode();
    EXPECT_EQ(kit::headless::terminalOutput(), "Type EXIT to return...\n");

    kit::headless::start();
    kit::clearScreen();
    kit::cputs("gone");
    // Opening a window turns the cleared screen into a drawn one, which also cancels the replay of
    // the "gone" written before it.
    kit::openWindow(0, 0, 5, 5, kit::boxSingle, 7, 7);
    kit::leaveProgramMode();
    EXPECT_EQ(kit::headless::terminalOutput(), "");
}

TEST(ProgramMode, KeyAfterAChildIsReadOutsideThenTheScreenComesBack) {
    kit::headless::start();
    // beforeChild() leaves program mode, and afterChild() does not return to it by itself; that is
    // left to the next key read.
    kit::beforeChild();
    EXPECT_FALSE(kit::inProgramMode());
    kit::afterChild();
    EXPECT_FALSE(kit::inProgramMode());  // the child's output stays in sight
    kit::cputs("\nPress any key to continue...");
    kit::cputsGlyphs("caf\xc3\xa9 \x1b");
    EXPECT_EQ(kit::headless::terminalOutput(),
              "\nPress any key to continue...caf\xc3\xa9 \xe2\x86\x90");  // ESC as its glyph
    // The key is queued first, because the wait below needs one to return.
    kit::headless::typeKeys({kit::keyEnter});
    // waitKey() takes the key while still outside program mode and goes back in afterwards, so the
    // prompt and the child's output stay readable until then.
    EXPECT_EQ(kit::waitKey(), kit::keyEnter);
    EXPECT_TRUE(kit::inProgramMode());
    EXPECT_EQ(kit::headless::terminalOutput().find("\x1b"), std::string::npos);

    // Any other read takes the screen back before it waits.
    kit::beforeChild();
    kit::afterChild();
    // The hook runs during the wait, so it sees the mode at that moment; a check after readKey()
    // could not tell whether the screen came back before or after the key.
    kit::headless::onKeyWait([] { EXPECT_TRUE(kit::inProgramMode()); });
    kit::headless::typeKeys({kit::keyEsc});
    kit::readKey();
}

TEST(Sound, BellRingsAndPausesDoNotSleepHeadless) {
    kit::headless::start();
    kit::beep();
    kit::tone(1000, 5);
    kit::speakerOff();
    // The totals below belong to beep() and pause() alone: the 5 passed to tone() is not added to
    // the 2000, and the tone does not count as a bell.
    kit::pause(2000);
    EXPECT_EQ(kit::headless::bellCount(), 1);
    EXPECT_EQ(kit::headless::pausedMilliseconds(), 2000);
}

}  // namespace
