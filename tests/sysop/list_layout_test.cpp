// How a list lays out its descriptions, and entries made in that form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bbs/files_bbs_text.h"
#include "bbs/list_layout.h"

namespace {

using namespace sysop;
using Lines = std::vector<std::string>;

// Feeds the parsed entries one by one into a single count, and the layout is chosen only from the
// finished count. Comment lines that yield no entry therefore have no vote.
ListLayout layoutOfList(const Lines& lines) {
    LayoutCount count;
    for (const ListedEntry& e : parseFilesBbs(lines).entries)
        countEntry(count, e.name, e.description, e.lines.continuation);
    return layoutOf(count);
}

// The forms the real lists use, each cut to a few lines of its own kind.
TEST(ListLayout, LearnedFromTheFormsRealListsUse) {
    struct Case {
        const char* what;
        Lines list;
        // A zero-based offset: "A.ZIP" and eight blanks put the description at 13. Zero means no
        // common column, as when names of 5 and 10 characters with one blank each start their
        // descriptions at 6 and 11.
        size_t column;
        std::string prefix;
    };
    // The column is the one most entries share, not one they must all keep: in the third list the
    // text after the names starts at 17, 16 and 17, and 17 wins. The prefix keeps tabs and blanks
    // as they stand. In the separator case three blank lines and one bare bar stand against a
    // single "  | more", yet that line sets the prefix, because lines without text don't count as
    // a form.
    const Case cases[] = {
        {"bars under a counter",
         {"1WOLF3D.ZIP   [0]  Wolfenstein", std::string(31, ' ') + "| game.",
          "ADR11A.ZIP    [0]  Address", std::string(31, ' ') + "|             <ASP>"},
         14,
         std::string(31, ' ') + "| "},
        {"two tabs and two blanks",
         {"ZONE66G.ZIP  [00] **ZONE 66**", "\t\t  musical sound", "\t\t  Zone 66.", " ",
          "XWINGUPD.ZIP [00] Xwing"},
         13,
         "\t\t  "},
        {"blanks to a column of their own",
         {"1LINE14B.ZIP     55475  03-27-92  {THP}", std::string(34, ' ') + "designed to",
          "4CAST104.ZIP    237011  12-05-93  No ID", std::string(34, ' ') + "Please",
          "4CORNR11.ZIP     83852  12-20-92  Four"},
         17,
         std::string(34, ' ')},
        {"a plus after blanks", {"A.ZIP        one", "  + more", "B.ZIP        two"}, 13, "  + "},
        {"separators of blanks and bare bars outnumber the form",
         {"A.ZIP        one", "  | more", " ", "B.ZIP        two", " ", "  |", "C.ZIP        x",
          " "},
         13,
         "  | "},
        {"aligned, no continuation",
         {"A.ZIP        one", "LONGER.ZIP   two", "C.ZIP        x"},
         13,
         ""},
        {"one blank after every name", {"A.ZIP one", "LONGER.ZIP two"}, 0, ""},
        {"nothing to learn from", {"-- a comment only"}, defaultDescriptionColumn, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListLayout layout = layoutOfList(c.list);
        EXPECT_EQ(layout.descriptionColumn, c.column);
        EXPECT_EQ(layout.continuationPrefix, c.prefix);
    }
}

TEST(ListLayout, EntriesMadeInTheListsForm) {
    // The first line becomes the description and loses its leading blanks, while later lines keep
    // theirs behind the prefix. The empty third line shows how a separator is written.
    const Lines diz = {"  Super Tool 1.0", "does it all", "", "  (c) 1994"};
    struct Case {
        const char* what;
        ListLayout layout;
        std::string name;
        Lines continuation;
    };
    // An empty line becomes the prefix without its trailing blank, or a single blank where there
    // is no prefix. With no prefix, text goes to the description column unless the name reaches
    // past it: LONGERNAME.ZIP has 14 characters, so its lines start at 15, one blank after the
    // name, instead of at 13.
    const Case cases[] = {
        {"a bar form", {14, "   | "}, "TOOL.ZIP", {"   | does it all", "   |", "   |   (c) 1994"}},
        {"no form: blanks to the column",
         {13, ""},
         "TOOL.ZIP",
         {std::string(13, ' ') + "does it all", " ", std::string(13, ' ') + "  (c) 1994"}},
        {"no form, a long name: blanks past it",
         {13, ""},
         "LONGERNAME.ZIP",
         {std::string(15, ' ') + "does it all", " ", std::string(15, ' ') + "  (c) 1994"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MadeEntry made = entryFromLines(c.layout, c.name, diz);
        EXPECT_EQ(made.description, "Super Tool 1.0");
        EXPECT_EQ(made.continuation, c.continuation);
        // Read back, every line stays with the entry.
        Lines list = {entryLine(c.name, made.description, {}, alignmentBlanks(c.layout, c.name))};
        list.insert(list.end(), made.continuation.begin(), made.continuation.end());
        ListText read = parseFilesBbs(list);
        // Stops here on a wrong count, because the next check indexes the first entry.
        ASSERT_EQ(read.entries.size(), 1u);
        EXPECT_EQ(read.entries[0].lines.continuation, c.continuation);
        // A line that the parser did not take as a continuation could end up here, behind the last
        // entry.
        EXPECT_TRUE(read.trailing.empty());
    }
}

TEST(ListLayout, EditedLinesTakeTheColumnUnlessTheyBringBlanksOfTheirOwn) {
    const ListLayout layout{13, ""};
    struct Case {
        std::string name, description, line;
    };
    // With the column at 13, A.ZIP gets eight blanks, while the 13 characters of TWELVECHARS.Z
    // leave room for none and it gets the one separating blank. A description with two leading
    // blanks keeps them after that separator, three in all, and is not moved to the column. An
    // empty description leaves the name and one blank.
    const Case cases[] = {
        {"A.ZIP", "new text", "A.ZIP        new text"},
        {"TWELVECHARS.Z", "past the column", "TWELVECHARS.Z past the column"},
        {"A.ZIP", "  kept blanks", "A.ZIP   kept blanks"},
        {"A.ZIP", "", "A.ZIP "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryLine(c.name, c.description, {}, alignmentBlanks(layout, c.name)), c.line);
    // One blank after the name where the list aligns nothing.
    EXPECT_EQ(alignmentBlanks({0, ""}, "A.ZIP"), "");
}

}  // namespace
