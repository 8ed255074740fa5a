/*
 * Searches directory trees by mutual recursion and appends what it finds to the caller's list.
 * scanArgument starts the ancestor stack, scanDirectory runs through the entries of one directory,
 * and scanEntry judges an entry, descends into it and lists it on the way back. A refused entry is
 * recorded with its reason and the scan goes on, while a failed allocation is passed up through
 * every level. Pushes and pops on the ancestor stack must stay paired, since link detection and
 * the device test both read it.
 */
#include "tovlin/scan.h"

#include <algorithm>

#include "platform/dos/dos.h"

namespace tovlin {
namespace {

// Compares identities because a link gives the same directory another path: if C:\A\UP leads to
// C:\A, the identity of A is already on the stack. A directory reached through two separate
// branches is not caught here and is listed under both paths.
bool isAncestor(const ScanState& state, const dos::FileIdentity& identity) {
    return std::find(state.ancestors.begin(), state.ancestors.end(), identity) !=
           state.ancestors.end();
}

ScanResult scanDirectory(ScanState& state, const std::string& d);

// One entry of d that is a plain directory: its subdirectories first, then itself.
ScanResult scanEntry(ScanState& state, const std::string& d, const dos::FindData& found) {
    const std::string& name = found.name;
    std::string s = d + '\\' + name;
    if (state.progress) state.progress(s);

    // checkPath lets backslashes through, so one inside a name is caught here; it would otherwise
    // look like a further directory level.
    if (name.find('\\') != std::string::npos) {
        state.leftOut.push_back({s, LeftOutReason::readsBackOther});
        return ScanResult::done;
    }
    switch (checkPath(s)) {
        case PathProblem::tooLong:
            // Returning without a descent loses nothing that could be listed, as every path below
            // is longer still. 80 characters pass, 81 do not.
            state.leftOut.push_back({s, LeftOutReason::tooLong});
            return ScanResult::done;
        case PathProblem::readsBackOther:
            state.leftOut.push_back({s, LeftOutReason::readsBackOther});
            return ScanResult::done;
        case PathProblem::none:
            break;
    }

    if (isAncestor(state, found.identity)) {
        state.leftOut.push_back({s, LeftOutReason::linkToAncestor});
        return ScanResult::done;
    }
    // Only a mount point (or a link) changes the device: the file system is asked then alone.
    const bool newDevice =
        state.ancestors.empty() || state.ancestors.back().device != found.identity.device;
    // On the parent's device the query is skipped. With an empty stack, when the argument's
    // identity was unknown, it is made for each entry at the top level.
    if (newDevice && dos::onKernelFileSystem(s)) {
        state.leftOut.push_back({s, LeftOutReason::kernelFileSystem});
        return ScanResult::done;
    }
    // Pushed before the descent so that entries below can recognise this directory, and popped
    // before the result is looked at, so every return leaves the stack balanced.
    state.ancestors.push_back(found.identity);
    ScanResult below = scanDirectory(state, s);
    state.ancestors.pop_back();

    if (below == ScanResult::outOfMemory) return below;
    if (below == ScanResult::unreadable) {
        state.leftOut.push_back({s, LeftOutReason::unreadable});
        return ScanResult::done;
    }
    // Appending after the descent puts C:\A\B ahead of C:\A. The counter moves only once the node
    // is in the list.
    if (!appendDirectory(*state.list, s)) return ScanResult::outOfMemory;
    ++state.counter;
    return ScanResult::done;
}

ScanResult scanDirectory(ScanState& state, const std::string& d) {
    dos::FindData found;
    int result = dos::findFirst(d + "\\*.", dos::attrDirectory, found);
    // No match means a directory without subdirectories, which scanEntry still lists; other errors
    // make it unreadable.
    if (result == dos::errFileNotFound || result == dos::errNoMoreFiles) return ScanResult::done;
    if (result != 0) return ScanResult::unreadable;
    do {
        // An equality, not a bit test: a directory with any further attribute bit is passed over
        // too. In a do-while, continue still evaluates the condition, so findNext moves on.
        if (found.attributes != dos::attrDirectory) continue;
        if (found.name == "." || found.name == "..") continue;
        ScanResult entry = scanEntry(state, d, found);
        if (entry == ScanResult::outOfMemory) return entry;
    } while (dos::findNext(found) == 0);
    return ScanResult::done;
}

}  // namespace

ScanResult scanArgument(ScanState& state, const std::string& d) {
    // The directory searched is d's own "\*.", so its identity is that of d with a backslash:
    // "C:" alone is the drive's current directory, but "C:\*." searches its root.
    if (dos::onKernelFileSystem(d + '\\')) {
        state.leftOut.push_back({d, LeftOutReason::kernelFileSystem});
        return ScanResult::done;
    }
    dos::FileIdentity identity;
    bool known = dos::directoryIdentity(d + '\\', identity);
    // Without an identity the stack stays empty, and the pop below must be left out as well.
    if (known) state.ancestors.push_back(identity);
    ScanResult result = scanDirectory(state, d);
    if (known) state.ancestors.pop_back();
    return result;
}

const char* leftOutText(LeftOutReason reason) {
    switch (reason) {
        case LeftOutReason::tooLong:
            return "longer than 80 characters";
        case LeftOutReason::readsBackOther:
            return "would read back as another path (blank, backslash or control character)";
        case LeftOutReason::linkToAncestor:
            return "a link back to a directory above it";
        case LeftOutReason::unreadable:
            return "cannot be read";
        case LeftOutReason::kernelFileSystem:
            return "the kernel's own file system (proc, sysfs and the like)";
    }
    return "";
}

}  // namespace tovlin
