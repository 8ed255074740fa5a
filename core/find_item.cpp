#include "core/core.h"
#include "core/files_bbs_list.h"

namespace sysop {

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

int entryNamed(core::Program& p, int window, const std::string& name) {
    const core::FileWindow& fw = core::window(p, window);
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (sameName(core::entryName(fw, i), name)) return i;
    return -1;
}

int findItem(core::Program& p, int window, const std::string& name) {
    const core::FileWindow& fw = core::window(p, window);
    for (int i = 0; i <= fw.lastIndex; ++i)
        if (sameName(core::entryName(fw, i), name)) return i;
    core::messageAndWait(p, "Item not found in FINDITEM");
    return -1;
}

}  // namespace sysop
