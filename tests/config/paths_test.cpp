/*
 * Runs tables of texts through the path helpers, which change their argument in place, and through
 * the test for a yes answer.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"

namespace config_test {
namespace {

struct PathCase {
    std::string typed;
    std::string normalised;
};

// Outer blanks and tabs go first, then a backslash is added unless one is there. A text of blanks
// alone becomes empty and gets no backslash, while the blank inside MY DIR stays.
TEST(NormalisePath, TrimsAndEndsInOneBackslash) {
    const std::vector<PathCase> cases = {
        {"", ""},
        {"    ", ""},
        {" \t ", ""},
        {"C:", "C:\\"},
        {"  C:\\UTIL  ", "C:\\UTIL\\"},
        {"C:\\UTIL\\", "C:\\UTIL\\"},
        {"\\", "\\"},
        {"C:\\MY DIR ", "C:\\MY DIR\\"},
    };
    for (const PathCase& c : cases) {
        std::string path = c.typed;
        config::normalisePath(path);
        EXPECT_EQ(path, c.normalised) << "typed \"" << c.typed << "\"";
    }
}

// An empty path stays empty here instead of turning into the root directory.
TEST(AppendBackslash, AddsOnlyWhereMissing) {
    const std::vector<PathCase> cases = {
        {"C:", "C:\\"}, {"C:\\", "C:\\"}, {"A\\B", "A\\B\\"}, {"", ""}};
    for (const PathCase& c : cases) {
        std::string path = c.typed;
        config::appendBackslash(path);
        EXPECT_EQ(path, c.normalised) << "path \"" << c.typed << "\"";
    }
}

TEST(AnsweredYes, OnlyACapitalYAtTheStartCounts) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Y", true}, {"YES", true}, {"y", false}, {"N", false}, {"", false}, {" Y", false}};
    for (const auto& [answer, yes] : cases) EXPECT_EQ(config::answeredYes(answer), yes) << answer;
}

}  // namespace
}  // namespace config_test
