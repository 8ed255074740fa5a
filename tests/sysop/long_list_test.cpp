// Long FILES.BBS lists, a generated one of 10,000 entries and the longest real one of the
// fixtures: held whole, edited, one entry added with Alt-A and one removed with Alt-R, written
// back, and every other line comes back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "sysop/sysop.h"
#include "tests/sysop/list_fixture.h"
#include "zorbel/commands.h"

namespace {

using sysoptest::crlf;
using sysoptest::ListTest;

class LongListTest : public ListTest {};

std::vector<int> typed(const std::string& text, std::vector<int> then) {
    std::vector<int> keys;
    for (char c : text) keys.push_back(kit::charKey(static_cast<uint8_t>(c)));
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

// A list of `count` entries with a header, comment lines now and then and continuation lines
// under every seventh entry.
std::string generatedList(int count) {
    std::vector<std::string> lines = {"-- Generated area --", ""};
    for (int i = 0; i < count; ++i) {
        if (i % 1000 == 0) lines.push_back(kit::formatText("-- Part %d --", i / 1000));
        lines.push_back(kit::formatText("F%05d.ZIP  [%d]  File number %d", i, i % 9, i));
        if (i % 7 == 0) lines.push_back(kit::formatText("                 | more about %d", i));
    }
    lines.push_back("-- End --");
    return crlf(lines);
}

std::string realList(const char* name) {
    std::ifstream in(std::filesystem::path(ZORBEL_SHARED_FIXTURES) / "files_bbs" / name,
                     std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST_F(LongListTest, EditedAddedToAndRemovedFromThenWrittenBackWhole) {
    struct Case {
        const char* what;
        std::string text;
        int entries;
        size_t column;  // where its descriptions begin: edited and added lines take it
    };
    const std::string real = realList("kurt-elliott-BFDS-FILES.BBS");
    if (real.empty()) GTEST_SKIP() << "no shared fixtures";
    const std::vector<Case> cases = {
        {"10,000 generated entries", generatedList(10000), 10000, 12},
        {"the 842 entries of a real list", real, 842, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p = core::Program();
        SetUp();
        std::filesystem::remove_all(tree.drive('C') + "/AREA");
        putHost("AREA/FILES.BBS", c.text);
        putHost("AREA/NEW.ZIP", "new");
        std::vector<std::string> lines = dos::splitTextLines(c.text.substr(0, c.text.find('\x1a')));
        openArea();
        p.activeWindow = 0;
        ASSERT_EQ(left().lastIndex + 1, c.entries);
        ASSERT_FALSE(left().list.tooLong);
        const std::string count = kit::formatText("[Entries:%4d]", c.entries);
        EXPECT_EQ(text(2, 2, static_cast<int>(count.size())), count);
        EXPECT_TRUE(exitCodes.empty());

        // The entry to remove goes with its continuation lines; comment lines in front of it
        // stay where they are.
        const int removed = left().lastIndex * 2 / 3;
        const std::string removedLine = fields(0, removed).lines.lineText;
        const long removedLines =
            1 + static_cast<long>(fields(0, removed).lines.continuation.size());
        const int edited = left().lastIndex / 3;
        const std::string editedLine = fields(0, edited).lines.lineText;
        const std::string editedName = name(0, edited);
        const size_t trailing = left().list.trailing.size();
        ASSERT_FALSE(removedLine.empty());
        ASSERT_FALSE(editedLine.empty());

        fields(0, edited).description = "One edited description";
        left().descriptionsChanged = true;
        core::redrawList(p, 0, removed, 0, left().lastIndex);
        core::runKey(p, kit::altKey('r'));
        ASSERT_EQ(left().lastIndex + 1, c.entries - 1);
        // The picker lists "..\" and the area's files; N picks NEW.ZIP.
        kit::headless::typeKeys(typed("N", {kit::keyEnter}));
        kit::headless::typeKeys(typed("added file", {kit::keyEnter}));
        core::runKey(p, kit::altKey('a'));
        ASSERT_EQ(left().lastIndex + 1, c.entries);
        EXPECT_EQ(name(0, left().lastIndex), "NEW.ZIP");
        ASSERT_TRUE(sysop::writeFilesBbs(p, 0));

        // The same lines, but for the edited one, the removed one and the added one at the end
        // of the entries, before the lines that follow the last of them.
        std::vector<std::string> expected = lines;
        auto at = std::find(expected.begin(), expected.end(), editedLine);
        ASSERT_NE(at, expected.end());
        auto aligned = [&](const std::string& name, const std::string& text) {
            return name + std::string(std::max<size_t>(1, c.column - name.size()), ' ') + text;
        };
        *at = aligned(editedName, "One edited description");
        at = std::find(expected.begin(), expected.end(), removedLine);
        ASSERT_NE(at, expected.end());
        ASSERT_LE(removedLines, expected.end() - at);
        expected.erase(at, at + removedLines);
        expected.insert(expected.end() - static_cast<long>(trailing),
                        aligned("NEW.ZIP", "added file"));
        std::vector<std::string> now = dos::splitTextLines(readHost("AREA/FILES.BBS"));
        ASSERT_EQ(now.size(), expected.size());
        for (size_t i = 0; i < now.size(); ++i) ASSERT_EQ(now[i], expected[i]) << "line " << i;
        EXPECT_EQ(readHost("AREA/FILES.BAK"), c.text);
        kit::closeAllWindows();
    }
}

}  // namespace
