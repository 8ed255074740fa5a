// The sort orders of S and the tags of +, - and * in a real terminal, on a directory with
// directories, files of different sizes and dates, and "..".
#include <algorithm>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

using Strings = std::vector<std::string>;

class SortAndTag : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(
            term::makeTree(box.drive('C'), {term::file("WORK/A.TXT", 500, "2023-01-01 10:00:00"),
                                            term::file("WORK/B.ZIP", 300, "2020-01-01 10:00:00"),
                                            term::file("WORK/C.ZIP", 100, "2024-05-01 10:00:00"),
                                            term::file("WORK/D.DOC", 900, "1995-01-01 10:00:00"),
                                            term::dir("WORK/ADIR", "1990-01-01 10:00:00"),
                                            term::dir("WORK/ZDIR", "2000-01-01 10:00:00")}));
        term::ZorbelSetup setup;
        setup.defaults[2] = "C:\\WORK";
        setup.defaults[3] = "C:\\";
        ASSERT_TRUE(s.start(term::zorbelOptions(box, setup))) << s.error();
        ASSERT_TRUE(term::passOpeningBox(s));
    }
    // The names of the left list, top to bottom.
    Strings leftNames() const {
        Strings names;
        for (int row = 3; row < 11; ++row) {
            std::string text = s.cp437Row(row).substr(1, 12);
            text.erase(text.find_last_not_of(' ') + 1);
            if (!text.empty()) names.push_back(text);
        }
        return names;
    }
    testing::AssertionResult leftListIs(const Strings& names) {
        return s.waitUntil([&](const term::Session&) { return leftNames() == names; },
                           "the left list in its order");
    }
    // S, then the order's place in the pick list (Name, Extension, Size, Date, Unsorted).
    void sortBy(int place) {
        s.type("s");
        ASSERT_TRUE(s.waitForText(" Sort by "));
        s.press(term::Key::Home);
        for (int i = 0; i < place; ++i) s.press(term::Key::Down);
        s.press(term::Key::Enter);
    }

    term::Sandbox box;
    term::Session s;
};

TEST_F(SortAndTag, EachOrderKeepsDotsAndDirectoriesOnTop) {
    const Strings byName = {".", "..", "ADIR", "ZDIR", "A.TXT", "B.ZIP", "C.ZIP", "D.DOC"};
    ASSERT_TRUE(leftListIs(byName));
    EXPECT_EQ(s.cp437Row(0).substr(2, 10), std::string(10, '\xCD'));  // no mark for Name

    struct Case {
        int place;
        const char* mark;
        Strings names;
    };
    const Case cases[] = {
        {1, "[Ext]", {".", "..", "ADIR", "ZDIR", "D.DOC", "A.TXT", "B.ZIP", "C.ZIP"}},
        {2, "[Size]", {".", "..", "ADIR", "ZDIR", "D.DOC", "A.TXT", "B.ZIP", "C.ZIP"}},
        {3, "[Date]", {".", "..", "ZDIR", "ADIR", "C.ZIP", "A.TXT", "B.ZIP", "D.DOC"}},
        {0, "", byName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        sortBy(c.place);
        ASSERT_TRUE(leftListIs(c.names));
        // The mark on the left window's part of the top line, the frame where there is none.
        const std::string mark = c.mark;
        const std::string shown = mark + std::string(10 - mark.size(), '\xCD');
        ASSERT_TRUE(s.waitUntil(
            [&](const term::Session& t) { return t.cp437Row(0).substr(2, 10) == shown; },
            "the order's mark"));
    }

    // Unsorted: the host's order, but still "." and ".." first and the directories next.
    sortBy(4);
    ASSERT_TRUE(s.waitForText(0, "[Unsorted]"));
    Strings names = leftNames();
    ASSERT_EQ(names.size(), 8u);
    EXPECT_EQ(Strings(names.begin(), names.begin() + 2), (Strings{".", ".."}));
    Strings dirs(names.begin() + 2, names.begin() + 4);
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (Strings{"ADIR", "ZDIR"}));

    // The window keeps its order through a reread.
    sortBy(2);
    ASSERT_TRUE(s.waitForText(0, "[Size]"));
    s.type("r");
    ASSERT_TRUE(s.waitForText(23, "Enter command, F1 for help"));
    ASSERT_TRUE(leftListIs({".", "..", "ADIR", "ZDIR", "D.DOC", "A.TXT", "B.ZIP", "C.ZIP"}));
    // The other window is still by name.
    EXPECT_EQ(s.rowText(0).find("[Size]", 40), std::string::npos);
    ASSERT_TRUE(term::quitZorbel(s));
}

TEST_F(SortAndTag, PlusMinusAndStarTagByMask) {
    ASSERT_TRUE(leftListIs({".", "..", "ADIR", "ZDIR", "A.TXT", "B.ZIP", "C.ZIP", "D.DOC"}));
    auto tagsShown = [&](const std::string& marks) {
        // The tag column after each name of ADIR, ZDIR, A.TXT, B.ZIP, C.ZIP, D.DOC.
        return s.waitUntil(
            [&](const term::Session& t) {
                std::string seen;
                for (int row = 5; row < 11; ++row) seen += t.cp437At(row, 13) == 0xFB ? 'x' : '.';
                return seen == marks;
            },
            "tags " + marks);
    };
    s.type("+");
    ASSERT_TRUE(s.waitForText(19, "Tag files matching ==> "));
    s.type("*.ZIP\r");
    ASSERT_TRUE(tagsShown("...xx."));
    ASSERT_TRUE(s.waitForText(11, "[Tagged:02]"));
    ASSERT_TRUE(s.waitForText(13, "[Bytes:      400]"));

    s.type("-");
    ASSERT_TRUE(s.waitForText(19, "Untag files matching ==> "));
    s.type("B*.*\r");
    ASSERT_TRUE(tagsShown("....x."));
    ASSERT_TRUE(s.waitForText(11, "[Tagged:01]"));

    // The files' tags inverted; directories stay untagged.
    s.type("*");
    ASSERT_TRUE(tagsShown("..xx.x"));
    ASSERT_TRUE(s.waitForText(11, "[Tagged:03]"));
    ASSERT_TRUE(s.waitForText(13, "[Bytes:     1700]"));

    // Esc at the mask tags nothing; Enter alone takes *.*.
    s.type("-");
    ASSERT_TRUE(s.waitForText(19, "Untag files matching ==> "));
    s.press(term::Key::Esc);
    ASSERT_TRUE(s.waitForText(23, "Cancelled"));
    ASSERT_TRUE(tagsShown("..xx.x"));
    s.type("-");
    ASSERT_TRUE(s.waitForText(19, "Untag files matching ==> "));
    s.type("\r");
    ASSERT_TRUE(tagsShown("......"));
    ASSERT_TRUE(s.waitForText(11, "[Tagged:00]"));
    ASSERT_TRUE(term::quitZorbel(s));
}

}  // namespace
