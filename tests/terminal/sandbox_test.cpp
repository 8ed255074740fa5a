// Fixture trees and sandboxes: what other terminal tests build their drives with.
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "tests/terminal/harness.h"

namespace {

// Builds small trees with makeTree() and reads them back with stat() and access(), so that the
// results are checked on the file system itself. The expected times come from localTime(), which
// goes through mktime() in the local zone as makeTree() does, so the comparison holds in whatever
// zone the tests run. The Sandbox test lets its object go out of scope to see what the destructor
// leaves.
time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

TEST(MakeTree, FilesAndDirectoriesGetTheirSizesAndTimes) {
    term::Sandbox box;
    std::string root = box.drive('C');
    ASSERT_TRUE(term::makeTree(
        root, {
                  term::dir("UTIL", "2001-02-03 04:05:06"),  // listed before its contents
                  term::file("UTIL/ARC/PKZ.EXE", 5000, "1994-03-17 12:30:40"),
                  term::file("EMPTY.DAT", 0),
                  term::file("BIG.DAT", int64_t{5} << 30, "2107-12-31 23:59:58"),  // > 32 bits
                  term::dir("OLD", "1980-01-01 00:00:00"),
                  term::textFile("DOC/README.TXT", "hello\r\n", "1991-07-01 08:00:00"),
              }));

    struct Case {
        const char* path;
        bool directory;
        int64_t size;  // -1: not checked
        time_t mtime;  // 0: not checked
    };
    // UTIL/ARC is not an item of the tree: it comes into being as the parent of PKZ.EXE, so it has
    // no set time to compare. README.TXT has 7 bytes, five letters and the CR LF.
    const Case cases[] = {
        {"UTIL", true, -1, localTime(2001, 2, 3, 4, 5, 6)},
        {"UTIL/ARC", true, -1, 0},
        {"UTIL/ARC/PKZ.EXE", false, 5000, localTime(1994, 3, 17, 12, 30, 40)},
        {"EMPTY.DAT", false, 0, 0},
        {"BIG.DAT", false, int64_t{5} << 30, localTime(2107, 12, 31, 23, 59, 58)},
        {"OLD", true, -1, localTime(1980, 1, 1, 0, 0, 0)},
        {"DOC/README.TXT", false, 7, localTime(1991, 7, 1, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        struct stat st;
        ASSERT_EQ(stat((root + "/" + c.path).c_str(), &st), 0);
        EXPECT_EQ(S_ISDIR(st.st_mode), c.directory);
        if (c.size >= 0) {
            EXPECT_EQ(st.st_size, c.size);
        }
        if (c.mtime) {
            EXPECT_EQ(st.st_mtime, c.mtime);
        }
    }
}

TEST(MakeTree, RefusesATimeItCannotRead) {
    term::Sandbox box;
    testing::AssertionResult made =
        term::makeTree(box.drive('C'), {term::file("A", 1, "17.03.1994")});
    // The message must quote the refused text, so that a bad fixture can be found from the failure
    // alone.
    EXPECT_FALSE(made);
    EXPECT_NE(std::string(made.message()).find("17.03.1994"), std::string::npos);
}

TEST(Sandbox, ListsDrivesInLetterOrderAndRemovesEverything) {
    std::string root;
    {
        term::Sandbox box;
        root = box.root();
        // D is asked for before a lower-case c, yet the table must come out as C, then D.
        std::string d = box.drive('D');
        std::string c = box.drive('c');
        EXPECT_EQ(box.dosDrives(), "C=" + c + ";D=" + d);
        // The read-only directory is listed before the file in it, so makeTree() must put off its
        // mode, and the destructor must make it writable again to empty it.
        term::TreeItem locked = term::dir("LOCKED");
        locked.readOnly = true;
        term::TreeItem inside = term::file("LOCKED/IN.TXT", 3);
        inside.readOnly = true;
        ASSERT_TRUE(term::makeTree(c, {locked, inside}));
        EXPECT_EQ(access(root.c_str(), F_OK), 0);
    }
    // Holds only while ZORBEL_KEEP_SANDBOX is unset, as the destructor otherwise leaves the tree.
    EXPECT_NE(access(root.c_str(), F_OK), 0);
}

}  // namespace
