/*
 * Checks reading setting lines and numbers from a text file in the way of DOS text mode, where CR
 * LF and LF end a line and Ctrl-Z ends the text. Tests write raw bytes to the host side of a
 * DriveSandbox, open them by their DOS path and read in sequence from one TextFile, which keeps
 * the position between calls. Both readers return false when nothing more can be read.
 */
#include "config/text_file.h"

#include <string>
#include <vector>

#include "tests/support/drive_sandbox.h"

namespace config_test {

using test_support::DriveSandbox;
namespace {

using namespace config;

using LineReaderTest = DriveSandbox;

struct LineCase {
    const char* name;
    std::string bytes;
    int limit;
    std::vector<std::string> lines;  // what successive reads give until the end
};

TEST_F(LineReaderTest, ReadsLinesAsTextModeDeliversThem) {
    // One Ctrl-Z literal is split because a hex escape takes all hex digits after it, and e is
    // one. With limit 10 a read gives at most 9 characters: 1234567890AB comes as 123456789 and
    // 0AB. A line of exactly 9 takes its line end along, so no empty line follows.
    const std::vector<LineCase> cases = {
        {"crlf and lf alike", "one\r\ntwo\nthree\r\n", 10, {"one", "two", "three"}},
        {"last line without line end", "one\r\ntwo", 10, {"one", "two"}},
        {"empty lines are lines", "\r\n\r\nx\r\n", 10, {"", "", "x"}},
        {"ctrl-z ends the text", "one\r\n\x1Atwo\r\n", 10, {"one"}},
        {"ctrl-z inside a line",
         "on\x1A"
         "e\r\n",
         10,
         {"on"}},
        {"lone cr stays in the text", "a\rb\r\n", 10, {"a\rb"}},
        {"line of limit-1 characters is taken whole",
         "123456789\r\nnext\r\n",
         10,
         {"123456789", "next"}},
        {"longer line leaves its rest for the next read",
         "1234567890AB\r\nnext\r\n",
         10,
         {"123456789", "0AB", "next"}},
        {"rest longer again", "abcdefgh\r\n", 4, {"abc", "def", "gh"}},
        {"empty file", "", 10, {}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        writeHost("T.TXT", c.bytes);
        TextFile file;
        ASSERT_TRUE(openTextFile("C:\\T.TXT", file));
        std::vector<std::string> got;
        std::string line = "untouched";
        while (readSettingLine(line, c.limit, file)) got.push_back(line);
        EXPECT_EQ(got, c.lines);
        EXPECT_EQ(line, got.empty() ? "untouched" : got.back()) << "end leaves the buffer alone";
    }
}

TEST_F(LineReaderTest, CrLfSplitAcrossReadChunksIsOneLineEnd) {
    // Puts CR at byte 4096 and LF at byte 4097, on either side of a 4096-byte boundary. The limit
    // of 5000 lies above the 4095 characters, so it does not split the line itself.
    std::string first(4095, 'x');
    writeHost("T.TXT", first + "\r\nsecond\r\n");
    TextFile file;
    ASSERT_TRUE(openTextFile("C:\\T.TXT", file));
    std::string line;
    ASSERT_TRUE(readSettingLine(line, 5000, file));
    EXPECT_EQ(line, first);
    ASSERT_TRUE(readSettingLine(line, 5000, file));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(readSettingLine(line, 5000, file));
}

TEST_F(LineReaderTest, NumbersSkipWhiteSpaceAndStopAtANonNumber) {
    // Line ends count as white space, so 3, -12 and 7 are read across lines. x9 stays unread after
    // it has failed, which keeps the 5 out of reach on later calls too.
    writeHost("T.TXT", "3\r\n\r\n  -12\r\n+7 x9\r\n5\r\n");
    TextFile file;
    ASSERT_TRUE(openTextFile("C:\\T.TXT", file));
    std::vector<int> got;
    int value = 0;
    while (readSettingNumber(file, value)) got.push_back(value);
    EXPECT_EQ(got, (std::vector<int>{3, -12, 7}));
    EXPECT_FALSE(readSettingNumber(file, value)) << "a non-number blocks the numbers behind it";
}

TEST_F(LineReaderTest, HugeNumberIsClampedNotWrapped) {
    // Twenty digits of 9 overflow even a 64-bit integer, so converting to a wider type first would
    // not be enough.
    writeHost("T.TXT", "99999999999999999999\r\n");
    TextFile file;
    ASSERT_TRUE(openTextFile("C:\\T.TXT", file));
    int value = 0;
    ASSERT_TRUE(readSettingNumber(file, value));
    EXPECT_EQ(value, 2147483647);
}

TEST_F(LineReaderTest, MissingFileDoesNotOpen) {
    TextFile file;
    EXPECT_FALSE(openTextFile("C:\\NONE.TXT", file));
    std::string line = "kept";
    // A TextFile whose opening failed behaves like one that is at its end.
    EXPECT_FALSE(readSettingLine(line, 10, file));
    EXPECT_EQ(line, "kept");
}

}  // namespace
}  // namespace config_test
