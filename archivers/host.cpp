// The Linux side of the archiver programs: finding and starting tools, files, the terminal.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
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
#include "platform/dos/dos.h"

namespace archivers {

// Finds outside programs along PATH, runs them as child processes, and wraps the file and terminal
// calls the adapters share. Both runTool forms end in runChild, which prepares confinement,
// arguments, environment and pipes, forks, and has startChild turn the child into the tool.
// Without a terminal the parent then relays the output through inertText, passes Ctrl-C on by way
// of interruptSeen, and ends a tool that sits waiting for an answer.
std::string findTool(const std::string& name) {
    const char* set = std::getenv("PATH");
    std::string path = set != nullptr ? set : "/bin:/usr/bin";
    size_t start = 0;
    // The "<=" lets the last entry through and still ends: for "/a:/b" start goes 0, 3, 6, and 6
    // is past the size of 5.
    while (start <= path.size()) {
        size_t colon = path.find(':', start);
        if (colon == std::string::npos) colon = path.size();
        std::string directory = path.substr(start, colon - start);
        start = colon + 1;
        // An empty or relative entry would mean the current directory: never searched.
        if (directory.empty() || directory[0] != '/') continue;
        std::string candidate = directory + "/" + name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

namespace {

// The last signal caught and not yet passed on, 0 for none. The handler does no more than store
// it; runChild's loops do the sending.
volatile sig_atomic_t interruptSeen = 0;

void noteInterrupt(int signal) {
    interruptSeen = signal;
}

// Repeats after short writes. An output that fails is given up silently, so the tool is still read
// to its end.
void writeAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        ssize_t n = write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

// The session's processes (the tool, and bwrap's child under bubblewrap).
std::vector<pid_t> sessionMembers(pid_t session) {
    std::vector<pid_t> members;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return members;
    while (dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
        bool ok = false;
        std::string stat = readWholeFile(std::string("/proc/") + entry->d_name + "/stat", ok);
        // The program name stands in parentheses and may itself hold spaces or ')', so the fields
        // are counted from the last ')'.
        size_t close = stat.rfind(')');
        if (!ok || close == std::string::npos) continue;
        // After the name: state, parent, group, session.
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long parent = 0, group = 0, sid = 0;
        fields >> state >> parent >> group >> sid;
        if (sid == session) members.push_back(static_cast<pid_t>(std::atol(entry->d_name)));
    }
    closedir(proc);
    return members;
}

// A process of the session blocked reading its standard input: it waits for an answer.
bool waitsForAnswer(pid_t session) {
    for (pid_t member : sessionMembers(session)) {
        bool ok = false;
        std::string call = readWholeFile("/proc/" + std::to_string(member) + "/syscall", ok);
        std::istringstream fields(call);
        long number = -1;
        std::string fd;
        fields >> number >> fd;
        // For a process that is running, the file holds a word instead of a number; the extraction
        // fails and fd stays empty, so it does not match even where SYS_read is 0.
        if (ok && number == SYS_read && fd == "0x0") return true;
    }
    return false;
}

// In the child: never returns.
[[noreturn]] void startChild(const std::string& tool, const std::vector<char*>& argv,
                             char** environment, const ToolRun& how, const Confinement& confinement,
                             int input, int out, int err) {
    // setsid also makes the child's pid the number of its session and process group. runChild
    // relies on that when it signals -child and when it looks for the session's members.
    if (!how.terminal) {
        // No controlling terminal: a tool cannot open /dev/tty to ask its questions there.
        setsid();
        // The copies made by dup2 survive exec, while the pipe ends themselves are close-on-exec
        // and vanish there.
        dup2(input, 0);
        dup2(out, 1);
        dup2(err, 2);
    }
    if (how.output != nullptr && how.terminal) dup2(out, 1);
    // An ignored signal stays ignored across exec. Without this reset, a tool started under
    // ignoringInterrupts would be deaf to Ctrl-C.
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    sigaction(SIGINT, &defaults, nullptr);
    sigaction(SIGQUIT, &defaults, nullptr);
    sigaction(SIGPIPE, &defaults, nullptr);
    if (!how.directory.empty() && chdir(how.directory.c_str()) != 0) _exit(toolNotStarted);
    if (how.fixedLayout) personality(ADDR_NO_RANDOMIZE);
    // Done in the child, as a process cannot shed a rule set once it has entered one; the parent
    // keeps its own rights. A failure ends the child before the tool runs.
    if (!enterConfinement(confinement)) _exit(toolNotConfined);
    execve(tool.c_str(), argv.data(), environment);
    // Reached when execve fails. _exit, unlike exit, leaves alone the output buffers copied from
    // the parent.
    _exit(toolNotStarted);
}

}  // namespace

// Makes tool output harmless to a terminal: a lone return becomes a line end, and control bytes
// become '?', so an escape sequence loses its effect. pendingReturn carries a return over to the
// next piece, as it may be half of a return and newline pair: "10%\r" then "20%\r\n" gives "10%"
// then "\n20%\n". After the last piece the caller must write the newline still owed.
std::string inertText(const std::string& bytes, bool& pendingReturn) {
    std::string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (pendingReturn) {
            pendingReturn = false;
            text.push_back('\n');
            if (c == '\n') continue;
        }
        if (c == '\r') {
            pendingReturn = true;
        } else if (c == '\n' || c == '\t') {
            text.push_back(c);
        } else {
            text.push_back(byte < 32 || byte == 127 ? '?' : c);
        }
    }
    return text;
}

namespace {

// Runs one tool and waits for it. Returns its exit status, 128 plus the signal that ended it, or
// one of toolNotStarted, toolNotConfined and toolWaited. The list must not be empty, since its
// first entry names the tool.
int runChild(const std::string& program, const std::vector<std::string>& given,
             const ToolRun& how) {
    std::vector<std::string> arguments = given;
    Confinement confinement;
    if (!how.confinedTo.empty()) {
        std::string why;
        if (!prepareConfinement(how.confinedTo, how.confiner, confinement, why)) {
            complain(program, "not running " + given.at(0) +
                                  " unconfined: its writes cannot be kept to its work "
                                  "directory (" +
                                  why + ")");
            return toolNotConfined;
        }
        if (!confinement.wrapper.empty()) {
            // The tool is looked up here, by findTool's rules, and bwrap gets the full path.
            // Returning early leaks nothing: a wrapper is set only when there is no rule set to
            // close.
            std::string tool = findTool(given.at(0));
            if (tool.empty()) return toolNotStarted;
            arguments = confinement.wrapper;
            arguments.push_back("--");
            arguments.push_back(tool);
            arguments.insert(arguments.end(), given.begin() + 1, given.end());
        }
    }
    std::string tool = findTool(arguments.at(0));
    if (tool.empty()) {
        releaseConfinement(confinement);
        return toolNotStarted;
    }
    // These pointers, like the environment's below, lead into the strings of the vectors, which
    // must stay unchanged until the fork.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // A confined tool keeps its temporary files where it may write (arc makes one).
    std::vector<std::string> variables = dos::environmentWith(
        how.confinedTo.empty() ? std::vector<std::string>{}
                               : std::vector<std::string>{"TMPDIR=" + how.confinedTo});
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);

    // Pipes: the tool's input (never written; a question blocks on it), output and errors.
    int input[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    bool piped = !how.terminal;
    // The descriptors start at -1, so after a partial failure just those that were opened get
    // closed.
    if ((piped && (pipe2(input, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)) ||
        ((piped || how.output != nullptr) && pipe2(out, O_CLOEXEC) != 0)) {
        for (int fd : {input[0], input[1], out[0], out[1], err[0], err[1]})
            if (fd >= 0) close(fd);
        releaseConfinement(confinement);
        return toolNotStarted;
    }

    struct sigaction forward = {}, oldInterrupt = {}, oldQuit = {};
    // SA_RESTART is left out, so a signal breaks off waitpid with EINTR and the loop there can
    // pass it on.
    forward.sa_handler = noteInterrupt;
    sigemptyset(&forward.sa_mask);
    if (piped) {
        // The tool has no terminal of its own now: Ctrl-C reaches this program, which hands
        // it on and goes on to clean up.
        interruptSeen = 0;
        sigaction(SIGINT, &forward, &oldInterrupt);
        sigaction(SIGQUIT, &forward, &oldQuit);
    }
    // Text buffered so far goes out ahead of the tool's own.
    std::fflush(stdout);
    std::cout.flush();
    std::cerr.flush();
    pid_t child = fork();
    if (child == 0)
        startChild(tool, argv, environment.data(), how, confinement, input[0], out[1], err[1]);
    releaseConfinement(confinement);
    // The parent must drop its write ends, or the reads below would never see the end of the
    // output.
    for (int fd : {input[0], out[1], err[1]})
        if (fd >= 0) close(fd);

    bool waited = false;
    if (child > 0 && piped) {
        pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
        bool returns[2] = {false, false};
        double quietSince = dos::monotonicSeconds();
        int open = 2;
        while (open > 0) {
            // Waking every quarter second at the latest gives the loop a chance to look for a
            // question while the tool is silent.
            int ready = poll(ends, 2, 250);
            if (interruptSeen != 0) {
                // Sent to the group and to the child alone, because the child may not have reached
                // setsid yet and then has no group of its own.
                kill(-child, interruptSeen);
                kill(child, interruptSeen);
                interruptSeen = 0;
            }
            if (ready < 0) {
                if (errno == EINTR) continue;
                break;
            }
            if (ready == 0) {
                // Silence is not enough, as a tool may be busy with a large member; a process of
                // the session must also be blocked on its input.
                if (dos::monotonicSeconds() - quietSince >= how.answerWaitSeconds &&
                    waitsForAnswer(child)) {
                    waited = true;
                    kill(-child, SIGKILL);
                    kill(child, SIGKILL);
                    break;
                }
                continue;
            }
            bool drained = false;
            for (int i = 0; i < 2; ++i) {
                if (ends[i].fd < 0 || ends[i].revents == 0) continue;
                char buffer[8192];
                ssize_t n = read(ends[i].fd, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) {
                    // Pays the line end inertText still owes when the stream closes just after a
                    // return.
                    if (returns[i]) writeAll(i == 0 ? 1 : 2, "\n");
                    close(ends[i].fd);
                    // poll skips a negative descriptor, so the other stream can go on alone.
                    ends[i].fd = -1;
                    --open;
                    continue;
                }
                quietSince = dos::monotonicSeconds();
                // A read that does not fill the buffer has emptied the pipe; a full 8192 bytes may
                // have left more, which is fetched without the pause.
                drained = drained || static_cast<size_t>(n) < sizeof buffer;
                std::string piece(buffer, static_cast<size_t>(n));
                // Captured output is kept byte for byte, since it is not going to a terminal;
                // errors are still shown through inertText.
                if (i == 0 && how.output != nullptr) {
                    how.output->append(piece);
                } else {
                    writeAll(i == 0 ? 1 : 2, inertText(piece, returns[i]));
                }
            }
            // Tools print progress in many small writes (lhasa several per member): waking
            // for each one costs the tool and this program a task switch apiece. A pipe the
            // tool left empty is looked at again a moment later, its writes gathered meanwhile.
            if (drained && open > 0) {
                timespec moment = {0, 1000000};
                nanosleep(&moment, nullptr);
            }
        }
        for (pollfd& end : ends)
            if (end.fd >= 0) close(end.fd);
    } else if (child > 0 && how.output != nullptr) {
        // Here standard output is the one pipe, so plain blocking reads will do.
        char buffer[8192];
        ssize_t n;
        while ((n = read(out[0], buffer, sizeof buffer)) != 0) {
            if (n < 0) {
                if (errno == EINTR) continue;
                break;
            }
            how.output->append(buffer, static_cast<size_t>(n));
        }
    }
    if (out[0] >= 0 && !piped) close(out[0]);
    // Held open until now: had it been closed earlier, a tool asking a question would have met the
    // end of its input instead of blocking.
    if (input[1] >= 0) close(input[1]);

    int status = toolNotStarted;
    if (child > 0) {
        int raw = 0;
        while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
            if (interruptSeen != 0) {
                kill(child, interruptSeen);
                interruptSeen = 0;
            }
        }
        // Exit code 2 stays 2; a tool ended by SIGKILL (9) gives 137.
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        // What it left running in its session (bwrap's child, a helper) goes with it.
        if (piped) kill(-child, SIGKILL);
    }
    if (piped) {
        sigaction(SIGINT, &oldInterrupt, nullptr);
        sigaction(SIGQUIT, &oldQuit, nullptr);
    }
    // Comes first because the status of such a tool is merely that of the SIGKILL sent above.
    if (waited) {
        complain(program, given.at(0) + " waited for an answer on its input and was ended");
        return toolWaited;
    }
    if (status == toolNotConfined && !how.confinedTo.empty())
        complain(program, "not running " + given.at(0) +
                              ": its writes could not be kept to its work directory");
    return status;
}

}  // namespace

int runTool(const std::string& program, const std::vector<std::string>& arguments,
            const ToolRun& how) {
    // On the terminal the tool acts on Ctrl-C itself; this program waits and cleans up.
    if (how.terminal) return ignoringInterrupts([&] { return runChild(program, arguments, how); });
    return runChild(program, arguments, how);
}

int runTool(const std::vector<std::string>& arguments, const std::string& directory,
            std::string* output) {
    ToolRun how;
    how.directory = directory;
    how.output = output;
    return runTool(arguments.at(0), arguments, how);
}

// The former handlers are saved and put back, so calls may be nested: the inner one restores the
// outer one's ignoring.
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
    // The code a shell gives for a command it cannot find.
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

// Gives "." when the directory cannot be had or its path does not fit in 4096 bytes, so a caller's
// path + "/" + name still works.
std::string currentDirectory() {
    std::string path(4096, '\0');
    if (getcwd(path.data(), path.size()) == nullptr) return ".";
    path.resize(path.find('\0'));
    return path;
}

// True when ZORBEL_KEEP_PATHS names the current directory by an absolute path. Device and inode
// are compared, so another spelling or a link counts, and a setting meant for another directory
// does not. The first call settles the answer; a later chdir does not change it.
bool keepingPaths() {
    static const bool keeping = [] {
        const char* directory = std::getenv("ZORBEL_KEEP_PATHS");
        if (directory == nullptr || directory[0] != '/') return false;
        struct stat there, here;
        return stat(directory, &there) == 0 && S_ISDIR(there.st_mode) && stat(".", &here) == 0 &&
               there.st_dev == here.st_dev && there.st_ino == here.st_ino;
    }();
    return keeping;
}

// Puts the current directory in front and nothing more: "..", links and missing files are left as
// they are.
std::string absolute(const std::string& path) {
    if (!path.empty() && path[0] == '/') return path;
    return currentDirectory() + "/" + path;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// lstat, so a link whose target is gone still counts as existing.
bool exists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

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
    // readdir gives no fixed order; sorting makes the result repeatable.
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
    // The first character decides, so "yes" agrees; an empty line or the end of input means no.
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

std::string readWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Read to the end rather than by size, because files in /proc report a size of 0. An empty
    // file sets the failure flag on text, not on in, and so still counts as read.
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    ok = ok && in.is_open();
    return text.str();
}

void removeFile(const std::string& path) {
    unlink(path.c_str());
}

bool moveFile(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool makeExecutable(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;
    // Permission bits are kept and execution is added for all: 0644 becomes 0755.
    return chmod(path.c_str(), (info.st_mode & 07777) | 0111) == 0;
}

// lstat keeps this from following links: a link is removed itself and its target stays. Errors are
// passed over, so a caller who must know has to look again.
void removeTree(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return;
    if (S_ISDIR(info.st_mode)) {
        // The owner needs all three rights to list a directory and empty it; an unpacked one may
        // be 0555.
        chmod(path.c_str(), (info.st_mode & 07777) | 0700);
        if (DIR* directory = opendir(path.c_str())) {
            // Names are gathered and the directory closed before going deeper, so deep trees do
            // not pile up open descriptors.
            std::vector<std::string> names;
            while (dirent* entry = readdir(directory)) {
                std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            closedir(directory);
            for (const std::string& name : names) removeTree(path + "/" + name);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

unsigned userFileMode(bool executable) {
    static const mode_t mask = [] {
        // The mask can be read only by setting it, so it is put back at once, and this happens a
        // single time. With 022 the results are 0644 and 0755.
        mode_t value = umask(0);
        umask(value);
        return value;
    }();
    return (0666 | (executable ? 0111 : 0)) & ~mask & 0777;
}

std::string makePrivateDirectory(const std::string& directory, const std::string& stem) {
    std::string pattern = directory + "/" + stem + "XXXXXX";
    // mkdtemp replaces the six X in place and makes the directory for its owner alone; an empty
    // result means failure.
    if (mkdtemp(pattern.data()) == nullptr) return "";
    return pattern;
}

bool linkOrCopy(const std::string& from, const std::string& to) {
    // A link fails across file systems or when the target exists; the copy then overwrites. After
    // a link both names share one file, so writing through one changes the other.
    return link(from.c_str(), to.c_str()) == 0 || copyFile(from, to);
}

bool copyFile(const std::string& from, const std::string& to) {
    bool ok = false;
    std::string bytes = readWholeFile(from, ok);
    if (!ok) return false;
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    return static_cast<bool>(out);
}

std::string asOperand(const std::string& name) {
    // "-a.arj" becomes "./-a.arj", the same file but no longer a switch.
    return !name.empty() && name[0] == '-' ? "./" + name : name;
}

}  // namespace archivers
