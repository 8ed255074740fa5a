// The cheapest way to move the terminal's cursor, chosen by byte count among what terminfo
// offers. Private to platform/kit.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/kit/capability.h"

namespace kit::detail {

// Motion capabilities of a terminal ("" when it lacks one).
struct MotionCaps {
    Capability cup, cuf, cub, cuu, cud, hpa, vpa;
    std::string cuf1, cub1, cuu1, cud1, cr;
    // To the start of the next row: a line feed the line discipline sends as CR LF. Never used
    // from the bottom row of the screen, where it would scroll.
    std::string nel;
};

// Redraws cells [from, to) of `row` as the terminal shows them, or nullopt when they cannot be
// written with the current attributes.
using GapText = std::function<std::optional<std::string>(int row, int from, int to)>;

// From (fromRow, fromCol) to (row, col); fromRow < 0 means the position is not known.
std::string cheapestMotion(const MotionCaps& caps, int fromRow, int fromCol, int row, int col,
                           const GapText& gap);

}  // namespace kit::detail
