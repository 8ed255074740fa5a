// Find first / find next: one directory, DOS wildcards, the attribute mask, a stable order.
#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// Fills `data` with the next pending entry the attribute mask admits.
int nextEntry(FindData& data) {
    const uint8_t special = attrHidden | attrSystem | attrDirectory;
    while (data.next < data.pending.size()) {
        const std::string& name = data.pending[data.next++];
        struct stat info;
        int attributes =
            detail::attributesOf(detail::joinHost(data.directory, {name}), name, &info);
        if (attributes < 0) continue;  // gone since the listing
        if ((attributes & special & ~data.mask) != 0) continue;
        data.name = name;
        data.attributes = static_cast<uint8_t>(attributes);
        data.size = S_ISREG(info.st_mode) && (attributes & attrSystem) == 0
                        ? static_cast<uint64_t>(info.st_size)
                        : 0;
        hostTimeToDos(static_cast<int64_t>(info.st_mtime), data.date, data.time);
        return errNone;
    }
    detail::fail(errNoMoreFiles);
    return errNoMoreFiles;
}

}  // namespace

int findFirst(const std::string& pattern, uint8_t attributeMask, FindData& data) {
    size_t cut = pattern.find_last_of("\\/");
    std::string directoryText, mask;
    if (cut != std::string::npos) {
        directoryText = pattern.substr(0, cut + 1);
        mask = pattern.substr(cut + 1);
    } else if (pattern.size() >= 2 && pattern[1] == ':') {
        directoryText = pattern.substr(0, 2);
        mask = pattern.substr(2);
    } else {
        mask = pattern;
    }
    if (mask.empty()) mask = "*.*";

    data = FindData();
    data.mask = attributeMask;
    detail::Resolved where;
    if (!detail::resolve(directoryText, where)) return lastError();
    struct stat info;
    if (stat(where.host.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        detail::fail(errPathNotFound);
        return errPathNotFound;
    }
    data.directory = where.host;
    if (attributeMask == attrVolume) {  // drives carry no volume label
        detail::fail(errNoMoreFiles);
        return errNoMoreFiles;
    }

    bool atRoot = where.parts.empty();
    if (!atRoot) {
        for (const char* dots : {".", ".."}) {
            if (matchWildcard(dots, mask)) data.pending.push_back(dots);
        }
    }
    if (mask != "." && mask != "..") {
        DIR* listing = opendir(where.host.c_str());
        if (listing == nullptr) {
            detail::failErrno(errno, errPathNotFound);
            return lastError();
        }
        std::vector<std::string> names;
        while (const dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (matchWildcard(name, mask)) names.push_back(name);
        }
        closedir(listing);
        std::sort(names.begin(), names.end());
        data.pending.insert(data.pending.end(), names.begin(), names.end());
    }
    int result = nextEntry(data);
    if (result == errNoMoreFiles && !hasWildcard(mask)) {
        detail::fail(errFileNotFound);
        return errFileNotFound;
    }
    return result;
}

int findNext(FindData& data) {
    return nextEntry(data);
}

}  // namespace dos
