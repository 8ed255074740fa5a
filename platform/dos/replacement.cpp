// Replacement files: written beside the file they replace and renamed over it when complete.
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <map>

#include "platform/dos/internal.h"

namespace dos {

namespace {

struct Pending {
    std::string temporary;  // host path of the file being written
    std::string target;     // host path it is renamed to
    int slot = -1;          // its place in the table the signal handlers read
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> table;
    return table;
}

// The temporaries' names where a signal handler can read them: fixed buffers, a slot in use
// while its flag is set.
constexpr int slotCount = 8;
char slotNames[slotCount][PATH_MAX];
volatile std::sig_atomic_t slotUsed[slotCount];

// The signals whose handlers remove temporaries are held back while a slot changes, so that a
// handler never sees a name half written or unlinks a file that has just become the target.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int s : {SIGTERM, SIGINT, SIGQUIT, SIGHUP}) sigaddset(&held, s);
        sigprocmask(SIG_BLOCK, &held, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t old_;
};

void removeAtExit() {
    removeOpenReplacements();
}

int takeSlot(const std::string& temporary) {
    static bool registered = false;
    if (!registered) {
        registered = true;
        std::atexit(removeAtExit);
    }
    if (temporary.size() >= PATH_MAX) return -1;
    for (int i = 0; i < slotCount; ++i) {
        if (slotUsed[i]) continue;
        std::memcpy(slotNames[i], temporary.c_str(), temporary.size() + 1);
        slotUsed[i] = 1;
        return i;
    }
    return -1;  // more open than the table holds: those rely on the normal way out
}

void freeSlot(int slot) {
    if (slot >= 0) slotUsed[slot] = 0;
}

std::string directoryOf(const std::string& hostPath) {
    size_t cut = hostPath.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : hostPath.substr(0, cut);
}

}  // namespace

namespace detail {

bool replacementTarget(const std::string& dosPath, ReplacementTarget& out) {
    Resolved resolved;
    if (!resolve(dosPath, resolved)) return false;
    if (resolved.parts.empty()) {
        fail(errAccessDenied);  // a drive's root is no file name
        return false;
    }
    out = ReplacementTarget{};
    out.host = resolved.host;
    struct stat self;
    if (lstat(out.host.c_str(), &self) != 0) return true;  // a new name
    if (S_ISLNK(self.st_mode)) {
        char real[PATH_MAX];
        if (realpath(out.host.c_str(), real) == nullptr) {
            fail(errAccessDenied);  // a dangling link: creating through it writes anywhere
            return false;
        }
        if (dosPathFromHost(real).empty()) {
            // A link out of every drive: its target is no file of ours to write.
            out.linkReplaced = true;
            return true;
        }
        out.host = real;  // the link's file is replaced, and the link still leads there
    }
    struct stat old;
    if (stat(out.host.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || isReadOnly(out.host, old)) {
        fail(errAccessDenied);
        return false;
    }
    out.exists = true;
    out.old = old;
    return true;
}

}  // namespace detail

void removeOpenReplacements() {
    for (int i = 0; i < slotCount; ++i) {
        if (!slotUsed[i]) continue;
        unlink(slotNames[i]);
        slotUsed[i] = 0;
    }
}

int createReplacement(const std::string& dosPath) {
    detail::ReplacementTarget target;
    if (!detail::replacementTarget(dosPath, target)) return -1;
    // Hidden, so that a copy cut short by a crash does not show in the windows.
    std::string temporary = directoryOf(target.host) + "/.zorbel-copy.XXXXXX";
    int fd = -1;
    int slot = -1;
    {
        SignalsHeld held;
        fd = mkostemp(temporary.data(), O_CLOEXEC);
        if (fd >= 0) slot = takeSlot(temporary);
    }
    if (fd < 0) {
        detail::failErrno(errno, errPathNotFound);
        return -1;
    }
    if (target.exists) {
        fchmod(fd, target.old.st_mode & 07777);
        if (fchown(fd, target.old.st_uid, target.old.st_gid) != 0) {
            // Not ours to give away: the new file keeps our ownership.
        }
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    int handle = detail::addHandle(fd);
    pending()[handle] = {temporary, target.host, slot};
    return handle;
}

bool commitReplacement(int handle) {
    auto found = pending().find(handle);
    if (found == pending().end()) {
        detail::fail(errInvalidHandle);
        return false;
    }
    Pending files = found->second;
    pending().erase(found);
    bool ok = closeFile(handle);
    {
        SignalsHeld held;
        // A signal's handler may have removed the temporary already: then nothing is renamed.
        if (ok && files.slot >= 0 && !slotUsed[files.slot]) {
            detail::fail(errFileNotFound);
            return false;
        }
        if (ok && rename(files.temporary.c_str(), files.target.c_str()) != 0) {
            detail::failErrno(errno, errPathNotFound);
            ok = false;
        }
        if (!ok) unlink(files.temporary.c_str());
        freeSlot(files.slot);
    }
    return ok;
}

void discardReplacement(int handle) {
    auto found = pending().find(handle);
    if (found == pending().end()) return;
    Pending files = found->second;
    pending().erase(found);
    closeFile(handle);
    SignalsHeld held;
    if (files.slot < 0 || slotUsed[files.slot]) unlink(files.temporary.c_str());
    freeSlot(files.slot);
}

}  // namespace dos
