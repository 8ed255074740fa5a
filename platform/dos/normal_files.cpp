// The normal files of a directory looked up by name regardless of case: one read of the names,
// and a look only at the entries of a name asked for.
#include <dirent.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// What find first refuses with attribute mask 0.
constexpr uint8_t refused = attrHidden | attrSystem | attrDirectory;

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The same for two names alike but for the case of their ASCII letters.
uint64_t blindHash(std::string_view name) {
    uint64_t h = 1469598103934665603ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(lower(c));
        h *= 1099511628211ull;
    }
    return h;
}

// A name of the directory as find first would admit it before looking at the entry itself.
struct Listed {
    NameRef name;
    unsigned char type = DT_UNKNOWN;
    int32_t position = 0;  // among the admitted names, in the host's order
};

// The next name of the listing that find first would go on to look at, or false at the end
// (errno tells a failed read from the end).
bool nextAdmitted(DIR* listing, std::string_view& name, unsigned char& type) {
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(listing);
        if (entry == nullptr) return false;
        name = entry->d_name;
        if (name == "." || name == "..") continue;
        if ((detail::certainAttributes(name, entry->d_type) & refused) != 0) continue;
        if (!matchWildcard(name, "*.*")) continue;
        type = entry->d_type;
        return true;
    }
}

// Of names alike but for case, the first in find first's order (the names' byte order) whose
// entry is a normal file.
bool firstNormal(int directory, const detail::WriteRule& rule, const NameStore& store,
                 std::vector<Listed>& alike, FoundEntry& found) {
    std::sort(alike.begin(), alike.end(), [&store](const Listed& a, const Listed& b) {
        return store.view(a.name) < store.view(b.name);
    });
    for (const Listed& listed : alike) {
        const std::string_view name = store.view(listed.name);
        if (detail::lookAt(directory, name, listed.type, listed.position, rule, refused, found)) {
            found.name = name;
            return true;
        }
    }
    return false;
}

// The searched directory's stat and the rule for read-only marks, as a search takes them.
bool ruleOf(DIR* listing, detail::WriteRule& rule) {
    struct stat searched;
    if (fstat(dirfd(listing), &searched) != 0) return false;
    rule = detail::writeRuleFor(dirfd(listing), searched);
    return true;
}

}  // namespace

struct NormalFiles::Names {
    DIR* listing = nullptr;  // kept open: an entry asked for is looked at within it
    detail::WriteRule rule;
    NameStore store;
    std::vector<Listed> listed;
    // (hash of the name regardless of case, index in `listed`), in order.
    std::vector<std::pair<uint64_t, uint32_t>> byHash;

    ~Names() {
        if (listing != nullptr) closedir(listing);
    }
};

NormalFiles::NormalFiles() = default;
NormalFiles::~NormalFiles() = default;

bool NormalFiles::read(const std::string& directory) {
    names_.reset();
    auto names = std::make_unique<Names>();
    bool atRoot = false;
    names->listing = detail::openSearched(directory, atRoot);
    if (names->listing == nullptr) return false;
    std::string_view name;
    unsigned char type = DT_UNKNOWN;
    while (nextAdmitted(names->listing, name, type)) {
        const auto position = static_cast<int32_t>(names->listed.size());
        names->byHash.emplace_back(blindHash(name), static_cast<uint32_t>(position));
        names->listed.push_back({names->store.add(name), type, position});
    }
    if (errno != 0 || !ruleOf(names->listing, names->rule)) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    std::sort(names->byHash.begin(), names->byHash.end());
    names_ = std::move(names);
    return true;
}

bool NormalFiles::find(std::string_view name, FoundEntry& found) const {
    if (!names_) return false;
    const Names& n = *names_;
    const uint64_t hash = blindHash(name);
    auto at = std::lower_bound(n.byHash.begin(), n.byHash.end(), std::make_pair(hash, 0u));
    std::vector<Listed> alike;
    for (; at != n.byHash.end() && at->first == hash; ++at) {
        const Listed& listed = n.listed[at->second];
        if (sameNameBlind(n.store.view(listed.name), name)) alike.push_back(listed);
    }
    return firstNormal(dirfd(n.listing), n.rule, n.store, alike, found);
}

bool findNormalFile(const std::string& directory, std::string_view name, FoundEntry& found) {
    bool atRoot = false;
    DIR* listing = detail::openSearched(directory, atRoot);
    if (listing == nullptr) return false;
    NameStore store;
    std::vector<Listed> alike;
    int32_t position = 0;
    std::string_view seen;
    unsigned char type = DT_UNKNOWN;
    while (nextAdmitted(listing, seen, type)) {
        if (sameNameBlind(seen, name)) alike.push_back({store.add(seen), type, position});
        ++position;
    }
    detail::WriteRule rule;
    const bool whole = errno == 0 && ruleOf(listing, rule);
    const bool got = whole && firstNormal(dirfd(listing), rule, store, alike, found);
    closedir(listing);
    return got;
}

}  // namespace dos
