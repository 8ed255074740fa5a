// The six area-list readers, on control files made from their records' offsets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "sysop/sysop.h"
#include "tests/sysop/area_fixture.h"

namespace {

using sysoptest::AreaTest;
using sysoptest::joined;
using sysoptest::record;
using Lines = std::vector<std::string>;

class AreaReaderTest : public AreaTest {};

// ---------------------------------------------------------------------------------------------
// Opus 1.03: SYSTEM??.BBS, 212 bytes, the path at 164; the name from the area's DIR.BBS.

std::vector<uint8_t> systemBbs(const std::string& path, size_t size = 212) {
    // The path field has 212 - 164 = 48 bytes. A smaller size cuts the file inside it: 172 leaves
    // 8 bytes, just enough for "C:\SHORT" with no zero behind it.
    return record(size, {{0, "Opus system record"}, {164, path}});
}

TEST_F(AreaReaderTest, Opus103AreasWithTheirDirBbsNames) {
    const std::string longPath = "C:\\FILES\\A_DIRECTORY_NAME_THAT_IS_LONG\\";  // 40 chars
    const std::string longName(100, 'n');
    put("BBS/SYSTEM.BBS", systemBbs("C:\\FILES\\ONE\\"));
    put("FILES/ONE/DIR.BBS", std::string("First area\r\nsecond line\r\n"));
    put("BBS/SYSTEM01.BBS", systemBbs("C:\\FILES\\TWO"));  // no backslash at its end
    put("FILES/TWO/DIR.BBS", longName + "\n");
    // A decoy for the area above: gluing DIR.BBS onto "C:\FILES\TWO" without a backslash would
    // open this file and give the area the wrong name.
    put("FILES/TWODIR.BBS", std::string("beside the area, not in it\r\n"));
    put("BBS/SYSTEM02.BBS", systemBbs("  \t "));  // blank: skipped
    // Neither this directory nor a DIR.BBS in it exists. The area must still be listed, with an
    // empty name.
    put("BBS/SYSTEM03.BBS", systemBbs("C:\\FILES\\GONE\\"));
    put("BBS/SYSTEM04.BBS", systemBbs("C:\\SHORT", 172));  // ends inside the path text
    put("BBS/SYSTEM05.BBS", systemBbs(longPath));
    // Three characters after SYSTEM are one too many for the two wildcards, while SYSTEM.BBS, with
    // none, does match.
    put("BBS/SYSTEM123.BBS", systemBbs("C:\\NOT\\MATCHED\\"));
    put("BBS/SYSTEM06.DAT", systemBbs("C:\\OTHER\\TYPE\\"));
    put("FILES/A_DIRECTORY_NAME_THAT_IS_LONG/DIR.BBS", std::string("Long one"));

    EXPECT_EQ(sysop::readOpus103Areas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\FILES\\ONE\\|First area", "C:\\FILES\\TWO|" + longName,
                              "C:\\FILES\\GONE\\|", "C:\\SHORT|", longPath + "|Long one"}));
}

TEST_F(AreaReaderTest, Opus103FailsWithoutAreas) {
    EXPECT_EQ(sysop::readOpus103Areas(p), -1);  // no SYSTEM??.BBS at all
    // Files that match but hold no path count the same as no files: the result is -1, not an empty
    // list with 0.
    put("BBS/SYSTEM.BBS", systemBbs(""));
    put("BBS/SYSTEM01.BBS", std::vector<uint8_t>{});  // empty file: all zero
    EXPECT_EQ(sysop::readOpus103Areas(p), -1);
    EXPECT_TRUE(areas().empty());
}

TEST_F(AreaReaderTest, Opus103DirBbsNeverReadFromOutsideTheDrives) {
    // SECRET lies beside drive C's root, outside every mapped drive.
    const std::filesystem::path outside =
        std::filesystem::path(tree.drive('C')).parent_path() / "SECRET";
    // The file really exists on the host, so an empty name in the result shows that it was not
    // read, rather than that there was nothing to find.
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "DIR.BBS", std::ios::binary) << "Outside the drives\r\n";
    // An absolute host path, with no DOS drive in it. It has to fit the record's 48 path bytes, or
    // record() cuts it and the comparison below no longer holds.
    const std::string hostText = outside.string() + "/";
    put("BBS/SYSTEM01.BBS", systemBbs("C:\\..\\SECRET\\"));
    put("BBS/SYSTEM02.BBS", systemBbs(hostText));
    put("BBS/SYSTEM03.BBS", systemBbs("..\\..\\..\\..\\SECRET\\"));
    EXPECT_EQ(sysop::readOpus103Areas(p), 0);
    // Such areas are not dropped: each keeps its path text unchanged and only the name stays
    // empty.
    EXPECT_EQ(areas(), (Lines{"C:\\..\\SECRET\\|", hostText + "|", "..\\..\\..\\..\\SECRET\\|"}));
}

