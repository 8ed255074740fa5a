// A child that leaves one file behind: run with no terminal in a private directory of its own,
// within limits of time and size, the file read, the directory removed.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/dos/internal.h"

namespace dos {

namespace {

// Everything below the directory goes, links removed and never followed.
void removeTreeAt(int parent, const char* name) {
    int fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        if (DIR* dir = fdopendir(fd)) {
            std::vector<std::string> names;
            while (dirent* e = readdir(dir)) {
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.emplace_back(e->d_name);
            }
            for (const std::string& n : names) {
                if (unlinkat(dirfd(dir), n.c_str(), 0) != 0) {
                    // A directory the child left unwritable is made writable to be emptied.
                    fchmodat(dirfd(dir), n.c_str(), 0700, 0);
                    removeTreeAt(dirfd(dir), n.c_str());
                }
            }
            closedir(dir);
        } else {
            close(fd);
        }
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

// The regular file of that name (ASCII case aside) directly in the directory, at most `limit`
// bytes of it.
bool readLeftFile(const std::string& directory, const std::string& wanted, size_t limit,
                  std::string& bytes, bool& tooBig) {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return false;
    std::string name;
    while (dirent* e = readdir(dir)) {
        if (sameNameBlind(e->d_name, wanted)) {
            name = e->d_name;
            break;
        }
    }
    closedir(dir);
    if (name.empty()) return false;
    int fd = open((directory + "/" + name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return false;
    }
    tooBig = static_cast<uint64_t>(info.st_size) > limit;
    bytes.resize(std::min<uint64_t>(static_cast<uint64_t>(info.st_size), limit));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    close(fd);
    bytes.resize(got);
    return true;
}

}  // namespace

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

PrivateRunResult runForFile(const std::vector<std::string>& args, const std::string& wanted,
                            const PrivateRunLimits& limits) {
    PrivateRunResult result;
    std::string program = args.empty() ? "" : findProgram(args[0]);
    if (program.empty()) return result;
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    std::string pattern = base + "/.zorbel-member-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return result;
    const std::string directory = pattern;

    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Its temporary files go into the private directory too.
    std::vector<std::string> variables = environmentWith({"TMPDIR=" + directory});
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        // In the child only async-signal-safe calls until exec.
        setsid();
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        struct sigaction defaults = {};
        defaults.sa_handler = SIG_DFL;
        for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP, SIGTERM,
                      SIGWINCH, SIGXFSZ})
            sigaction(s, &defaults, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        rlimit size = {limits.fileBytes, limits.fileBytes};
        setrlimit(RLIMIT_FSIZE, &size);
        // A tool that an adapter starts in a session of its own is out of reach of the kill
        // below; its processor time ends it all the same.
        rlim_t cpu = static_cast<rlim_t>(limits.seconds) + 1;
        rlimit processor = {cpu, cpu};
        setrlimit(RLIMIT_CPU, &processor);
        if (chdir(directory.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (pid > 0) {
        int status = 0;
        double until = monotonicSeconds() + limits.seconds;
        for (;;) {
            pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) break;
            if (done < 0 && errno != EINTR) break;
            // A safe point, as the wait for any child: what a hang-up or a termination would
            // lose is saved now, and the run, of no use to a program that ends, goes at once.
            result.ended = detail::childWaitPoint();
            result.timedOut = !result.ended && monotonicSeconds() > until;
            if (result.ended || result.timedOut) {
                kill(-pid, SIGKILL);
                kill(pid, SIGKILL);
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                break;
            }
            usleep(2000);
        }
        // What the child started in its session goes with it.
        kill(-pid, SIGKILL);
        if (!result.timedOut && !result.ended) {
            result.status = WIFEXITED(status)     ? WEXITSTATUS(status)
                            : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                                  : -1;
            result.found =
                readLeftFile(directory, wanted, limits.readBytes, result.bytes, result.tooBig);
        }
    }
    removeTreeAt(AT_FDCWD, directory.c_str());
    return result;
}

}  // namespace dos
