/*
 * Lets the user pick the active window's sort order from a pop-up list, then sorts the entries,
 * redraws them and marks the order on the top line. One table supplies both the list's items and
 * the marks, so the index chosen in the list is also the index into the table. The order is kept
 * in the window, where sortEntries and drawSortMark read it.
 */
#include <string>
#include <vector>

#include "core/core.h"
#include "platform/kit/kit.h"
#include "platform/kit/palette.h"
#include "platform/kit/pick_list.h"

namespace core {

namespace {

constexpr int frameAttr = kit::attrBlueOnGrey;
constexpr int markAttr = kit::attrGreyOnBlue;  // as the mode title
// The length of the longest mark, "[Unsorted]".
constexpr int markWidth = 10;

struct OrderName {
    SortOrder order;
    const char* item;  // in the pick list
    const char* mark;  // on the top line
};

constexpr OrderName orderNames[] = {
    {SortOrder::name, " Name      ", ""},
    {SortOrder::extension, " Extension ", "[Ext]"},
    {SortOrder::size, " Size      ", "[Size]"},
    {SortOrder::date, " Date      ", "[Date]"},
    {SortOrder::unsorted, " Unsorted  ", "[Unsorted]"},
};

}  // namespace

void drawSortMark(Program& p, int window) {
    const int col = p.geometry.sortMarkCol[window];
    // The frame's line is put back over the full width first, so a shorter mark leaves no rest of
    // a longer one; Name, with its empty mark, shows the bare line.
    std::string frame;
    for (int i = 0; i < markWidth; ++i) frame += "\u2550";
    kit::writeScreenGlyphs(0, col, frameAttr, frame);
    for (const OrderName& name : orderNames)
        if (name.order == core::window(p, window).sortOrder && name.mark[0] != '\0')
            kit::writeScreenGlyphs(0, col, markAttr, name.mark);
    kit::textAttribute(kit::attrGreenOnBlack);
}

void sortCommand(Program& p) {
    const int window = p.activeWindow;
    FileWindow& fw = core::window(p, window);
    // A FILES.BBS list is written back in the order it is shown.
    if (p.sysopMode && fw.descriptionsShown) {
        messageAndWait(p, "A FILES.BBS list keeps its own order...press any key");
        return;
    }
    std::vector<std::string> items;
    int current = 0;
    for (const OrderName& name : orderNames) {
        if (name.order == fw.sortOrder) current = static_cast<int>(items.size());
        items.emplace_back(name.item);
    }
    showStatus(p, "Sort by");
    kit::PickListStyle style;
    style.top = 4;
    style.left = window == 0 ? 12 : p.geometry.split + 12;
    style.boxStyle = kit::boxDoubleHorizontal;
    style.borderAttr = kit::attrWhiteOnBlue;
    style.textAttr = kit::attrYellowOnBlack;
    style.barAttr = kit::attrBlackOnGrey;
    style.firstItem = current;
    style.onOpen = [] { kit::windowTitle(" Sort by ", kit::titleCentre, kit::attrWhiteOnBlue); };
    const int chosen = kit::pickList(items, style);
    // Done before the result is tested, so the file list is the active window after a cancel too.
    kit::activateWindow(fw.listHandle);
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) {
        showCancelled(p);
        return;
    }
    fw.sortOrder = orderNames[static_cast<size_t>(chosen)].order;
    // Taken before the sort, which can put another entry at the cursor's index.
    const ListPlace place = listPlace(fw);
    sortEntries(fw, 0, fw.lastIndex);
    redrawAtPlace(p, window, place);
    drawSortMark(p, window);
}

}  // namespace core
