// Stored member names read straight from the archive, byte for byte: the listers of the
// tools show control bytes in their own notation, which no tool then takes back.
#include <cstdint>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

uint32_t little(const std::string& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

}  // namespace

bool zipMemberNames(const std::string& path, std::vector<std::string>& names) {
    bool ok = false;
    std::string bytes = readWholeFile(path, ok);
    if (!ok || bytes.size() < 22) return false;
    size_t end = std::string::npos;
    for (size_t at = bytes.size() - 22 + 1; at-- > 0 && bytes.size() - at <= 22 + 65535;) {
        if (bytes.compare(at, 4, "PK\x05\x06") == 0) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return false;
    uint32_t count = little(bytes, end + 10, 2);
    uint32_t size = little(bytes, end + 12, 4);
    // Found from the end record's place, so that a stub in front changes nothing.
    if (size > end) return false;
    size_t at = end - size;
    for (uint32_t i = 0; i < count; ++i) {
        if (at + 46 > end || bytes.compare(at, 4, "PK\x01\x02") != 0) return false;
        size_t nameLength = little(bytes, at + 28, 2);
        size_t extraLength = little(bytes, at + 30, 2);
        size_t commentLength = little(bytes, at + 32, 2);
        if (at + 46 + nameLength > end) return false;
        names.push_back(bytes.substr(at + 46, nameLength));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

bool arcMembers(const std::string& path, std::vector<ArcEntry>& members) {
    bool ok = false;
    std::string bytes = readWholeFile(path, ok);
    if (!ok) return false;
    size_t at = 0;
    while (at + 2 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0x1A) return false;
        int method = static_cast<unsigned char>(bytes[at + 1]);
        if (method == 0) return true;
        size_t header = method == 1 ? 25 : 29;
        if (at + header > bytes.size()) return false;
        std::string name = bytes.substr(at + 2, 13);
        name.resize(name.find('\0') == std::string::npos ? 13 : name.find('\0'));
        members.push_back({name, method});
        at += header + little(bytes, at + 15, 4);
    }
    return !members.empty() || bytes.empty();
}

}  // namespace archivers
