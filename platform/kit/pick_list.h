// Pick lists: a framed window of items with a selection bar, left with Enter (the item),
// Esc or a right mouse button (none).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kit/palette.h"

namespace kit {

struct PickListStyle {
    // Screen rectangle, frame included. right -1: as wide as the longest item and the frame;
    // bottom -1: as high as the items and the frame.
    int top = 0, left = 0, bottom = -1, right = -1;
    int boxStyle = 0;
    int borderAttr = attrGreyOnBlack;
    int textAttr = attrGreyOnBlack;
    int barAttr = attrBlackOnGrey;
    int firstItem = 0;  // where the bar starts
    // Called once the window is open and active (a title, say).
    std::function<void()> onOpen;
};

inline constexpr int pickEscape = -1;
inline constexpr int pickNoWindow = -2;  // no items, or the window could not be opened

// Runs the list and returns the chosen index. Up, Down, Home, End, PgUp and PgDn move the bar
// (the list scrolls when it has more items than rows); a typed character moves it to the next
// item whose first non-blank character it is (either case); Enter chooses; Esc (when Esc is
// on) leaves. With the mouse, a left click on an item chooses it, the wheel moves the bar and
// the right button leaves.
int pickList(const std::vector<std::string>& items, const PickListStyle& style);

}  // namespace kit
