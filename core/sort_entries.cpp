#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/core.h"

namespace core {

namespace {

// Byte order as unsigned characters, so "." and ".." come before digits and letters and
// bytes above 0x7F come after them.
int compareBytes(std::string_view x, std::string_view y) {
    size_t common = x.size() < y.size() ? x.size() : y.size();
    // An empty view may hold no pointer at all, which memcmp must never be given.
    int order = common == 0 ? 0 : std::memcmp(x.data(), y.data(), common);
    if (order != 0) return order;
    if (x.size() == y.size()) return 0;
    return x.size() < y.size() ? -1 : 1;
}

// "." and ".." on top, then directories, then files.
int group(const FileEntry& e) {
    if (e.name == ".") return 0;
    if (e.name == "..") return 1;
    return isDirectory(e) ? 2 : 3;
}

std::string_view extension(const std::string& name) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return std::string_view(name).substr(dot + 1);
}

struct Before {
    SortOrder order;
    bool operator()(const std::unique_ptr<FileEntry>& a,
                    const std::unique_ptr<FileEntry>& b) const {
        const FileEntry& x = *a;
        const FileEntry& y = *b;
        if (group(x) != group(y)) return group(x) < group(y);
        const int byName = compareBytes(x.name, y.name);
        switch (order) {
            case SortOrder::extension:
                if (int e = compareBytes(extension(x.name), extension(y.name)); e != 0)
                    return e < 0;
                break;
            case SortOrder::size:  // the largest first
                if (x.size != y.size) return x.size > y.size;
                break;
            case SortOrder::date:  // the newest first
                if (x.stamp != y.stamp) return x.stamp > y.stamp;
                break;
            case SortOrder::unsorted:
                if (x.diskOrder != y.diskOrder) return x.diskOrder < y.diskOrder;
                break;
            case SortOrder::name:
                break;
        }
        return byName < 0;
    }
};

}  // namespace

// The references move, never the records. The directory search hands its names over in name
// order already, so the usual read costs a pass that takes the directories to the front, kept
// in their order; any other order is sorted in n log n, whatever the names.
void sortEntries(FileWindow& fw, int lo, int hi) {
    if (hi - lo <= 0) return;
    auto first = fw.entries.begin() + lo;
    auto last = fw.entries.begin() + hi + 1;
    const Before before{fw.sortOrder};
    if (std::is_sorted(first, last, before)) return;
    if (fw.sortOrder == SortOrder::name) {
        auto byNameOnly = [](const std::unique_ptr<FileEntry>& a,
                             const std::unique_ptr<FileEntry>& b) {
            return compareBytes(a->name, b->name) < 0;
        };
        if (std::is_sorted(first, last, byNameOnly)) {
            for (int g = 0; g < 3; ++g)
                first = std::stable_partition(
                    first, last,
                    [g](const std::unique_ptr<FileEntry>& e) { return group(*e) == g; });
            return;
        }
    }
    std::sort(first, last, before);
}

}  // namespace core
