/*
 * Checks a pop-up pick list and a single-key prompt on a headless screen. Tests start the screen,
 * queue keys or mouse events and then make the call, which runs until the queued input ends it and
 * returns an item index, a character or a special code. The window is gone once the call returns,
 * so its look is captured by a callback that runs at each wait for input; callback and input must
 * both be in place before the call. The last test also resizes the screen from inside that
 * callback.
 */
#include "platform/kit/pick_list.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kit/choice_key.h"
#include "platform/kit/headless.h"
#include "platform/kit/keys.h"
#include "platform/kit/screen.h"
#include "platform/kit/window.h"

namespace {

// Every name is 11 characters wide, which the expected frames and the column arithmetic below rely
// on. The leading blanks vary, so finding an item by letter has to skip them.
const std::vector<std::string> bbsNames = {"    None   ", " Opus 1.03 ", " Opus 1.10 ",
                                           " Maxi 1.00 ", " QBBS 2.64 ", " FLSEARCH  ",
                                           "  Generic  "};

kit::PickListStyle bbsStyle(int first = 0) {
    kit::PickListStyle style;
    style.top = 5;
    style.left = 34;
    style.bottom = 13;
    // No fixed right edge: the frame fits the names, 11 columns plus two borders, so it spans
    // columns 34 to 46. Rows 5 to 13 leave seven rows inside, one for each name.
    style.right = -1;
    style.boxStyle = kit::boxDoubleVertical;
    style.borderAttr = 4;
    style.textAttr = 14;
    style.barAttr = 127;
    style.firstItem = first;
    return style;
}

TEST(PickList, DrawsFittedFrameItemsAndBarInTheirAttributes) {
    kit::headless::start();
    std::vector<std::string> rows;
    std::vector<std::string> attrs;
    kit::headless::onKeyWait([&] {
        for (int r = 5; r <= 13; ++r) {
            // Esc is the only key queued, so the callback runs once and collects nine rows; a
            // second wait would double them and fail the size check.
            rows.push_back(kit::headless::screenText(r, 34, r, 46));
            attrs.push_back(kit::headless::rowAttributes(r, 34, 13));
        }
    });
    kit::headless::typeKeys({kit::keyEsc});
    EXPECT_EQ(kit::pickList(bbsNames, bbsStyle(3)), kit::pickEscape);
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[0], "╓───────────╖");
    EXPECT_EQ(rows[1], "║    None   ║");
    EXPECT_EQ(rows[4], "║ Maxi 1.00 ║");
    EXPECT_EQ(rows[8], "╙───────────╜");
    // Builds the attributes of one 13-cell row, two hex digits a cell: border, eleven inner cells,
    // border. The style's 4, 14 and 127 appear as 04, 0E and 7F.
    auto line = [](const std::string& edge, const std::string& inside) {
        std::string s = edge;
        for (int i = 0; i < 11; ++i) s += inside;
        return s + edge;
    };
    EXPECT_EQ(attrs[0], line("04", "04"));
    EXPECT_EQ(attrs[1], line("04", "0E"));
    // Row 0 is the frame's top, so item 3 is at row 4.
    EXPECT_EQ(attrs[4], line("04", "7F")) << "the bar starts on the first item asked for";
    EXPECT_EQ(kit::headless::screenText(5, 34, 5, 36), "   ") << "closed afterwards";
}

struct PickCase {
    const char* name;
    int first;
    std::vector<int> keys;
    int expected;
};

