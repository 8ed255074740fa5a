// The name rules every archiver program applies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archivers/adapter.h"
#include "tests/fixtures/archive_fixtures.h"

namespace {

// Pins down how the archivers library treats names, with tables of inputs and expected results:
// matching DOS masks, reducing stored paths, choosing members from arguments and making names fit
// to print. The later tests turn to where the names come from, reading them out of LZH and ARC
// files built on the spot and out of the reports of unar and nomarch. Apart from one temporary
// file for the built archives, the tests work on strings in memory and can run in any order.
TEST(ArchiverNames, DosMasks) {
    // A mask's extension is matched apart from its base and without regard to case. "R*" has no
    // dot and so refuses R.DOC, yet a lone "*" takes X.Y and "*.*" takes README. A question mark
    // may also stand for no character at the end of the base, which is why "A?.TXT" matches A.TXT.
    struct Case {
        const char *mask, *name;
        bool matches;
    } cases[] = {
        {"*.*", "README", true},         {"*.*", "a.b.c", true},     {"*.TXT", "note.txt", true},
        {"*.TXT", "note.txt.gz", false}, {"*.", "README", true},     {"*.", "A.TXT", false},
        {"A?.TXT", "A.TXT", true},       {"A?.TXT", "AB.TXT", true}, {"A?.TXT", "ABC.TXT", false},
        {"R*", "README", true},          {"R*", "R.DOC", false},     {"*", "X.Y", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(archivers::dosMatch(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

TEST(ArchiverNames, StoredNamesLoseWhatLeadsOutOfTheDirectory) {
    // Parent steps are dropped, not resolved: "a/../../b" becomes "a/b", where walking the path
    // would lose the a. A name made of nothing else comes out empty. "./-x" becomes "-x", so a
    // normalized name can still start with a dash.
    struct Case {
        const char *stored, *normalized, *last;
    } cases[] = {
        {"../x", "x", "x"},       {"/etc/x", "etc/x", "x"},  {"C:\\X", "X", "X"},
        {"SUB\\X", "SUB/X", "X"}, {"a/../../b", "a/b", "b"}, {"c:/y", "y", "y"},
        {"..", "", ""},           {"./-x", "-x", "-x"},      {"C:X", "X", "X"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(archivers::normalizedName(c.stored), c.normalized) << c.stored;
        EXPECT_EQ(archivers::lastPart(c.stored), c.last) << c.stored;
    }
}

TEST(ArchiverNames, ExtensionOnlyWhenTheNameHasNone) {
    // Only a dot in the last part counts, after either kind of slash, so "/a.d/NEW" still gains
    // .ZIP. A trailing dot counts as an extension, which lets "NEW." ask for a file with none.
    struct Case {
        const char *archive, *result;
    } cases[] = {
        {"NEW", "NEW.ZIP"},
        {"NEW.zip", "NEW.zip"},
        {"/a.d/NEW", "/a.d/NEW.ZIP"},
        {"NEW.", "NEW."},
        {"C:\\X.D\\NEW", "C:\\X.D\\NEW.ZIP"},
    };
    for (const Case& c : cases) EXPECT_EQ(archivers::withExtension(c.archive, ".ZIP"), c.result);
}

TEST(ArchiverNames, ArgumentsChooseMembers) {
    // Two members share the last part NOTE.TXT, in different case and one under SUB. The bare name
    // takes only the one without a folder, while "*.TXT" takes both.
    const std::vector<std::string> members = {"a*b", "axb", "SUB/NOTE.TXT", "note.txt", "-x"};
    struct Case {
        std::vector<std::string> arguments;
        // Each pair is the member's index and the name it lands under. An exact match lands as
        // typed, so "NOTE.TXT" gives that spelling to the stored note.txt; a mask keeps the stored
        // spelling. Repeating "-x" still chooses its member once.
        std::vector<std::pair<size_t, std::string>> chosen;
    } cases[] = {
        // A member's own name takes that member, wildcard characters and all.
        {{"a*b"}, {{0, "a*b"}}},
        {{"a?b"}, {{0, "a*b"}, {1, "axb"}}},
        {{"*.TXT"}, {{2, "NOTE.TXT"}, {3, "note.txt"}}},
        {{"SUB\\NOTE.TXT"}, {{2, "NOTE.TXT"}}},
        {{"NOTE.TXT"}, {{3, "NOTE.TXT"}}},
        {{"-x", "-x"}, {{4, "-x"}}},
        {{"nothing"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<archivers::Choice> chosen = archivers::chooseMembers(members, c.arguments);
        std::vector<std::pair<size_t, std::string>> got;
        for (const archivers::Choice& choice : chosen)
            got.emplace_back(choice.member, choice.landAs);
        EXPECT_EQ(got, c.chosen) << c.arguments.front();
    }
}

// unar and nomarch write a stored "../UP" as ".._UP"; the stored name still finds it.
TEST(ArchiverNames, AFlattenedPathIsFoundByItsStoredName) {
    // The first two stand for "../UP" and "/TMP/ABS" with every slash turned into an underscore.
    // They are still found by the original paths, and land as UP and ABS.
    const std::vector<std::string> members = {".._UP", "_TMP_ABS", "SUB/BACK"};
    std::vector<std::string> unmatched;
    std::vector<archivers::Choice> chosen =
        archivers::chooseMembers(members, {"../UP", "/TMP/ABS", "SUB\\BACK", "GONE"}, &unmatched);
    std::vector<std::pair<size_t, std::string>> got;
    for (const archivers::Choice& choice : chosen) got.emplace_back(choice.member, choice.landAs);
    EXPECT_EQ(got,
              (std::vector<std::pair<size_t, std::string>>{{0, "UP"}, {1, "ABS"}, {2, "BACK"}}));
    // An argument that finds no member is handed back through the optional last parameter, so a
    // caller can report it.
    EXPECT_EQ(unmatched, std::vector<std::string>{"GONE"});
}

TEST(ArchiverNames, ShownNamesCarryNoControlBytes) {
    // Each control byte becomes one question mark, with 0x7f counted among them. The printable
    // "[31m" stays, being harmless text once its escape byte is gone.
    EXPECT_EQ(archivers::shown("esc\x1b[31m\r\n\x7f"), "esc?[31m???");
}

TEST(ArchiverNames, SwitchesInTheCaseDosUsersType) {
    // A dash, a slash or no prefix at all give the same answer, always in upper case.
    for (const char* typed : {"-a", "-A", "a", "A", "/a"})
        EXPECT_EQ(archivers::switchLetter(typed), "A");
}

// The member lists read an archive a window at a time: a header that lies past the first
// window, or across the edge of one, is read whole all the same.
TEST(ArchiverMemberLists, HeadersBeyondAndAcrossTheReadWindowAreRead) {
    // mkstemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zorbel-member-lists-XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string path = pattern;
    // Opening with "wb" empties the file, so each archive replaces the one before. The ASSERT
    // inside returns from the lambda only, not from the test.
    auto write = [&](const fixtures::Bytes& bytes) {
        FILE* out = std::fopen(path.c_str(), "wb");
        ASSERT_NE(out, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    };
    // First members of sizes that put the second header before, across and after 64 KiB.
    for (uint32_t size : {65000u, 65490u, 65500u, 65510u, 65530u, 65536u, 200000u}) {
        SCOPED_TRACE(size);
        std::vector<fixtures::LzhMember> lzh(2);
        lzh[0].level = 1;
        lzh[0].name = "FIRST.BIN";
        lzh[0].compressedSize = lzh[0].uncompressedSize = size;
        lzh[1].level = 2;
        lzh[1].name = "SECOND.TXT";
        // The folder is held apart from the name in this member, and the reader must join the two
        // into "DOCS/SECOND.TXT".
        lzh[1].directory = "DOCS";
        lzh[1].compressedSize = lzh[1].uncompressedSize = 10;
        write(fixtures::lzhArchive(lzh));
        std::vector<archivers::ArcEntry> members;
        ASSERT_TRUE(archivers::lzhMembers(path, members));
        EXPECT_EQ(archivers::namesOf(members),
                  (std::vector<std::string>{"FIRST.BIN", "DOCS/SECOND.TXT"}));

        std::vector<fixtures::ArcMember> arc(2);
        arc[0].name = "FIRST.BIN";
        arc[0].compressedSize = arc[0].uncompressedSize = size;
        arc[1].name = "SECOND.TXT";
        arc[1].compressedSize = arc[1].uncompressedSize = 10;
        write(fixtures::arcArchive(arc));
        // Emptied so that no LZH entry can be taken for one read from the ARC file.
        members.clear();
        ASSERT_TRUE(archivers::arcMembers(path, members));
        EXPECT_EQ(archivers::namesOf(members),
                  (std::vector<std::string>{"FIRST.BIN", "SECOND.TXT"}));
        ASSERT_EQ(members.size(), 2u);
        // An ARC header takes 29 bytes and its name starts two bytes in. With size 65500 the
        // second header starts at 65529 and its name at 65531, so the header runs past 65536, the
        // edge of the window.
        EXPECT_EQ(members[1].nameFields.front().at, size + 29 + 2);
    }
    unlink(path.c_str());
}

// What a second tool reports it could not unpack: its lines are read whole, the last with no
// newline too, and only the failed ones give a name.
TEST(ArchiverMemberLists, FallbackReportsGiveTheFailedNames) {
    struct Case {
        const char* what;
        // A pointer to the parser lets one loop serve both tools' formats.
        std::vector<std::string> (*read)(const std::string&);
        std::string output;
        std::vector<std::string> failed;
    };
    // In unar's lines the name runs up to the bracketed size, so "SUB/BAD ONE.TXT" keeps its
    // blank, and the heading line gives nothing. In nomarch's lines the name ends at the tab, less
    // its padding, and any status other than ok is a failure.
    const Case cases[] = {
        {"unar: a failure among successes",
         archivers::unarFailures,
         "X.ZIP: Zip\n  GOOD.TXT  (10 B)... OK.\n  SUB/BAD ONE.TXT  (20 B)... Failed! (CRC)\n",
         {"SUB/BAD ONE.TXT"}},
        {"unar: the last line with no newline",
         archivers::unarFailures,
         "  A.TXT  (1 B)... Failed! (x)\n  B.TXT  (2 B)... Failed! (y)",
         {"A.TXT", "B.TXT"}},
        {"unar: nothing failed", archivers::unarFailures, "  A.TXT  (1 B)... OK.\n", {}},
        {"nomarch: names padded before the tab",
         archivers::nomarchFailures,
         "GOOD.TXT    \tok\nBAD.TXT     \tbad CRC\nWORSE.C\tunknown method",
         {"BAD.TXT", "WORSE.C"}},
        {"nomarch: a line with no tab, or all ok",
         archivers::nomarchFailures,
         "hello\nA\tok\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.read(c.output), c.failed);
    }
}

}  // namespace
