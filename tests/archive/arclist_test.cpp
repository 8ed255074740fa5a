// arclist as scripts and users see it.
#include <gtest/gtest.h>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive_test;

using Arclist = ArchiveTest;

// Control bytes in stored names must come out as \x text. The date word 0x2A6F splits into 21, 3
// and 15, so 1980 + 21 gives 2001-03-15, and 0x6000 holds hour 12. The CRC 0xABCD1234 shows its
// low 16 bits, and 5 packed bytes of 10 give 50%. Once escaped, the first shown name takes 20
// characters and its fields move to a second row; the other takes 16 and shares its row.
TEST_F(Arclist, TypeHeaderLinesAndStoredNamesPerFile) {
    // ESC and BEL, and the 8-bit controls CSI (0x9B) and NEL (0x85).
    put("a.zip", fixtures::zipArchive(
                     {{0, "SUB/EVIL\x1B]2;X\x07.TXT", 0x2A6F, 0x6000, 0xABCD1234, 5, 10, ""},
                      {0,
                       "C1\x9B"
                       "2J\x85.TXT",
                       0x2A6F, 0x6000, 0x5678, 1, 1, ""}}));
    put("n.txt", fixtures::bytesOf("no archive here"));
    // The drive map made by SetUp lives in this process only, so the started program gets its own
    // through the environment.
    setenv("DOS_DRIVES", "C=/", 1);
    ProgramOutput out = runProgram({ARCLIST_PATH, "a.zip", "n.txt"}, directory_);
    EXPECT_EQ(out.status, 1);  // one of the files was no archive
    const std::string expected =
        "== a.zip\n"
        "type: ZIP (2)  offset: 0\n"
        "  Archive file type: ZIP   Filename: a.zip\n"
        "  Filename        N-Size   Method     C-Size  Ratio   Date     Time   CRC\n"
        "  --------        ------   ------     ------  -----   ----     ----   ---\n"
        "EVIL\\x1B]2;X\\x07.TXT\n"
        "                    10   Stored          5   50%  03-15-01 12:00:00 1234\n"
        "\tSUB/EVIL\\x1B]2;X\\x07.TXT\n"
        "C1\\x9B2J\\x85.TXT           1   Stored          1  100%  03-15-01 12:00:00 5678\n"
        "\tC1\\x9B2J\\x85.TXT\n"
        "== n.txt\n"
        "type: none (-1)  offset: 0\n";
    EXPECT_EQ(out.text, expected);
    for (char control : {'\x1B', '\x07', '\x9B', '\x85'})
        EXPECT_EQ(out.text.find(control), std::string::npos) << int(control);
}

// The tab inside the stored name comes out as \x09, so the tabs left in the output only separate
// fields and a member splits into seven. The date (30 << 9) | (2 << 5) | 19 reads as 1980 + 30,
// February 19.
TEST_F(Arclist, RecordsOneLinePerMemberWithTabsBetweenFields) {
    put("a.zip",
        fixtures::zipArchive(
            {{0, "SUB/TAB\tNAME\x9B.TXT", 0x2A6F, 0x6000, 0xABCD1234, 5, 10, ""},
             {0, "DEEP/A-VERY-LONG-NAME.TEXT", (30 << 9) | (2 << 5) | 19, 0, 7, 7, 7, ""}}));
    setenv("DOS_DRIVES", "C=/", 1);
    ProgramOutput out = runProgram({ARCLIST_PATH, "--records", "a.zip"}, directory_);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.text,
              "== a.zip\n"
              "type: ZIP (2)  offset: 0\n"
              "SUB/TAB\\x09NAME\\x9B.TXT\t10\t5\t  Stored  \t2001-03-15\t12:00:00\t1234\n"
              "DEEP/A-VERY-LONG-NAME.TEXT\t7\t7\t  Stored  \t2010-02-19\t00:00:00\t0007\n");
}

}  // namespace
