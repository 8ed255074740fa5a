/*
 * Checks directory searches on a mounted drive: which host entries a DOS pattern and attribute
 * mask let through, in what order, and with which attributes, size, date and identity. The Find
 * fixture builds a tree of files, directories, links and a fifo and mounts its root as drive C.
 * The early tests hold findFirst and findNext against written-out results. Later ones use those
 * two calls as the yardstick for readListing, readNames, NormalFiles and findNormalFile, which
 * must agree with them. NameStore, which holds the names of a listing, also has a test of its own.
 */
#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

// The defaulted comparison lets whole result vectors be compared, so the order of the entries is
// tested as well.
struct Found {
    std::string name;
    int attributes;
    bool operator==(const Found&) const = default;
};

// Runs one search to its end. The state of the search lives in data, so the same object goes to
// each findNext. The result of findFirst is saved before the loop overwrites it, because an empty
// vector alone does not tell errNoMoreFiles from errFileNotFound or errPathNotFound.
std::vector<Found> findAll(const std::string& pattern, uint8_t mask, int* firstResult = nullptr) {
    std::vector<Found> found;
    dos::FindData data;
    int result = dos::findFirst(pattern, mask, data);
    if (firstResult != nullptr) *firstResult = result;
    while (result == 0) {
        found.push_back({data.name, data.attributes});
        result = dos::findNext(data);
    }
    return found;
}

std::vector<std::string> names(const std::vector<Found>& found) {
    std::vector<std::string> result;
    for (const Found& f : found) result.push_back(f.name);
    return result;
}

class Find : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.dir("Sub");
        tree.file("Sub/b.TXT", "12345");
        tree.file("Sub/A.txt", "1");
        tree.file("Sub/README");
        tree.file("Sub/.hidden");
        tree.dir("Sub/.git");
        tree.dir("Sub/Inner");
        tree.file("Sub/Locked.ARC");
        // Mode 0444 takes away write permission, which shows up as the read-only bit in the DOS
        // attributes.
        chmod(tree.path("Sub/Locked.ARC").c_str(), 0444);
        tree.fifo("Sub/pipe");
        // The target does not exist, so this link dangles, while the next two lead to a file and
        // to a directory.
        tree.link("nowhere", "Sub/dangling");
        tree.link("A.txt", "Sub/linked.txt");
        tree.link("Inner", "Sub/linkdir");
        tree.file("TOP.ZIP");
        dostest::mount("C=" + tree.root(), tree.root());
    }
    TempTree tree;
};

TEST_F(Find, AttributesOfEveryKindOfEntry) {
    // The bits are those of DOS: 0x01 read-only, 0x02 hidden, 0x04 system, 0x10 directory, 0x20
    // archive. A leading dot makes an entry hidden, so .git is 0x10 + 0x02 = 0x12 and .hidden is
    // 0x22. The fifo and the dangling link show as system, and links that lead somewhere take the
    // attributes of their target.
    const std::vector<Found> expected = {
        {".", 0x10},     {"..", 0x10},       {".git", 0x12},       {".hidden", 0x22},
        {"A.txt", 0x20}, {"Inner", 0x10},    {"Locked.ARC", 0x21}, {"README", 0x20},
        {"b.TXT", 0x20}, {"dangling", 0x04}, {"linkdir", 0x10},    {"linked.txt", 0x20},
        {"pipe", 0x04},
    };
    // Mask 0x17 admits read-only, hidden, system and directory entries together, so nothing in Sub
    // is filtered out.
    EXPECT_EQ(findAll("\\SUB\\*.*", 0x17), expected);
}

