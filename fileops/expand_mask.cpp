/*
 * Turns a typed mask into disk names that each carry the mask's directory part, which sourcePath
 * later puts in front to open them.
 */
#include "fileops/fileops.h"
#include "platform/dos/dos.h"

namespace fileops {

FileList expandMask(const std::string& mask) {
    FileList names;
    // The separator stays with the directory: "D:*.C" gives "D:".
    size_t cut = mask.find_last_of("\\/:");
    std::string directory = cut == std::string::npos ? "" : mask.substr(0, cut + 1);
    dos::FindData found;
    // Attribute 0: normal files only, read-only ones included.
    for (int status = dos::findFirst(mask, 0, found);
         status == 0 && static_cast<int>(names.size()) < maxMaskMatches;
         status = dos::findNext(found))
        names.push_back({found.name, true, directory});
    return names;
}

}  // namespace fileops
