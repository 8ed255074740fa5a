// Help categories the program asks for; the help file holds a topic for each.
#pragma once

namespace core {

inline constexpr int helpMainKeys = 1;
inline constexpr int helpTempArea = 102;
inline constexpr int helpDescriptionEntry = 201;
inline constexpr int helpChangePath = 301;
inline constexpr int helpChangeDrive = 302;
inline constexpr int helpArchiveContents = 303;
inline constexpr int helpViewerCommand = 304;
inline constexpr int helpChangeMask = 305;
inline constexpr int helpFileMask = 306;  // the names a command works on
inline constexpr int helpNewName = 307;   // a name to make: archive, directory, new name
inline constexpr int helpQuestion = 308;  // a question before something is destroyed
inline constexpr int helpNewList = 309;   // the mask of a new FILES.BBS
inline constexpr int helpTagMask = 310;   // + and -: the files to tag or untag

}  // namespace core
