/*
 * Checks how a directory node becomes a line of GENERIC.CTL, which paths may be written there, and
 * what the finished file holds. Lines are tested as a round trip: what genericCtlLine makes,
 * readBack must take apart into the same path and description. The file tests build a list by hand
 * and write it through a TempDrive, whose root is the current directory and so receives the file.
 */
#include "tovlin/generic_ctl.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "temp_drive.h"

namespace {

// How zorbel reads a line of GENERIC.CTL: first word the path, second word the name with every
// '_' turned into a space.
struct Area {
    std::string path;
    std::string name;
};
// The >> operator splits at white space and leaves name empty when no second word follows, so
// "C:\UTIL " reads back with an empty description. Underscores in the path are not touched.
Area readBack(const std::string& line) {
    std::istringstream words(line);
    Area area;
    words >> area.path >> area.name;
    for (char& c : area.name) c = c == '_' ? ' ' : c;
    return area;
}

TEST(GenericCtlLine, WritesPathSpaceAndDescriptionThatReadBackAsTyped) {
    struct Case {
        const char* path;
        const char* description;
        const char* line;
    };
    // Blanks are replaced one for one, so leading, doubled and trailing ones survive the round
    // trip. The literals with \x9f are split because a hex escape swallows every hex digit after
    // it, and the following "e" is one.
    const std::vector<Case> cases = {
        {"C:\\UTIL", "", "C:\\UTIL "},
        {"C:\\UTIL", "Utilities", "C:\\UTIL Utilities"},
        {"C:\\BBS\\FILES", "New uploads of the week", "C:\\BBS\\FILES New_uploads_of_the_week"},
        {"C:\\X", "  two  blanks ", "C:\\X __two__blanks_"},
        {"D:\\Stra\xc3\x9f"
         "e",
         "f\xc3\xbcr alle",
         "D:\\Stra\xc3\x9f"
         "e f\xc3\xbcr_alle"},
    };
    for (const Case& c : cases) {
        tovlin::DirectoryNode node;
        node.path = c.path;
        node.description = c.description;
        std::string line = tovlin::genericCtlLine(node);
        EXPECT_EQ(line, c.line) << c.path << " / " << c.description;
        Area area = readBack(line);
        EXPECT_EQ(area.path, c.path);
        EXPECT_EQ(area.name, c.description);
    }
}

TEST(GenericCtlPath, AcceptsOnlyPathsThatReadBackAsThemselves) {
    struct Case {
        std::string path;
        tovlin::PathProblem problem;
    };
    // "C:\" and 77 letters make 80 characters, the longest path accepted; one more is tooLong.
    const std::string eighty = "C:\\" + std::string(77, 'A');
    const std::vector<Case> cases = {
        {"C:\\UTIL\\ARC", tovlin::PathProblem::none},
        {eighty, tovlin::PathProblem::none},
        {eighty + "B", tovlin::PathProblem::tooLong},
        {"C:\\MY DIR", tovlin::PathProblem::readsBackOther},
        {"C:\\TAB\tDIR", tovlin::PathProblem::readsBackOther},
        {"C:\\CR\rDIR", tovlin::PathProblem::readsBackOther},
        {"C:\\LF\nDIR", tovlin::PathProblem::readsBackOther},
        {"C:\\EOF\x1a"
         "DIR",
         tovlin::PathProblem::readsBackOther},
        {"C:\\under_score", tovlin::PathProblem::none},
        {"C:\\caf\xc3\xa9", tovlin::PathProblem::none},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tovlin::checkPath(c.path), c.problem) << c.path;
    }
}

TEST(GenericCtlFile, WritesDosLinesOfTheDirectoriesNotSkippedAndReplacesTheOldFile) {
    tovlin_test::TempDrive drive;
    // The old content is 28 bytes and the new one 25, so a file that was overwritten but not cut
    // would show a rest of the old lines.
    drive.makeFile("GENERIC.CTL", "C:\\OLD Old_area\r\nC:\\OLDER \r\n");

    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    tovlin::appendDirectory(list, "C:\\A\\B");
    tovlin::appendDirectory(list, "C:\\A");
    tovlin::appendDirectory(list, "C:\\C");
    list.first->next->path.clear();  // skipped
    list.first->description = "Bee files";

    ASSERT_TRUE(tovlin::writeGenericCtl(list));
    EXPECT_EQ(drive.readFile("GENERIC.CTL"), "C:\\A\\B Bee_files\r\nC:\\C \r\n");
    tovlin::releaseList(list);
}

// Having no line to write is not a failure: the result is still true.
TEST(GenericCtlFile, EverySkippedGivesAnEmptyFile) {
    tovlin_test::TempDrive drive;
    tovlin::DirectoryList list;
    ASSERT_TRUE(tovlin::startList(list));
    tovlin::appendDirectory(list, "C:\\A");
    list.first->path.clear();
    ASSERT_TRUE(tovlin::writeGenericCtl(list));
    EXPECT_EQ(drive.readFile("GENERIC.CTL"), "");
    tovlin::releaseList(list);
}

}  // namespace