TEST(PickList, KeysMoveTheBarAndChoose) {
    const int enter = kit::keyEnter;
    const std::vector<PickCase> cases = {
        {"enter takes the first item asked for", 2, {enter}, 2},
        {"down twice", 0, {kit::keyDown, kit::keyDown, enter}, 2},
        {"up stops at the top", 1, {kit::keyUp, kit::keyUp, enter}, 0},
        {"down stops at the bottom", 5, {kit::keyDown, kit::keyDown, kit::keyDown, enter}, 6},
        {"end and home", 3, {kit::keyEnd, enter}, 6},
        {"home", 3, {kit::keyHome, enter}, 0},
        {"esc leaves without a choice", 3, {kit::keyDown, kit::keyEsc}, kit::pickEscape},
        {"a typed letter finds the item by its first non-blank", 0, {kit::charKey('q'), enter}, 4},
        {"the same letter again finds the next such item",
         0,
         {kit::charKey('O'), kit::charKey('o'), enter},
         2},
        {"a letter no item starts with changes nothing", 3, {kit::charKey('z'), enter}, 3},
        {"first item out of range starts at the top", 9, {enter}, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        kit::headless::typeKeys(c.keys);
        EXPECT_EQ(kit::pickList(bbsNames, bbsStyle(c.first)), c.expected);
        // No key may be left over: a list that closed too early would otherwise pass whenever its
        // result happened to match.
        EXPECT_EQ(kit::headless::keysLeft(), 0);
    }
}

TEST(PickList, LongListScrollsUnderTheBar) {
    kit::headless::start();
    std::vector<std::string> items;
    for (char c = 'A'; c <= 'J'; ++c) items.push_back(std::string(3, c));
    kit::PickListStyle style;
    style.top = 2;
    style.left = 10;
    style.bottom = 6;  // three rows inside
    style.boxStyle = kit::boxSingle;
    std::vector<std::string> shown;
    // Reads only the three inner rows and columns, once before each key, so shown[n] is the view
    // after n keys.
    kit::headless::onKeyWait([&] { shown.push_back(kit::headless::screenText(3, 11, 5, 13)); });
    kit::headless::typeKeys(
        {kit::keyDown, kit::keyDown, kit::keyDown, kit::keyPgDn, kit::keyUp, kit::keyEnter});
    // Two Downs put the bar on item 2, the last visible row; the third scrolls one row to reach
    // item 3. PgDn moves view and bar by three, to items 4 to 6 with the bar on 6, and Up returns
    // to 5 without scrolling.
    EXPECT_EQ(kit::pickList(items, style), 5);
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0], "AAA\nBBB\nCCC");
    EXPECT_EQ(shown[3], "BBB\nCCC\nDDD");
    EXPECT_EQ(shown[4], "EEE\nFFF\nGGG") << "PgDn moves one page";
    EXPECT_EQ(shown[5], "EEE\nFFF\nGGG") << "the bar moves up inside the page";
}

TEST(PickList, OpenFunctionRunsOnTheOpenWindow) {
    kit::headless::start();
    kit::PickListStyle style = bbsStyle();
    // The title call names no window, so it lands on this frame only if the list's window is
    // already open and active when the function runs.
    style.onOpen = [] { kit::windowTitle("T", kit::titleCentre, 14); };
    std::string top;
    kit::headless::onKeyWait([&] { top = kit::headless::screenText(5, 34, 5, 46); });
    kit::headless::typeKeys({kit::keyEsc});
    kit::pickList(bbsNames, style);
    EXPECT_EQ(top, "╓─────T─────╖");
}

struct MouseCase {
    const char* name;
    kit::MouseEvent event;
    int expected;
};

TEST(PickList, MouseClicksChooseOrLeave) {
    // The first item is on screen row 6, below the frame's top at row 5, so a click on row 10
    // means item 4.
    const std::vector<MouseCase> cases = {
        {"left click on an item chooses it", {10, 40, 1, true, 0}, 4},
        {"right button leaves", {10, 40, 2, true, 0}, kit::pickEscape},
        {"click on the frame is ignored, then Enter", {5, 40, 1, true, 0}, 0},
        {"click outside is ignored, then Enter", {10, 70, 1, true, 0}, 0},
        {"wheel down moves the bar", {10, 40, 0, false, 1}, 1},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        kit::headless::typeMouse(c.event);
        // Enter ends the list where the mouse event did not. An ignored click therefore gives item
        // 0, where the bar started, and a wheel step gives item 1.
        kit::headless::typeKeys({kit::keyEnter});
        EXPECT_EQ(kit::pickList(bbsNames, bbsStyle()), c.expected);
    }
}

TEST(PickList, EmptyListOpensNothing) {
    kit::headless::start();
    EXPECT_EQ(kit::pickList({}, bbsStyle()), kit::pickNoWindow);
    EXPECT_EQ(kit::activeWindow(), 0);
}

struct ChoiceCase {
    const char* name;
    std::vector<int> keys;
    int expected;
    int bells;
};