// ---------------------------------------------------------------------------------------------
// Opus 1.10: SYSTEM??.DAT, 512 bytes, the name at 80 and the path at 130.

TEST_F(AreaReaderTest, Opus110PathAndNameFromOneRecord) {
    put("BBS/SYSTEM.DAT", record(512, {{80, "Uploads"}, {130, "C:\\UP\\"}}));
    // The path alone decides whether a record is an area, so a blank one is skipped even though it
    // has a name.
    put("BBS/SYSTEM01.DAT", record(512, {{80, "No path"}, {130, " "}}));
    // 140 bytes leave 10 for the path at 130, exactly the length of "C:\SHORTDI", so the end of
    // the file has to end the text.
    put("BBS/SYSTEM02.DAT", record(140, {{80, "Short"}, {130, "C:\\SHORTDI"}}));
    put("BBS/SYSTEM03.DAT", record(80, {{0, "ends before the name"}}));
    put("BBS/SYSTEM.BBS", record(512, {{80, "Wrong type"}, {130, "C:\\BBS\\"}}));
    EXPECT_EQ(sysop::readOpus110Areas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\UP\\|Uploads", "C:\\SHORTDI|Short"}));
    // The DIR.BBS of Opus 1.03 is not read for this type.
    put("UP/DIR.BBS", std::string("Not this\r\n"));
    // Read again now that the area has a DIR.BBS; the name must still come from the record.
    EXPECT_EQ(sysop::readOpus110Areas(p), 0);
    EXPECT_EQ(areas().front(), "C:\\UP\\|Uploads");
}

// ---------------------------------------------------------------------------------------------
// Maxi 1.00: AREA.DAT, records of 525 bytes, the path at 167 and the name at 367.

std::vector<uint8_t> areaDat(const std::string& path, const std::string& name, size_t size = 525) {
    return record(size, {{167, path}, {367, name}});
}

TEST_F(AreaReaderTest, MaxiRecordsInFileOrder) {
    const std::string longPath = "C:\\" + std::string(60, 'P') + "\\";
    // Records are found by their position, so the short one has to come last: anywhere else it
    // would shift those behind it. Its 177 bytes hold the 10 characters of "C:\PARTIAL" and
    // nothing of the name field, which therefore reads as empty.
    put("BBS/AREA.DAT", joined({areaDat("C:\\ONE\\", "First"), areaDat("", "Blank path"),
                                areaDat("C:\\THREE\\", "Third"), areaDat(longPath, "Long"),
                                areaDat("C:\\PARTIAL", "", 167 + 10)}));
    EXPECT_EQ(sysop::readMaxiAreas(p), 0);
    EXPECT_EQ(areas(),
              (Lines{"C:\\ONE\\|First", "C:\\THREE\\|Third", longPath + "|Long", "C:\\PARTIAL|"}));
}

TEST_F(AreaReaderTest, MaxiMissingEmptyOrBlankFails) {
    EXPECT_EQ(sysop::readMaxiAreas(p), -1);
    put("BBS/AREA.DAT", std::vector<uint8_t>{});
    EXPECT_EQ(sysop::readMaxiAreas(p), -1);
    // Whole records whose paths are a space or empty: the names "a" and "b" do not make them
    // areas.
    put("BBS/AREA.DAT", joined({areaDat(" ", "a"), areaDat("", "b")}));
    EXPECT_EQ(sysop::readMaxiAreas(p), -1);
    EXPECT_TRUE(statusSeen.empty());  // no message of its own
}

// ---------------------------------------------------------------------------------------------
// QBBS 2.64: *.MNU, records of 167 bytes; a first byte 32 marks an area whose path is the
// length-prefixed text at 84.

std::vector<uint8_t> menuRecord(uint8_t first, const std::string& path, size_t length,
                                size_t size = 167) {
    // The length is given apart from the path so that a test can make the two disagree. The text
    // starts at 85, right behind the length byte.
    std::vector<uint8_t> r = record(size, {{1, "menu line text"}, {85, path}});
    r[0] = first;
    // A record cut at 84 bytes or fewer has no length byte to set.
    if (size > 84) r[84] = static_cast<uint8_t>(length);
    return r;
}

TEST_F(AreaReaderTest, QbbsMenuRecordsMarkedAsAreas) {
    // The length wins over the text where it is shorter: 4 takes "C:\O" out of "C:\ONEXX". The
    // record marked 'X' is skipped without disturbing those after it.
    put("BBS/A.MNU", joined({menuRecord(32, "C:\\ONE\\", 7), menuRecord('X', "C:\\NOT\\", 7),
                             menuRecord(32, "C:\\ONEXX", 4),
                             // A length beyond the record stops at the zero after the text.
                             menuRecord(32, "C:\\LONGPATH\\", 255)}));
    // "C:\ONE\" is already in A.MNU and is listed a second time, as duplicates are kept. Of the 90
    // Qs, 167 - 85 = 82 fit the record, and with no zero behind them the record's end stops the
    // text. The last record has 5 text bytes, so its length of 11 yields "C:\PA".
    put("BBS/B.MNU", joined({menuRecord(32, "C:\\ONE\\", 7),
                             menuRecord(32, std::string(90, 'Q'), 255),  // fills the record
                             menuRecord(32, "C:\\PARTIAL\\", 11, 85 + 5)}));
    // Both first bytes differ from 32, one of them by just one, so this file adds nothing to the
    // list.
    put("BBS/C.MNU", joined({menuRecord(0, "C:\\ZERO\\", 8), menuRecord(33, "C:\\BANG\\", 8)}));
    put("BBS/D.MNX", menuRecord(32, "C:\\OTHER\\", 9));
    EXPECT_EQ(sysop::readQbbsAreas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\ONE\\|", "C:\\O|", "C:\\LONGPATH\\|", "C:\\ONE\\|",
                              std::string(167 - 85, 'Q') + "|", "C:\\PA|"}));
}

