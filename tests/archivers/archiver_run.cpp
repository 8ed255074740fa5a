#include "tests/archivers/archiver_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace archivers_test {

Outcome run(const std::vector<std::string>& arguments, const std::string& directory,
            const std::string& input, const std::vector<Environment>& environment) {
    Outcome result;
    int out[2], in[2];
    if (pipe(out) != 0) return result;
    if (pipe(in) != 0) return result;
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        std::string variable = *v;
        bool replaced = false;
        // The "=" is part of the comparison, so an entry for PATH replaces "PATH=..." but leaves a
        // variable such as "PATHS=..." alone.
        for (const Environment& e : environment)
            replaced = replaced || variable.rfind(e.name + "=", 0) == 0;
        if (!replaced) variables.push_back(variable);
    }
    for (const Environment& e : environment) {
        if (!e.unset) variables.push_back(e.name + "=" + e.value);
    }
    std::vector<char*> envp, argv;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies onto 0, 1 and 2 come before the closes below, which drop the originals. A child
    // still holding in[1] would never see the end of its own input.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    pid_t child = -1;
    int started = arguments[0].find('/') != std::string::npos
                      ? posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data())
                      : posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up the child's ends at once: while it held out[1] itself, the read loop
    // below would never reach end of file.
    close(in[0]);
    close(out[1]);
    // Input goes in from its own thread, so that a full output pipe cannot stall it.
    std::thread feeder([fd = in[1], input] {
        size_t sent = 0;
        while (sent < input.size()) {
            ssize_t n = write(fd, input.data() + sent, input.size() - sent);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        // Closing the write end is what tells the child its input is over.
        close(fd);
    });
    char buffer[8192];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, size_t(n));
    close(out[0]);
    feeder.join();
    // With no child started there is nothing to wait for, and the status stays -1.
    if (started != 0) return result;
    int status = 0;
    waitpid(child, &status, 0);
    // Death by a signal is reported as shells do it: signal 9 gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

Outcome archiver(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::string& input,
                 const std::vector<Environment>& environment) {
    // The path holds a "/", so the program is started directly and needs no PATH, even when a test
    // replaces that variable.
    std::vector<std::string> all = {std::string(ZORBEL_ARCHIVERS_DIR) + "/" + program};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run(all, directory, input, environment);
}

bool onPath(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Empty PATH entries are skipped, and an unset PATH finds nothing.
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
    }
    return false;
}

Sandbox::Sandbox() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp overwrites the X's in place, so the pattern becomes
    // the real path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorbel-archivers-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) root_ = pattern;
}

Sandbox::~Sandbox() {
    // An empty root means the directory was never made, so there is nothing to delete.
    if (root_.empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
}

std::string Sandbox::directory(const std::string& name) {
    std::string path = root_ + "/" + name;
    std::error_code ignored;
    std::filesystem::create_directories(path, ignored);
    return path;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as "", the same as an empty one.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

size_t occurrences(const std::string& text, const std::string& word) {
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* d = opendir(directory.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        closedir(d);
    }
    // readdir promises no order. Sorting is by byte, so "BACK" comes before "abs".
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) result.push_back(line);
    return result;
}

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

std::vector<std::string> unzipNames(const std::string& archive) {
    // The lister runs in the archive's own directory, so the archive should be given as an
    // absolute path; a relative one would be looked up from there.
    std::string directory = archive.substr(0, archive.rfind('/'));
    Outcome listed = run({"unzip", "-Z1", archive}, directory);
    return listed.status == 0 ? lines(listed.output) : std::vector<std::string>{};
}

std::vector<std::string> lhasaNames(const std::string& archive) {
    std::string directory = archive.substr(0, archive.rfind('/'));
    std::vector<std::string> names;
    int rules = 0;
    for (const std::string& line : lines(run({"lhasa", "l", archive}, directory).output)) {
        // Member lines lie between the first and second dashed rule; the totals after the second
        // are ignored. The name starts at offset 51, so a 56-character line yields a 5-character
        // name.
        if (line.rfind("----------", 0) == 0) {
            ++rules;
        } else if (rules == 1 && line.size() > 51) {
            names.push_back(line.substr(51));
        }
    }
    return names;
}

std::vector<std::string> arcNames(const std::string& archive) {
    std::string directory = archive.substr(0, archive.rfind('/'));
    std::vector<std::string> names;
    bool inside = false;
    for (const std::string& line : lines(run({"arc", "l", archive}, directory).output)) {
        if (line.rfind("============", 0) == 0) {
            inside = true;
        } else if (inside && line.rfind("        ====", 0) == 0) {
            break;
        } else if (inside && line.size() >= 12) {
            // The name column is 12 wide and padded: "A.TXT" followed by seven blanks becomes
            // "A.TXT".
            names.push_back(trimmed(line.substr(0, 12)));
        }
    }
    return names;
}

}  // namespace archivers_test
