/*
 * Checks how settings and three video numbers are saved as a text file of twelve CR LF lines and
 * read back. Each test works on a DriveSandbox, where C:\ZORBEL.DEF for the config functions is
 * ZORBEL.DEF for the host helpers. Tests either write and read through the config functions, or
 * put raw bytes there with writeHost and only read. Eight text lines come first, then the type and
 * the video numbers. Reading is expected to succeed even on damaged contents, and a failed write
 * has to leave the old file or none.
 */
#include "config/defaults_file.h"

#include <csignal>
#include <string>

#include <sys/resource.h>

#include "tests/support/drive_sandbox.h"

namespace config_test {

using test_support::DriveSandbox;
namespace {

using config::Settings;
using config::VideoNumbers;
using config::WriteResult;

using DefaultsFileTest = DriveSandbox;

// Gives the eight text fields different values, so that swapped lines show up in expectSame.
// bbsMaxi100 is stored as 3, as the bytes expected below show.
Settings sample() {
    Settings s;
    s.viewerCommand = "LIST";
    s.tempPath = "C:\\TMP\\";
    s.leftStartPath = "C:\\";
    s.rightStartPath = "C:\\UTIL\\ARC\\";
    s.bbsPath = "C:\\OPUS\\";
    s.defaultDescription = "Uploaded file";
    s.autosave = "Y";
    s.returnToStartPath = "N";
    s.bbsType = config::bbsMaxi100;
    return s;
}

// Compares with EXPECT, so one run reports each field that differs and not just the first. A field
// added to Settings must be added here too, or the round trips will not notice its loss.
void expectSame(const Settings& a, const Settings& b) {
    EXPECT_EQ(a.viewerCommand, b.viewerCommand);
    EXPECT_EQ(a.tempPath, b.tempPath);
    EXPECT_EQ(a.leftStartPath, b.leftStartPath);
    EXPECT_EQ(a.rightStartPath, b.rightStartPath);
    EXPECT_EQ(a.bbsPath, b.bbsPath);
    EXPECT_EQ(a.defaultDescription, b.defaultDescription);
    EXPECT_EQ(a.autosave, b.autosave);
    EXPECT_EQ(a.returnToStartPath, b.returnToStartPath);
    EXPECT_EQ(a.bbsType, b.bbsType);
}

TEST_F(DefaultsFileTest, WritesTwelveDosLinesAndReadsThemBack) {
    Settings written = sample();
    written.tempPath = "C:\\" + std::string(72, 'T') + "\\";  // 76 characters, under its limit
    ASSERT_EQ(writeDefaultsFile("C:\\ZORBEL.DEF", written, {1, 0, 1}), WriteResult::written);
    // The raw bytes are checked before reading back, because a writer and a reader that agreed on
    // a wrong line order would pass the round trip alone.
    EXPECT_EQ(readHost("ZORBEL.DEF"),
              "LIST\r\n" + written.tempPath +
                  "\r\nC:\\\r\nC:\\UTIL\\ARC\\\r\nC:\\OPUS\\\r\nUploaded file\r\nY\r\nN\r\n"
                  "3\r\n1\r\n0\r\n1\r\n");
    Settings read;
    VideoNumbers video;
    ASSERT_TRUE(readDefaultsFile("C:\\ZORBEL.DEF", read, video));
    expectSame(read, written);
    EXPECT_EQ(video.useBiosVideo, 1);
    EXPECT_EQ(video.cgaSnow, 0);
    EXPECT_EQ(video.monochrome, 1);
}

TEST_F(DefaultsFileTest, LongestStoredValuesComeBackWholeWithoutShifting) {
    Settings written = sample();
    // The three lengths are the limits of their fields: 59, 79 and 74 characters. With one
    // character more, the rest would be read as the next line and move the later fields.
    written.viewerCommand = std::string(59, 'V');
    written.tempPath = std::string(79, 'T');
    written.defaultDescription = std::string(74, 'D');
    ASSERT_EQ(writeDefaultsFile("C:\\ZORBEL.DEF", written, {}), WriteResult::written);
    Settings read;
    VideoNumbers video;
    ASSERT_TRUE(readDefaultsFile("C:\\ZORBEL.DEF", read, video));
    expectSame(read, written);
}

TEST_F(DefaultsFileTest, OverLongLineShiftsTheLaterFields) {
    // A 65-character viewer line: 59 characters are the viewer, the rest is read as tempPath.
    writeHost("ZORBEL.DEF", std::string(59, 'V') +
                                "REST!!\r\nT\r\nL\r\nR\r\nB\r\nD\r\nY\r\nY\r\n"
                                "2\r\n0\r\n0\r\n0\r\n");
    Settings read;
    VideoNumbers video;
    ASSERT_TRUE(readDefaultsFile("C:\\ZORBEL.DEF", read, video));
    EXPECT_EQ(read.viewerCommand, std::string(59, 'V'));
    EXPECT_EQ(read.tempPath, "REST!!");
    EXPECT_EQ(read.leftStartPath, "T");
    EXPECT_EQ(read.rightStartPath, "L");
    EXPECT_EQ(read.bbsPath, "R");
    EXPECT_EQ(read.defaultDescription, "B");
    EXPECT_EQ(read.autosave, "D");
    EXPECT_EQ(read.returnToStartPath, "Y");
    EXPECT_EQ(read.bbsType, 0) << "line 8 holds Y, no number";
}

struct BrokenCase {
    const char* name;
    std::string bytes;
    Settings expected;
    VideoNumbers video;
};

// Reading returns true in all these cases. A missing text line gives the field's default, and
// numbers stop at the first one that fails: 6 and 1 yield type 6 and useBiosVideo 1 with the other
// two at 0, while x leaves all four at 0 although 1s follow.
TEST_F(DefaultsFileTest, FileEndingEarlyOrHoldingANonNumberGivesSoundValues) {
    // Leaves the other fields at the Settings defaults. Cases whose file holds N for autosave and
    // returnToStartPath compare with those defaults, so the expectations depend on both being N.
    auto base = [](std::string viewer, int type) {
        Settings s;
        s.viewerCommand = viewer;
        s.bbsType = type;
        return s;
    };
    Settings eightLines = base("LIST", 0);
    eightLines.tempPath = "C:\\TMP\\";
    eightLines.autosave = "Y";
    const std::vector<BrokenCase> cases = {
        {"empty file", "", base("", 0), {}},
        {"only the viewer", "LIST\r\n", base("LIST", 0), {}},
        {"text lines but no numbers",
         "LIST\r\nC:\\TMP\\\r\n\r\n\r\n\r\n\r\nY\r\nN\r\n",
         eightLines,
         {}},
        {"two numbers of four",
         "LIST\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n6\r\n1\r\n",
         base("LIST", 6),
         {1, 0, 0}},
        {"non-number stops the numbers",
         "LIST\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\nx\r\n1\r\n1\r\n1\r\n",
         base("LIST", 0),
         {}},
        {"type out of range is kept",
         "\r\n\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n9\r\n0\r\n0\r\n0\r\n",
         base("", 9),
         {}},
        {"binary junk", std::string("\0\xff\r\n", 4), base(std::string("\0\xff", 2), 0), {}},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeHost("ZORBEL.DEF", c.bytes);
        Settings read = sample();  // values from before the read must not survive
        // Starts all three at 1, so a 0 afterwards proves that the read has reset them.
        VideoNumbers video{1, 1, 1};
        ASSERT_TRUE(readDefaultsFile("C:\\ZORBEL.DEF", read, video));
        expectSame(read, c.expected);
        EXPECT_EQ(video.useBiosVideo, c.video.useBiosVideo);
        EXPECT_EQ(video.cgaSnow, c.video.cgaSnow);
        EXPECT_EQ(video.monochrome, c.video.monochrome);
    }
}

TEST_F(DefaultsFileTest, CreateAndWriteFailuresAreTold) {
    EXPECT_EQ(writeDefaultsFile("C:\\NO\\SUCH\\ZORBEL.DEF", sample(), {}),
              WriteResult::createFailed);
    // A disk that fills up after a few bytes.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. Ten bytes end
    // inside the second line: LIST with its line end takes 6, and the temp path needs 9 more.
    small.rlim_cur = 10;
    // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
    // signal ignored, the write returns an error instead.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    WriteResult full = writeDefaultsFile("C:\\ZORBEL.DEF", sample(), {});
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(full, WriteResult::writeFailed);
    Settings read;
    VideoNumbers video;
    EXPECT_FALSE(readDefaultsFile("C:\\ZORBEL.DEF", read, video));
}

// A save that fails part way (a full disk, a file-size limit) keeps the old file whole and
// leaves nothing else behind.
TEST_F(DefaultsFileTest, FailedSaveKeepsTheOldFile) {
    const std::string old =
        "OLDVIEW\r\nC:\\TMP\\\r\n\r\n\r\n\r\n\r\nY\r\nN\r\n0\r\n0\r\n0\r\n0\r\n";
    // The limits stop the save before the first byte, inside the second line, and exactly after
    // the third line (6 + 9 + 5 = 20).
    for (rlim_t limit : {rlim_t{0}, rlim_t{10}, rlim_t{20}}) {
        SCOPED_TRACE(limit);
        writeHost("ZORBEL.DEF", old);
        struct rlimit saved;
        getrlimit(RLIMIT_FSIZE, &saved);
        struct rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        // No handler: the program must not end on the limit's signal either.
        WriteResult result = writeDefaultsFile("C:\\ZORBEL.DEF", sample(), {});
        // Must be undone before the next pass, where writeHost puts back an old file longer than
        // these limits.
        setrlimit(RLIMIT_FSIZE, &saved);
        EXPECT_EQ(result, WriteResult::writeFailed);
        EXPECT_EQ(readHost("ZORBEL.DEF"), old);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root))
            names.push_back(entry.path().filename().string());
        // Catches a leftover helper file as well as a missing ZORBEL.DEF. With a single name
        // expected, the unspecified iteration order does not matter.
        EXPECT_EQ(names, std::vector<std::string>{"ZORBEL.DEF"});
    }
}

}  // namespace
}  // namespace config_test