TEST_F(Find, MaskDecidesWhichSpecialEntriesAppear) {
    struct MaskCase {
        uint8_t mask;
        std::vector<std::string> expected;
    };
    // An entry needs each of its hidden, system and directory bits in the mask. So .git, being
    // 0x12, is missing for 0x02 and for 0x10 and appears for 0x12. Plain files pass all the masks
    // in this table.
    const MaskCase cases[] = {
        {0x00, {"A.txt", "Locked.ARC", "README", "b.TXT", "linked.txt"}},
        {0x01, {"A.txt", "Locked.ARC", "README", "b.TXT", "linked.txt"}},  // read-only is no filter
        {0x20, {"A.txt", "Locked.ARC", "README", "b.TXT", "linked.txt"}},
        {0x02, {".hidden", "A.txt", "Locked.ARC", "README", "b.TXT", "linked.txt"}},
        {0x10,
         {".", "..", "A.txt", "Inner", "Locked.ARC", "README", "b.TXT", "linkdir", "linked.txt"}},
        {0x12,
         {".", "..", ".git", ".hidden", "A.txt", "Inner", "Locked.ARC", "README", "b.TXT",
          "linkdir", "linked.txt"}},
    };
    for (const MaskCase& c : cases) {
        EXPECT_EQ(names(findAll("C:\\Sub\\*.*", c.mask)), c.expected) << int(c.mask);
    }
    // The volume label alone finds nothing on these drives.
    int result = 0;
    EXPECT_TRUE(findAll("\\SUB\\*.*", 0x08, &result).empty());
    EXPECT_EQ(result, dos::errNoMoreFiles);
}

TEST_F(Find, PatternsAndResults) {
    ASSERT_TRUE(dos::changeDirectory("sub"));
    struct PatternCase {
        const char* pattern;
        uint8_t mask;
        std::vector<std::string> expected;
        int first;
    };
    // The first result tells three failures apart. A wildcard pattern without a match gives
    // errNoMoreFiles, and a plain name that is missing or refused by the mask gives
    // errFileNotFound. A directory that cannot be searched gives errPathNotFound, also when it is
    // a file, as in README\*.*. An empty pattern acts like *.*, and "*." matches names without an
    // extension.
    const PatternCase cases[] = {
        {"*.TXT", 0x00, {"A.txt", "b.TXT", "linked.txt"}, 0},
        {"*.", 0x10, {".", "..", "Inner", "README", "linkdir"}, 0},
        {"?.*", 0x00, {"A.txt", "b.TXT"}, 0},
        {"readme", 0x00, {"README"}, 0},
        {"", 0x00, {"A.txt", "Locked.ARC", "README", "b.TXT", "linked.txt"}, 0},
        {"..\\*.ZIP", 0x10, {"TOP.ZIP"}, 0},
        {"\\*.*", 0x10, {"Sub", "TOP.ZIP"}, 0},  // no "." or ".." at a drive's root
        {"C:*.ARC", 0x00, {"Locked.ARC"}, 0},
        {"*.LZH", 0x00, {}, dos::errNoMoreFiles},
        {"NOSUCH.TXT", 0x00, {}, dos::errFileNotFound},
        {"pipe", 0x00, {}, dos::errFileNotFound},
        {"dangling", 0x10, {}, dos::errFileNotFound},
        {"NoDir\\*.*", 0x00, {}, dos::errPathNotFound},
        {"README\\*.*", 0x00, {}, dos::errPathNotFound},
    };
    for (const PatternCase& c : cases) {
        int result = -1;
        EXPECT_EQ(names(findAll(c.pattern, c.mask, &result)), c.expected) << c.pattern;
        EXPECT_EQ(result, c.first) << c.pattern;
    }
}

TEST_F(Find, EntryCarriesSizeAndDosDateTime) {
    // UTIME_OMIT leaves the access time alone; only the second element, the modification time, is
    // set.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    struct tm local = {};
    local.tm_year = 1994 - 1900;
    local.tm_mon = 6 - 1;
    local.tm_mday = 15;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    // A value of -1 lets mktime work out daylight saving itself. The fields are local time, and so
    // are the DOS date and time expected below.
    local.tm_isdst = -1;
    times[1].tv_sec = mktime(&local);
    utimensat(AT_FDCWD, tree.path("Sub/b.TXT").c_str(), times, 0);

    dos::FindData data;
    ASSERT_EQ(dos::findFirst("\\SUB\\B.TXT", 0, data), 0);
    EXPECT_EQ(data.name, "b.TXT");
    EXPECT_EQ(data.size, 5u);
    EXPECT_EQ(data.date, dos::packDate(1994, 6, 15));
    // DOS stores seconds in steps of two, so the 31 set above comes back as 30.
    EXPECT_EQ(data.time, dos::packTime(13, 45, 30));
    // The same data object starts a new search here. A directory reports size 0, and a plain name
    // has no second match for findNext.
    ASSERT_EQ(dos::findFirst("\\SUB\\INNER", 0x10, data), 0);
    EXPECT_EQ(data.size, 0u);
    EXPECT_EQ(dos::findNext(data), dos::errNoMoreFiles);
}

