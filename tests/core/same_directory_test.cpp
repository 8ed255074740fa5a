// Two windows on one directory: the second takes the first one's entries at start and when
// both are reread, and shows exactly what a read of its own would.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

// Flattens a window's entries to one string apiece, in list order, so that two windows compare
// with == and a mismatch prints readably. The bars keep neighbouring fields from running together.
std::vector<std::string> entryTexts(const core::FileWindow& fw) {
    std::vector<std::string> texts;
    for (const core::FileEntry& e : fw.entries)
        texts.push_back(std::string(core::entryName(fw, e)) + "|" + std::to_string(e.attributes) +
                        "|" + std::to_string(e.size) + "|" + core::dateText(e) + "|" +
                        core::timeText(e));
    return texts;
}

// Matches the whole name exactly; an empty list gives false.
bool holds(const core::FileWindow& fw, const std::string& name) {
    for (const core::FileEntry& e : fw.entries)
        if (core::entryName(fw, e) == name) return true;
    return false;
}

// The tests open or reread two windows, then check the result against independent reads. Those
// that need other start paths, masks or budgets run a Program of their own, q, which borrows the
// fixture's hooks.
class SameDirectoryTest : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        tree.file('C', "A.TXT", 10);
        tree.file('C', "B.ZIP", 2000);
        tree.file('C', "SUB/S1.TXT", 3);
        tree.file('C', "SUB/S2.ARC", 4);
        tree.dir('C', "SUB/INNER");
        // Leaves the owner's read permission alone, so the listing has an entry whose mode differs
        // from its neighbours' and a copy that lost the attributes could be noticed.
        std::filesystem::permissions(tree.drive('C') + "/B.ZIP",
                                     std::filesystem::perms::owner_read);
    }

    // Each window's entries and the far memory they hold match a read of its own directory.
    void expectOwnReadsAgree(core::Program& q) {
        // Taken before the reads below, which replace the entries being compared.
        std::vector<std::string> shown[2] = {entryTexts(core::window(q, 0)),
                                             entryTexts(core::window(q, 1))};
        uint64_t free = dos::farMemoryFree();
        // Two switches visit both windows and end on the one that was active. The switch has to
        // come before the read: it makes that window's directory current, and readDirectory is
        // given a mask but no path.
        for (int i = 0; i < 2; ++i) {
            q.activeWindow = core::switchWindow(q, q.activeWindow);
            core::FileWindow& fw = core::window(q, q.activeWindow);
            core::readDirectory(q, q.activeWindow, fw.mask);
            EXPECT_EQ(entryTexts(fw), shown[q.activeWindow]) << "window " << q.activeWindow;
        }
        // Entries taken from the other window must cost as much far memory as entries read from
        // disk, or the free figure would shift here.
        EXPECT_EQ(dos::farMemoryFree(), free);
    }
};

TEST_F(SameDirectoryTest, WindowsAtStartShowWhatTheirOwnReadShows) {
    struct Case {
        const char* left;
        const char* right;
        bool same;
    };
    // The third pair spells one directory in two ways. The unequal pairs come in both orders, and
    // one has a directory beside its own parent.
    const Case cases[] = {
        {"", "", true},       {"SUB\\", "SUB\\", true}, {"C:\\SUB\\", "\\SUB\\", true},
        {"", "SUB\\", false}, {"SUB\\", "", false},     {"SUB\\INNER\\", "SUB\\", false},
    };
    std::string c = tree.drive('C');
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.left) + " | " + k.right);
        kit::headless::start();
        mount("C=" + c, c);
        core::Program q;
        q.hooks = p.hooks;
        q.settings.leftStartPath = k.left;
        q.settings.rightStartPath = k.right;
        core::drawMainScreen(q);
        core::openFileWindows(q);
        EXPECT_EQ(q.freshWindow, -1);
        EXPECT_EQ(entryTexts(core::window(q, 0)) == entryTexts(core::window(q, 1)), k.same);
        for (int w : {0, 1}) {
            EXPECT_FALSE(core::window(q, w).entries.empty());
            // The highlight's limit is kept apart from the entries, so it must be right for taken
            // entries as well as for read ones.
            EXPECT_EQ(core::window(q, w).lastIndex,
                      static_cast<int>(core::window(q, w).entries.size()) - 1);
        }
        // The screen rows of both lists agree with their entries.
        if (k.same) {
            // The root has three entries, so its fourth row compares blanks; SUB has five with "."
            // and "..".
            for (int r = 0; r < 4; ++r) EXPECT_EQ(listRow(0, r), listRow(1, r)) << r;
        }
        expectOwnReadsAgree(q);
    }
}

