/*
 * Builds control files byte by byte in the host directory behind drive C and gives back what the
 * readers made of them in a form a test can compare. SetUp has to run before the rest, since it
 * puts the program on drive C and points bbsPath at the BBS directory. From then on each key wait
 * adds the status text to statusSeen, which sawStatus searches.
 */
#include "tests/sysop/area_fixture.h"
#include "sysop/sysop.h"

#include <filesystem>
#include <fstream>

#include "core/core.h"
#include "platform/kit/headless.h"

namespace sysoptest {

std::vector<uint8_t> record(size_t size, const std::vector<std::pair<size_t, std::string>>& texts) {
    std::vector<uint8_t> bytes(size, 0);
    // A text that runs past size is cut there, which is how the tests make files that end inside a
    // field.
    for (const auto& [offset, text] : texts)
        for (size_t i = 0; i < text.size() && offset + i < size; ++i)
            bytes[offset + i] = static_cast<uint8_t>(text[i]);
    return bytes;
}

std::vector<uint8_t> joined(const std::vector<std::vector<uint8_t>>& records) {
    std::vector<uint8_t> all;
    for (const auto& r : records) all.insert(all.end(), r.begin(), r.end());
    return all;
}

void AreaTest::SetUp() {
    CoreTest::SetUp();
    startOnDriveC();
    p.settings.bbsPath = "C:\\BBS\\";
    tree.dir('C', "BBS");
    kit::headless::onKeyWait([this] { statusSeen.push_back(text(23, 10, 69)); });
}

void AreaTest::put(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::path full = std::filesystem::path(tree.drive('C')) / path;
    std::filesystem::create_directories(full.parent_path());
    // Opening truncates, so a second put on the same path replaces the file.
    std::ofstream out(full, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void AreaTest::put(const std::string& path, const std::string& text) {
    put(path, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> AreaTest::areas() const {
    std::vector<std::string> out;
    for (const sysop::BbsArea& area : p.sysop.areaList) out.push_back(area.path + "|" + area.name);
    return out;
}

bool AreaTest::sawStatus(const std::string& message) const {
    for (const std::string& s : statusSeen)
        if (s.rfind(message, 0) == 0) return true;
    return false;
}

}  // namespace sysoptest