TEST_F(Find, SearchedDirectoryIsMatchedLikeAnyPath) {
    // Needs a host file system that tells case apart, since Dup and dup have to be two
    // directories.
    tree.dir("Dup");
    tree.dir("dup");
    tree.dir("Dup/Deep");
    tree.file("Dup/one");
    tree.file("dup/two");
    tree.file("Dup/Deep/three");
    struct DirectoryCase {
        const char* pattern;
        std::vector<std::string> expected;
        int first;
    };
    // A component spelled exactly like a directory picks that directory. Only when no spelling
    // fits does byte order decide, and D (0x44) sorts before d (0x64), so \DUP leads to Dup.
    const DirectoryCase cases[] = {
        {"\\Dup\\*.*", {"one"}, 0},
        {"\\dup\\*.*", {"two"}, 0},
        {"\\DUP\\*.*", {"one"}, 0},  // first in byte order
        {"\\DUP\\deep\\*.*", {"three"}, 0},
        // The exact "dup" wins though only "Dup" leads on.
        {"\\dup\\Deep\\*.*", {}, dos::errPathNotFound},
        {"\\Dup\\Deep\\..\\..\\dup\\*.*", {"two"}, 0},
    };
    for (const DirectoryCase& c : cases) {
        int result = -1;
        EXPECT_EQ(names(findAll(c.pattern, 0, &result)), c.expected) << c.pattern;
        EXPECT_EQ(result, c.first) << c.pattern;
    }
}

TEST_F(Find, EntriesTellWhichHostFileTheyAre) {
    std::map<std::string, dos::FileIdentity> identities;
    dos::FindData data;
    // Mask 0x16 lets the hidden .git and the dangling link, a system entry, into the map along
    // with the directories.
    for (int result = dos::findFirst("\\SUB\\*.*", 0x16, data); result == 0;
         result = dos::findNext(data)) {
        identities[data.name] = data.identity;
    }
    EXPECT_EQ(identities["linkdir"], identities["Inner"]);  // links are followed
    EXPECT_EQ(identities["linked.txt"], identities["A.txt"]);
    EXPECT_NE(identities["Inner"], identities[".git"]);
    EXPECT_NE(identities["dangling"], dos::FileIdentity{});  // the link itself
    // The parent entry carries no identity, only the default value, while "." below has that of
    // the searched directory.
    EXPECT_EQ(identities[".."], dos::FileIdentity{});

    dos::FileIdentity sub, inner, linked;
    ASSERT_TRUE(dos::directoryIdentity("C:\\sub", sub));
    EXPECT_EQ(identities["."], sub);
    ASSERT_TRUE(dos::directoryIdentity("\\SUB\\INNER", inner));
    ASSERT_TRUE(dos::directoryIdentity("\\SUB\\LINKDIR", linked));
    EXPECT_EQ(inner, identities["Inner"]);
    EXPECT_EQ(linked, inner);
    // A file, a missing name and a link that leads nowhere are all refused, so a true result means
    // that a directory was reached.
    for (const char* notDirectory : {"\\SUB\\README", "\\SUB\\NOSUCH", "\\SUB\\dangling"}) {
        EXPECT_FALSE(dos::directoryIdentity(notDirectory, linked)) << notDirectory;
    }
}

