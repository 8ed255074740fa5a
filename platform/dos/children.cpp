// The environment, program lookup and child programs.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "platform/dos/internal.h"

extern char** environ;

namespace dos {

namespace {

struct Children {
    std::string adapterDirectory;
    std::function<void()> before;
    std::function<void()> after;
    std::function<bool()> waitPoint;
};

Children& children() {
    static Children state;
    return state;
}

bool isExecutableFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string lowered(const std::string& text) {
    std::string result = text;
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// Directories searched for a bare program name: the absolute entries of PATH (an empty or
// relative entry would mean the current directory), then the adapter directory.
std::vector<std::string> searchDirectories() {
    std::vector<std::string> directories;
    // PATH unset: the system's default search path, as execvp() would use.
    const char* set = std::getenv("PATH");
    std::string path = set != nullptr ? set : "/bin:/usr/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        if (colon == std::string::npos) colon = path.size();
        std::string entry = path.substr(start, colon - start);
        if (!entry.empty() && entry[0] == '/') directories.push_back(entry);
        start = colon + 1;
    }
    if (!children().adapterDirectory.empty()) directories.push_back(children().adapterDirectory);
    return directories;
}

// The host form of an argument: a DOS path with a drive or a leading backslash becomes the
// host path; anything else is passed as it is.
std::string argumentForHost(const std::string& argument) {
    if (!detail::isRootedDosPath(argument)) return argument;
    std::string host = hostPath(argument);
    return host.empty() ? argument : host;
}

// The interpreter's environment: ours with PATH made of its absolute entries (an empty or
// relative one would mean the current directory) and the adapter directory after them, so
// that a command line finds the archivers as findProgram does.
std::vector<std::string> interpreterEnvironment() {
    std::string path;
    for (const std::string& directory : searchDirectories()) {
        if (!path.empty()) path.push_back(':');
        path += directory;
    }
    return environmentWith({"PATH=" + path});
}

// Starts `program` with `argv`, waits, and returns its exit status (128 + signal number when
// a signal ended it), or -1 when it could not be started. Without `environment` the child
// gets ours.
int runChild(const std::string& program, const std::vector<std::string>& argv,
             const std::vector<std::string>* environment = nullptr) {
    std::vector<char*> variables;
    if (environment != nullptr) {
        for (const std::string& variable : *environment)
            variables.push_back(const_cast<char*>(variable.c_str()));
        variables.push_back(nullptr);
    }
    std::vector<char*> pointers;
    for (const std::string& argument : argv)
        pointers.push_back(const_cast<char*>(argument.c_str()));
    pointers.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, empty;
    sigemptyset(&defaults);
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGHUP,
                       SIGTERM, SIGWINCH}) {
        sigaddset(&defaults, signal);
    }
    sigemptyset(&empty);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &empty);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    Children& state = children();
    if (state.before) state.before();
    // Like system(): the child owns Ctrl-C and Ctrl-\ while it runs.
    struct sigaction ignore = {}, oldInterrupt, oldQuit;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt);
    sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t pid = -1;
    int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, pointers.data(),
                            environment != nullptr ? variables.data() : environ);
    int status = 0;
    int result = -1;
    if (error == 0) {
        // A signal that came just before the start interrupts no wait.
        detail::childWaitPoint();
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                error = errno;
                break;
            }
            // The child got the signal too, or will end by itself: it is waited for still.
            detail::childWaitPoint();
        }
        if (error == 0) {
            result = WIFEXITED(status)     ? WEXITSTATUS(status)
                     : WIFSIGNALED(status) ? 128 + WTERMSIG(status)
                                           : -1;
        }
    }
    sigaction(SIGINT, &oldInterrupt, nullptr);
    sigaction(SIGQUIT, &oldQuit, nullptr);
    posix_spawnattr_destroy(&attributes);
    if (state.after) state.after();

    if (result < 0) {
        detail::fail(error == ENOENT    ? errFileNotFound
                     : error == ENOMEM  ? errInsufficientMemory
                     : error == E2BIG   ? errBadEnvironment
                     : error == ENOEXEC ? errBadFormat
                     : error == EINVAL  ? errInvalidFunction
                                        : errAccessDenied);
    }
    return result;
}

