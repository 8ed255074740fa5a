// The name rules every archiver program applies.
#include <gtest/gtest.h>

#include "archivers/adapter.h"

namespace {

TEST(ArchiverNames, DosMasks) {
    // DOS rules differ from shell globs. "*.*" also takes names without a dot, "*." takes only
    // those, and "?" may match nothing before the dot, so "A?.TXT" takes A.TXT. "R*" does not
    // reach into an extension, yet a lone "*" takes everything. Case is ignored.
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
    // Parts that are ".." are dropped, not resolved: "a/../../b" becomes "a/b". A name made of
    // nothing else becomes empty, so callers have to be ready for an empty result.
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
    // Only a dot in the last part counts, so "/a.d/NEW" gains the extension. A trailing dot, as in
    // "NEW.", already counts as one.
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
    const std::vector<std::string> members = {"a*b", "axb", "SUB/NOTE.TXT", "note.txt", "-x"};
    struct Case {
        std::vector<std::string> arguments;
        // Each pair is the member's index and the name it lands under. An argument equal to a
        // whole member name, ignoring case, beats a match on the last part: "NOTE.TXT" takes
        // member 3 and not SUB/NOTE.TXT, and lands as typed. A mask keeps the member's spelling.
        // Repeating an argument does not choose the member twice.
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
    const std::vector<std::string> members = {".._UP", "_TMP_ABS", "SUB/BACK"};
    std::vector<std::string> unmatched;
    std::vector<archivers::Choice> chosen =
        archivers::chooseMembers(members, {"../UP", "/TMP/ABS", "SUB\\BACK", "GONE"}, &unmatched);
    std::vector<std::pair<size_t, std::string>> got;
    for (const archivers::Choice& choice : chosen) got.emplace_back(choice.member, choice.landAs);
    // The landing name comes from the path that was asked for, so member ".._UP" lands as "UP".
    EXPECT_EQ(got,
              (std::vector<std::pair<size_t, std::string>>{{0, "UP"}, {1, "ABS"}, {2, "BACK"}}));
    EXPECT_EQ(unmatched, std::vector<std::string>{"GONE"});
}

TEST(ArchiverNames, ShownNamesCarryNoControlBytes) {
    // Each control byte, 0x7f included, turns into one "?", so the shown name keeps its length.
    EXPECT_EQ(archivers::shown("esc\x1b[31m\r\n\x7f"), "esc?[31m???");
}

TEST(ArchiverNames, SwitchesInTheCaseDosUsersType) {
    for (const char* typed : {"-a", "-A", "a", "A", "/a"})
        EXPECT_EQ(archivers::switchLetter(typed), "A");
}

}  // namespace
