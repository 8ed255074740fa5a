// Members unpacked by the program itself: a forked child, confined to the files it is handed,
// writes each chosen member into an unnamed file in the current directory and checks its CRC;
// only when every one came out whole do they get their names, through the landing the tool way
// uses too. A file that never gets a name is gone with the last descriptor: a crash, a kill or
// a fall back to the tool leaves nothing behind.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// Members per child: each child holds only its own batch's files.
constexpr size_t batchSize = 64;

struct Report {
    uint32_t k;
    uint8_t result;
};

bool writeAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        ssize_t put = write(fd, bytes, count);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        bytes += put;
        count -= static_cast<size_t>(put);
    }
    return true;
}

// `file` reads the `length` bytes of `fd` by position, leaving its offset alone.
void readByPosition(int fd, int64_t length, archive::ByteSource& file) {
    file.openReader(
        [fd](int64_t at, void* into, size_t count) -> int64_t {
            ssize_t got;
            do {
                got = pread(fd, into, count, static_cast<off_t>(at));
            } while (got < 0 && errno == EINTR);
            return got;
        },
        length);
}

// Every descriptor but those of `keep` closed.
void closeAllBut(std::vector<int> keep) {
    std::sort(keep.begin(), keep.end());
    unsigned from = 0;
    for (int fd : keep) {
        if (static_cast<unsigned>(fd) > from) close_range(from, static_cast<unsigned>(fd) - 1, 0);
        from = static_cast<unsigned>(fd) + 1;
    }
    close_range(from, ~0U, 0);
}

// The mode and times a whole member's file gets; false when it cannot have them.
bool finish(int fd, const MemberToUnpack& member) {
    if (fchmod(fd, userFileMode(member.executable)) != 0) return false;
    if (!member.setTimes) return true;
    timespec times[2] = {{static_cast<time_t>(member.accessed), 0},
                         {static_cast<time_t>(member.modified), 0}};
    return futimens(fd, times) == 0;
}

[[noreturn]] void unpackInChild(int archiveFd, int64_t length, int reportFd,
                                const std::vector<size_t>& batch, const std::vector<int>& files,
                                const std::vector<const MemberToUnpack*>& members,
                                const BatchUnpacker& unpack) {
    // Ctrl-C and Ctrl-\ stop the unpacking as they would stop a tool.
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    std::vector<int> keep = files;
    keep.insert(keep.end(), {archiveFd, reportFd, STDERR_FILENO});
    closeAllBut(keep);
    if (!confineToGivenFiles()) _exit(3);
    archive::ByteSource file;
    readByPosition(archiveFd, length, file);
    bool reported = true;
    unpack(
        file, batch,
        [&files](size_t k) -> archive::ByteSink {
            const int fd = files[k];
            return [fd](const uint8_t* bytes, size_t count) { return writeAll(fd, bytes, count); };
        },
        [&](size_t k, archive::Unpacked result) {
            // Its mode and times set here, beside the other children, not one by one later.
            if (result == archive::Unpacked::ok && !finish(files[k], *members[k]))
                result = archive::Unpacked::stopped;
            Report report{static_cast<uint32_t>(k), static_cast<uint8_t>(result)};
            reported = reported &&
                       writeAll(reportFd, reinterpret_cast<const uint8_t*>(&report), sizeof report);
        });
    _exit(reported ? 0 : 4);
}

enum class BatchEnd { whole, toolWay, interrupted };

struct Started {
    pid_t pid = -1;
    int reports = -1;  // the pipe it reports on
    size_t members = 0;
};

// A child for the members of `batch`, whose files are `files`; false when none could start.
bool startBatch(int archiveFd, int64_t length, const std::vector<size_t>& batch,
                const std::vector<int>& files, const std::vector<const MemberToUnpack*>& members,
                const BatchUnpacker& unpack, Started& started) {
    int reports[2];
    if (pipe2(reports, O_CLOEXEC) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(reports[0]);
        close(reports[1]);
        return false;
    }
    if (child == 0) {
        close(reports[0]);
        unpackInChild(archiveFd, length, reports[1], batch, files, members, unpack);
    }
    close(reports[1]);
    started = {child, reports[0], batch.size()};
    return true;
}

// Its reports read and its end waited for; `ended` gets the signal that ended it.
BatchEnd finishBatch(const Started& started, int& ended) {
    std::vector<bool> whole(started.members, false);
    Report report;
    size_t have = 0;
    for (;;) {
        ssize_t got =
            read(started.reports, reinterpret_cast<char*>(&report) + have, sizeof report - have);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        have += static_cast<size_t>(got);
        if (have < sizeof report) continue;
        have = 0;
        if (report.k < whole.size() && report.result == static_cast<uint8_t>(archive::Unpacked::ok))
            whole[report.k] = true;
    }
    close(started.reports);
    int status = 0;
    while (waitpid(started.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // A decoder that crashes on a hostile archive: the tool, confined, gets its turn.
        for (int crash : {SIGSEGV, SIGBUS, SIGABRT, SIGILL, SIGFPE, SIGSYS}) {
            if (signal == crash) return BatchEnd::toolWay;
        }
        ended = signal;
        return BatchEnd::interrupted;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return BatchEnd::toolWay;
    for (bool good : whole) {
        if (!good) return BatchEnd::toolWay;
    }
    return BatchEnd::whole;
}

// Room for `count` more descriptors, the limit raised as far as it goes.
bool roomForFiles(size_t count) {
    rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur != RLIM_INFINITY && count + 64 >= limit.rlim_cur &&
        limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY || count + 64 < limit.rlim_cur;
}

struct OpenFiles {
    std::vector<int> fds;
    ~OpenFiles() {
        for (int fd : fds) close(fd);
    }
};

// Gives the unnamed file `fd` the name `target`: over a file there only when `replace` (through
// a private name beside it, then a rename, which replaces a link itself, never its target).
int nameFile(int fd, const std::string& target, bool replace) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (!replace) {
        // The descriptor itself where the kernel lets its opener link it, else by /proc.
        if (linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) return 0;
        if (errno != EPERM && errno != ENOENT && errno != EINVAL) return errno;
        return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0
                   ? 0
                   : errno;
    }
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string aside =
            folder + ".zorbel-land-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, aside.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        if (rename(aside.c_str(), target.c_str()) != 0) {
            const int failed = errno;
            unlink(aside.c_str());
            return failed;
        }
        return 0;
    }
    return EEXIST;
}

}  // namespace

