// Which reader a file goes to and where its archive starts; the cheap first-bytes test.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/archive/archive_test_support.h"

namespace {

using namespace archive;
using fixtures::Bytes;
using fixtures::bytesOf;
using fixtures::raw;

// The four builders here each make a whole archive with a single member, which is why the later
// row that lists a ZIP inside a program expects exactly one line.
Bytes zip() {
    return fixtures::zipArchive({{0, "A.TXT", 0, 0, 0, 1, 1, ""}});
}
Bytes arc() {
    return fixtures::arcArchive({{2, "A.TXT", 0, 0, 0, 1, 1}});
}
Bytes zoo() {
    return fixtures::zooArchive({{0, "A.TXT", 0, 0, 0, 1, 1}});
}
Bytes lzh() {
    return fixtures::lzhArchive({{0, "-lh0-", "A.TXT", "", 0, 0, 0, 0, 1, 1, false}});
}

// Takes its left operand by value, so the caller's bytes stay as they were. The Windows and Linux
// rows use it to put one zero byte before the archive: with the image ending at 2048, the archive
// is then expected at 2049.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A file of zeros with single bytes set, for headers that have to break off in a known place.
// Nothing checks the positions, so each must be below length; a position given twice keeps the
// later value.
Bytes withBytes(size_t length, std::vector<std::pair<size_t, uint8_t>> set) {
    Bytes b(length, 0);
    for (auto [at, value] : set) b[at] = value;
    return b;
}

// A row's offset is compared only when its type names an archive; in the rows that expect none it
// takes no part in the result.
struct DetectCase {
    const char* what;
    Bytes file;
    ArchiveType type;
    int32_t offset;
};

using DetectArchiveType = archive_test::ArchiveTest;

// An archive in a program starts where the image ends or one byte later: an image of 600 bytes
// gives 600, and 601 with a byte in between. For a DOS program the end comes from the header words
// at 2 and 4, the bytes used in the last 512-byte page and the number of pages. One page with 0x80
// bytes used ends at 128, and as the word at 0x3C is also 0x80, the Windows header starts right
// there.
TEST_F(DetectArchiveType, MarksProgramsAndShortFiles) {
    // The PE row with four sections runs out of file: its section table starts at 0x80 + 24 = 0x98
    // and needs four times 40 bytes, up to 0x138, while the file ends at 0xA0. In the last row the
    // letters DWC are the final three bytes of 600, but the zeros before them form no trailer, so
    // the letters alone are not enough.
    const std::vector<DetectCase> cases = {
        {"ARC mark", raw("\x1A\x02rest"), ArchiveType::ArcPak, 0},
        {"any text starting with P", bytesOf("Please read me"), ArchiveType::Zip, 0},
        {"any text starting with Z", bytesOf("Zebra"), ArchiveType::Zoo, 0},
        {"LZH method letters", lzh(), ArchiveType::Lzh, 0},
        {"method letters compare case", raw("\x20\x00-LH5-"), ArchiveType::none, 0},
        {"first byte decides before LZH letters", raw("P\x00\x00lh"), ArchiveType::Zip, 0},
        {"LZH program, first kind", fixtures::lzhSfxFirstKind(lzh(), 0x400), ArchiveType::Lzh,
         0x400},
        {"LZH program, second kind", fixtures::lzhSfxSecondKind(lzh(), 0x333), ArchiveType::Lzh,
         0x333},
        {"ZIP after a program image", fixtures::mzProgram(zip(), 600), ArchiveType::Zip, 600},
        {"ZIP one byte after the image", fixtures::mzProgram(zip(), 600, 1), ArchiveType::Zip, 601},
        {"ARC after a program image", fixtures::mzProgram(arc(), 700), ArchiveType::ArcPak, 700},
        {"ZOO after a program image", fixtures::mzProgram(zoo(), 700), ArchiveType::Zoo, 700},
        {"LZH one byte after the image", fixtures::mzProgram(lzh(), 1000, 1), ArchiveType::Lzh,
         1001},
        {"LZH right after the image", fixtures::mzProgram(lzh(), 1000), ArchiveType::Lzh, 1000},
        {"image of whole pages", fixtures::mzProgram(zip(), 1024), ArchiveType::Zip, 1024},
        {"program without archive", fixtures::mzProgram(bytesOf("just code"), 600),
         ArchiveType::none, 601},
        {"image longer than the file", withBytes(100, {{0, 'M'}, {1, 'Z'}, {4, 9}}),
         ArchiveType::none, 4096},
        {"ZIP after a Windows PE image", fixtures::pe32Program(zip()), ArchiveType::Zip, 2048},
        {"ARC after a Windows PE image", fixtures::pe32Program(arc(), 4096), ArchiveType::ArcPak,
         4096},
        {"ZOO after a Windows NE image", fixtures::neProgram(zoo()), ArchiveType::Zoo, 2048},
        {"LZH after a Windows NE image", fixtures::neProgram(lzh(), 3000), ArchiveType::Lzh, 3000},
        {"ZIP one byte after a Windows image", fixtures::neProgram(raw("\x00") + zip()),
         ArchiveType::Zip, 2049},
        {"LZH one byte after a Linux image", fixtures::elfProgram(raw("\x00") + lzh()),
         ArchiveType::Lzh, 2049},
        {"ZOO after a Linux image", fixtures::elfProgram(zoo(), 1024), ArchiveType::Zoo, 1024},
        // The stub's end (128) holds the PE mark: that 'P' is no ZIP.
        {"Windows program without archive", fixtures::pe32Program(bytesOf("data")),
         ArchiveType::none, 2049},
        {"PE section table beyond the end",
         withBytes(0xA0, {{0, 'M'},
                          {1, 'Z'},
                          {2, 0x80},
                          {4, 1},
                          {0x3C, 0x80},
                          {0x80, 'P'},
                          {0x81, 'E'},
                          {0x86, 4}}),
         ArchiveType::none, 0},
        {"NE header cut short",
         withBytes(0x90,
                   {{0, 'M'}, {1, 'Z'}, {2, 0x80}, {4, 1}, {0x3C, 0x80}, {0x80, 'N'}, {0x81, 'E'}}),
         ArchiveType::none, 0},
        {"LArc -lz5-", raw("\x20\x00-lz5-"), ArchiveType::Lzh, 0},
        {"LArc -lzs-", raw("\x20\x00-lzs-"), ArchiveType::Lzh, 0},
        {"LArc -lz4-", raw("\x20\x00-lz4-"), ArchiveType::Lzh, 0},
        {"no LArc method -lz7-", raw("\x20\x00-lz7-"), ArchiveType::none, 0},
        {"LArc mark cut short", raw("\x20\x00-lz5"), ArchiveType::none, 0},
        {"LArc after a program image",
         fixtures::mzProgram(
             fixtures::lzhArchive({{0, "-lzs-", "A.TXT", "", 0, 0, 0, 0, 1, 1, false}}), 800),
         ArchiveType::Lzh, 800},
        {"empty file", {}, ArchiveType::none, 0},
        {"LZH letters beyond the end", raw("\x20\x00-l"), ArchiveType::none, 0},
        {"program word beyond the end", withBytes(200, {{6, 'L'}, {7, 'H'}}), ArchiveType::none, 0},
        {"program header cut short", raw("MZ\x10"), ArchiveType::none, 0},
        {"plain text", bytesOf("hello, world"), ArchiveType::none, 0},
        {"DWC trailer at the end",
         fixtures::dwcArchive({{"A.TXT", 900, 0, 500, 1, 0}, {"B.TXT", 1, 0, 1, 0, 0}}),
         ArchiveType::Dwc, 0},
        {"DWC mark without a trailer", withBytes(600, {{597, 'D'}, {598, 'W'}, {599, 'C'}}),
         ArchiveType::none, 0},
    };
    for (const DetectCase& c : cases) {
        // Each row replaces the same file, so the name and its extension stay constant and only
        // the contents can change the answer.
        put("x.bin", c.file);
        // No row expects -7, so a call that names a type but leaves offset alone fails here, even
        // where the archive starts at 0.
        int32_t offset = -7;
        EXPECT_EQ(detectArchiveType("x.bin", offset), c.type) << c.what;
        if (c.type != ArchiveType::none) {
            EXPECT_EQ(offset, c.offset) << c.what;
        }
    }
}

TEST_F(DetectArchiveType, MissingFileFailsQuietly) {
    int messages = 0;
    ArchiveHooks hooks;
    hooks.messageAndWait = [&](const std::string&) { ++messages; };
    // Starts at a value other than 0, so the check below shows that the call resets offset even
    // when there is no file to read.
    int32_t offset = 5;
    EXPECT_EQ(detectArchiveType("NOSUCH.ZIP", offset, hooks), ArchiveType::none);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(messages, 0);
}

TEST_F(DetectArchiveType, DriveNotReadyIsShownAndWaitedFor) {
    std::string error;
    // Only C and E are given a directory, which leaves D as a drive that is not ready. The rest of
    // the test means nothing without this mapping, so a failure here ends it.
    ASSERT_TRUE(dos::initDrivesFrom("C=" + directory_ + ";E=" + directory_, directory_, error))
        << error;
    std::string shown;
    ArchiveHooks hooks;
    hooks.messageAndWait = [&](const std::string& text) { shown = text; };
    int32_t offset = 0;
    EXPECT_EQ(detectArchiveType("D:\\GAMES.ZIP", offset, hooks), ArchiveType::none);
    // The first call may have set the text through the same lambda. Clearing it means that the
    // message checked below can only come from listArchive.
    shown.clear();
    listing.hooks = hooks;  // the listing passes its own hooks on
    EXPECT_EQ(listArchive(listing, "D:\\GAMES.ZIP"), ArchiveType::none);
    EXPECT_EQ(shown, "Drive not ready...press any key");
    // The checks above are EXPECT, which carry on after a failure, so this is reached whatever
    // they find.
    dos::clearCriticalError();
}

struct QuickCase {
    const char* what;
    Bytes file;
    ArchiveType type;
};

using QuickArchiveCheck = archive_test::ArchiveTest;

// Unlike detectArchiveType, the quick check answers Dwc when no mark fits, since a DWC archive has
// its mark at the end and the first bytes cannot rule it out. It also tests the LZH letters before
// the program mark and does not look behind an image: a Windows program with a ZIP attached is
// just Executable. Case counts by position, so "mZ" is a program while "Mz" is not.
TEST_F(QuickArchiveCheck, FirstNineBytes) {
    const std::vector<QuickCase> cases = {
        {"lower-case p", bytesOf("pkzip notes"), ArchiveType::Zip},
        {"lower-case z", bytesOf("zoo"), ArchiveType::Zoo},
        {"ARC mark", bytesOf("\x1A"), ArchiveType::ArcPak},
        {"lower-case m, upper-case Z", raw("mZ\x90\x00"), ArchiveType::Executable},
        {"upper-case M, lower-case z", bytesOf("Mz"), ArchiveType::Dwc},
        {"LZH letters before the program mark", raw("MZ\x00lh"), ArchiveType::Lzh},
        {"LZH letters compare case", raw("\x20\x00-LH5-"), ArchiveType::Dwc},
        {"LZH letters beyond the end", raw("\x20\x00-l"), ArchiveType::Dwc},
        {"LArc method", raw("\x20\x00-lz5-"), ArchiveType::Lzh},
        {"no LArc method", raw("\x20\x00-lzx-"), ArchiveType::Dwc},
        {"Windows program", fixtures::pe32Program(zip()), ArchiveType::Executable},
        {"ARJ mark", raw("\x60\xEA\x29\x00"), ArchiveType::Arj},
        {"half an ARJ mark", raw("\x60\xEB"), ArchiveType::Dwc},
        {"RAR mark", bytesOf("Rar!\x1A\x07"), ArchiveType::Rar},
        {"RAR mark in any case", bytesOf("rar!"), ArchiveType::Rar},
        {"no RAR mark", bytesOf("Rat!"), ArchiveType::Dwc},
        {"anything else", bytesOf("hello"), ArchiveType::Dwc},
        {"empty file", {}, ArchiveType::Dwc},
    };
    for (const QuickCase& c : cases) {
        put("q.bin", c.file);
        EXPECT_EQ(quickArchiveCheck("q.bin"), c.type) << c.what;
    }
    // A file that is not there is the one case here that gives none; an empty file still gives
    // Dwc.
    EXPECT_EQ(quickArchiveCheck("C:\\MISSING.BIN"), ArchiveType::none);
}

using ListArchive = archive_test::ArchiveTest;

TEST_F(ListArchive, RunsTheReaderOfTheType) {
    // lines and header tell apart an archive without members, which has a header and no lines,
    // from a file that no reader accepted, which has neither.
    struct Case {
        const char* what;
        Bytes file;
        ArchiveType type;
        int lines;
        bool header;
    };
    // Detection goes by very little, so the reader has the last word. Text starting with P passes
    // as a ZIP with no members, but text starting with Z is refused by the ZOO reader and the
    // result turns to none.
    const std::vector<Case> cases = {
        {"text starting with P is an empty ZIP", bytesOf("Please read me"), ArchiveType::Zip, 0,
         true},
        {"Z without ZOO text fails in the reader", bytesOf("Zebra crossing, 34 bytes or more.."),
         ArchiveType::none, 0, false},
        {"mark and end byte is an empty ARC", raw("\x1A\x00"), ArchiveType::ArcPak, 0, true},
        {"program without archive", fixtures::mzProgram(bytesOf("code"), 600), ArchiveType::none, 0,
         false},
        {"ZIP inside a program", fixtures::mzProgram(zip(), 600, 1), ArchiveType::Zip, 1, true},
        {"not an archive", bytesOf("hello"), ArchiveType::none, 0, false},
        {"DWC", fixtures::dwcArchive({{"A.TXT", 900, 0, 500, 1, 0}}), ArchiveType::Dwc, 1, true},
    };
    for (const Case& c : cases) {
        put("l.bin", c.file);
        // The rows share one listing and nothing here empties it. The plain text row comes right
        // after the ZIP with one line and expects 0, so it relies on listArchive clearing the old
        // contents.
        EXPECT_EQ(listArchive(listing, "l.bin"), c.type) << c.what;
        EXPECT_EQ(listing.lineCount(), c.lines) << c.what;
        EXPECT_EQ(!listing.headerLines[0].empty(), c.header) << c.what;
    }
}

TEST_F(ListArchive, EmptiesThePreviousListingFirst) {
    put("a.zip",
        fixtures::zipArchive({{0, "ONE", 0, 0, 0, 1, 1, ""}, {0, "TWO", 0, 0, 0, 1, 1, ""}}));
    // These two checks stop the test on failure: without two lines in the listing, finding it
    // empty later would prove nothing.
    ASSERT_EQ(listArchive(listing, "a.zip"), ArchiveType::Zip);
    ASSERT_EQ(listing.lineCount(), 2);
    put("b.bin", bytesOf("hello"));
    EXPECT_EQ(listArchive(listing, "b.bin"), ArchiveType::none);
    EXPECT_EQ(listing.lineCount(), 0);
    EXPECT_TRUE(listing.headerLines[0].empty());
}

}  // namespace
