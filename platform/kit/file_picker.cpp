/*
 * Lets the user walk through DOS directories in a pick list until a file is chosen or the list is
 * left. pickFile loops: filePickerItems builds the list for the current directory, and the chosen
 * item either changes that directory or ends the loop with a full path. A trailing backslash on an
 * item is what marks it as a directory between the two.
 */
#include "platform/kit/file_picker.h"

#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/kit/window.h"

namespace kit {

namespace {

std::string withBackslash(std::string directory) {
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    return directory;
}

// "C:\BBS\FILES" -> "C:\BBS"; a root stays itself.
std::string parentOf(const std::string& directory) {
    // In "C:\BBS" the last backslash is at 2, so it is kept and gives "C:\"; a later one is cut
    // off.
    size_t cut = directory.find_last_of('\\');
    if (cut == std::string::npos) return directory;
    if (cut <= 2) return directory.substr(0, cut + 1);
    return directory.substr(0, cut);
}

// A name holding a separator would be read as a path once joined, and one ending in a backslash
// would pass for a directory.
bool usableName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos;
}

}  // namespace

std::vector<std::string> filePickerItems(const std::string& dosDirectory,
                                         const std::string& fileSpec) {
    std::vector<std::string> directories, files;
    bool hasParent = false;
    // Names only: a large directory's files are not looked at one by one.
    dos::NameListing listing;
    dos::readNames(withBackslash(dosDirectory) + "*.*", dos::attrDirectory, listing);
    for (const dos::NamedEntry& entry : listing.entries) {
        const std::string_view name = listing.names.view(entry.name);
        if (!usableName(name) || name == ".") continue;
        if (name == "..") {
            hasParent = true;
        } else if (entry.directory) {
            // Directories are listed whatever fileSpec says, so that the user can still go down
            // into them.
            directories.push_back(std::string(name) + "\\");
        } else if (dos::matchWildcard(name, fileSpec)) {
            files.emplace_back(name);
        }
    }
    std::sort(directories.begin(), directories.end());
    std::sort(files.begin(), files.end());
    std::vector<std::string> items;
    if (hasParent) items.push_back("..\\");
    items.insert(items.end(), directories.begin(), directories.end());
    items.insert(items.end(), files.begin(), files.end());
    return items;
}

std::optional<std::string> pickFile(const std::string& start, const std::string& fileSpec,
                                    const PickListStyle& style, int titleAttr) {
    std::string directory = start.empty() ? dos::currentDirectoryText() : start;
    // With its backslash left on, "C:\BBS\" would have "C:\BBS" as its parent, the same directory.
    // The length test spares a root such as "C:\".
    if (directory.size() > 3 && directory.back() == '\\') directory.pop_back();
    for (;;) {
        std::vector<std::string> items = filePickerItems(directory, fileSpec);
        // An empty directory still shows its way up, so the picker never opens on nothing.
        if (items.empty()) items.push_back("..\\");
        PickListStyle shown = style;
        shown.onOpen = [&] {
            windowTitle(directory, titleCentre, titleAttr);
            if (style.onOpen) style.onOpen();
        };
        int chosen = pickList(items, shown);
        if (chosen < 0) return std::nullopt;
        const std::string& item = items[static_cast<size_t>(chosen)];
        // Tested before the general directory case, since this item ends in a backslash too.
        if (item == "..\\") {
            directory = parentOf(directory);
        } else if (item.back() == '\\') {
            directory = withBackslash(directory) + item.substr(0, item.size() - 1);
        } else {
            return withBackslash(directory) + item;
        }
    }
}

}  // namespace kit
