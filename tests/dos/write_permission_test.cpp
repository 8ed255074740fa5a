// The read-only mark of a directory search, told from one stat per entry, against what the
// kernel says of a write (faccessat with the effective ids), as root and as other users, with
// owners, groups, access control lists, an immutable file, links and a read-only mount.
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <spawn.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

constexpr uid_t nobody = 65534;
constexpr gid_t shared = 4242;  // a group the second user is a member of
constexpr uid_t stranger = 4321;

struct Entry {
    const char* name;
    mode_t mode;
    uid_t owner;
    gid_t group;
};

// Regular files of every kind of owner and mode bits.
const Entry files[] = {
    {"ROOTRW", 0644, 0, 0},
    {"ROOTRO", 0444, 0, 0},
    {"ROOT000", 0000, 0, 0},
    {"ROOT200", 0200, 0, 0},
    {"GROUPRW", 0664, 0, shared},
    {"GROUPRO", 0644, 0, shared},
    {"GROUPW", 0020, 0, shared},
    {"OTHERW", 0646, 0, 0},
    {"ALLW", 0666, 0, 0},
    {"NOBODYRW", 0644, nobody, nobody},
    {"NOBODYRO", 0444, nobody, nobody},
    {"NOBODY200", 0200, nobody, nobody},
    {"NOBODY060", 0060, nobody, shared},
    {"STRANGER", 0664, stranger, stranger},
    {".hidden", 0644, 0, 0},
    {".hiddenro", 0444, nobody, nobody},
};

// Access control lists as the kernel stores them (system.posix_acl_access).
struct AclEntry {
    uint16_t tag;
    uint16_t perm;
    uint32_t id;
};
constexpr uint32_t noId = 0xFFFFFFFF;
constexpr uint16_t userObj = 0x01, user = 0x02, groupObj = 0x04, group = 0x08, mask = 0x10,
                   other = 0x20;

bool setAcl(const std::string& path, const std::vector<AclEntry>& entries) {
    std::vector<char> bytes(4 + 8 * entries.size());
    uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::memcpy(bytes.data() + 4 + 8 * i, &entries[i].tag, 2);
        std::memcpy(bytes.data() + 6 + 8 * i, &entries[i].perm, 2);
        std::memcpy(bytes.data() + 8 + 8 * i, &entries[i].id, 4);
    }
    return setxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0;
}

bool setImmutable(const std::string& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return done;
}

bool dropOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
    data[0].permitted &= ~(1u << CAP_DAC_OVERRIDE);
    return syscall(SYS_capset, &header, data) == 0;
}