TEST_F(AreaReaderTest, QbbsWithoutMarkedRecordsFails) {
    EXPECT_EQ(sysop::readQbbsAreas(p), -1);
    put("BBS/C.MNU", joined({menuRecord(0, "C:\\ZERO\\", 8), menuRecord('A', "C:\\A\\", 5)}));
    put("BBS/E.MNU", std::vector<uint8_t>{});
    EXPECT_EQ(sysop::readQbbsAreas(p), -1);
}

// ---------------------------------------------------------------------------------------------
// FLSEARCH.CTL and GENERIC.CTL: one area per line.

TEST_F(AreaReaderTest, FlsearchTakesTheFirstAndThirdWord) {
    // The second word must start with a number or the name stays empty, as for "x". The name
    // begins where the number stops, so "7Games" gives "Games", and underscores become spaces. The
    // \x1a ends the file's text, hiding the line behind it; it has a literal of its own because
    // the C that follows would otherwise be taken as another hex digit of the escape.
    put("BBS/FLSEARCH.CTL", std::string("C:\\FILES\\ONE\\ 1 First_area extra words\r\n"
                                        "   \r\n"
                                        "\r\n"
                                        "C:\\TWO\\ x Not_a_number_before_me\r\n"
                                        "C:\\THREE\\ 7Games\r\n"
                                        "C:\\FOUR\\\r\n"
                                        "\tC:\\FIVE\\\t-3\tTabbed__name\r\n"
                                        "C:\\SIX\\ 12\r\n"
                                        "C:\\LAST\\ 0 No_line_end"
                                        "\x1a"
                                        "C:\\AFTER\\ 1 Behind_the_end\r\n"));
    EXPECT_EQ(sysop::readFlsearchAreas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\FILES\\ONE\\|First area", "C:\\TWO\\|", "C:\\THREE\\|Games",
                              "C:\\FOUR\\|", "C:\\FIVE\\|Tabbed  name", "C:\\SIX\\|",
                              "C:\\LAST\\|No line end"}));
}

TEST_F(AreaReaderTest, GenericTakesPathAndNameAsTovlinWritesThem) {
    // The path has 123 characters and the name 300, so the line is 424 long. Read in pieces of
    // 255, it would keep 131 of the Ns and turn the other 169 into an area of their own.
    const std::string longPath = "C:\\" + std::string(120, 'D');
    const std::string longName(300, 'N');  // a line longer than 255 characters stays one
    put("BBS/GENERIC.CTL", std::string("C:\\UTIL\\ARC Archive_tools\r\n"
                                       "C:\\ONLY\r\n"
                                       "    \r\n"
                                       "C:\\TWO\\ Two_words extra_word\r\n") +
                               longPath + " " + longName + "\r\nC:\\END Last_one\r\n");
    EXPECT_EQ(sysop::readGenericAreas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\UTIL\\ARC|Archive tools", "C:\\ONLY|", "C:\\TWO\\|Two words",
                              longPath + "|" + longName, "C:\\END|Last one"}));
}

