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

struct Listed {
    std::string name;
    unsigned char type;  // d_type
    int position = 0;    // where the host's listing had it
};

// Attribute bits a directory entry's type settles without a stat: a link or an unknown type
// may lead anywhere, so only these kinds are certain.
uint8_t certainAttributes(const Listed& entry) {
    uint8_t attributes = 0;
    if (entry.name[0] == '.') attributes |= attrHidden;
    switch (entry.type) {
        case DT_DIR:
            return attributes | attrDirectory;
        case DT_FIFO:
        case DT_SOCK:
        case DT_CHR:
        case DT_BLK:
            return attributes | attrSystem;
        default:
            return attributes;
    }
}

void fillTimes(FoundEntry& entry, const struct stat& info) {
    hostTimeToDos(static_cast<int64_t>(info.st_mtime), entry.date, entry.time);
}

// The names of the listing that the mask and the attribute mask admit, sorted; false when the
// listing cannot be read to its end.
bool admittedNames(DIR* listing, const std::string& mask, uint8_t refused,
                   std::vector<Listed>& names) {
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) break;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        Listed listed{name, entry->d_type, static_cast<int>(names.size())};
        if ((certainAttributes(listed) & refused) != 0) continue;
        if (matchWildcard(listed.name, mask)) names.push_back(std::move(listed));
    }
    if (errno != 0) return false;
    std::sort(names.begin(), names.end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });
    return true;
}

// Reads the entries of an open directory into `data.pending`; false when it cannot be read.
bool readEntries(DIR* listing, bool atRoot, const std::string& mask, uint8_t attributeMask,
                 FindData& data) {
    const uint8_t refused = (attrHidden | attrSystem | attrDirectory) & ~attributeMask;
    const int directory = dirfd(listing);
    bool dotsWanted = !atRoot && (refused & attrDirectory) == 0 &&
                      (matchWildcard(".", mask) || matchWildcard("..", mask));
    struct stat searched;
    if (dotsWanted) {
        if (fstat(directory, &searched) != 0) return false;
        const struct stat& info = searched;
        for (const char* dots : {".", ".."}) {
            if (!matchWildcard(dots, mask)) continue;
            FoundEntry entry;
            entry.name = dots;
            entry.attributes = attrDirectory;
            fillTimes(entry, info);
            if (entry.name == ".") entry.identity = detail::identityOf(info);
            data.pending.push_back(std::move(entry));
        }
    }
    if (mask == "." || mask == "..") return true;

    std::vector<Listed> names;
    if (!admittedNames(listing, mask, refused, names)) return false;
    // Nothing admitted (a name that is not there): no entry to look at.
    if (names.empty()) return true;
    if (!dotsWanted && fstat(directory, &searched) != 0) return false;
    data.pending.reserve(data.pending.size() + names.size());
    const detail::WriteRule rule = detail::writeRuleFor(directory, searched);
    for (Listed& listed : names) {
        struct stat info;
        int attributes = detail::attributesAt(directory, listed.name.c_str(), listed.name, &info,
                                              &rule, listed.type == DT_REG);
        if (attributes < 0 || (attributes & refused) != 0) continue;  // gone, or refused
        FoundEntry entry;
        entry.name = std::move(listed.name);
        entry.diskOrder = listed.position;
        entry.attributes = static_cast<uint8_t>(attributes);
        entry.size = S_ISREG(info.st_mode) && (attributes & attrSystem) == 0
                         ? static_cast<uint64_t>(info.st_size)
                         : 0;
        fillTimes(entry, info);
        entry.identity = detail::identityOf(info);
        data.pending.push_back(std::move(entry));
    }
    return true;
}

// The directory to search, opened; nullptr with the error recorded when there is none.
DIR* openSearched(const std::string& directoryText, bool& atRoot) {
    detail::PathText text;
    if (!detail::parsePath(directoryText, text)) return nullptr;
    atRoot = text.parts.empty();
    // Typed as it exists: no component needs a look at its directory.
    if (DIR* listing = opendir(detail::hostOf(text).c_str())) return listing;

    detail::Resolved where;
    detail::matchParts(text, where);
    struct stat info;
    if (!detail::statDirectory(where.host, info)) return nullptr;
    DIR* listing = opendir(where.host.c_str());
    if (listing == nullptr) detail::failErrno(errno, errPathNotFound);
    return listing;
}

int nextEntry(FindData& data) {
    if (data.next >= data.pending.size()) {
        data.pending.clear();
        detail::fail(errNoMoreFiles);
        return errNoMoreFiles;
    }
    static_cast<FoundEntry&>(data) = std::move(data.pending[data.next++]);
    return errNone;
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
    bool atRoot = false;
    DIR* listing = openSearched(directoryText, atRoot);
    if (listing == nullptr) return lastError();
    if (attributeMask == attrVolume) {  // drives carry no volume label
        closedir(listing);
        detail::fail(errNoMoreFiles);
        return errNoMoreFiles;
    }
    bool read = readEntries(listing, atRoot, mask, attributeMask, data);
    int readErrno = errno;
    closedir(listing);
    if (!read) {
        data = FindData();
        detail::failErrno(readErrno, errPathNotFound);
        return lastError();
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

bool directoryIdentity(const std::string& dosPath, FileIdentity& identity) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    if (!detail::statDirectory(resolved.host, info)) return false;
    identity = detail::identityOf(info);
    return true;
}

bool pathIdentity(const std::string& dosPath, FileIdentity& identity) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct stat info;
    if (stat(resolved.host.c_str(), &info) != 0) {
        detail::failErrno(errno, detail::notFoundError(resolved.host));
        return false;
    }
    identity = detail::identityOf(info);
    return true;
}

namespace detail {

FileIdentity identityOf(const struct stat& info) {
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool statDirectory(const std::string& hostPath, struct stat& info) {
    if (stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    fail(errPathNotFound);
    return false;
}

}  // namespace detail

}  // namespace dos
