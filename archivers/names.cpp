// Names as DOS archivers took them: masks, switches, stored paths.
#include <algorithm>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// Matches the names and masks of a DOS command line against stored member names, and makes names
// fit to write or show. chooseMembers ties most of it together: it compares normalized names
// first, then last parts or masks, and returns each chosen member with the name it lands under.
// Letter case is ignored for ASCII letters alone; bytes from 0x80 up must be equal, as their code
// page is not known here. The functions keep no state between calls and hand back new strings,
// leaving the stored names as they were.
char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// One part of a DOS mask ('*' takes the rest, '?' one character or the end) against one part
// of a name.
bool partMatch(const std::string& mask, const std::string& part) {
    size_t i = 0;
    for (char m : mask) {
        // Whatever follows the star in the mask is not looked at: "A*Z" matches "ABC".
        if (m == '*') return true;
        if (m == '?') {
            if (i < part.size()) ++i;
            continue;
        }
        if (i >= part.size() || upper(part[i]) != upper(m)) return false;
        ++i;
    }
    // Characters left over mean no match: mask "AB" stops at 2 of the 3 in "ABC".
    return i == part.size();
}

// The last dot divides: "A.B.C" gives "A.B" and "C". A name without a dot and one that ends in a
// dot both get an empty extension, so "README." matches "README".
void splitAtDot(const std::string& name, std::string& base, std::string& extension) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        base = name;
        extension.clear();
    } else {
        base = name.substr(0, dot);
        extension = name.substr(dot + 1);
    }
}

}  // namespace

// Drops one leading mark at most: "-x" and "/x" both give "X", "--x" gives "-X".
std::string switchLetter(const std::string& text) {
    std::string letters = text;
    if (!letters.empty() && (letters[0] == '-' || letters[0] == '/')) letters.erase(0, 1);
    for (char& c : letters) c = upper(c);
    return letters;
}

bool hasWildcard(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Puts '*' for each run of bytes that a tool could take for a wildcard or that is not printable
// ASCII: "a[1].txt" becomes "a*1*.txt". The pattern can therefore match more members than the one
// meant.
std::string toolPattern(const std::string& name) {
    std::string pattern;
    for (char c : name) {
        const unsigned char byte = static_cast<unsigned char>(c);
        const bool odd =
            byte < 32 || byte >= 127 || std::string("*?[]\\").find(c) != std::string::npos;
        if (!odd) {
            pattern.push_back(c);
        } else if (pattern.empty() || pattern.back() != '*') {
            pattern.push_back('*');
        }
    }
    // A leading '-' would be read as an option; '?' still matches that one character.
    if (!pattern.empty() && pattern[0] == '-') pattern[0] = '?';
    return pattern;
}

bool dosMatch(const std::string& mask, const std::string& name) {
    // Split at the dot, "*" would have an empty extension and match only names without one, so it
    // is answered here.
    if (mask == "*.*" || mask == "*") return true;
    std::string maskBase, maskExtension, base, extension;
    splitAtDot(mask, maskBase, maskExtension);
    splitAtDot(name, base, extension);
    // A mask without a dot ("README") matches names without an extension only.
    return partMatch(maskBase, base) && partMatch(maskExtension, extension);
}

// Gives a relative path with '/' between its parts, without drive letter, empty parts, "." or
// "..". A ".." is dropped and takes no folder with it: "C:\dos\..\a.txt" becomes "dos/a.txt". The
// result can be empty.
std::string normalizedName(const std::string& stored) {
    std::string result;
    size_t start = 0;
    bool first = true;
    while (start <= stored.size()) {
        size_t end = stored.find_first_of("/\\", start);
        if (end == std::string::npos) end = stored.size();
        std::string part = stored.substr(start, end - start);
        if (first && part.size() >= 2 && part[1] == ':' &&
            ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'))) {
            part.erase(0, 2);
        }
        first = false;
        // Tested after the drive is cut off, so the ".." in "C:.." goes as well.
        if (!part.empty() && part != "." && part != "..") {
            if (!result.empty()) result.push_back('/');
            result += part;
        }
        start = end + 1;
    }
    return result;
}

// A closing slash does not count: "docs/" gives "docs". A name with no usable part, such as "..",
// gives "".
std::string lastPart(const std::string& stored) {
    std::string name = normalizedName(stored);
    size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// Only a dot in the last part counts as an extension: with ".RAR", "a.b/FILE" becomes
// "a.b/FILE.RAR", while "FILE." stays as typed.
std::string withExtension(const std::string& archive, const std::string& extension) {
    size_t slash = archive.find_last_of("/\\");
    std::string last = slash == std::string::npos ? archive : archive.substr(slash + 1);
    if (last.empty() || last.find('.') != std::string::npos) return archive;
    return archive + extension;
}

// Keeps control bytes off the terminal; bytes from 128 up pass unchanged. The result is for
// messages, as two names may look alike in it.
std::string shown(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) c = '?';
    }
    return text;
}

namespace {

// Some tools drop control bytes from the names they write; a name still finds its member.
std::string comparable(const std::string& name) {
    std::string text;
    for (char c : normalizedName(name)) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte != 127) text.push_back(c);
    }
    return text;
}

}  // namespace

// Turns a path into a single file name of the same length: "docs/a.txt" becomes "docs_a.txt".
std::string flattened(const std::string& name) {
    std::string text = name;
    for (char& c : text) {
        if (c == '/' || c == '\\') c = '_';
    }
    return text;
}

// Also replaces the colon, so no drive is left: "C:\a" becomes "C__a".
std::string defusedName(const std::string& name) {
    std::string text = flattened(name);
    for (char& c : text) {
        if (c == ':') c = '_';
    }
    return text;
}

