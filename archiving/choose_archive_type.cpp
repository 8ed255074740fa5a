/*
 * Offers the archive kinds of menuKinds in a pick list and turns the chosen row back into a type,
 * with ArchiveType::none standing for no choice.
 */
#include <string>
#include <vector>

#include "archive/archive_kinds.h"
#include "archiving/member_commands.h"
#include "platform/kit/palette.h"
#include "platform/kit/pick_list.h"
#include "platform/kit/window.h"

namespace archive {

ArchiveType chooseArchiveType(core::Program& p, int left, int right) {
    std::vector<std::string> items;
    // The labels must keep the order of menuKinds, because the row is used as an index into it
    // again below.
    for (ArchiveType type : menuKinds()) items.emplace_back(archiveKind(type)->menuLabel);
    kit::PickListStyle style;
    style.top = 5;
    style.left = left;
    style.bottom = 12;
    style.right = right;
    style.boxStyle = kit::boxDoubleHorizontal;
    style.borderAttr = kit::attrWhiteOnBlue;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = kit::attrBlackOnGrey;
    style.firstItem = 0;
    (void)p;
    int row = kit::pickList(items, style);
    // A negative row fails the range test before the cast to size_t could turn it into a huge
    // index.
    return row >= 0 && row < static_cast<int>(items.size()) ? menuKinds()[static_cast<size_t>(row)]
                                                            : ArchiveType::none;
}

}  // namespace archive
