// README shows a file with $PAGER, else less.
#include <gtest/gtest.h>

#include "tests/archivers/archiver_run.h"

namespace archivers_test {
namespace {

TEST(Readme, ShowsTheFileWithThePagerElseLess) {
    struct Case {
        std::string file;
        std::vector<Environment> environment;
        std::string shows;
    } cases[] = {
        {"NOTE.TXT", {{"PAGER", "cat -n"}}, "     1\tthe text\n"},
        {"-x", {{"PAGER", "cat"}}, "the text\n"},
        {"with blank; echo no", {{"PAGER", "cat"}}, "the text\n"},
        // less writes to a pipe as cat does.
        {"-x", {{"PAGER", "", true}}, "the text\n"},
        {"NOTE.TXT", {{"PAGER", ""}}, "the text\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Sandbox box;
        std::string here = box.directory("w");
        writeFile(here + "/" + c.file, "the text\n");
        Outcome r = archiver("README", {c.file}, here, "", c.environment);
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output, c.shows);
    }
}

}  // namespace
}  // namespace archivers_test