bool toolsOnly() {
    const char* value = getenv("ZORBEL_ARCHIVER_TOOLS_ONLY");
    return value != nullptr && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool openArchiveReader(const std::string& archive, int& fd, archive::ByteSource& file) {
    fd = open(archive.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) return false;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        fd = -1;
        return false;
    }
    readByPosition(fd, info.st_size, file);
    return true;
}

int extractInProcess(const std::string& program, const std::string& archive,
                     std::vector<MemberToUnpack> members, const std::vector<std::string>& names,
                     const std::vector<std::string>& storedNames,
                     const std::vector<std::string>& folderEntries, const BatchUnpacker& unpack) {
    // A later member of one path takes the earlier one's place, as when a tool writes both.
    std::map<std::string, size_t> last;
    for (size_t i = 0; i < members.size(); ++i) last[members[i].written] = i;
    std::vector<MemberToUnpack> files;
    for (size_t i = 0; i < members.size(); ++i) {
        if (last[members[i].written] == i) files.push_back(std::move(members[i]));
    }
    std::vector<std::string> written;
    for (const MemberToUnpack& file : files) written.push_back(file.written);
    const std::vector<std::string> memberNames = memberNamesOf(written, storedNames);
    std::vector<std::string> wanted = names;
    if (wanted.empty()) wanted.push_back("*.*");
    std::vector<std::string> unmatched;
    const std::vector<Choice> chosen = chooseMembers(memberNames, wanted, &unmatched);
    for (const Choice& choice : chosen) {
        if (!files[choice.member].plain) return toolWay;
    }
    if (!roomForFiles(chosen.size())) return toolWay;
    struct stat info;
    if (stat("/proc/self/fd", &info) != 0) return toolWay;
    int archiveFd = -1;
    archive::ByteSource unused;
    if (!openArchiveReader(archive, archiveFd, unused)) return toolWay;
    OpenFiles open;
    open.fds.push_back(archiveFd);
    const int64_t length = unused.length();
    unused.close();
    // One unnamed file per chosen member; a file system without them (vfat) is the tool's.
    std::vector<int> unnamed(files.size(), -1);
    for (const Choice& choice : chosen) {
        int fd = ::open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) return toolWay;
        open.fds.push_back(fd);
        unnamed[choice.member] = fd;
    }
    // The children run side by side; each reports far less than a pipe holds.
    std::fflush(nullptr);
    std::vector<Started> children;
    bool allStarted = true;
    for (size_t from = 0; from < chosen.size() && allStarted; from += batchSize) {
        std::vector<size_t> batch;
        std::vector<int> fds;
        std::vector<const MemberToUnpack*> metadata;
        for (size_t i = from; i < std::min(chosen.size(), from + batchSize); ++i) {
            batch.push_back(files[chosen[i].member].index);
            fds.push_back(unnamed[chosen[i].member]);
            metadata.push_back(&files[chosen[i].member]);
        }
        Started started;
        allStarted = startBatch(archiveFd, length, batch, fds, metadata, unpack, started);
        if (allStarted) children.push_back(started);
    }
    BatchEnd end = allStarted ? BatchEnd::whole : BatchEnd::toolWay;
    int signal = 0;
    for (const Started& child : children) {
        const BatchEnd one = finishBatch(child, signal);
        if (one == BatchEnd::interrupted || end == BatchEnd::whole) end = one;
    }
    if (end == BatchEnd::toolWay) return toolWay;
    if (end == BatchEnd::interrupted) {
        complain(program,
                 "nothing extracted: the unpacking was ended by signal " + std::to_string(signal));
        return 128 + signal;
    }
    std::vector<std::string> known = storedNames;
    known.insert(known.end(), folderEntries.begin(), folderEntries.end());
    bool trouble = settleUnmatched(program, unmatched, known, "");
    std::vector<Landing> landings(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const MemberToUnpack& file = files[i];
        Landing& landing = landings[i];
        landing.member = memberNames[i];
        landing.written = file.written;
        const int fd = unnamed[i];
        // The child set the mode; it is looked at again, since a child fed a hostile archive
        // is not trusted with one (a setuid bit, another owner).
        landing.setMode = [fd, &file] {
            struct stat made;
            const mode_t mode = userFileMode(file.executable);
            if (fstat(fd, &made) != 0) return errno;
            if (made.st_uid != geteuid() || !S_ISREG(made.st_mode)) return EPERM;
            if ((made.st_mode & 07777) != mode && fchmod(fd, mode) != 0) return errno;
            return 0;
        };
        landing.name = [fd](const std::string& target, bool replace) {
            return nameFile(fd, target, replace);
        };
    }
    trouble = landChosen(program, landings, chosen) || trouble;
    return trouble ? 1 : 0;
}

}  // namespace archivers
