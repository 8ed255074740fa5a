// arclist as scripts and users see it.
#include <gtest/gtest.h>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive_test;

using Arclist = ArchiveTest;

TEST_F(Arclist, TypeHeaderLinesAndStoredNamesPerFile) {
    put("a.zip", fixtures::zipArchive(
                     {{0, "SUB/EVIL\x1B]2;X\x07.TXT", 0x2A6F, 0x6000, 0xABCD1234, 5, 10, ""}}));
    put("n.txt", fixtures::bytesOf("no archive here"));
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
        "                    10   Stored          5   50%  03-15-101 12:00:00 1234\n"
        "\tSUB/EVIL\\x1B]2;X\\x07.TXT\n"
        "== n.txt\n"
        "type: none (-1)  offset: 0\n";
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(out.text.find('\x1B'), std::string::npos);
}

}  // namespace