TEST_F(Find, DotEntriesCarryTheSearchedDirectorysOwnDateAndTime) {
    // The ASSERT_EQ inside leaves only the lambda, so a failed utimensat is reported but the test
    // goes on.
    auto setTime = [&](const std::string& relative, int year) {
        struct tm local = {};
        local.tm_year = year - 1900;
        // Months count from 0 in struct tm, so 2 is March, the 3 in the expected packDate.
        local.tm_mon = 2;
        local.tm_mday = 9;
        local.tm_hour = 8;
        local.tm_isdst = -1;
        struct timespec times[2] = {{0, UTIME_OMIT}, {mktime(&local), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, tree.path(relative).c_str(), times, 0), 0);
    };
    setTime("Sub", 1994);
    setTime(".", 2001);  // the parent: not what ".." shows
    dos::FindData data;
    ASSERT_EQ(dos::findFirst("\\SUB\\*.", 0x10, data), 0);
    for (const char* dots : {".", ".."}) {
        EXPECT_EQ(data.name, dots);
        EXPECT_EQ(data.attributes, 0x10);
        EXPECT_EQ(data.size, 0u);
        EXPECT_EQ(data.date, dos::packDate(1994, 3, 9)) << dots;
        EXPECT_EQ(data.time, dos::packTime(8, 0, 0)) << dots;
        // The search hands over "." and then "..", so one step per pass keeps data in line with
        // dots. The result can be ignored because the next pass checks data.name.
        dos::findNext(data);
    }
}

TEST_F(Find, KernelFileSystemsAreToldByTheirTypeNotTheirPath) {
    // These links give the kernel's file systems DOS names that say nothing of where they lead, so
    // only a look at the file system behind the path can answer. The host must have /proc and /sys
    // mounted.
    tree.link("/proc", "Sub/tables");
    tree.link("/sys", "Sub/devices");
    tree.dir("Sub/proc");  // a name alone means nothing
    struct Case {
        const char* path;
        bool kernel;
    };
    const Case cases[] = {
        {"C:\\SUB\\TABLES", true},  {"C:\\SUB\\TABLES\\SELF", true},
        {"C:\\SUB\\DEVICES", true}, {"C:\\SUB\\PROC", false},
        {"C:\\SUB", false},         {"C:\\", false},
        {"C:\\SUB\\NOSUCH", false},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::onKernelFileSystem(c.path), c.kernel) << c.path;
}

TEST_F(Find, AttributesByName) {
    EXPECT_EQ(dos::getAttributes("\\Sub\\locked.arc"), 0x21);
    EXPECT_EQ(dos::getAttributes("\\Sub"), 0x10);
    EXPECT_EQ(dos::getAttributes("\\"), 0x10);
    // A fifo has attributes but does not count as an existing file below. The same goes for a
    // directory, while a link to a file does count.
    EXPECT_EQ(dos::getAttributes("\\Sub\\pipe"), 0x04);
    EXPECT_EQ(dos::getAttributes("\\Sub\\missing"), -1);
    EXPECT_TRUE(dos::fileExists("\\sub\\readme"));
    EXPECT_TRUE(dos::fileExists("\\sub\\linked.txt"));
    EXPECT_FALSE(dos::fileExists("\\sub\\inner"));
    EXPECT_FALSE(dos::fileExists("\\sub\\pipe"));
}

}  // namespace

