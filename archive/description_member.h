// Reads the description an archive carries: its root member FILE_ID.DIZ (any case), else
// DESC.SDI, in-process for ZIP (stored, deflated) and LZH (whatever lhasa decodes).
#pragma once

#include <string>
#include <vector>

namespace archive {

enum class DescriptionFound {
    none,        // not an archive read here, or no such member: the default description
    found,       // lines hold the text (possibly empty when the member held nothing usable)
    unreadable,  // damaged, encrypted, a CRC mismatch, a method not read here, or too big
};

struct ArchiveDescription {
    DescriptionFound found = DescriptionFound::none;
    std::vector<std::string> lines;
};

// A member that declares more than this is not unpacked at all.
inline constexpr long long descriptionDeclaredLimit = 1024LL * 1024;

// `fileName` is a DOS name, as for listArchive.
ArchiveDescription readArchiveDescription(const std::string& fileName);

}  // namespace archive
