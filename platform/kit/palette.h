// The attribute bytes the program draws with, by the colours they show: a DOS text attribute
// holds the background in its high nibble and the foreground in its low one (bit 7 blinks).
#pragma once

namespace kit {

inline constexpr int attrBlueOnBlack = 0x01;
inline constexpr int attrGreenOnBlack = 0x02;  // the main screen's labels
inline constexpr int attrCyanOnBlack = 0x03;   // the configuration form, the description editor
inline constexpr int attrRedOnBlack = 0x04;
inline constexpr int attrBrownOnBlack = 0x06;
inline constexpr int attrGreyOnBlack = 0x07;
inline constexpr int attrLightBlueOnBlack = 0x09;
inline constexpr int attrYellowOnBlack = 0x0E;  // lists, forms, prompts and figures
inline constexpr int attrWhiteOnBlack = 0x0F;
inline constexpr int attrGreenOnBlue = 0x12;
inline constexpr int attrGreyOnBlue = 0x17;  // the mode title
inline constexpr int attrLightGreenOnBlue = 0x1A;
inline constexpr int attrWhiteOnBlue = 0x1F;  // the frames of the pick lists
inline constexpr int attrWhiteOnCyan = 0x3F;  // the question boxes of the settings
inline constexpr int attrBlackOnGrey = 0x70;  // the highlight bar of a list
inline constexpr int attrBlueOnGrey = 0x71;   // the main screen's frame
inline constexpr int attrWhiteOnGrey = 0x7F;
inline constexpr int attrBlinkingYellowOnBlack = 0x8E;

}  // namespace kit