TEST_F(SameDirectoryTest, AWaitForAKeyMakesTheOtherWindowReadItsOwn) {
    // The left start path fails, so the left window lands on the root the right one shows,
    // after a message the user may take a while to answer.
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    core::Program q;
    q.hooks = p.hooks;
    q.settings.leftStartPath = "C:\\NOPE\\";
    q.settings.rightStartPath = "\\";
    // The file appears while the message waits, after the right window has read the root and
    // before the left one does. Taking the right window's entries would therefore miss it.
    kit::headless::onKeyWait([&] { tree.file('C', "LATE.TXT"); });
    kit::headless::typeKeys({kit::keySpace});
    core::drawMainScreen(q);
    core::openFileWindows(q);
    kit::headless::onKeyWait({});
    EXPECT_TRUE(holds(core::window(q, 0), "LATE.TXT"));
    EXPECT_FALSE(holds(core::window(q, 1), "LATE.TXT"));
}

// Both windows share the far-memory budget: the left one, which takes the right one's entries
// when they fit, reads for itself when they do not and tells of what it left out.
TEST_F(SameDirectoryTest, AWindowPastTheBudgetSaysWhatItLeftOut) {
    const uint64_t entryBytes = sizeof(core::FileEntry);
    const int count = 900;
    // Zero is the exact fit, 1 the smallest shortage, 300 a large one.
    for (int shortBy : {0, 1, 300}) {
        SCOPED_TRACE(shortBy);
        kit::headless::start();
        std::string c = tree.drive('C');
        for (const std::string& name : numberedNames(count)) tree.file('C', "FULL/" + name);
        mount("C=" + c, c + "/FULL");
        core::Program q;
        q.hooks = p.hooks;
        std::vector<std::string> messages;
        kit::headless::onKeyWait([&] { messages.push_back(text(23, 10, 50)); });
        // One message at most is expected; the second key lets an unexpected second one be
        // answered and counted.
        kit::headless::typeKeys({kit::keySpace, kit::keySpace});
        core::drawMainScreen(q);
        // Room for both windows' entries, "." and ".." included, but shortBy.
        dos::setFarBudget(uint64_t{1} << 40);
        // A huge budget less what is free gives the bytes already in use, which the real budget
        // has to add to the entries' room.
        uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
        // With 900 files a window needs 902 entries, both 1804. At shortBy 300 there is room for
        // 1504: the right window, opened first, takes 902 and the left is left with 602.
        dos::setFarBudget(used + (2 * (count + 2) - shortBy) * entryBytes);
        core::openFileWindows(q);
        // The hook refers to the local messages, so it comes off before that goes out of scope.
        kit::headless::onKeyWait({});
        EXPECT_EQ(core::window(q, 1).entries.size(), count + 2u);
        EXPECT_EQ(core::window(q, 0).entries.size(), count + 2u - shortBy);
        EXPECT_EQ(messages.size(), shortBy > 0 ? 1u : 0u);
        // The text is cut at the 50 columns read above, which fits counts of three digits such as
        // 901 and 602.
        for (const std::string& m : messages)
            EXPECT_EQ(m, kit::formatText("Too many directory files...the first %d shown, pr",
                                         count + 2 - shortBy));
        EXPECT_TRUE(exitCodes.empty());
        dos::setFarBudget(256u << 20);
        // With the larger budget back, a new read would find all 902 entries, so a list cut short
        // could not agree with it.
        if (shortBy == 0) expectOwnReadsAgree(q);
        std::filesystem::remove_all(c + "/FULL");
    }
}

TEST_F(SameDirectoryTest, BothWindowsRereadShowTheDirectoryAsItIsNow) {
    struct Case {
        const char* leftMask;
        const char* rightMask;
        int active;
    };
    const Case cases[] = {
        {"*.*", "*.*", 0},
        {"*.*", "*.*", 1},
        {"*.TXT", "*.*", 0},
        {"*.*", "*.TXT", 1},
    };
    std::string c = tree.drive('C');
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.leftMask) + " | " + k.rightMask + " | " +
                     std::to_string(k.active));
        kit::headless::start();
        mount("C=" + c, c);
        core::Program q;
        q.hooks = p.hooks;
        core::drawMainScreen(q);
        core::openFileWindows(q);
        // The masks change after opening, so the lists still show the old selection until the
        // reread.
        core::window(q, 0).mask = k.leftMask;
        core::window(q, 1).mask = k.rightMask;
        if (q.activeWindow != k.active) q.activeWindow = core::switchWindow(q, q.activeWindow);
        // One name added and one removed: entries kept from before the reread would fail on
        // either.
        tree.file('C', "NEW.TXT");
        std::filesystem::remove(c + "/A.TXT");
        core::rereadBothWindows(q, q.activeWindow);
        EXPECT_EQ(q.freshWindow, -1);
        for (int w : {0, 1}) {
            EXPECT_TRUE(holds(core::window(q, w), "NEW.TXT")) << w;
            EXPECT_FALSE(holds(core::window(q, w), "A.TXT")) << w;
            // Windows on one directory may differ in mask, and then one must not end up with the
            // other's selection. B.ZIP tells them apart; NEW.TXT fits both masks.
            EXPECT_EQ(holds(core::window(q, w), "B.ZIP"), core::window(q, w).mask == "*.*") << w;
        }
        expectOwnReadsAgree(q);
        // Puts the directory back as SetUp left it for the next case.
        std::filesystem::remove(c + "/NEW.TXT");
        tree.file('C', "A.TXT", 10);
    }
}

}  // namespace
