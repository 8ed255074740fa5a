// Find first / find next: one directory, DOS wildcards, the attribute mask, a stable order.
#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// A mask without wildcards names one file, which lets findFirst answer "file not found" instead of
// "no more files".
bool hasWildcard(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

struct Admitted {
    // The name's first eight bytes as one big-endian figure (zeros after a shorter name): two
    // names whose keys differ are in the keys' order, so most comparisons of a sort read no name.
    uint64_t key = 0;
    NameRef name;
    unsigned char type;    // d_type
    int32_t position = 0;  // where the host's listing had it
};

uint64_t sortKey(std::string_view name) {
    uint64_t key = 0;
    for (size_t i = 0; i < 8; ++i)
        key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    return key;
}

// The names of the listing that the mask and the attribute mask admit, kept in `store` and
// sorted; false when the listing cannot be read to its end.
bool admittedNames(DIR* listing, const std::string& mask, uint8_t refused, NameStore& store,
                   std::vector<Admitted>& names) {
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) break;
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if ((detail::certainAttributes(name, entry->d_type) & refused) != 0) continue;
        if (!matchWildcard(name, mask)) continue;
        names.push_back(
            {sortKey(name), store.add(name), entry->d_type, static_cast<int32_t>(names.size())});
    }
    if (errno != 0) return false;
    std::sort(names.begin(), names.end(), [&store](const Admitted& a, const Admitted& b) {
        if (a.key != b.key) return a.key < b.key;
        return store.view(a.name) < store.view(b.name);
    });
    return true;
}

// One entry found: its name is in the search's store, at `stored`, unless it is "." or "..".
struct Seen {
    FoundEntry fields;  // all but the name
    std::string_view name;
    NameRef stored;
};

// Reads the entries of an open directory, in order, into `sink` (reserve(count) before
// them, then take(seen) for each); false when it cannot be read.
template <typename Sink>
bool readEntries(DIR* listing, bool atRoot, const std::string& mask, uint8_t attributeMask,
                 NameStore& store, Sink& sink) {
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
            Seen seen;
            seen.name = dots;
            seen.fields.attributes = attrDirectory;
            detail::fillTimes(seen.fields, info);
            if (seen.name == ".") seen.fields.identity = detail::identityOf(info);
            sink.take(seen);
        }
    }
    if (mask == "." || mask == "..") return true;

    std::vector<Admitted> names;
    if (!admittedNames(listing, mask, refused, store, names)) return false;
    // Nothing admitted (a name that is not there): no entry to look at.
    if (names.empty()) return true;
    if (!dotsWanted && fstat(directory, &searched) != 0) return false;
    sink.reserve(names.size());
    const detail::WriteRule rule = detail::writeRuleFor(directory, searched);
    Seen seen;
    // A sink that wants names only takes a plain directory or regular file by the listing's
    // own type, once one such entry could be looked at (a directory that may be read but not
    // searched gives no entry at all).
    bool typesTrusted = false, typesTried = false;
    for (const Admitted& listed : names) {
        seen.name = store.view(listed.name);
        seen.stored = listed.name;
        const bool certain = listed.type == DT_DIR || listed.type == DT_REG;
        if (Sink::namesOnly && certain && typesTrusted) {
            seen.fields.diskOrder = listed.position;
            seen.fields.attributes = detail::certainAttributes(seen.name, listed.type) |
                                     (listed.type == DT_REG ? attrArchive : 0);
            sink.take(seen);
            continue;
        }
        const bool found = detail::lookAt(directory, seen.name, listed.type, listed.position, rule,
                                          refused, seen.fields);
        if (certain && !typesTried) {
            typesTried = true;
            typesTrusted = found;
        }
        if (!found) continue;  // gone, or refused
        sink.take(seen);
    }
    return true;
}

// Find first's entries, each with a name of its own.
struct PendingSink {
    static constexpr bool namesOnly = false;
    FindData& data;
    void reserve(size_t count) { data.pending.reserve(data.pending.size() + count); }
    void take(const Seen& seen) {
        data.pending.push_back(seen.fields);
        data.pending.back().name = seen.name;
    }
};

// A listing's entries, their names in the listing's store.
struct ListingSink {
    static constexpr bool namesOnly = false;
    Listing& listing;
    void reserve(size_t count) { listing.files.reserve(listing.files.size() + count); }
    bool any() const { return !listing.files.empty(); }
    void take(const Seen& seen) {
        const NameRef name = seen.fields.diskOrder < 0 ? listing.names.add(seen.name) : seen.stored;
        const FoundEntry& found = seen.fields;
        listing.files.push_back({found.size, name.at, found.diskOrder, found.time, found.date,
                                 name.length, found.attributes});
    }
};

// Names and whether each is a directory.
struct NamesSink {
    static constexpr bool namesOnly = true;
    NameListing& listing;
    void reserve(size_t count) { listing.entries.reserve(listing.entries.size() + count); }
    bool any() const { return !listing.entries.empty(); }
    void take(const Seen& seen) {
        const NameRef name = seen.fields.diskOrder < 0 ? listing.names.add(seen.name) : seen.stored;
        listing.entries.push_back({name, (seen.fields.attributes & attrDirectory) != 0});
    }
};