TEST_F(AreaReaderTest, TextControlFilesMissingOrWithoutAreas) {
    struct Case {
        const char* file;
        int (*reader)(core::Program&);
    };
    // Both readers keep the same rule: a missing file is reported on the status line, a file
    // without areas is not, and either way the result is -1.
    const Case cases[] = {{"FLSEARCH.CTL", sysop::readFlsearchAreas},
                          {"GENERIC.CTL", sysop::readGenericAreas}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        statusSeen.clear();
        EXPECT_EQ(c.reader(p), -1);
        EXPECT_TRUE(sawStatus(std::string(c.file) + " not found...press any key"));
        put(std::string("BBS/") + c.file, std::string("\r\n   \r\n\t\r\n"));
        // The message from the missing file is still in statusSeen and would fail the check for
        // silence below.
        statusSeen.clear();
        EXPECT_EQ(c.reader(p), -1);
        EXPECT_TRUE(statusSeen.empty());
    }
}

// ---------------------------------------------------------------------------------------------
// Limits shared by all readers.

TEST_F(AreaReaderTest, AtMost255AreasTheRestIgnored) {
    std::string generic;
    std::vector<std::vector<uint8_t>> menu;
    for (int i = 0; i < 300; ++i) {
        std::string path = "C:\\A" + std::to_string(i);
        generic += path + " Area_" + std::to_string(i) + "\r\n";
        // The same 300 paths go into both forms, so the limit is tested on a reader of text lines
        // and on one of binary records.
        menu.push_back(menuRecord(32, path, path.size()));
    }
    put("BBS/GENERIC.CTL", generic);
    put("BBS/A.MNU", joined(menu));
    // The list is already full when this second file's turn comes, so its area must not appear
    // either.
    put("BBS/B.MNU", menuRecord(32, "C:\\B", 4));

    EXPECT_EQ(sysop::readGenericAreas(p), 0);
    ASSERT_EQ(p.sysop.areaList.size(), 255u);
    // Numbering starts at 0, so the 255th area is number 254: the first ones are kept, not the
    // last.
    EXPECT_EQ(areas().back(), "C:\\A254|Area 254");

    EXPECT_EQ(sysop::readQbbsAreas(p), 0);
    ASSERT_EQ(p.sysop.areaList.size(), 255u);
    EXPECT_EQ(areas().back(), "C:\\A254|");
}

TEST_F(AreaReaderTest, EachReadStartsAFreshList) {
    put("BBS/GENERIC.CTL", std::string("C:\\ONE One\r\nC:\\TWO Two\r\n"));
    ASSERT_EQ(sysop::readGenericAreas(p), 0);
    uint64_t freeAfterFirst = dos::farMemoryFree();
    ASSERT_EQ(sysop::readGenericAreas(p), 0);
    EXPECT_EQ(areas(), (Lines{"C:\\ONE|One", "C:\\TWO|Two"}));
    // The second list is as large as the first, so equal free memory means that nothing of the
    // first is still counted.
    EXPECT_EQ(dos::farMemoryFree(), freeAfterFirst);  // the first list's memory came back
    // There is no AREA.DAT here. A read that fails must also clear the list left by the reader
    // before it.
    EXPECT_EQ(sysop::readMaxiAreas(p), -1);
    EXPECT_TRUE(areas().empty());
}

TEST_F(AreaReaderTest, NoMemoryForAnAreaEndsTheProgram) {
    put("BBS/GENERIC.CTL", std::string("C:\\ONE 1\r\nC:\\TWO 2\r\nC:\\THREE 3\r\n"));
    const uint64_t freeBefore = dos::farMemoryFree();
    // With the budget set to a known 2^40 bytes, what is in use follows as the budget less what is
    // free.
    dos::setFarBudget(uint64_t{1} << 40);
    const uint64_t used = (uint64_t{1} << 40) - dos::farMemoryFree();
    // 240 bytes above what is in use take two records of 120 each, so the third area is the one
    // that fails.
    dos::setFarBudget(used + 2 * 120);  // room for two area records
    sysop::readGenericAreas(p);
    // What was in use plus what was free is the budget the test began with, put back before the
    // checks.
    dos::setFarBudget(used + freeBefore);
    // The end of the program is recorded here instead of ending the test process, so the state it
    // leaves can be checked.
    EXPECT_EQ(exitCodes, std::vector<int>{1});
    EXPECT_EQ(p.exitCode, 1);
    EXPECT_NE(kit::headless::terminalOutput().find("\nMemory allocation failure"),
              std::string::npos);
    // The two areas stored before the failure stay in the list.
    EXPECT_EQ(p.sysop.areaList.size(), 2u);
}

}  // namespace