// Each argument is tried against whole names first, and against last parts only when that finds
// nothing. Without arguments nothing is chosen.
std::vector<Choice> chooseMembers(const std::vector<std::string>& members,
                                  const std::vector<std::string>& arguments,
                                  std::vector<std::string>* unmatched) {
    std::vector<Choice> chosen;
    std::vector<bool> taken(members.size(), false);
    // Each member's comparable name and last part, worked out once for all the arguments.
    std::vector<std::string> memberComparable, memberLast;
    for (const std::string& member : members) {
        memberComparable.push_back(comparable(member));
        memberLast.push_back(lastPart(member));
    }
    auto take = [&](size_t i, const std::string& landAs) {
        // The first argument to reach a member settles the name it lands under; a member is never
        // chosen twice.
        if (taken[i]) return;
        taken[i] = true;
        chosen.push_back({i, landAs.empty() ? memberLast[i] : landAs});
    };
    for (const std::string& argument : arguments) {
        std::string wanted = comparable(argument);
        std::string flat = flattened(argument);
        bool matched = false;
        for (size_t i = 0; i < members.size(); ++i) {
            // Without the test for empty, an argument such as ".." would match every member whose
            // comparable name is empty too. The second comparison finds a member stored in
            // flattened form: "docs/a.txt" takes "docs_a.txt".
            if ((!wanted.empty() && sameName(memberComparable[i], wanted)) ||
                sameName(members[i], flat)) {
                take(i, lastPart(argument));
                matched = true;
            }
        }
        std::string wantedLast = lastPart(argument);
        bool byPart = false;
        // `matched` must not change inside this loop, or it would stop at the first hit: "a.txt"
        // is to take both "x/a.txt" and "y/a.txt".
        for (size_t i = 0; i < members.size() && !matched; ++i) {
            const std::string& last = memberLast[i];
            if (hasWildcard(argument) ? dosMatch(wantedLast, last) : sameName(last, wantedLast)) {
                // A member found by a mask keeps its own last part; one found by name lands in the
                // letter case that was typed.
                take(i, hasWildcard(argument) ? "" : wantedLast);
                byPart = true;
            }
        }
        matched = matched || byPart;
        // An argument counts as matched even when earlier ones had already taken all its members.
        if (!matched && unmatched != nullptr) unmatched->push_back(argument);
    }
    // Puts the choices in archive order, whatever the order of the arguments.
    std::sort(chosen.begin(), chosen.end(),
              [](const Choice& a, const Choice& b) { return a.member < b.member; });
    return chosen;
}

namespace {

bool refusedInDosName(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte <= 32 || byte == 127 || std::string("\"+,/:;<=>[\\]|").find(c) != std::string::npos;
}

}  // namespace

// Takes 1 to 8 characters, then at most one dot and up to 3 more, in either letter case. "README."
// passes; ".profile" and "A.TAR.GZ" do not.
bool isDosName(const std::string& name) {
    size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
    if (extension.find('.') != std::string::npos) return false;
    for (char c : name) {
        if (c != '.' && refusedInDosName(c)) return false;
    }
    return true;
}

// Spaces and dots are dropped, refused characters become '_', and the last dot starts the
// extension: "my file.tar.gz" gives "MYFILETA.GZ". A name already in `taken`, in any letter case,
// gets a number instead.
std::string dosNameFor(const std::string& name, const std::vector<std::string>& taken) {
    size_t dot = name.rfind('.');
    std::string base, extension;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == ' ' || c == '.') continue;
        c = refusedInDosName(c) ? '_' : upper(c);
        (dot != std::string::npos && i > dot ? extension : base).push_back(c);
    }
    if (dot == 0) {  // ".profile": the part after the dot is the stem
        base = extension;
        extension.clear();
    }
    // A name of only dots and spaces leaves nothing to build on.
    if (base.empty()) base = "_";
    if (base.size() > 8) base.resize(8);
    if (extension.size() > 3) extension.resize(3);
    auto free = [&](const std::string& candidate) {
        for (const std::string& other : taken) {
            if (sameName(other, candidate)) return false;
        }
        return true;
    };
    std::string tail = extension.empty() ? "" : "." + extension;
    if (free(base + tail)) return base + tail;
    for (int n = 1;; ++n) {
        std::string mark = "~" + std::to_string(n);
        // The stem gives way to the mark so that both fit in 8: "MYFILETA" becomes "MYFILE~1", and
        // "MYFIL~10" at the tenth try.
        std::string candidate =
            base.substr(0, std::min(base.size(), 8 - mark.size())) + mark + tail;
        if (free(candidate)) return candidate;
    }
}

// Compares whole stored names, not last parts, and skips masks, which are expected to match
// several. `which` ends the message.
void reportDuplicates(const std::string& program, const std::vector<std::string>& members,
                      const std::vector<std::string>& arguments, const std::string& which) {
    for (const std::string& argument : arguments) {
        if (hasWildcard(argument)) continue;
        int count = 0;
        for (const std::string& member : members) count += sameName(member, argument) ? 1 : 0;
        if (count > 1)
            complain(program, "the archive holds " + shown(argument) + " " + std::to_string(count) +
                                  " times: " + which);
    }
}

// Returns true if any argument went unmatched, so the caller can let it affect its result.
bool reportUnmatched(const std::string& program, const std::vector<std::string>& unmatched) {
    for (const std::string& argument : unmatched)
        complain(program, "no member matches " + shown(argument));
    return !unmatched.empty();
}

}  // namespace archivers
