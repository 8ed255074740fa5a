// Entries described by the archives they list: Alt-U, Alt-A and a new list, on archives zip
// and arc make at test time.
#include <gtest/gtest.h>

#include <cstdlib>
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

class ArchiveDescriptionsTest : public ListTest {
  protected:
    void SetUp() override {
        ListTest::SetUp();
        if (std::system("command -v zip >/dev/null && command -v arc >/dev/null") != 0)
            GTEST_SKIP() << "zip or arc missing";
        dos::setAdapterDirectory(ZORBEL_ARCHIVERS_DIR);
        p.settings.defaultDescription = "No description";
    }
    void TearDown() override {
        dos::setAdapterDirectory("");
        ListTest::TearDown();
    }
    std::string area() { return tree.drive('C') + "/AREA"; }
    // A shell command in the area (the names are the test's own).
    void inArea(const std::string& command) {
        ASSERT_EQ(std::system(("cd '" + area() + "' && " + command).c_str()), 0) << command;
    }
    // An archive by `tool` ("zip -q", "arc a") holding README.TXT and FILE_ID.DIZ.
    void archive(const std::string& tool, const std::string& name, const std::string& diz) {
        putHost("AREA/FILE_ID.DIZ", diz);
        putHost("AREA/README.TXT", "read me\r\n");
        inArea(tool + " " + name +
               " README.TXT FILE_ID.DIZ >/dev/null && rm FILE_ID.DIZ README.TXT");
    }
    void addMissing() { core::runKey(p, kit::altKey('u')); }
    // The status line's text, without the blanks that fill it.
    std::string status() {
        std::string line = text(23, 10, 69);
        return line.substr(0, line.find_last_not_of(' ') + 1);
    }
};

const std::string fiveLines = "Tool 1\r\nline two\r\nline three\r\nline four\r\nline five\r\n";