bool mountReadOnly(const std::string& path) {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
           mount(nullptr, path.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

// Runs a program to its end; true when it ended with 0.
bool run(std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Identity {
    const char* label;
    uid_t uid;  // 0: stays root
    gid_t gid;
    std::vector<gid_t> groups;
    bool withoutOverride;  // root without CAP_DAC_OVERRIDE
    bool readOnlyMount;
    bool throughFuse;  // the tree as bindfs shows it
};

// In a child: becomes `who`, searches the tree's root and writes one line per entry whose
// read-only mark differs from the kernel's answer, or "unsupported" when the setting cannot
// be had here. An empty answer means every mark agreed.
std::string searchAs(const Identity& who, std::string root, const std::string& fuse,
                     const std::vector<std::string>& names) {
    if (who.throughFuse) {
        if (fuse.empty()) return "unsupported";
        root = fuse;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        std::string out;
        bool ready = (!who.readOnlyMount || mountReadOnly(root)) &&
                     (!who.withoutOverride || dropOverride()) &&
                     (who.uid == 0 || (setgroups(who.groups.size(), who.groups.data()) == 0 &&
                                       setresgid(who.gid, who.gid, who.gid) == 0 &&
                                       setresuid(who.uid, who.uid, who.uid) == 0));
        if (!ready) {
            out = "unsupported";
        } else if (chdir(root.c_str()) != 0) {
            out = "cannot enter the tree";
        } else if (std::string error; !dos::initDrivesFrom("C=" + root, root, error)) {
            out = error;
        } else {
            std::vector<std::string> found;
            dos::FindData data;
            for (int r = dos::findFirst("C:\\*.*", 0x16, data); r == 0; r = dos::findNext(data)) {
                found.push_back(data.name);
                std::string host = root + "/" + data.name;
                struct stat info;
                if (stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
                bool readOnly = (info.st_mode & 0222) == 0 ||
                                faccessat(AT_FDCWD, host.c_str(), W_OK, AT_EACCESS) != 0;
                if (((data.attributes & 0x01) != 0) != readOnly)
                    out +=
                        data.name + (readOnly ? " should be read-only\n" : " should be writable\n");
            }
            for (const std::string& name : names)
                if (std::find(found.begin(), found.end(), name) == found.end())
                    out += name + " not found\n";
        }
        if (write(pipeEnds[1], out.data(), out.size()) < 0) _exit(2);
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += "child failed";
    return answer;
}

class WritePermission : public ::testing::Test {
  protected:
    void TearDown() override {
        if (!fuse_.empty()) {
            run({"fusermount", "-u", fuse_});
            rmdir(fuse_.c_str());
        }
        if (immutable_) setImmutable(tree.path("FROZEN"), false);
    }
    // The tree through bindfs (a FUSE mount with default_permissions), "" when it cannot be had.
    void mountFuse() {
        char pattern[] = "/tmp/dos_fuse_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        if (access("/dev/fuse", F_OK) == 0 && run({"bindfs", tree.root(), pattern})) {
            fuse_ = pattern;
        } else {
            rmdir(pattern);
        }
    }
    TempTree tree;
    bool immutable_ = false;
    std::string fuse_;
};

TEST_F(WritePermission, ReadOnlyMarkAgreesWithTheKernelForEveryUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files their owners";
    chmod(tree.root().c_str(), 0755);
    std::vector<std::string> names;
    for (const Entry& e : files) {
        tree.file(e.name);
        ASSERT_EQ(chown(tree.path(e.name).c_str(), e.owner, e.group), 0) << e.name;
        ASSERT_EQ(chmod(tree.path(e.name).c_str(), e.mode), 0) << e.name;
        names.push_back(e.name);
    }
    // Links to files are marked as their targets are, whatever mount those lie on.
    tree.link("ROOTRO", "LINKRO");
    tree.link("NOBODYRW", "LINKNB");
    tree.link("/proc/self/status", "LINKPROC");
    tree.link("nowhere", "DANGLING");
    names.insert(names.end(), {"LINKRO", "LINKNB", "LINKPROC", "DANGLING"});
    // Access control lists: a named user granted a write the group bits do not refuse, one
    // refused a write the other bits grant, and a named group granted one.
    struct Acl {
        const char* name;
        mode_t mode;
        std::vector<AclEntry> entries;
    };
    const Acl acls[] = {
        {"ACLGRANT",
         0644,
         {{userObj, 6, noId},
          {user, 6, nobody},
          {groupObj, 4, noId},
          {mask, 6, noId},
          {other, 4, noId}}},
        {"ACLREFUSE",
         0666,
         {{userObj, 6, noId},
          {user, 4, nobody},
          {groupObj, 6, noId},
          {mask, 6, noId},
          {other, 6, noId}}},
        {"ACLGROUP",
         0640,
         {{userObj, 6, noId},
          {groupObj, 4, noId},
          {group, 6, shared},
          {mask, 6, noId},
          {other, 0, noId}}},
    };
    for (const Acl& a : acls) {
        tree.file(a.name);
        chmod(tree.path(a.name).c_str(), a.mode);
        if (setAcl(tree.path(a.name), a.entries)) names.push_back(a.name);
    }
    tree.file("FROZEN");
    chmod(tree.path("FROZEN").c_str(), 0666);
    immutable_ = setImmutable(tree.path("FROZEN"), true);
    if (immutable_) names.push_back("FROZEN");
    dostest::mount("C=" + tree.root(), tree.root());
    mountFuse();

    const Identity identities[] = {
        {"root", 0, 0, {}, false, false, false},
        {"root without the override", 0, 0, {}, true, false, false},
        {"nobody in the shared group", nobody, nobody, {shared}, false, false, false},
        {"nobody alone", nobody, nobody, {}, false, false, false},
        {"a stranger", stranger + 1, stranger + 1, {}, false, false, false},
        {"the stranger in its group", stranger, stranger, {stranger}, false, false, false},
        {"root on a read-only mount", 0, 0, {}, false, true, false},
        {"nobody on a read-only mount", nobody, nobody, {shared}, false, true, false},
        {"root through FUSE", 0, 0, {}, false, false, true},
        {"nobody through FUSE", nobody, nobody, {shared}, false, false, true},
    };
    for (const Identity& who : identities) {
        std::string answer = searchAs(who, tree.root(), fuse_, names);
        if (answer == "unsupported" &&
            (who.readOnlyMount || who.withoutOverride || who.throughFuse))
            continue;
        EXPECT_EQ(answer, "") << who.label;
    }
}

}  // namespace
