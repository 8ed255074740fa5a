// Confining an unpacking tool: its writes stay below its private directory, whatever names an
// archive holds. Landlock where the kernel has it (the rule set is made here and applied in the
// child before exec); else bubblewrap with only that directory writable. A child that unpacks
// in-process gets no path at all, only the files it was handed.
#include <fcntl.h>
#include <linux/capability.h>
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

namespace {

// The rule set attributes of later Landlock versions, which older headers lack: network rights
// (version 4) and scopes (version 6), with the file rights of versions 3 and 5.
struct RulesetAttributes {
    uint64_t fileSystem = 0;
    uint64_t network = 0;
    uint64_t scoped = 0;
};
constexpr uint64_t truncateRight = 1ULL << 14;       // version 3
constexpr uint64_t deviceControlRight = 1ULL << 15;  // version 5
constexpr uint64_t bindTcp = 1ULL << 0, connectTcp = 1ULL << 1;
constexpr uint64_t abstractSocketScope = 1ULL << 0, signalScope = 1ULL << 1;

}  // namespace

bool confineToGivenFiles() {
    const int version = landlockVersion();
    if (version < 1) return false;
    RulesetAttributes attributes;
    attributes.fileSystem = writeRights(version) | LANDLOCK_ACCESS_FS_EXECUTE |
                            LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR;
    if (version >= 3) attributes.fileSystem |= truncateRight;
    if (version >= 5) attributes.fileSystem |= deviceControlRight;
    size_t size = sizeof attributes.fileSystem;
    if (version >= 4) {
        attributes.network = bindTcp | connectTcp;
        size += sizeof attributes.network;
    }
    if (version >= 6) {
        attributes.scoped = abstractSocketScope | signalScope;
        size += sizeof attributes.scoped;
    }
    // No rule: no path is open to it at all.
    int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0) return false;
    bool entered = prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
                   syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
    close(ruleset);
    if (!entered) return false;
    // Nor does it keep a capability (run as root: no change of owner, no way round a mode).
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    return syscall(SYS_capset, &header, none) == 0;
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
