// Whether the user may write a regular file, told from its stat alone where the kernel's rule
// allows, so that a directory search needs one call per entry.
#include <linux/capability.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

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

}  // namespace

WriteRule writeRuleFor(int directory, const struct stat& directoryInfo) {
    WriteRule rule;
    rule.user = geteuid();
    rule.overrides = overridesPermissions();
    rule.device = directoryInfo.st_dev;
    struct statvfs mounted;
    if (fstatvfs(directory, &mounted) == 0) {
        rule.readOnlyMount = (mounted.f_flag & ST_RDONLY) != 0;
    } else {
        rule.known = false;
    }
    return rule;
}

Decision decideReadOnly(const WriteRule& rule, const struct stat& info, bool immutable,
                        bool reachedDirectly) {
    // The DOS mark: a file without any write bit is read-only even for root.
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Decision::readOnly;
    if (immutable) return Decision::readOnly;
    // A link's target may lie under another mount, read-only or not.
    if (!rule.known || !reachedDirectly || info.st_dev != rule.device) return Decision::askKernel;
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
