/*
 * Supplies the temporary drives, the started program and the screen readers that the core tests
 * share. SetUp starts the headless kit and installs the hooks; a test then fills the tree and
 * calls startOnDriveC, which maps the drive before the windows are opened on it. Tests that need
 * no real files replace a window's records through setEntries. What the program draws is read back
 * from the kit's screen by the text and attribute helpers.
 */
#include "tests/core/core_fixture.h"
#include "zorbel/commands.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/kit.h"

namespace fs = std::filesystem;

namespace coretest {

std::string repeat(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

// mkdtemp writes the chosen name over the six X's, hence the writable buffer. On failure the root
// stays empty, which the destructor checks before removing anything.
TempTree::TempTree() {
    std::string pattern = (fs::temp_directory_path() / "core_test_XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    root_ = made ? made : "";
}

TempTree::~TempTree() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
}

std::string TempTree::drive(char letter) {
    fs::path path = fs::path(root_) / std::string(1, letter);
    fs::create_directories(path);
    return path.string();
}

void TempTree::file(char drive, const std::string& path, int64_t size) {
    // `this->` is needed because the parameter hides the method of the same name.
    fs::path full = fs::path(this->drive(drive)) / path;
    fs::create_directories(full.parent_path());
    { std::ofstream(full.string(), std::ios::binary); }
    fs::resize_file(full, static_cast<uintmax_t>(size));  // sparse: big sizes cost nothing
}

void TempTree::dir(char drive, const std::string& path) {
    fs::create_directories(fs::path(this->drive(drive)) / path);
}

void CoreTest::SetUp() {
    kit::headless::start();
    p.hooks.startVideo = [] { return kit::adapterCode(); };
    // Recording the code instead of exiting lets a test check whether the program asked to end.
    p.hooks.endProgram = [this](int code) { exitCodes.push_back(code); };
}

void CoreTest::TearDown() {
    kit::closeAllWindows();
}

void CoreTest::mount(const std::string& table, const std::string& workingDirectory) {
    std::string error;
    // A failed ASSERT leaves only this function; the caller carries on.
    ASSERT_TRUE(dos::initDrivesFrom(table, workingDirectory, error)) << error;
}

void CoreTest::startOnDriveC() {
    std::string c = tree.drive('C');
    mount("C=" + c, c);
    core::drawMainScreen(p);
    core::openFileWindows(p);
}

void CoreTest::setEntries(int w, const std::vector<std::string>& names) {
    core::FileWindow& fw = core::window(p, w);
    fw.entries.clear();
    fw.listFields.clear();
    fw.names.reset();
    for (const std::string& name : names) {
        core::FileEntry entry;
        entry.size = 100;
        entry.attributes = 0x20;
        // DOS packing: (23 << 9) + (1 << 5) + 2 = 11810. The time below stores seconds halved, so
        // 6 becomes 3.
        entry.date = (2003 - 1980) << 9 | 1 << 5 | 2;  // 01-02-03
        entry.time = 4 << 11 | 5 << 5 | 6 / 2;         // 04:05:06
        core::appendEntry(fw, name, entry);
    }
    fw.tagCount = fw.tagNameChars = 0;
    fw.taggedBytes = 0;
    // No names give -1, the mark of an empty window.
    fw.lastIndex = static_cast<int>(names.size()) - 1;
}

std::vector<std::string> CoreTest::numberedNames(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(kit::formatText("F%03d.TXT", i));
    return names;
}

std::string CoreTest::row(int r) const {
    return kit::headless::rowText(r);
}

std::string CoreTest::text(int r, int col, int count) const {
    return kit::headless::screenText(r, col, r, col + count - 1);
}

std::string CoreTest::attrs(int r, int col, int count) const {
    return kit::headless::rowAttributes(r, col, count);
}

std::string CoreTest::listRow(int w, int r) const {
    // List row 0 is screen row 3; window 0 begins at column 1, the other at column 40.
    std::string line = w == 0 ? text(3 + r, 1, 38) : text(3 + r, 40, 39);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

int CoreTest::listAttr(int w, int r) const {
    return kit::cellAt(3 + r, w == 0 ? 1 : 40).attr;
}

}  // namespace coretest
