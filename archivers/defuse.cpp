// A private copy of an archive in which no stored name leads out of the directory.
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

// Runs a caller's function on an archive whose outward-leading and repeated names have been dealt
// with. withNamesDefused sorts the members into cuts (dropped whole) and patches (name bytes
// overwritten), and applies both in memory; tildeName makes the new name for a repeat. The
// function gets a written copy, deleted afterwards, or the archive itself when nothing needs
// changing. Patches must come before cuts, because the recorded positions are those of the
// unchanged archive.
std::string tildeName(const std::string& name, int n) {
    size_t dot = name.rfind('.');
    std::string base = dot == std::string::npos ? name : name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot);
    std::string tail = "~" + std::to_string(n);
    // Base and tail share eight characters, as in a DOS name: PICTURE1.TXT with n 1 gives
    // PICTUR~1.TXT, while A.TXT gives A~1.TXT uncut.
    if (base.size() + tail.size() > 8)
        base.resize(base.size() > 8 - tail.size() ? 8 - tail.size() : 0);
    return base + tail + extension;
}

int withNamesDefused(const std::string& program, const std::string& archive,
                     const std::vector<ArcEntry>& members,
                     const std::function<int(const std::string& archive)>& body) {
    struct Patch {
        NameField field;
        std::string name;  // "" to turn the separators into '_'
    };
    std::vector<Patch> patches;
    std::vector<NameField> cuts;
    std::vector<std::string> names;
    for (const ArcEntry& member : members) names.push_back(member.name);
    for (size_t i = 0; i < members.size(); ++i) {
        const ArcEntry& member = members[i];
        if (lastPart(member.name).empty() && member.whole.length > 0) {
            cuts.push_back(member.whole);
            complain(program, "not extracted: member " + std::to_string(i + 1) +
                                  " of the archive has no name");
            continue;
        }
        // A member the archive ends inside is damaged, whatever a tool makes of what is left.
        if (member.cutShort && member.whole.length > 0) {
            cuts.push_back(member.whole);
            complain(program, "not extracted: the archive ends inside " + shown(member.name));
            continue;
        }
        if (leadsOut(member.name)) {
            // Patched in place, so the field's length and the offsets after it stay as they were:
            // ..\A.TXT becomes .._A.TXT.
            for (const NameField& field : member.nameFields) patches.push_back({field, ""});
            continue;
        }
        // A tool asks before it replaces what it unpacked a moment ago: the later of two
        // members of one name gets a name of its own, where its one name field can hold it.
        bool earlier = false;
        for (size_t j = 0; j < i && !earlier; ++j) earlier = sameName(names[j], member.name);
        if (!earlier || member.nameFields.size() != 1) continue;
        std::string renamed;
        for (int n = 1; n < 1000; ++n) {
            renamed = tildeName(member.name, n);
            bool taken = false;
            for (const std::string& name : names) taken = taken || sameName(name, renamed);
            if (!taken) break;
        }
        // The new name must leave room for a closing NUL: a 13-byte field takes 12 characters.
        // Otherwise the member keeps its repeated name.
        if (renamed.size() + 1 > member.nameFields[0].length) continue;
        // Later members are compared with the new name, so a third A.TXT gets A~2.TXT after
        // A~1.TXT.
        names[i] = renamed;
        patches.push_back({member.nameFields[0], renamed});
        complain(program, "the archive holds " + shown(member.name) +
                              " more than once: a later one lands as " + shown(renamed));
    }
    if (patches.empty() && cuts.empty()) return body(archive);
    bool ok = false;
    std::string bytes = readWholeFile(archive, ok);
    if (!ok) {
        complain(program, "cannot read the archive " + shown(archive));
        return 1;
    }
    for (const Patch& patch : patches) {
        const NameField& field = patch.field;
        if (field.at + field.length > bytes.size()) continue;
        for (size_t i = 0; i < field.length; ++i) {
            char& c = bytes[field.at + i];
            if (!patch.name.empty()) {
                c = i < patch.name.size() ? patch.name[i] : '\0';
            } else if (c == '/' || c == '\\' || c == ':') {
                c = '_';
            }
        }
    }
    // Last to first, so an erase does not shift the cuts still to come; this relies on the members
    // being listed in archive order.
    for (size_t i = cuts.size(); i-- > 0;) {
        if (cuts[i].at < bytes.size()) bytes.erase(cuts[i].at, cuts[i].length);
    }
    std::string directory = currentDirectory() + "/.zorbel-names-XXXXXX";
    if (mkdtemp(directory.data()) == nullptr) {
        complain(program, std::string("cannot make a work directory here: ") + strerror(errno));
        return 1;
    }
    const std::string copy = directory + "/archive";
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    int status = 1;
    // The stream's state after close covers the final flush too, so a full disk is noticed before
    // the body sees half an archive.
    if (out) {
        status = body(copy);
    } else {
        complain(program, "cannot write a private copy of the archive here");
    }
    unlink(copy.c_str());
    rmdir(directory.c_str());
    // A dropped member turns success into 1; a failure of the body keeps its own code.
    return status == 0 && !cuts.empty() ? 1 : status;
}

}  // namespace archivers
