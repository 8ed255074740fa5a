// The attribute bytes the program draws with, by the colours they show: a DOS text attribute
// holds the background in its high nibble and the foreground in its low one.
#pragma once

namespace kit {

inline constexpr int attrRedOnBlack = 0x04;
inline constexpr int attrGreyOnBlack = 0x07;
inline constexpr int attrYellowOnBlack = 0x0E;  // lists, forms, prompts and figures
inline constexpr int attrWhiteOnBlack = 0x0F;
inline constexpr int attrBlackOnGrey = 0x70;  // the highlight bar of a list
inline constexpr int attrBlueOnGrey = 0x71;

}  // namespace kit
