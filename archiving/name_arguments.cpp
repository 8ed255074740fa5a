/*
 * Fills the slots of an archiver's command line: program, switch and archive in 0 to 2, then
 * either one typed mask or a run of names from firstNameSlot on. The length of what is added is
 * summed in room.
 */
#include <string>

#include "archiving/argument_vector.h"
#include "core/help_topics.h"
#include "core/screen_services.h"

namespace archive {

bool setCommandArguments(core::Program& p, ArgumentVector& args, const std::string& program,
                         const std::string& commandSwitch, const std::string& archiveName) {
    return setArgument(p, args, 0, program) && setArgument(p, args, 1, commandSwitch) &&
           setArgument(p, args, 2, archiveName);
}

bool setMaskArgument(core::Program& p, ArgumentVector& args, const std::string& defaultName,
                     int& room) {
    auto typed = core::promptWithDefault(p, 80, "Enter file mask ==> ",
                                         core::defaultTitle(defaultName), core::helpFileMask);
    if (core::cancelledHere(p)) {
        freeArguments(p, args);
        return false;
    }
    // Without typed text the default stands in, and it may be empty too.
    std::string mask = typed ? *typed : defaultName;
    if (mask.empty()) {  // nothing typed and no default: nothing to name
        freeArguments(p, args);
        return false;
    }
    if (!setArgument(p, args, firstNameSlot, mask)) return false;
    // One more than the text: "*.TXT" adds 6.
    room += static_cast<int>(mask.size()) + 1;
    return true;
}

bool addNameArgument(core::Program& p, ArgumentVector& args, const std::string& name, int& taken,
                     int& leftOut, int& room) {
    // At the limit the name is only counted and the result stays true, so false always means a
    // slot could not be set.
    if (taken == maxArchiverNames) {
        ++leftOut;
        return true;
    }
    if (!setArgument(p, args, firstNameSlot + static_cast<size_t>(taken), name)) return false;
    room += static_cast<int>(name.size()) + 1;
    ++taken;
    return true;
}

}  // namespace archive
