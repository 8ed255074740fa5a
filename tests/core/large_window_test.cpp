// A window over a directory of 100,000 files: every entry held, in order, and the keys that
// move, tag and count work on all of them.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

namespace {

using coretest::CoreTest;

constexpr int fileCount = 100000;

struct MadeFile {
    std::string name;
    int64_t size;
};

// Names of 8 to 60 characters of letters of both cases, digits and punctuation (never a
// leading dot, which hides a file), each made unique by its number somewhere inside; sizes up
// to 4999 bytes (sparse). Made relative to the open directory: no path is walked per file.
std::vector<MadeFile> makeFiles(const std::string& directory) {
    std::mt19937 random(24);
    const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.+~";
    std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
    std::uniform_int_distribution<size_t> length(8, 60);
    std::vector<MadeFile> files;
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(dir, 0) << directory;
    if (dir < 0) return files;
    files.reserve(fileCount);
    for (int i = 0; i < fileCount; ++i) {
        std::string number = std::to_string(i) + "#";
        size_t total = length(random);
        std::string name;
        while (name.size() + number.size() < total) name += alphabet[letter(random)];
        name.insert(name.size() / 2, number);
        if (name[0] == '.') name[0] = 'D';
        int64_t size = (static_cast<int64_t>(i) * 7919) % 5000;
        int fd = ::openat(dir, name.c_str(), O_CREAT | O_WRONLY | O_EXCL | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0) << name;
        if (fd < 0) break;
        if (size > 0) {
            EXPECT_EQ(::ftruncate(fd, size), 0);
        }
        ::close(fd);
        files.push_back({name, size});
    }
    ::close(dir);
    return files;
}

// Removes a tree of plain files in directories, one call per file: the tree is known, so no
// file needs a stat to be told from a directory (std::filesystem::remove_all takes one each).
void removeTree(const std::string& path) {
    DIR* listing = ::opendir(path.c_str());
    if (listing != nullptr) {
        const int dir = ::dirfd(listing);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (entry->d_type == DT_DIR)
                removeTree(path + "/" + name);
            else if (::unlinkat(dir, entry->d_name, 0) != 0 && errno == EISDIR)
                removeTree(path + "/" + name);
        }
        ::closedir(listing);
    }
    ::rmdir(path.c_str());
}

// Trees of this test are named for the process that made them; one whose process is gone was
// left by a run that was killed before it could remove it.
constexpr const char* treePrefix = "zorbel_large_window_";

void removeStaleTrees(const std::filesystem::path& base) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(base, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(treePrefix, 0) != 0) continue;
        const std::string rest = name.substr(std::string(treePrefix).size());
        const size_t end = rest.find('_');
        if (end == 0 || end == std::string::npos || rest.find_first_not_of("0123456789") != end)
            continue;
        const pid_t maker = static_cast<pid_t>(std::stol(rest.substr(0, end)));
        if (maker == ::getpid() || ::kill(maker, 0) == 0 || errno != ESRCH) continue;
        removeTree(entry.path().string());
    }
}