TEST(ReadChoiceKey, TakesOnlyTheChoicesEnterAndEsc) {
    // The choices list both cases of each letter and the key comes back as typed. Each refused key
    // rings once and the prompt keeps waiting, so x and F2 before N make two bells.
    const std::vector<ChoiceCase> cases = {
        {"enter gives the default", {kit::keyEnter}, 'Y', 0},
        {"a choice in either case as typed", {kit::charKey('n')}, 'n', 0},
        {"other keys ring the bell", {kit::charKey('x'), kit::keyF2, kit::charKey('N')}, 'N', 2},
        {"esc gives no answer", {kit::keyEsc}, 0, 0},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        kit::headless::start();
        kit::headless::typeKeys(c.keys);
        EXPECT_EQ(kit::readChoiceKey("YyNn", 'Y'), c.expected);
        EXPECT_EQ(kit::headless::bellCount(), c.bells);
    }
}

}  // namespace

namespace {

// Joins each row's text with its attributes, so a difference in colour alone also shows up in the
// comparison.
std::vector<std::string> wholeScreen() {
    std::vector<std::string> rows;
    for (int r = 0; r < kit::screenRows(); ++r)
        rows.push_back(kit::headless::rowText(r) + "|" +
                       kit::headless::rowAttributes(r, 0, kit::screenCols()));
    return rows;
}

// A resize lays a list out as opening it at the new size would: a list cut by a short screen
// gets its rows back, a tall one shows more items, the bar where a list opened on it has it.
TEST(PickList, AResizeLaysTheListOutAsAFreshStartAtThatSize) {
    std::vector<std::string> items;
    for (int i = 0; i < 30; ++i) items.push_back(kit::formatText(" Area %02d of the list ", i));
    kit::PickListStyle style = bbsStyle();
    style.top = 2;
    style.left = 20;
    // With no fixed bottom, 30 items and two borders want 32 rows from row 2 on. That fits on 43
    // or 60 rows but not on 24, 25 or 30, so the cases cross the limit both ways.
    style.bottom = -1;
    struct Size {
        int rows, cols;
    };
    struct Case {
        Size from, to;
        int downs;
    };
    const std::vector<Case> cases = {
        {{24, 80}, {25, 80}, 22}, {{25, 80}, {60, 200}, 22},  {{60, 200}, {24, 80}, 25},
        {{25, 80}, {43, 132}, 5}, {{43, 132}, {30, 100}, 29}, {{24, 80}, {24, 80}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.cols << "x" << c.from.rows << " to " << c.to.cols
                                        << "x" << c.to.rows << ", " << c.downs);
        std::vector<int> keys(static_cast<size_t>(c.downs), kit::keyDown);
        keys.push_back(kit::keyEnter);
        const auto run = [&](bool resized) {
            kit::headless::start();
            kit::setScreenSize(resized ? c.from.rows : c.to.rows,
                               resized ? c.from.cols : c.to.cols);
            std::vector<std::string> screen;
            int waits = 0;
            kit::headless::onKeyWait([&] {
                // Acts only at the wait before Enter, when all Downs have been handled: with 5
                // downs, waits 0 to 4 precede the Downs and wait 5 precedes Enter.
                if (waits++ != c.downs) return;
                if (resized) {
                    // Passing through a small and a large size first shows that the layout depends
                    // on the final size alone, and gives the 24x80 to 24x80 case real resizes. The
                    // screen is read straight afterwards, so the list must be redrawn by the time
                    // the size call returns.
                    kit::setScreenSize(24, 80);
                    kit::setScreenSize(60, 200);
                    kit::setScreenSize(c.to.rows, c.to.cols);
                }
                screen = wholeScreen();
            });
            kit::headless::typeKeys(keys);
            // The resize must not move the bar either: Enter still takes the item the Downs
            // reached.
            EXPECT_EQ(kit::pickList(items, style), c.downs);
            return screen;
        };
        const std::vector<std::string> fresh = run(false), resized = run(true);
        // Stops here on a different row count, since the loop indexes both screens by the fresh
        // one's size.
        ASSERT_EQ(resized.size(), fresh.size());
        for (size_t r = 0; r < fresh.size(); ++r) EXPECT_EQ(resized[r], fresh[r]) << "row " << r;
    }
}

}  // namespace