// A whole listing at once holds what find first and find next give one by one: the same
// entries in the same order, every field, and the same result for a search that finds none.
TEST_F(Find, ListingHoldsWhatFindGives) {
    ASSERT_TRUE(dos::changeDirectory("sub"));
    // Results of both kinds are copied into this one type, so a single comparison covers every
    // field listed here.
    struct Entry {
        std::string name;
        int attributes;
        uint64_t size;
        uint16_t date, time;
        int diskOrder;
        bool operator==(const Entry&) const = default;
    };
    // Failing searches are included on purpose of comparison: for them both vectors are empty and
    // the result codes have to agree.
    const std::pair<const char*, uint8_t> searches[] = {
        {"*.*", 0x17}, {"*.*", 0x00},        {"*.*", 0x10},      {"*.*", 0x02},
        {"*.*", 0x08}, {"*.TXT", 0x00},      {"*.", 0x10},       {"?.*", 0x00},
        {"readme", 0}, {"", 0x00},           {"..\\*.*", 0x10},  {"\\*.*", 0x10},
        {".", 0x10},   {"..", 0x10},         {"*.LZH", 0x00},    {"NOSUCH.TXT", 0x00},
        {"pipe", 0},   {"NoDir\\*.*", 0x00}, {"README\\*.*", 0},
    };
    for (const auto& [pattern, mask] : searches) {
        SCOPED_TRACE(std::string(pattern) + " " + std::to_string(mask));
        std::vector<Entry> found;
        dos::FindData data;
        const int first = dos::findFirst(pattern, mask, data);
        for (int result = first; result == 0; result = dos::findNext(data))
            found.push_back(
                {data.name, data.attributes, data.size, data.date, data.time, data.diskOrder});
        dos::Listing listing;
        EXPECT_EQ(dos::readListing(pattern, mask, listing), first);
        std::vector<Entry> listed;
        // A ListedFile holds no text itself: nameAt and nameLength point into listing.names.
        // Copying into a std::string makes the entry independent of the listing.
        for (const dos::ListedFile& f : listing.files)
            listed.push_back({std::string(listing.names.view(f.nameAt, f.nameLength)), f.attributes,
                              f.size, f.date, f.time, f.diskOrder});
        EXPECT_EQ(listed, found);
    }
}

// The names alone hold what find first gives: the same names in the same order, directories
// told apart, links followed (to a directory, to a file, dangling), for the same searches.
TEST_F(Find, NamesHoldWhatFindGives) {
    ASSERT_TRUE(dos::changeDirectory("sub"));
    // The last search goes through a link to a directory, so the link has to be followed in the
    // path as well as among the entries.
    const std::pair<const char*, uint8_t> searches[] = {
        {"*.*", 0x17}, {"*.*", 0x00},   {"*.*", 0x10},     {"*.*", 0x02},          {"*.*", 0x06},
        {"*.TXT", 0},  {"*.", 0x10},    {"readme", 0},     {"..\\*.*", 0x10},      {"\\*.*", 0x10},
        {".", 0x10},   {"NOSUCH.*", 0}, {"NoDir\\*.*", 0}, {"linkdir\\*.*", 0x10},
    };
    for (const auto& [pattern, mask] : searches) {
        SCOPED_TRACE(std::string(pattern) + " " + std::to_string(mask));
        std::vector<std::pair<std::string, bool>> found;
        dos::FindData data;
        const int first = dos::findFirst(pattern, mask, data);
        // Only the directory bit is kept from the attributes, because a NameListing entry is
        // compared by name and directory flag alone.
        for (int result = first; result == 0; result = dos::findNext(data))
            found.emplace_back(data.name, (data.attributes & dos::attrDirectory) != 0);
        dos::NameListing listing;
        EXPECT_EQ(dos::readNames(pattern, mask, listing), first);
        std::vector<std::pair<std::string, bool>> named;
        for (const dos::NamedEntry& e : listing.entries)
            named.emplace_back(std::string(listing.names.view(e.name)), e.directory);
        EXPECT_EQ(named, found);
    }
}

