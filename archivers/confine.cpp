// Confining an unpacking tool: its writes stay below its private directory, whatever names an
// archive holds. Landlock where the kernel has it (the rule set is made here and applied in the
// child before exec); else bubblewrap with only that directory writable. A child that unpacks
// in-process gets no path at all, only the files it was handed.
#include <fcntl.h>
#include <linux/landlock.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

int landlockVersion() {
#ifdef SYS_landlock_create_ruleset
    long version =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version < 0 ? 0 : static_cast<int>(version);
#else
    return 0;
#endif
}

// Everything that makes, removes, renames into or writes a file; reading and running stay free.
uint64_t writeRights(int version) {
    uint64_t rights = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                      LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                      LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                      LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                      LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    if (version >= 2) rights |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (version >= 3) rights |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    return rights;
}

bool allowBeneath(int ruleset, const std::string& path, uint64_t rights) {
    int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    landlock_path_beneath_attr rule = {};
    rule.allowed_access = rights;
    rule.parent_fd = fd;
    long added = syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(fd);
    return added == 0;
}

int landlockRuleset(const std::string& directory) {
    int version = landlockVersion();
    if (version < 1) return -1;
    const uint64_t rights = writeRights(version);
    landlock_ruleset_attr attributes = {};
    attributes.handled_access_fs = rights;
    int ruleset =
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) return -1;
    uint64_t fileRights = LANDLOCK_ACCESS_FS_WRITE_FILE;
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (version >= 3) fileRights |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    // Tools send what they do not want to /dev/null.
    if (!allowBeneath(ruleset, directory, rights) ||
        !allowBeneath(ruleset, "/dev/null", fileRights)) {
        close(ruleset);
        return -1;
    }
    return ruleset;
}

}  // namespace

bool confineToGivenFiles() {
    const int version = landlockVersion();
    if (version < 1) return false;
    landlock_ruleset_attr attributes = {};
    attributes.handled_access_fs = writeRights(version) | LANDLOCK_ACCESS_FS_EXECUTE |
                                   LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
#ifdef LANDLOCK_ACCESS_FS_IOCTL_DEV
    if (version >= 5) attributes.handled_access_fs |= LANDLOCK_ACCESS_FS_IOCTL_DEV;
#endif
#ifdef LANDLOCK_ACCESS_NET_BIND_TCP
    if (version >= 4)
        attributes.handled_access_net =
            LANDLOCK_ACCESS_NET_BIND_TCP | LANDLOCK_ACCESS_NET_CONNECT_TCP;
#endif
#ifdef LANDLOCK_SCOPE_SIGNAL
    if (version >= 6)
        attributes.scoped = LANDLOCK_SCOPE_SIGNAL | LANDLOCK_SCOPE_ABSTRACT_UNIX_SOCKET;
#endif
    // No rule: no path is open to it at all.
    int ruleset =
        static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributes, sizeof attributes, 0));
    if (ruleset < 0) return false;
    bool entered = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                   syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    return entered;
}

bool prepareConfinement(const std::string& directory, Confiner confiner, Confinement& into,
                        std::string& why) {
    into = {};
    if (confiner != Confiner::bubblewrap) {
        into.ruleset = landlockRuleset(directory);
        if (into.ruleset >= 0) return true;
        if (confiner == Confiner::landlock) {
            why = "this kernel has no Landlock";
            return false;
        }
    }
    std::string bwrap = findTool("bwrap");
    if (bwrap.empty()) {
        why = confiner == Confiner::bubblewrap
                  ? "'bwrap' (Debian package bubblewrap) is not found along PATH"
                  : "this kernel has no Landlock and 'bwrap' (Debian package bubblewrap) is "
                    "not found along PATH";
        return false;
    }
    // The whole tree read-only, a fresh /dev, and the private directory the one place to write.
    into.wrapper = {"bwrap", "--ro-bind", "/",       "/",       "--dev",
                    "/dev",  "--bind",    directory, directory, "--die-with-parent"};
    return true;
}

void releaseConfinement(Confinement& confinement) {
    if (confinement.ruleset >= 0) close(confinement.ruleset);
    confinement.ruleset = -1;
}

bool enterConfinement(const Confinement& confinement) {
    if (confinement.ruleset < 0) return true;
    // Also keeps a setuid program from gaining rights the rule set would not bound.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return syscall(SYS_landlock_restrict_self, confinement.ruleset, 0) == 0;
}

}  // namespace archivers
