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
int group(std::string_view name, const FileEntry& e) {
    if (name == ".") return 0;
    if (name == "..") return 1;
    return isDirectory(e) ? 2 : 3;
}

std::string_view extension(std::string_view name) {
    size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

struct Before {
    SortOrder order;
    const FileWindow& fw;
    bool operator()(const FileEntry& x, const FileEntry& y) const {
        const std::string_view xName = entryName(fw, x);
        const std::string_view yName = entryName(fw, y);
        if (group(xName, x) != group(yName, y)) return group(xName, x) < group(yName, y);
        const int byName = compareBytes(xName, yName);
        switch (order) {
            case SortOrder::extension:
                if (int e = compareBytes(extension(xName), extension(yName)); e != 0) return e < 0;
                break;
            case SortOrder::size:  // the largest first
                if (x.size != y.size) return x.size > y.size;
                break;
            case SortOrder::date:  // the newest first
                if (stamp(x) != stamp(y)) return stamp(x) > stamp(y);
                break;
            case SortOrder::unsorted:
                if (x.diskOrder != y.diskOrder) return x.diskOrder < y.diskOrder;
                break;
            case SortOrder::name:
                break;
        }
        return byName < 0;
    }

    // The DOS date and time words as one figure.
    static uint32_t stamp(const FileEntry& e) {
        return static_cast<uint32_t>(e.date) << 16 | e.time;
    }
};

}  // namespace

// The directory search hands its names over in name order already, so the usual read costs a
// pass that takes the directories to the front, kept in their order; any other order is sorted
// in n log n, whatever the names. A window with FILES.BBS fields sorts through an order of
// indexes, so that the fields move with their entries.
void sortEntries(FileWindow& fw, int lo, int hi) {
    if (hi - lo <= 0) return;
    auto first = fw.entries.begin() + lo;
    auto last = fw.entries.begin() + hi + 1;
    const Before before{fw.sortOrder, fw};
    if (std::is_sorted(first, last, before)) return;
    if (fw.listFields.empty()) {
        if (fw.sortOrder == SortOrder::name) {
            auto byNameOnly = [&fw](const FileEntry& a, const FileEntry& b) {
                return compareBytes(entryName(fw, a), entryName(fw, b)) < 0;
            };
            if (std::is_sorted(first, last, byNameOnly)) {
                for (int g = 0; g < 3; ++g)
                    first = std::stable_partition(first, last, [&fw, g](const FileEntry& e) {
                        return group(entryName(fw, e), e) == g;
                    });
                return;
            }
        }
        std::sort(first, last, before);
        return;
    }
    std::vector<size_t> order(static_cast<size_t>(hi - lo + 1));
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<size_t>(lo) + i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (before(fw.entries[a], fw.entries[b])) return true;
        return !before(fw.entries[b], fw.entries[a]) && a < b;  // equal names keep their order
    });
    listFields(fw, hi);  // every entry has its fields
    std::vector<FileEntry> entries;
    std::vector<ListFields> fields;
    entries.reserve(order.size());
    fields.reserve(order.size());
    for (size_t from : order) {
        entries.push_back(fw.entries[from]);
        fields.push_back(std::move(fw.listFields[from]));
    }
    std::move(entries.begin(), entries.end(), first);
    std::move(fields.begin(), fields.end(), fw.listFields.begin() + lo);
}

}  // namespace core