// Where `>` or `<` sends to or reads from the DOS device NUL, the text names /dev/null.
std::string mapNulDevice(const std::string& text) {
    std::string result;
    char quote = '\0';
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        result += c;
        if (quote != '\0') {
            if (c == quote) {
                quote = '\0';
            } else if (quote == '"' && c == '\\' && i + 1 < text.size()) {
                result += text[++i];
            }
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            continue;
        }
        if (c == '\\' && i + 1 < text.size()) {
            result += text[++i];
            continue;
        }
        if (c != '>' && c != '<') continue;
        size_t j = i + 1;
        if (c == '>' && j < text.size() && text[j] == '>') ++j;
        while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) ++j;
        if (j + 3 > text.size() || lowered(text.substr(j, 3)) != "nul") continue;
        size_t after = j + 3;
        if (after < text.size() && text[after] == ':') ++after;
        if (after < text.size() &&
            std::string(" \t;|&()<>\n").find(text[after]) == std::string::npos) {
            continue;
        }
        result += text.substr(i + 1, j - i - 1);
        result += "/dev/null";
        i = after - 1;
    }
    return result;
}

// A program named in an environment variable: a host or DOS path, or a name to look up.
std::string programFromSetting(const std::string& value, const std::string& fallback) {
    if (value.empty()) return fallback;
    if (value.find('/') != std::string::npos) return value;
    return findProgram(value);
}

}  // namespace

std::string getEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

std::vector<std::string> environmentWith(const std::vector<std::string>& variables) {
    std::vector<std::string> environment;
    for (char** v = environ; *v != nullptr; ++v) {
        std::string_view variable(*v);
        bool replaced = false;
        for (const std::string& given : variables) {
            size_t equals = given.find('=');
            replaced = replaced || (equals != std::string::npos && variable.size() > equals &&
                                    variable.substr(0, equals + 1) ==
                                        std::string_view(given).substr(0, equals + 1));
        }
        if (!replaced) environment.emplace_back(variable);
    }
    environment.insert(environment.end(), variables.begin(), variables.end());
    return environment;
}

void setAdapterDirectory(const std::string& hostDirectory) {
    children().adapterDirectory = hostDirectory;
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return "";
    if (name.find('/') != std::string::npos) return isExecutableFile(name) ? name : "";
    if (detail::isRootedDosPath(name) || name.find('\\') != std::string::npos) {
        std::string host = hostPath(name);
        return !host.empty() && isExecutableFile(host) ? host : "";
    }
    std::vector<std::string> directories = searchDirectories();
    // DOS names carry no case: the name as typed first, then in lower case.
    for (const std::string& candidate : {name, lowered(name)}) {
        for (const std::string& directory : directories) {
            std::string path = detail::joinHost(directory, {candidate});
            if (isExecutableFile(path)) return path;
        }
    }
    return "";
}

void setChildHooks(std::function<void()> before, std::function<void()> after) {
    children().before = std::move(before);
    children().after = std::move(after);
}

void setChildWaitHook(std::function<bool()> waitPoint) {
    children().waitPoint = std::move(waitPoint);
}

bool detail::childWaitPoint() {
    const std::function<bool()>& hook = children().waitPoint;
    return hook && hook();
}

int spawnProgram(const std::vector<std::string>& args) {
    std::string program = args.empty() ? "" : findProgram(args[0]);
    if (program.empty()) {
        detail::fail(errFileNotFound);
        return -1;
    }
    std::vector<std::string> argv;
    argv.push_back(args[0]);
    for (size_t i = 1; i < args.size(); ++i) argv.push_back(argumentForHost(args[i]));
    return runChild(program, argv);
}

int spawnProgramAsGiven(const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnvironment) {
    std::string program = args.empty() ? "" : findProgram(args[0]);
    if (program.empty()) {
        detail::fail(errFileNotFound);
        return -1;
    }
    if (extraEnvironment.empty()) return runChild(program, args);
    const std::vector<std::string> variables = environmentWith(extraEnvironment);
    return runChild(program, args, &variables);
}

int runCommand(const std::string& commandText, const std::vector<std::string>& data) {
    std::string comspec = getEnvironment("COMSPEC");
    if (detail::isRootedDosPath(comspec)) comspec = hostPath(comspec);
    std::string interpreter = programFromSetting(comspec, "/bin/sh");
    if (interpreter.empty()) {
        detail::fail(errFileNotFound);
        return -1;
    }
    std::vector<std::string> argv = {interpreter, "-c", mapNulDevice(commandText), "sh"};
    argv.insert(argv.end(), data.begin(), data.end());
    std::vector<std::string> environment = interpreterEnvironment();
    return runChild(interpreter, argv, &environment);
}

int runShell() {
    std::string shell = programFromSetting(getEnvironment("SHELL"), "/bin/sh");
    if (shell.empty()) {
        detail::fail(errFileNotFound);
        return -1;
    }
    return runChild(shell, {shell});
}

}  // namespace dos
