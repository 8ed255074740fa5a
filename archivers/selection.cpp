// Which members an unpacking tool is handed: the choice is made on the archive's own stored
// names, and the tool gets them in the form it selects by. Where that cannot be done surely,
// the tool gets nothing to select by and unpacks everything; the choice is then made on what it
// wrote, as before.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

bool plainAscii(const std::string& name) {
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127) return false;
    }
    return !name.empty();
}

}  // namespace

std::vector<size_t> membersToHand(const std::vector<std::string>& stored,
                                  const std::vector<std::string>& arguments) {
    if (arguments.empty() || stored.empty()) return {};
    std::vector<std::string> unmatched;
    const std::vector<Choice> chosen = chooseMembers(stored, arguments, &unmatched);
    // An argument no stored name takes may be spelled as the tool writes it.
    if (!unmatched.empty() || chosen.empty() || chosen.size() >= stored.size()) return {};
    std::vector<size_t> places;
    for (const Choice& choice : chosen) places.push_back(choice.member);
    return places;
}

std::vector<std::string> unarPlaces(const std::vector<std::string>& stored,
                                    const std::vector<std::string>& arguments) {
    // unar folds AppleDouble members ("._NAME", "__MACOSX/...") into the member they belong
    // to, so its places and the archive's part there.
    for (const std::string& name : stored) {
        const std::string normal = normalizedName(name);
        if (lastPart(name).rfind("._", 0) == 0 || normal.rfind("__MACOSX", 0) == 0) return {};
    }
    std::vector<std::string> places;
    for (size_t place : membersToHand(stored, arguments)) places.push_back(std::to_string(place));
    return places;
}

std::vector<std::string> arjPatterns(const std::vector<std::string>& stored,
                                     const std::vector<std::string>& arguments, bool& withPaths) {
    const std::vector<size_t> places = membersToHand(stored, arguments);
    // arj takes wildcards in the last part only. With -p a pattern is matched with its folder
    // (a plain one in the root only); where a folder holds what a pattern cannot say, each
    // goes as its last part, which arj then matches in every folder.
    withPaths = true;
    for (size_t place : places) {
        const std::string& name = stored[place];
        const size_t slash = name.rfind('/');
        const std::string folder = slash == std::string::npos ? "" : name.substr(0, slash);
        if (lastPart(name).empty()) return {};
        if (normalizedName(name) != name ||
            (!folder.empty() &&
             (toolPattern(folder) != folder || folder[0] == '-' || folder[0] == '!')))
            withPaths = false;
    }
    std::vector<std::string> patterns;
    for (size_t place : places) {
        const std::string& name = stored[place];
        std::string pattern = toolPattern(lastPart(name));
        if (withPaths && name.rfind('/') != std::string::npos)
            pattern = name.substr(0, name.rfind('/') + 1) + pattern;
        // A leading '!' names a file listing names.
        if (pattern[0] == '!') pattern[0] = '?';
        bool known = false;
        for (const std::string& taken : patterns) known = known || taken == pattern;
        if (!known) patterns.push_back(pattern);
    }
    return patterns;
}

std::vector<std::string> unrarFreeNames(const std::vector<std::string>& stored,
                                        const std::vector<std::string>& arguments) {
    std::vector<std::string> names;
    for (size_t place : membersToHand(stored, arguments)) {
        // unrar-free matches whole names as it converts them to the locale, without wildcards:
        // a name it may spell otherwise would find nothing.
        if (!plainAscii(stored[place])) return {};
        names.push_back(stored[place]);
    }
    return names;
}

}  // namespace archivers