int nextEntry(FindData& data) {
    // At the end the list is emptied but `next` stays, so further calls keep answering
    // errNoMoreFiles.
    if (data.next >= data.pending.size()) {
        data.pending.clear();
        detail::fail(errNoMoreFiles);
        return errNoMoreFiles;
    }
    // The assignment goes to the FoundEntry part alone, which leaves `pending` and `next` in place
    // for the following call.
    static_cast<FoundEntry&>(data) = std::move(data.pending[data.next++]);
    return errNone;
}

}  // namespace

namespace {

// The search itself: the directory of `pattern` read into `sink`; 0, or the DOS error.
// `found()` tells whether anything was found, for the error of an empty search.
template <typename Sink, typename Found>
int search(const std::string& pattern, uint8_t attributeMask, NameStore& store, Sink& sink,
           Found found) {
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

    bool atRoot = false;
    DIR* listing = detail::openSearched(directoryText, atRoot);
    if (listing == nullptr) return lastError();
    if (attributeMask == attrVolume) {  // drives carry no volume label
        closedir(listing);
        detail::fail(errNoMoreFiles);
        return errNoMoreFiles;
    }
    bool read = readEntries(listing, atRoot, mask, attributeMask, store, sink);
    int readErrno = errno;
    closedir(listing);
    if (!read) {
        detail::failErrno(readErrno, errPathNotFound);
        return -1;
    }
    if (!found()) {
        const int error = hasWildcard(mask) ? errNoMoreFiles : errFileNotFound;
        detail::fail(error);
        return error;
    }
    return errNone;
}

// A whole directory into `listing` through its sink: left empty when the search fails.
template <typename Sink, typename Whole>
int readWhole(const std::string& pattern, uint8_t attributeMask, Whole& listing) {
    listing = Whole();
    Sink sink{listing};
    int result =
        search(pattern, attributeMask, listing.names, sink, [&sink] { return sink.any(); });
    if (result < 0) {
        listing = Whole();
        return lastError();
    }
    if (result != errNone) listing = Whole();
    return result;
}

}  // namespace

int findFirst(const std::string& pattern, uint8_t attributeMask, FindData& data) {
    data = FindData();
    NameStore names;
    PendingSink sink{data};
    int result =
        search(pattern, attributeMask, names, sink, [&data] { return !data.pending.empty(); });
    if (result < 0) {
        data = FindData();
        return lastError();
    }
    if (result != errNone) return result;
    return nextEntry(data);
}

int readListing(const std::string& pattern, uint8_t attributeMask, Listing& listing) {
    return readWhole<ListingSink>(pattern, attributeMask, listing);
}

int readNames(const std::string& pattern, uint8_t attributeMask, NameListing& listing) {
    return readWhole<NamesSink>(pattern, attributeMask, listing);
}

// Works from the list findFirst made without reading the directory again, so files created since
// then do not appear.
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

// Accepts files as well as directories and follows links, so a link and its target give the same
// identity.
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

uint8_t certainAttributes(std::string_view name, unsigned char type) {
    uint8_t attributes = 0;
    if (name[0] == '.') attributes |= attrHidden;
    switch (type) {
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

bool lookAt(int directory, std::string_view name, unsigned char type, int32_t position,
            const WriteRule& rule, uint8_t refused, FoundEntry& entry) {
    struct stat info;
    const int attributes = attributesAt(directory, name.data(), name, &info, &rule, type == DT_REG);
    if (attributes < 0 || (attributes & refused) != 0) return false;
    entry.diskOrder = position;
    entry.attributes = static_cast<uint8_t>(attributes);
    entry.size = S_ISREG(info.st_mode) && (attributes & attrSystem) == 0
                     ? static_cast<uint64_t>(info.st_size)
                     : 0;
    fillTimes(entry, info);
    entry.identity = identityOf(info);
    return true;
}

// The directory to search, opened; nullptr with the error recorded when there is none.
DIR* openSearched(const std::string& directoryText, bool& atRoot) {
    PathText text;
    if (!parsePath(directoryText, text)) return nullptr;
    atRoot = text.parts.empty();
    // Typed as it exists: no component needs a look at its directory.
    if (DIR* listing = opendir(hostOf(text).c_str())) return listing;

    Resolved where;
    matchParts(text, where);
    struct stat info;
    if (!statDirectory(where.host, info)) return nullptr;
    DIR* listing = opendir(where.host.c_str());
    if (listing == nullptr) failErrno(errno, errPathNotFound);
    return listing;
}

FileIdentity identityOf(const struct stat& info) {
    // Inode numbers repeat between file systems, so the device is needed to tell two files apart.
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

bool statDirectory(const std::string& hostPath, struct stat& info) {
    if (stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    fail(errPathNotFound);
    return false;
}

}  // namespace detail

}  // namespace dos
