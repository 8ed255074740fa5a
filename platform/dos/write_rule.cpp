// Whether the user may write a regular file, told from its stat alone where the kernel's rule
// allows, so that a directory search needs one call per entry.
#include <linux/capability.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos::detail {

namespace {

// The ids the kernel shows for an owner outside the user namespace; a capability does not
// override permissions on such a file.
constexpr uid_t overflowId = 65534;

bool overridesPermissions() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    return (data[0].effective & (1u << CAP_DAC_OVERRIDE)) != 0;
}

// File systems where a server or a daemon decides a write, whatever the mode bits say (root
// squashed to nobody, modes made up by the mount), f_type as linux/magic.h has them.
constexpr unsigned long remoteTypes[] = {
    NFS_SUPER_MAGIC, SMB_SUPER_MAGIC,  V9FS_MAGIC,      AFS_SUPER_MAGIC,
    AFS_FS_MAGIC,    CODA_SUPER_MAGIC, NCP_SUPER_MAGIC,
    0xFF534D42UL,  // cifs
    0xFE534D42UL,  // smb2
    0x00C36400UL,  // ceph
    0x0BD00BD0UL,  // lustre
};
constexpr unsigned long fuseType = 0x65735546UL;

// A FUSE mount leaves writes to the kernel's own check only with default_permissions, a
// superblock option the kernel's mount table shows.
bool kernelChecksFuse(dev_t device) {
    FILE* table = std::fopen("/proc/self/mountinfo", "r");
    if (table == nullptr) return false;
    bool checks = false;
    char line[4096];
    while (std::fgets(line, sizeof line, table) != nullptr) {
        unsigned major = 0, minor = 0;
        if (std::sscanf(line, "%*u %*u %u:%u", &major, &minor) != 2) continue;
        if (makedev(major, minor) != device) continue;
        const char* fields = std::strstr(line, " - ");
        const char* options = fields != nullptr ? std::strrchr(fields, ' ') : nullptr;
        checks = options != nullptr && std::strstr(options, "default_permissions") != nullptr;
        break;
    }
    std::fclose(table);
    return checks;
}

// Whether the kernel decides writes on the directory's file system by the mode bits alone.
bool modeDecidesOn(const struct statfs& mounted, dev_t device) {
    const auto type = static_cast<unsigned long>(mounted.f_type);
    for (unsigned long remote : remoteTypes)
        if (type == remote) return false;
    return type != fuseType || kernelChecksFuse(device);
}

}  // namespace

WriteRule writeRuleFor(int directory, const struct stat& directoryInfo) {
    WriteRule rule;
    rule.user = geteuid();
    rule.overrides = overridesPermissions();
    rule.device = directoryInfo.st_dev;
    struct statfs mounted;
    if (fstatfs(directory, &mounted) == 0) {
        rule.readOnlyMount = (mounted.f_flags & ST_RDONLY) != 0;
        rule.modeDecides = modeDecidesOn(mounted, rule.device);
    }
    return rule;
}

Decision decideReadOnly(const WriteRule& rule, const struct stat& info, bool immutable,
                        bool reachedDirectly) {
    // The DOS mark: a file without any write bit is read-only even for root.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Decision::readOnly;
    if (immutable) return Decision::readOnly;
    // A link's target may lie under another mount, read-only or not.
    if (!rule.modeDecides || !reachedDirectly || info.st_dev != rule.device)
        return Decision::askKernel;
    if (rule.readOnlyMount) return Decision::readOnly;
    if (rule.overrides) {
        if (info.st_uid == overflowId || info.st_gid == overflowId) return Decision::askKernel;
        return Decision::writable;
    }
    // The owner's bits decide for the owner, access control lists or not.
    if (info.st_uid == rule.user)
        return (info.st_mode & S_IWUSR) != 0 ? Decision::writable : Decision::readOnly;
    // For anyone else an access control list may grant or refuse what the group and other
    // bits say, but it cannot grant beyond them.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) == 0) return Decision::readOnly;
    return Decision::askKernel;
}

}  // namespace dos::detail
