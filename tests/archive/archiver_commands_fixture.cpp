/*
 * Puts a test's own programs first on PATH, sets window entries and listings directly in memory,
 * and reads results back from the screen and host files. SetUp runs the core fixture first and
 * creates LEFT and RIGHT before starting on drive C. Its key-wait callback adds the trimmed status
 * line to statusSeen, which saw and allStatus read afterwards. TearDown puts PATH back, so later
 * tests in the process don't inherit the changed one.
 */
#include "tests/archive/archiver_commands_fixture.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "archive/archive.h"
#include "core/core.h"
#include "platform/kit/headless.h"

namespace fs = std::filesystem;

namespace archivetest {

void writeHostFile(const std::string& path, const std::string& bytes, mode_t mode) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    // The temporary stream closes at the end of the statement above, so the bytes are written
    // before the mode changes. Unlike a mode given at creation, chmod's isn't reduced by the
    // umask.
    chmod(path.c_str(), mode);
}

std::string readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ArchiverCommandsTest::SetUp() {
    CoreTest::SetUp();
    if (const char* set = getenv("PATH")) savedPath = set;
    bin = tree.drive('B') + "/bin";
    fs::create_directories(bin);
    setenv("PATH", (bin + ":/usr/bin:/bin").c_str(), 1);
    c = fs::canonical(tree.drive('C')).string();
    tree.dir('C', "LEFT");
    tree.dir('C', "RIGHT");
    startOnDriveC();
    kit::headless::onKeyWait([this] { statusSeen.push_back(statusText()); });
}

void ArchiverCommandsTest::TearDown() {
    setenv("PATH", savedPath.c_str(), 1);
    CoreTest::TearDown();
}

std::string ArchiverCommandsTest::statusText() const {
    std::string line = text(23, 10, 69);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

coretest::RecordingViewer& ArchiverCommandsTest::program(const std::string& name,
                                                         const std::string& extra) {
    // Held by unique_ptr so that references returned earlier stay valid when the vector grows.
    recorders.push_back(
        std::make_unique<coretest::RecordingViewer>(bin + "/" + name, bin + "/" + name + ".log"));
    if (!extra.empty()) std::ofstream(bin + "/" + name, std::ios::app) << extra << "\n";
    return *recorders.back();
}

void ArchiverCommandsTest::cursorOn(int w, const std::string& name) {
    core::FileWindow& fw = core::window(p, w);
    // lastIndex is inclusive and the loop doesn't stop at a match, so the last of several equal
    // names wins. With no match the cursor stays put and the final check fails.
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (core::entryName(fw, i) == name) fw.cursor = i;
    ASSERT_GE(fw.lastIndex, 0);
    ASSERT_EQ(core::entryName(fw, fw.cursor), name);
}

void ArchiverCommandsTest::tag(int w, const Strings& names) {
    core::FileWindow& fw = core::window(p, w);
    for (int i = 0; i <= fw.lastIndex; ++i) {
        if (std::find(names.begin(), names.end(), core::entryName(fw, i)) == names.end()) continue;
        fw.entries[static_cast<size_t>(i)].tag = core::tagMark;
        // Counts a match without looking for an earlier tag, so an entry should be tagged only
        // once.
        ++fw.tagCount;
    }
}

void ArchiverCommandsTest::loadListing(int w, archive::ArchiveType type, const Strings& names,
                                       const Strings& tagged) {
    archive::emptyListing(p.listing);
    p.listing.memberTags.clear();
    p.listing.taggedMemberCount = 0;
    for (const std::string& name : names) {
        archive::MemberRecord member;
        member.storedName = name;
        archive::addListingLine(p.listing, member);
    }
    // Tags run parallel to names: index i is the same member in both.
    p.listing.memberTags.assign(names.size(), archive::memberUntagged);
    for (size_t i = 0; i < names.size(); ++i) {
        if (std::find(tagged.begin(), tagged.end(), names[i]) == tagged.end()) continue;
        p.listing.memberTags[i] = archive::memberTagged;
        ++p.listing.taggedMemberCount;
    }
    core::window(p, w).listedArchiveType = type;
}

bool ArchiverCommandsTest::saw(const std::string& text) const {
    return std::find(statusSeen.begin(), statusSeen.end(), text) != statusSeen.end();
}

std::string ArchiverCommandsTest::allStatus() const {
    std::string all;
    for (const std::string& s : statusSeen) all += "[" + s + "]";
    return all;
}

}  // namespace archivetest