// Names added later leave the earlier ones in place (two windows share one store while each
// adds to it), each ends in a zero byte, and a name too long for a block is kept whole.
TEST(NameStore, NamesStayWhereTheyAreWhateverIsAdded) {
    dos::NameStore store;
    std::vector<std::pair<dos::NameRef, std::string>> added;
    // Keeps where each name lay right after it was added, for comparison with its address once all
    // 5000 are in.
    std::vector<std::string_view> views;
    const std::string longName(70000, 'L');
    // Names 1000 and 4000 are 70004 bytes long, 70000 letters and four digits. Ordinary names are
    // added before and after each, and every 251st pass, starting with the first, adds an empty
    // one.
    for (int i = 0; i < 5000; ++i) {
        // Lengths of 0 to 250, a block's worth of them many times over, and two long ones.
        std::string name = i == 1000 || i == 4000
                               ? longName + std::to_string(i)
                               : std::string(static_cast<size_t>(i % 251), 'a' + i % 26);
        added.emplace_back(store.add(name), name);
        views.push_back(store.view(added.back().first));
    }
    for (size_t i = 0; i < added.size(); ++i) {
        const std::string_view now = store.view(added[i].first);
        ASSERT_EQ(now, added[i].second) << i;
        ASSERT_EQ(now.data(), views[i].data()) << i;  // never moved
        // The byte just past the view is part of what the store promises, so data() can serve as a
        // C string.
        ASSERT_EQ(now.data()[now.size()], '\0') << i;
    }
    // A store to which nothing was added still gives a valid view of length zero.
    EXPECT_EQ(dos::NameStore().view(0, 0), "");
}

// The search hands its names over in byte order (bytes as unsigned), names that agree in
// their first eight bytes and names shorter than eight among them.
TEST_F(Find, NamesComeInByteOrder) {
    // The names crowd around the eighth byte: LONGPRE has seven and must come before LONGPREF with
    // eight, while LONGPREFIX_A and LONGPREFIX_B differ only after it. A sort that compares eight
    // bytes at first has to get both right.
    std::vector<std::string> made = {"LONGPREFIX_B",
                                     "LONGPREFIX_A",
                                     "LONGPREFIX",
                                     "LONGPREF",
                                     "LONGPRE",
                                     "LONGPREFIX_AB",
                                     "L",
                                     "LONGPREFIX\xc3\xa9",
                                     "LONGPREFIX~",
                                     "longprefix",
                                     "LONGPREF.X",
                                     "LONGPRE_",
                                     "AZ",
                                     "BA",
                                     "B~",
                                     "\xc3\xa9t",
                                     "z"};
    tree.dir("Order");
    for (const std::string& name : made) tree.file("Order/" + name);
    // std::string compares its bytes as unsigned, so 0xc3 sorts after "~" and "z" even where char
    // is signed. That makes this sort the reference for the search.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(names(findAll("\\ORDER\\*.*", 0)), made);
    dos::Listing listing;
    ASSERT_EQ(dos::readListing("\\ORDER\\*.*", 0, listing), 0);
    std::vector<std::string> listed;
    for (const dos::ListedFile& f : listing.files)
        listed.emplace_back(listing.names.view(f.nameAt, f.nameLength));
    EXPECT_EQ(listed, made);
}

