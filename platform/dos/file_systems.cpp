// Which directories belong to the kernel's own file systems: process and device tables, not
// files anybody keeps. A scan of a whole drive must not descend into them (/proc alone holds
// a link to every process's working directory).
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// f_type values, as linux/magic.h has them; the few it may lack are spelled out.
constexpr unsigned long kernelTypes[] = {
    PROC_SUPER_MAGIC,
    SYSFS_MAGIC,
    CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,
    TRACEFS_MAGIC,
    SECURITYFS_MAGIC,
    PSTOREFS_MAGIC,
    BPF_FS_MAGIC,
    DEVPTS_SUPER_MAGIC,
    0x19800202UL /* mqueue */,
    EFIVARFS_MAGIC,
    SELINUX_MAGIC,
    SMACK_MAGIC,
    BINFMTFS_MAGIC,
    NSFS_MAGIC,
    USBDEVICE_SUPER_MAGIC,
    0x62656570UL,  // configfs
    0x65735543UL,  // fusectl
    0x7655821UL,   // resctrl
};

// devtmpfs reports tmpfs's f_type, like any /tmp: the kernel's mount table tells them apart.
bool isDevtmpfs(dev_t device) {
    FILE* table = std::fopen("/proc/self/mountinfo", "r");
    if (table == nullptr) return false;
    bool found = false;
    char line[4096];
    while (!found && std::fgets(line, sizeof line, table) != nullptr) {
        unsigned major = 0, minor = 0;
        if (std::sscanf(line, "%*u %*u %u:%u", &major, &minor) != 2) continue;
        if (makedev(major, minor) != device) continue;
        const char* type = std::strstr(line, " - ");
        found = type != nullptr && std::strncmp(type + 3, "devtmpfs ", 9) == 0;
    }
    std::fclose(table);
    return found;
}

}  // namespace

bool onKernelFileSystem(const std::string& dosPath) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    struct statfs info;
    if (statfs(resolved.host.c_str(), &info) != 0) return false;
    const auto type = static_cast<unsigned long>(info.f_type);
    for (unsigned long kernel : kernelTypes)
        if (type == kernel) return true;
    if (type != TMPFS_MAGIC) return false;
    struct stat where;
    return stat(resolved.host.c_str(), &where) == 0 && isDevtmpfs(where.st_dev);
}

}  // namespace dos
