#include <cstring>
#include <utility>

#include "core/core.h"

namespace core {

namespace {

// Byte order as unsigned characters, so "." and ".." come before digits and letters and
// bytes above 0x7F come after them.
int compareNames(const std::string& a, const std::string& b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    int order = std::memcmp(a.data(), b.data(), common);
    if (order != 0) return order;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// Quicksort over the references; the pivot is the record itself, not its position.
void sortEntries(FileWindow& fw, int lo, int hi) {
    auto& e = fw.entries;
    if (hi - lo <= 0) return;
    auto at = [&](int i) -> std::unique_ptr<FileEntry>& { return e[static_cast<size_t>(i)]; };
    if (hi - lo == 1) {
        if (compareNames(at(hi)->name, at(lo)->name) < 0) std::swap(at(hi), at(lo));
        return;
    }
    const FileEntry* pivot = at((lo + hi) / 2).get();
    int i = lo;
    int j = hi;
    while (i <= j) {
        while (compareNames(at(i)->name, pivot->name) < 0) ++i;
        while (compareNames(at(j)->name, pivot->name) > 0) --j;
        if (i <= j) {
            std::swap(at(i), at(j));
            ++i;
            --j;
        }
    }
    sortEntries(fw, lo, j);
    sortEntries(fw, i, hi);
}

}  // namespace core
