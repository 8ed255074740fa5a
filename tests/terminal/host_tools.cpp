/*
 * Runs host programs in a child process with their output caught in a pipe, and reads, writes and
 * describes host files. makeWith drops the text runTool collects and keeps its verdict. The
 * functions share no state between calls.
 */
#include "tests/terminal/host_tools.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace term {

std::string runTool(const std::vector<std::string>& args, const std::string& directory, bool* ok) {
    if (ok != nullptr) *ok = false;
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(directory.c_str()) != 0) _exit(126);
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::freopen("/dev/null", "w", stderr);
        std::freopen("/dev/null", "r", stdin);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit leaves stdio buffers copied from the parent
        // unflushed.
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file.
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    // Waits only after draining the pipe, since a child blocked on a full one cannot exit. After a
    // failed fork, waitpid(-1) would take any child.
    bool exited =
        pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (ok != nullptr) *ok = exited;
    return text;
}

bool makeWith(const std::vector<std::string>& args, const std::string& directory) {
    bool ok = false;
    runTool(args, directory, &ok);
    return ok;
}

std::string hostFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string linkState(const std::string& path) {
    char target[4096];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    // readlink adds no terminating zero, so length bounds the text; -1 gives an empty target.
    std::string state = "-> " + std::string(target, length > 0 ? static_cast<size_t>(length) : 0);
    struct stat info;
    // stat follows the link, so a dangling one fails here.
    if (stat(path.c_str(), &info) == 0) {
        state += " " + std::to_string(info.st_size) + " " + std::to_string(info.st_mtim.tv_sec) +
                 "." + std::to_string(info.st_mtim.tv_nsec);
    } else {
        state += " (no target)";
    }
    return state;
}

}  // namespace term