// The files are made once for the suite, in memory where the system has a tmpfs; ctest runs
// the suite as one test, in one process.
class LargeWindowTest : public CoreTest {
  protected:
    static void SetUpTestSuite() {
        namespace fs = std::filesystem;
        fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        removeStaleTrees(base);
        std::string pattern =
            (base / (treePrefix + std::to_string(::getpid()) + "_XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) return;
        root = pattern;
        fs::create_directory(root + "/BIG");
        files = makeFiles(root + "/BIG");
    }
    static void TearDownTestSuite() {
        if (!root.empty()) removeTree(root);
        root.clear();
        files.clear();
    }
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_EQ(files.size(), static_cast<size_t>(fileCount));
        mount("C=" + root, root);
        core::drawMainScreen(p);
        core::openFileWindows(p);
        core::changePath(p, 0, std::string("C:\\BIG"));
    }
    void press(int key) {
        core::runKey(p, key);
        // Ins pushes Down; the loop would read it next.
        while (kit::pushedKeyCount() > 0) core::runKey(p, core::readCommandKey(p));
    }
    static inline std::string root;
    static inline std::vector<MadeFile> files;
};

TEST_F(LargeWindowTest, EveryEntryIsHeldInNameOrderAndCounted) {
    const core::FileWindow& fw = core::window(p, 0);
    EXPECT_TRUE(exitCodes.empty());
    ASSERT_EQ(fw.lastIndex, fileCount + 1);  // "." and ".." too
    // "." and ".." on top, then the files as std::string orders them (bytes as unsigned):
    // names that start with '+' or '-', which sort before the dots, come after them.
    std::vector<std::string> expected;
    for (const MadeFile& f : files) expected.push_back(f.name);
    std::sort(expected.begin(), expected.end());
    ASSERT_LT(expected[0], std::string("."));
    expected.insert(expected.begin(), {".", ".."});
    std::vector<std::string> held;
    for (const core::FileEntry& entry : fw.entries) held.emplace_back(core::entryName(fw, entry));
    EXPECT_TRUE(held == expected);
    // A count past four digits widens its field into the free bytes' one: the line keeps its
    // length and the frame between the windows stays.
    EXPECT_EQ(text(2, 2, 16), "[Entries:100002]");
    EXPECT_EQ(text(2, 17, 13), "] [DiskSpace:");
    EXPECT_EQ(text(2, 37, 3), "]═╪");

    press(kit::keyEnd);
    EXPECT_EQ(fw.cursor, fw.lastIndex);
    EXPECT_EQ(fw.cursorRow, 7);
    EXPECT_EQ(listRow(0, 7).substr(0, 12), core::nameField(expected.back()));
    EXPECT_EQ(listAttr(0, 7), 112);
    EXPECT_EQ(listRow(0, 0).substr(0, 12), core::nameField(expected[expected.size() - 8]));
    press(kit::keyPgUp);
    EXPECT_EQ(fw.cursor, fw.lastIndex - 9);
    EXPECT_EQ(listRow(0, 7).substr(0, 12), core::nameField(expected[expected.size() - 10]));
    press(kit::keyHome);
    EXPECT_EQ(fw.cursor, 0);
    EXPECT_EQ(listRow(0, 0).substr(0, 12), core::nameField(expected[0]));
}

// Every file tagged with Ins, one after the other: the count, the bytes and the room of the
// names follow each tag, and the fields show the whole figures.
TEST_F(LargeWindowTest, TaggingEveryFileSumsThemAll) {
    const core::FileWindow& fw = core::window(p, 0);
    ASSERT_EQ(fw.lastIndex, fileCount + 1);
    // Ins on each file moves down by itself; "." and ".." are stepped over.
    while (fw.tagCount < fileCount && fw.cursor < fw.lastIndex) {
        bool directory = core::isDirectory(fw.entries[static_cast<size_t>(fw.cursor)]);
        press(directory ? kit::keyDown : kit::keyIns);
    }
    if (fw.cursor == fw.lastIndex) press(kit::keyIns);
    int64_t bytes = 0;
    int nameChars = 0;
    for (const MadeFile& f : files) {
        bytes += f.size;
        nameChars += static_cast<int>(f.name.size()) + 1;
    }
    EXPECT_EQ(fw.tagCount, fileCount);
    EXPECT_EQ(fw.taggedBytes, bytes);
    EXPECT_EQ(fw.tagNameChars, nameChars);
    for (const core::FileEntry& entry : fw.entries)
        ASSERT_EQ(entry.tag, core::isDirectory(entry) ? core::tagBlank : core::tagMark);
    EXPECT_EQ(fw.cursor, fw.lastIndex);
    EXPECT_EQ(text(11, 2, 15), "[Tagged:100000]");
    EXPECT_EQ(text(13, 10, 17), "[Bytes:" + core::fitFigure(bytes, 9) + "]");
    EXPECT_EQ(listRow(0, 7).substr(12, 3), "\u221a");  // the tag byte, 0xFB

    // Del clears them all at once.
    press(kit::keyDel);
    EXPECT_EQ(fw.tagCount, 0);
    EXPECT_EQ(fw.taggedBytes, 0);
    EXPECT_EQ(fw.tagNameChars, 0);
    EXPECT_EQ(text(11, 2, 11), "[Tagged:00]");
    EXPECT_TRUE(std::none_of(fw.entries.begin(), fw.entries.end(),
                             [](const core::FileEntry& e) { return e.tag == core::tagMark; }));
}

}  // namespace
