// The depth-first directory scan: every plain directory below the argument, each one after all
// of its subdirectories, subdirectories in the order the search returns them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tovlin/directory_list.h"
#include "tovlin/generic_ctl.h"

namespace tovlin {

enum class LeftOutReason {
    tooLong,           // path longer than pathCapacity; nothing below it searched
    readsBackOther,    // a blank, other white space, Ctrl-Z or a backslash in a name
    linkToAncestor,    // leads back to a directory above it; not searched again
    unreadable,        // its entries cannot be read
    kernelFileSystem,  // the kernel's own tables (proc, sysfs, ...); not searched
};

struct LeftOut {
    std::string path;
    LeftOutReason reason;
};

struct ScanState {
    DirectoryList* list = nullptr;
    int counter = 0;  // directories listed for the current argument
    std::vector<LeftOut> leftOut;
    // Told "d\name" of every directory as the scan reaches it.
    std::function<void(const std::string&)> progress;
    std::vector<dos::FileIdentity> ancestors;  // the directories being searched, outermost first
};

enum class ScanResult { done, unreadable, outOfMemory };

// Scans the directory text d (upper-cased argument or a path found below it). outOfMemory when
// a node could not be allocated: the scan stops there.
ScanResult scanArgument(ScanState& state, const std::string& d);

// Words for the user about why a directory was left out.
const char* leftOutText(LeftOutReason reason);

}  // namespace tovlin