// A directory of 50 files and a list naming 20: Alt-U adds the 30 it lacks at the end, each
// from its archive in the list's own form, writes the list, and a second run adds nothing.
TEST_F(ArchiveDescriptionsTest, AltUAddsWhatTheListLacksOnce) {
    std::vector<std::string> listed;
    inArea(
        "for i in $(seq 1 44); do printf 'Tool %d\\r\\nline two\\r\\nline three\\r\\n' $i > "
        "FILE_ID.DIZ; zip -q -X T$i.ZIP FILE_ID.DIZ; done; rm FILE_ID.DIZ");
    for (int i = 1; i <= 20; ++i) {
        std::string name = "T" + std::to_string(i) + ".ZIP";
        listed.push_back(name + std::string(14 - name.size(), ' ') + "[0]  Listed");
    }
    listed.push_back(std::string(31, ' ') + "| by hand");
    archive("arc a", "ARCED.ARC", "From arc\r\nsecond\r\n");
    archive("zip -q -X", "lower.zip", "Small letters\r\n");
    // a stored DIZ with its data spoiled: a CRC mismatch
    putHost("AREA/FILE_ID.DIZ", std::string(3000, 'q') + "\r\n");
    inArea(
        "zip -q -X -0 BAD.ZIP FILE_ID.DIZ && rm FILE_ID.DIZ && printf 'XXXXXXXX' | "
        "dd of=BAD.ZIP bs=1 seek=200 conv=notrunc 2>/dev/null");
    putHost("AREA/PLAIN.TXT", "no archive");
    putHost("AREA/NOTE.DOC", "x");
    putHost("AREA/FILES.BBS", crlf(listed));
    std::string original = readHost("AREA/FILES.BBS");
    openArea();
    ASSERT_EQ(left().lastIndex, 19);

    addMissing();
    // 45 ZIPs, the ARC, the bad one, two others: 49 files beside the list, 20 listed.
    EXPECT_EQ(left().lastIndex, 48);
    EXPECT_EQ(status(), "29 added, 26 with a description of their own, 1 unreadable");
    EXPECT_FALSE(left().descriptionsChanged) << "written at once";
    EXPECT_EQ(readHost("AREA/FILES.BAK"), original);
    std::string written = readHost("AREA/FILES.BBS");
    EXPECT_EQ(written.substr(0, original.size()), original) << "nothing listed is touched";
    const std::string bar = std::string(31, ' ') + "| ";
    EXPECT_NE(written.find("\r\nT30.ZIP       Tool 30\r\n" + bar + "line two\r\n" + bar +
                           "line three\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("\r\nARCED.ARC     From arc\r\n" + bar + "second\r\n"),
              std::string::npos);
    EXPECT_NE(written.find("\r\nBAD.ZIP       No description\r\n"), std::string::npos);
    EXPECT_NE(written.find("\r\nPLAIN.TXT     No description\r\n"), std::string::npos);
    EXPECT_EQ(written.find("FILES.B"), std::string::npos);
    EXPECT_NE(written.find("\r\nlower.zip     Small letters\r\n"), std::string::npos);

    addMissing();
    EXPECT_EQ(left().lastIndex, 48);
    EXPECT_EQ(status(), "0 added, 0 with a description of their own");
    EXPECT_EQ(readHost("AREA/FILES.BBS"), written);
}

// Alt-A opens the editor on the archive's first line and keeps the rest under it; left empty,
// the entry takes the default description rather than a name and a blank.
TEST_F(ArchiveDescriptionsTest, AltATakesTheArchivesDescriptionAndEmptyGivesTheDefault) {
    archive("zip -q -X", "TOOL.ZIP", "\xC9\xCD\xBB Tool \xB2\r\nsecond\r\n\x1Ajunk\r\n");
    putHost("AREA/EMPTY.TXT", "");
    putHost("AREA/FILES.BBS", crlf({"A.ZIP        listed"}));
    openArea();
    std::vector<std::string> editor;
    kit::headless::onKeyWait([&] { editor.push_back(text(11, 6, 50)); });
    kit::headless::typeKeys({kit::charKey('T'), kit::keyEnter, kit::keyEnter});
    core::runKey(p, kit::altKey('a'));
    ASSERT_EQ(left().lastIndex, 1);
    EXPECT_EQ(core::listFields(left(), 1).description, "\xC9\xCD\xBB Tool \xB2");
    EXPECT_EQ(core::listFields(left(), 1).lines.continuation,
              std::vector<std::string>{std::string(13, ' ') + "second"});
    bool shown = false;
    for (const std::string& row : editor) shown = shown || row.find(" Tool ") != std::string::npos;
    EXPECT_TRUE(shown) << "the editor opened on the archive's line";

    for (int key : {kit::keyEsc, kit::keyEnter}) {
        kit::headless::typeKeys({kit::charKey('E'), kit::keyEnter, key});
        core::runKey(p, kit::altKey('a'));
        EXPECT_EQ(core::listFields(left(), left().lastIndex).description, "No description");
    }
    core::rereadBothWindows(p, 0);
    EXPECT_EQ(readHost("AREA/FILES.BBS"),
              crlf({"A.ZIP        listed", "TOOL.ZIP     \xC9\xCD\xBB Tool \xB2",
                    std::string(13, ' ') + "second", "EMPTY.TXT    No description",
                    "EMPTY.TXT    No description"}));
}

// A new list describes each file from its archive at the usual column, the rest of each
// description under it; the list never names itself.
TEST_F(ArchiveDescriptionsTest, ANewListTakesTheArchivesDescriptions) {
    archive("zip -q -X", "TOOL.ZIP", fiveLines);
    archive("arc a", "OLD.ARC", "Old tool\r\n");
    putHost("AREA/PLAIN.TXT", "");
    kit::headless::typeKeys({kit::charKey('y'), kit::keyEnter});
    openArea();
    ASSERT_EQ(left().lastIndex, 2);
    core::rereadBothWindows(p, 0);
    std::string written = readHost("AREA/FILES.BBS");
    std::string blanks(13, ' ');
    EXPECT_NE(written.find("TOOL.ZIP     Tool 1\r\n" + blanks + "line two\r\n" + blanks +
                           "line three\r\n" + blanks + "line four\r\n" + blanks + "line five\r\n"),
              std::string::npos)
        << written;
    EXPECT_NE(written.find("OLD.ARC      Old tool\r\n"), std::string::npos);
    EXPECT_NE(written.find("PLAIN.TXT    No description\r\n"), std::string::npos);
    EXPECT_EQ(written.find("FILES.BBS"), std::string::npos);
}

}  // namespace
