// Which host directory a DOS path leads to, links followed: two paths that give the same
// identity are one directory (a link that leads back to an ancestor, for example).
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

struct DirectoryIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const DirectoryIdentity&) const = default;
};

// False when the path does not resolve to an existing directory.
bool directoryIdentity(const std::string& dosPath, DirectoryIdentity& identity);
// The same for the entry a search has just returned, without resolving its path again.
bool foundDirectoryIdentity(const FindData& found, DirectoryIdentity& identity);

}  // namespace dos
