#include <string>
#include <vector>

#include "archiving/member_commands.h"
#include "platform/kit/pick_list.h"
#include "platform/kit/window.h"

namespace archive {

int chooseArchiveType(core::Program& p, int left, int right) {
    std::vector<std::string> items(archiveTypeMenu.begin(), archiveTypeMenu.end());
    kit::PickListStyle style;
    style.top = 5;
    style.left = left;
    style.bottom = 12;
    style.right = right;
    style.boxStyle = kit::boxDoubleHorizontal;
    style.borderAttr = 31;
    style.textAttr = 14;
    style.barAttr = 112;
    style.firstItem = 0;
    (void)p;
    int row = kit::pickList(items, style);
    return row >= 0 && row < static_cast<int>(items.size()) ? row : -1;
}

}  // namespace archive
