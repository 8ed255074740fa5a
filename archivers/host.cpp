// The Linux side of the archiver programs: finding and starting tools, files, the terminal.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "archivers/adapter.h"

// Finds tools along PATH, starts them and waits for them, and wraps the file and terminal calls
// the adapters share. A start goes from findTool through a prepared posix_spawn to
// ignoringInterrupts, under which the child is started, its output drained and its exit status
// collected. Tools get an argument vector and no shell, so names need no quoting. Most file
// helpers take relative names from the current directory, which a tool's own working directory
// does not change. Failures come back as a status, false or an empty result.
extern char** environ;

namespace archivers {

std::string findTool(const std::string& name) {
    const char* set = std::getenv("PATH");
    std::string path = set != nullptr ? set : "/bin:/usr/bin";
    size_t start = 0;
    // The last entry has no colon after it, so its end is the end of the string and start then
    // becomes size + 1, which stops the loop. An empty PATH gives one empty entry, which is
    // skipped.
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        if (colon == std::string::npos) colon = path.size();
        std::string directory = path.substr(start, colon - start);
        start = colon + 1;
        // An empty or relative entry would mean the current directory: never searched.
        if (directory.empty() || directory[0] != '/') continue;
        std::string candidate = directory + "/" + name;
        struct stat info;
        // stat follows links, so a link to a tool counts; the regular file test keeps out
        // directories, which often carry the execute bit too.
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

int runTool(const std::vector<std::string>& arguments, const std::string& directory,
            std::string* output) {
    // The vector must not be empty: at(0) throws then. The path found here is what gets started,
    // while argv[0] stays the plain name.
    std::string tool = findTool(arguments.at(0));
    if (tool.empty()) return 127;
    std::vector<char*> argv;
    // The pointers lead into the caller's strings, which outlive the call; the cast only meets the
    // signature, as posix_spawn does not change them.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    int pipeEnds[2] = {-1, -1};
    if (output != nullptr && pipe(pipeEnds) != 0) return 127;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output != nullptr) {
        // The child performs these in order: the write end must become descriptor 1 before the
        // originals are closed.
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    }
    // Changes the directory of the child only. The tool is still found there because findTool
    // returns absolute paths, but relative arguments are resolved from the new directory.
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // Ignored signals stay ignored across an exec, so without this reset the tool would be as deaf
    // to Ctrl-C as this program is while it waits. The flag below is what makes the set take
    // effect.
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // Ctrl-C is the tool's to act on; this program goes on and cleans up after it.
    return ignoringInterrupts([&] {
        pid_t child = -1;
        int started =
            posix_spawn(&child, tool.c_str(), &actions, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        if (output != nullptr) {
            // Our copy of the write end has to go before the reading starts; while it is open,
            // read would never report the end of the output.
            close(pipeEnds[1]);
            char buffer[8192];
            ssize_t n;
            // The output is drained before waitpid: a tool that fills the pipe blocks until
            // someone reads, and waiting for it first would hang both.
            while (started == 0 && (n = read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
                if (n < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                output->append(buffer, static_cast<size_t>(n));
            }
            close(pipeEnds[0]);
        }
        int status = 127;
        if (started == 0) {
            int raw = 0;
            while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
            }
            // A tool ended by a signal gives 128 plus its number, as shells do: Ctrl-C (SIGINT, 2)
            // gives 130.
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        }
        return status;
    });
}

// The previous handling is saved and put back, not set to the default, so calls may nest: an inner
// one finds the signals ignored and leaves them ignored for the outer one.
int ignoringInterrupts(const std::function<int()>& body) {
    struct sigaction ignore = {};
    struct sigaction oldInterrupt = {};
    struct sigaction oldQuit = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);
    int result = body();
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    return result;
}

void complain(const std::string& program, const std::string& text) {
    std::cerr << program << ": " << text << std::endl;
}

int toolMissing(const std::string& program, const std::string& tool, const std::string& package) {
    complain(program, "needs '" + tool + "' (Debian package " + package +
                          "), which is not found along PATH");
    return 127;
}

int notOnLinux(const std::string& program, const std::string& what) {
    complain(program, what);
    return 3;
}

int usage(const std::string& program, const std::string& switches) {
    std::cerr << "usage: " << program << " " << switches << std::endl;
    return 2;
}

std::string currentDirectory() {
    std::string path(4096, '\0');
    // A path that does not fit in 4096 bytes with its NUL, or a directory that is gone, gives ".",
    // which still works as a relative prefix in absolute.
    if (getcwd(path.data(), path.size()) == nullptr) return ".";
    path.resize(path.find('\0'));
    return path;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return currentDirectory() + "/" + path;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool exists(const std::string& path) {
    struct stat info;
    // lstat looks at the name itself, so a dangling link exists here although isRegularFile denies
    // it.
    return lstat(path.c_str(), &info) == 0;
}

// Device and inode together identify a file, whatever path or link leads to it. Both must exist:
// an archive not yet created is the same as no file.
bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::vector<std::string> currentDirectoryEntries() {
    std::vector<std::string> names;
    DIR* directory = opendir(".");
    if (directory == nullptr) return names;
    while (dirent* entry = readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
    // readdir promises no order. This one goes by byte value, so upper-case names come before
    // lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> currentDirectoryFiles() {
    std::vector<std::string> names;
    for (const std::string& name : currentDirectoryEntries()) {
        if (name[0] != '.' && isRegularFile(name)) names.push_back(name);
    }
    return names;
}

bool askYes(const std::string& question) {
    // On the error stream: the view command sends standard output to NUL.
    std::cerr << question << std::flush;
    std::string answer;
    if (!std::getline(std::cin, answer)) {
        std::cerr << std::endl;
        return false;
    }
    // Only the first character counts: "yes" agrees, while an empty line or a leading space
    // declines.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::string readWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is a success: inserting nothing marks only the string stream as failed, not
    // the input. A file that did not open fails both tests.
    ok = static_cast<bool>(in) || in.eof();
    ok = ok && in.is_open();
    return text.str();
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

bool moveFile(const std::string& from, const std::string& to) {
    // rename replaces an existing target without asking, so the question belongs before this call;
    // between file systems it fails.
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool makeExecutable(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    // Adds execute permission for owner, group and others and keeps the remaining bits: 0644
    // becomes 0755.
    return chmod(path.c_str(), (info.st_mode & 07777) | 0111) == 0;
}

std::string asOperand(const std::string& name) {
    return !name.empty() && name[0] == '-' ? "./" + name : name;
}

}  // namespace archivers
