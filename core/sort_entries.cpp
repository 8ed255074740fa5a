#include <algorithm>
#include <cstring>

#include "core/core.h"

namespace core {

namespace {

// Byte order as unsigned characters, so "." and ".." come before digits and letters and
// bytes above 0x7F come after them.
bool nameBefore(const std::unique_ptr<FileEntry>& a, const std::unique_ptr<FileEntry>& b) {
    const std::string& x = a->name;
    const std::string& y = b->name;
    size_t common = x.size() < y.size() ? x.size() : y.size();
    int order = std::memcmp(x.data(), y.data(), common);
    if (order != 0) return order < 0;
    return x.size() < y.size();
}

}  // namespace

// The references move, never the records. The directory search hands its names over in this
// order already, so the usual read costs one pass; any other order is sorted in n log n,
// whatever the names.
void sortEntries(FileWindow& fw, int lo, int hi) {
    if (hi - lo <= 0) return;
    auto first = fw.entries.begin() + lo;
    auto last = fw.entries.begin() + hi + 1;
    if (std::is_sorted(first, last, nameBefore)) return;
    std::sort(first, last, nameBefore);
}

}  // namespace core