// A name looked up regardless of case gives what a scan of find first's normal files for it
// would: the first alike in find first's order, every field, never a directory, hidden or
// system entry (a refused entry lets the next one alike through), a name with wildcards only
// itself. Both the lookup of many names in one read and the single lookup.
TEST_F(Find, NormalFileLookedUpAsAScanFindsIt) {
    tree.dir("Case");
    // Names alike but for case differ in kind: dir.x is a file and DIR.X a directory, link.d a
    // file and LINK.D a link to a directory, PIPE a file and pipe a fifo. Each file holds its own
    // name, so the size depends on the length of the name.
    for (const char* name : {"Same.TXT", "same.txt", "SAME.TXT", "dir.x", "link.d", "PIPE", "a?b",
                             "axb", "Star*", "StarX", ".dot", "Gone"})
        tree.file(std::string("Case/") + name, name);
    tree.dir("Case/DIR.X");
    tree.link("DIR.X", "Case/LINK.D");
    tree.fifo("Case/pipe");
    tree.file("Case/.DOT");
    tree.link("nowhere", "Case/gone.lnk");
    tree.dir("Case/Only.Dir");
    // All three spellings of this name have eight bytes of content, so the read-only bit helps to
    // tell which one was found.
    chmod(tree.path("Case/SAME.TXT").c_str(), 0444);
    struct Entry {
        std::string name;
        int attributes;
        uint64_t size;
        uint16_t date, time;
        int diskOrder;
        dos::FileIdentity identity;
        bool operator==(const Entry&) const = default;
    };
    const auto entry = [](const dos::FoundEntry& f) {
        return Entry{f.name, f.attributes, f.size, f.date, f.time, f.diskOrder, f.identity};
    };
    // The yardstick: mask 0 keeps directories, hidden and system entries out, and the first name
    // alike in search order wins. The optional makes "not found" a value that can be compared like
    // an entry.
    const auto scanned = [&](const std::string& pattern,
                             const std::string& name) -> std::optional<Entry> {
        dos::FindData data;
        for (int r = dos::findFirst(pattern, 0, data); r == 0; r = dos::findNext(data))
            if (dos::sameNameBlind(data.name, name)) return entry(data);
        return std::nullopt;
    };
    // Expected answers come from scanned and are not written out, so a name can be added here
    // without working out its result.
    const char* asked[] = {"same.TXT", "SAME.TXT",  "Same.txt", "DIR.X",    "Link.D", "pipe",
                           "A?B",      "AXB",       "a*b",      "STAR*",    "star?",  "*.*",
                           ".dot",     "GONE",      "Gone.LNK", "only.dir", "NoSuch", "",
                           "same.tx",  "same.txt.", "..",       "."};
    dos::NormalFiles files;
    // The directory is given with its final backslash. This one read serves all the find calls
    // below, and it has to come before them.
    ASSERT_TRUE(files.read("\\CASE\\"));
    for (const char* name : asked) {
        SCOPED_TRACE(name);
        const std::optional<Entry> expected = scanned("\\CASE\\*.*", name);
        dos::FoundEntry found;
        const bool inFiles = files.find(name, found);
        // The entry is looked at only if the lookup succeeded; otherwise nullopt stands for it, to
        // match what scanned returns.
        EXPECT_EQ(inFiles ? std::optional<Entry>(entry(found)) : std::nullopt, expected);
        dos::FoundEntry single;
        const bool alone = dos::findNormalFile("\\CASE\\", name, single);
        EXPECT_EQ(alone ? std::optional<Entry>(entry(single)) : std::nullopt, expected);
    }
    // The cases that tell a lookup from a plain name match, stated outright.
    dos::FoundEntry found;
    // SAME.TXT sorts before Same.TXT and same.txt, as A (0x41) comes before a (0x61), so it wins
    // although no file is spelled as asked.
    ASSERT_TRUE(files.find("same.TXT", found));
    EXPECT_EQ(found.name, "SAME.TXT");
    // DIR.X comes first in byte order but is a directory, so the lookup passes on to the file
    // dir.x.
    ASSERT_TRUE(files.find("Dir.X", found));
    EXPECT_EQ(found.name, "dir.x");
    // The question mark is plain text in a lookup, so axb is not a match.
    ASSERT_TRUE(files.find("a?b", found));
    EXPECT_EQ(found.name, "a?b");
    EXPECT_FALSE(files.find("only.dir", found));

    // The current directory, and directories that cannot be read.
    ASSERT_TRUE(dos::changeDirectory("\\CASE"));
    dos::NormalFiles here;
    // An empty directory name means the current directory, which is \CASE at this point.
    ASSERT_TRUE(here.read(""));
    ASSERT_TRUE(here.find("star*", found));
    EXPECT_EQ(found.name, "Star*");
    ASSERT_TRUE(dos::findNormalFile("", "StarX", found));
    EXPECT_EQ(entry(found), scanned("*.*", "StarX"));
    dos::NormalFiles none;
    EXPECT_FALSE(none.read("\\NOSUCH\\"));
    // After a failed read the object can still be asked, and it finds nothing.
    EXPECT_FALSE(none.find("SAME.TXT", found));
    EXPECT_FALSE(dos::findNormalFile("\\NOSUCH\\", "SAME.TXT", found));
    // A file in the place of the directory fails in the same way as a directory that does not
    // exist.
    EXPECT_FALSE(dos::findNormalFile("\\CASE\\SAME.TXT\\", "SAME.TXT", found));
}
