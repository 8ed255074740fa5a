// PKUNZIP and LHARC unpack common members themselves: what lands must be what the tools land
// (bytes, names, modes, times), anything doubtful must go to the tool, and the unpacking child
// can write nowhere but the files it was handed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

#include "archivers/adapter.h"
#include "tests/archivers/archiver_run.h"

// Handed to posix_spawn below, so that the spawned program gets the test's own environment.
extern char** environ;

namespace archivers_test {
namespace {

const std::string fixtures = std::string(ZORBEL_SHARED_FIXTURES) + "/archives";

// What landed: each file below a directory by its relative path.
struct Landed {
    std::string bytes;
    unsigned mode = 0;
    int64_t modified = 0;
    // Comparing every field lets two whole maps be compared in one step: a file that differs in
    // bytes, mode or time, or is found on one side alone, makes them unequal.
    bool operator==(const Landed&) const = default;
};
std::map<std::string, Landed> landedIn(const std::string& directory) {
    std::map<std::string, Landed> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        struct stat info;
        // Directories are not recorded, so an empty one left by either way makes no difference,
        // and neither do directory modes and times.
        if (lstat(entry.path().c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        // Cuts the directory and the slash after it: "/t/w/sub/A" below "/t/w" gives "sub/A".
        // `directory` must therefore come without a slash at its end.
        const std::string relative = entry.path().string().substr(directory.size() + 1);
        // A link or other special entry is kept with a marker in place of its bytes, so it cannot
        // pass for the regular file the other way made. Times are compared in whole seconds.
        found[relative] = {S_ISREG(info.st_mode) ? readFile(entry.path()) : "(not a file)",
                           static_cast<unsigned>(info.st_mode & 07777),
                           static_cast<int64_t>(info.st_mtime)};
    }
    return found;
}

// A directory whose unzip and lhasa say on standard error that they ran, then run the real ones.
std::string markedTools(Sandbox& box) {
    const std::string bin = box.directory("bin");
    for (const char* tool : {"unzip", "lhasa"}) {
        // The full path is needed: these scripts stand first in the PATH, and a bare name would
        // make them call themselves. With exec, the real tool's exit status becomes the script's,
        // and "$@" hands on arguments with blanks or masks unchanged.
        const std::string real = "/usr/bin/" + std::string(tool);
        writeFile(bin + "/" + tool, "#!/bin/sh\necho 'tool ran' >&2\nexec " + real + " \"$@\"\n");
        chmod((bin + "/" + tool).c_str(), 0755);
    }
    return bin;
}

struct Way {
    Outcome outcome;
    std::map<std::string, Landed> landed;
};

// The program run in a fresh directory `name`, in-process or the tools only; paths kept when
// `keepPaths`.
Way extract(Sandbox& box, const std::string& name, const std::string& program,
            const std::vector<std::string>& arguments, bool toolsOnly, bool keepPaths,
            const std::string& input = "") {
    // Within one sandbox `name` must be new for each call, or files of an earlier run would be
    // counted as landed.
    const std::string here = box.directory(name);
    // The marked tools come first in the PATH, so any use of unzip or lhasa leaves "tool ran" in
    // the outcome. That is how the tests tell which way an archive went.
    std::vector<Environment> environment = {
        {"PATH", markedTools(box) + ":" + std::string(getenv("PATH"))},
        {"ZORBEL_ARCHIVER_TOOLS_ONLY", "1", !toolsOnly}};
    environment.push_back({"ZORBEL_KEEP_PATHS", here, !keepPaths});
    Way way;
    way.outcome = archiver(program, arguments, here, input, environment);
    way.landed = landedIn(here);
    return way;
}

std::string without(const std::string& text, const std::string& line) {
    std::string left = text;
    // The search starts from the front after each removal, until none is left. `line` must not be
    // empty, since an empty string is found every time and the loop would not end.
    for (size_t at; (at = left.find(line)) != std::string::npos;) left.erase(at, line.size());
    return left;
}

// Unpacks one archive twice, by the program's own code and by the tools only, and expects the same
// status, files and messages. `inProcess` says whether the first run should have managed without a
// tool.
void expectSameBothWays(Sandbox& box, const std::string& program, const std::string& archive,
                        const std::vector<std::string>& names, bool keepPaths, bool inProcess) {
    // Counts over the whole process, which gives each call its own pair of directories even when a
    // test calls twice with one sandbox.
    static int run = 0;
    ++run;
    std::vector<std::string> arguments = {program == "LHARC" ? "x" : "-x", archive};
    arguments.insert(arguments.end(), names.begin(), names.end());
    Way own = extract(box, "own" + std::to_string(run), program, arguments, false, keepPaths);
    Way tools = extract(box, "tools" + std::to_string(run), program, arguments, true, keepPaths);
    EXPECT_EQ(own.outcome.status, tools.outcome.status)
        << own.outcome.output << tools.outcome.output;
    EXPECT_EQ(own.landed, tools.landed) << own.outcome.output << tools.outcome.output;
    // Compares two truths: no mark in the output, and the caller's expectation. An archive that
    // quietly fell back to the tool fails here although its files are right.
    EXPECT_EQ(own.outcome.output.find("tool ran") == std::string::npos, inProcess)
        << own.outcome.output;
    // Makes sure the mark works at all. If the tools ran without leaving it, the check above would
    // prove nothing.
    EXPECT_NE(tools.outcome.output.find("tool ran"), std::string::npos);
    // The same lines, the tool's own mark aside (the order may differ: the tool way's follows
    // its directory).
    auto lines = [](const std::string& text) {
        std::vector<std::string> all;
        size_t from = 0;
        // Each piece ends at a line end; text after the last one is not collected.
        for (size_t end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
            // lhasa's progress lines are its own
            const std::string line = text.substr(from, end - from);
            if (!line.empty() && line.find("\t- Melt") == std::string::npos) all.push_back(line);
        }
        std::sort(all.begin(), all.end());
        return all;
    };
    // The messages are compared when the program did the work itself. The mark is taken out of the
    // tool run's text first, because the script and not the program wrote it.
    if (inProcess) {
        EXPECT_EQ(lines(own.outcome.output), lines(without(tools.outcome.output, "tool ran\n")));
    }
}

// Files of these names (contents: the name, repeated), executable where marked '*', made in
// `directory` with their folders.
void makeFiles(const std::string& directory, const std::vector<std::string>& names) {
    for (std::string name : names) {
        // The star is a sign for this function and not part of the name: "RUN.SH*" makes RUN.SH
        // with mode 0755. plainNames drops it again where the names go to zip or jlha.
        const bool runs = !name.empty() && name.back() == '*';
        if (runs) name.pop_back();
        std::filesystem::create_directories(
            std::filesystem::path(directory + "/" + name).parent_path());
        std::string bytes;
        // Two hundred similar lines give the packers something to compress, so that the methods
        // asked for are really used.
        for (int i = 0; i < 200; ++i) bytes += name + " line " + std::to_string(i) + "\n";
        writeFile(directory + "/" + name, bytes);
        // Set outright, since the mode given at creation would depend on the umask.
        chmod((directory + "/" + name).c_str(), runs ? 0755 : 0644);
        // A time of its own, before any run of the test.
        struct timespec times[2] = {{1000000000 + static_cast<time_t>(name.size()) * 3600, 0},
                                    {1000000000 + static_cast<time_t>(name.size()) * 3600, 0}};
        // Comes last because writing would change the time again. The time depends on the name's
        // length: "A.TXT" has five characters and gets 1000000000 + 5 * 3600 = 1000018000. These
        // are all even seconds, so the two-second steps of DOS times lose nothing.
        utimensat(AT_FDCWD, (directory + "/" + name).c_str(), times, 0);
    }
}

std::vector<std::string> plainNames(std::vector<std::string> names) {
    for (std::string& name : names) {
        if (!name.empty() && name.back() == '*') name.pop_back();
    }
    return names;
}

TEST(InProcess, ZipMembersLandAsUnzipLandsThem) {
    const std::vector<std::string> files = {"A.TXT", "RUN.SH*", "sub/deeper/DEEP.TXT", "b.doc"};
    // Each case changes one thing about how the archive is made or what is asked of it. "DEEP.TXT"
    // without its folders has to find sub/deeper/DEEP.TXT, and a name in small letters has to find
    // it with paths kept.
    struct Case {
        std::string what;
        std::vector<std::string> zip;  // the options; "stream" writes to a pipe
        std::vector<std::string> names;
        bool keepPaths = false;
    } cases[] = {
        {"deflated", {}, {}},
        {"stored", {"-0"}, {}},
        {"DOS times only", {"-X"}, {}},
        {"ZIP64", {"-fz"}, {}},
        {"data descriptors", {"stream"}, {}},
        {"paths kept", {}, {}, true},
        {"by name and mask", {}, {"DEEP.TXT", "*.SH"}},
        {"by a name in another case, paths kept", {}, {"sub/deeper/deep.txt"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        const std::string source = box.directory("source");
        makeFiles(source, files);
        const std::string archive = box.root() + "/MADE.ZIP";
        // Writing to a pipe, zip cannot go back to fill in sizes and CRC in the local header and
        // puts them behind the data instead. The `cat` makes sure its output is a pipe and not a
        // file it could seek in.
        if (!c.zip.empty() && c.zip.front() == "stream") {
            std::string command = "zip -q - ";
            for (const std::string& name : plainNames(files)) command += name + " ";
            run({"sh", "-c", command + "| cat > " + archive}, source);
        } else {
            std::vector<std::string> arguments = {"zip", "-q"};
            // An empty list leaves zip at its defaults. Otherwise "-0" stores without packing,
            // "-X" leaves out the extra fields and so the Unix times, and "-fz" forces ZIP64
            // records.
            arguments.insert(arguments.end(), c.zip.begin(), c.zip.end());
            arguments.push_back(archive);
            for (const std::string& name : plainNames(files)) arguments.push_back(name);
            run(arguments, source);
        }
        expectSameBothWays(box, "PKUNZIP", archive, c.names, c.keepPaths, true);
    }
}

TEST(InProcess, LzhMembersLandAsLhasaLandsThem) {
    const std::vector<std::string> files = {"A.TXT", "RUN.SH*", "sub/DEEP.TXT", "b.doc"};
    // jlha's one argument joins the command and its options: "a0" and "a1" choose the header
    // level, "ao6" and "ao7" the method, and "z" stores without packing.
    struct Case {
        std::string what, command;  // jlha's command and options
        std::vector<std::string> names;
        bool keepPaths = false;
    } cases[] = {
        {"lh5, level 2", "a", {}},
        {"lh5, level 0", "a0", {}},
        {"lh5, level 1", "a1", {}},
        {"lh6", "ao6", {}},
        {"lh7", "ao7", {}},
        {"lh0", "az", {}},
        {"paths kept", "a1", {}, true},
        {"by name and mask", "a", {"DEEP.TXT", "*.SH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox box;
        const std::string source = box.directory("source");
        makeFiles(source, files);
        const std::string archive = box.root() + "/MADE.LZH";
        std::vector<std::string> arguments = {"jlha", c.command, archive};
        for (const std::string& name : plainNames(files)) arguments.push_back(name);
        run(arguments, source);
        // The result of the jlha run is not looked at, so an archive that was not made is caught
        // here, before both ways could fail alike and compare as equal.
        ASSERT_TRUE(exists(archive));
        expectSameBothWays(box, "LHARC", archive, c.names, c.keepPaths, true);
    }
}

// Every fixture, flat and with paths kept: the same either way, whichever way it goes.
TEST(InProcess, FixturesLandAsTheToolsLandThem) {
    if (!exists(fixtures + "/zip")) GTEST_SKIP() << "no shared fixtures at " << fixtures;
    // The damaged ones too: whatever goes to the tool lands as the tool lands it.
    for (const std::string folder : {"zip", "lzh", "broken"}) {
        for (const auto& entry : std::filesystem::directory_iterator(fixtures + "/" + folder)) {
            // Put in small letters first, so that ".ZIP" and ".zip" go to the same program. Files
            // with other extensions are passed over.
            std::string extension = entry.path().extension().string();
            for (char& c : extension) c = static_cast<char>(std::tolower(c));
            const std::string program = extension == ".zip"                          ? "PKUNZIP"
                                        : extension == ".lzh" || extension == ".lzs" ? "LHARC"
                                                                                     : "";
            if (program.empty()) continue;
            for (bool keepPaths : {false, true}) {
                SCOPED_TRACE(entry.path().filename().string() + (keepPaths ? ", paths kept" : ""));
                Sandbox box;
                const std::string archive = box.root() + "/" + entry.path().filename().string();
                // The programs work on a copy in the sandbox, which leaves the shared fixture
                // alone.
                std::filesystem::copy_file(entry.path(), archive);
                static int n = 0;
                ++n;
                std::vector<std::string> arguments = {program == "LHARC" ? "x" : "-x", archive};
                Way own =
                    extract(box, "own" + std::to_string(n), program, arguments, false, keepPaths);
                Way tools =
                    extract(box, "tools" + std::to_string(n), program, arguments, true, keepPaths);
                // Nothing is said here about which way the program took. A damaged archive may
                // fail, but both runs must then fail with the same status and leave the same
                // files.
                EXPECT_EQ(own.outcome.status, tools.outcome.status)
                    << own.outcome.output << tools.outcome.output;
                EXPECT_EQ(own.landed, tools.landed) << own.outcome.output << tools.outcome.output;
            }
        }
    }
}

// A ZIP and an LZH of two members whose second has one byte of its stored data changed.
struct Damaged {
    std::string program, archive;
};
std::vector<Damaged> damagedArchives(Sandbox& box) {
    const std::string source = box.directory("source");
    writeFile(source + "/GOOD.TXT", "good bytes\n");
    writeFile(source + "/BAD.TXT", "these bytes get one changed\n");
    // Both archives are made without compression, so the text of BAD.TXT stands in them byte for
    // byte and can be found and changed below.
    run({"zip", "-q", "-0", box.root() + "/D.ZIP", "GOOD.TXT", "BAD.TXT"}, source);
    run({"jlha", "az", box.root() + "/D.LZH", "GOOD.TXT", "BAD.TXT"}, source);
    std::vector<Damaged> made;
    for (const auto& [program, name] :
         {std::pair<std::string, std::string>{"PKUNZIP", "D.ZIP"}, {"LHARC", "D.LZH"}}) {
        const std::string path = box.root() + "/" + name;
        std::string bytes = readFile(path);
        const size_t at = bytes.find("these bytes");
        // An archive that was not made or does not hold the text is left out; the caller notices
        // by the count of two.
        if (at == std::string::npos) continue;
        // A small 't' becomes a capital: the length and every offset stay the same, so the CRC is
        // what shows the damage.
        bytes[at] = 'T';
        writeFile(path, bytes);
        made.push_back({program, path});
    }
    return made;
}

TEST(InProcess, AMemberWhoseCrcFailsGoesToTheToolAndLandsNothingBad) {
    Sandbox box;
    std::vector<Damaged> archives = damagedArchives(box);
    ASSERT_EQ(archives.size(), 2u);
    for (const Damaged& d : archives) {
        SCOPED_TRACE(d.program);
        Way own = extract(box, "own" + d.program, d.program,
                          {d.program == "LHARC" ? "x" : "-x", d.archive}, false, false);
        // The failed CRC must send the archive to the real tool, whose mark then appears, and the
        // run must still end with an error.
        EXPECT_NE(own.outcome.output.find("tool ran"), std::string::npos) << own.outcome.output;
        EXPECT_NE(own.outcome.status, 0) << own.outcome.output;
        for (const auto& [name, landed] : own.landed) {
            // The changed text may not land under any name, and no ".zorbel" name may be left from
            // the attempt made before the tool was called.
            EXPECT_NE(landed.bytes, "These bytes get one changed\n") << name;
            EXPECT_EQ(name.find(".zorbel"), std::string::npos) << name;
        }
    }
}

TEST(InProcess, ATakenNameIsAskedForAndReplacedOnlyOnYes) {
    Sandbox box;
    const std::string source = box.directory("source");
    makeFiles(source, {"M1.TXT", "M2.TXT"});
    run({"zip", "-q", box.root() + "/T.ZIP", "M1.TXT", "M2.TXT"}, source);
    run({"jlha", "a", box.root() + "/T.LZH", "M1.TXT", "M2.TXT"}, source);
    // Kept to tell the archive's M1.TXT from the user's file after the run.
    const std::string fresh = readFile(source + "/M1.TXT");
    // The empty answer means that the input ends before anything is typed, which must count as no.
    struct Case {
        std::string program, archive, answer;
        bool replaced;
    } cases[] = {
        {"PKUNZIP", "T.ZIP", "y\n", true}, {"PKUNZIP", "T.ZIP", "n\n", false},
        {"PKUNZIP", "T.ZIP", "", false},   {"LHARC", "T.LZH", "y\n", true},
        {"LHARC", "T.LZH", "n\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " answered " + c.answer);
        const std::string here = box.directory("w" + std::to_string(++n));
        // The user's file, in another case: on DOS one name.
        writeFile(here + "/m1.txt", "the user's own\n");
        // Each case has its own directory below the sandbox's top, so "../T.ZIP" leads to the
        // archive.
        Outcome r = archiver(c.program, {c.program == "LHARC" ? "x" : "-x", "../" + c.archive},
                             here, c.answer);
        // The question names the file as it is on disk, not as the archive spells it.
        EXPECT_NE(r.output.find("Overwrite m1.txt (y/N)? "), std::string::npos) << r.output;
        // On yes, the new bytes go into m1.txt under its existing spelling. On a case-sensitive
        // file system a second file M1.TXT would be possible, and the check below rules it out.
        EXPECT_EQ(readFile(here + "/m1.txt"), c.replaced ? fresh : "the user's own\n");
        EXPECT_FALSE(exists(here + "/M1.TXT")) << r.output;
        // The user's file and M2.TXT, which lands whatever the answer was.
        EXPECT_EQ(entries(here).size(), 2u) << r.output;
    }
}

TEST(InProcess, TheUnpackingChildCanWriteNowhere) {
    Sandbox box;
    const std::string here = box.directory("w");
    writeFile(here + "/READ.TXT", "readable\n");
    // Opened before the fork, so the child holds the descriptor already. Confinement is meant to
    // leave such a file writable while new opens are refused.
    const int given = open((here + "/GIVEN").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(given, 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!archivers::confineToGivenFiles()) _exit(10);
        // Each check that goes wrong sets its own bit and the sum is the exit code: 34, or 2 + 32,
        // would mean that both the new file and the directory could be made.
        int fails = 0;
        // A file it was handed takes its bytes.
        if (write(given, "bytes", 5) != 5) fails |= 1;
        // EACCES is asked for, not just any failure, so that an open that fails for another reason
        // does not pass as a refusal.
        int made = open((here + "/NEW").c_str(), O_WRONLY | O_CREAT, 0600);
        if (made >= 0 || errno != EACCES) fails |= 2;
        int old = open((here + "/READ.TXT").c_str(), O_WRONLY);
        if (old >= 0 || errno != EACCES) fails |= 4;
        // Reading is refused as well, even of a file whose mode allows it: the child gets what it
        // needs through descriptors opened earlier.
        int read = open((here + "/READ.TXT").c_str(), O_RDONLY);
        if (read >= 0 || errno != EACCES) fails |= 8;
        if (unlink((here + "/READ.TXT").c_str()) == 0 || errno != EACCES) fails |= 16;
        if (mkdir((here + "/D").c_str(), 0700) == 0 || errno != EACCES) fails |= 32;
        // Run as root, it keeps no capability: the file stays the user's.
        if (fchown(given, 4242, 4242) == 0) fails |= 64;
        // _exit ends the child without exit handlers and without flushing the output buffers it
        // copied from the test process, which would otherwise print twice.
        _exit(fails);
    }
    close(given);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code to read, so that case fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 10) GTEST_SKIP() << "this kernel has no Landlock";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent confirms on disk what the child reported about itself: the handed file took its
    // bytes and nothing else changed.
    EXPECT_EQ(readFile(here + "/GIVEN"), "bytes");
    EXPECT_FALSE(exists(here + "/NEW"));
    EXPECT_FALSE(exists(here + "/D"));
    EXPECT_EQ(readFile(here + "/READ.TXT"), "readable\n");
}

// The first child of `parent`, 0 when it has none (yet).
pid_t childOf(pid_t parent) {
    // Linux lists here the children started by the process's main thread, as numbers with blanks
    // between them; the first one is taken.
    const std::string path =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    FILE* file = std::fopen(path.c_str(), "r");
    // The file is gone once the process has ended. That gives 0, as does an empty list, and the
    // caller simply asks again.
    if (file == nullptr) return 0;
    long pid = 0;
    if (std::fscanf(file, "%ld", &pid) != 1) pid = 0;
    std::fclose(file);
    return static_cast<pid_t>(pid);
}

TEST(InProcess, AKilledUnpackingLeavesNoFileAndNoTemporary) {
    if (!exists("/proc/self/task")) GTEST_SKIP() << "no /proc";
    Sandbox box;
    const std::string source = box.directory("source");
    // Many members of much unpacked data: the child runs long enough to be caught.
    writeFile(source + "/Z0", std::string(size_t{1} << 20, '\0'));
    std::vector<std::string> zip = {"zip", "-q", "-1", box.root() + "/BIG.ZIP"};
    // Z1 to Z127 are hard links to Z0, so the source takes 1 MiB on disk, while zip packs 128
    // members and the program has 128 MiB to write.
    for (int i = 0; i < 128; ++i) {
        const std::string name = "Z" + std::to_string(i);
        if (i > 0) link((source + "/Z0").c_str(), (source + "/" + name).c_str());
        zip.push_back(name);
    }
    run(zip, source);
    const std::string program = std::string(ZORBEL_ARCHIVERS_DIR) + "/PKUNZIP";
    bool caught = false;
    // Whether the child is seen in time is a race, so there are up to five tries, each in a
    // directory of its own, ending with the first catch.
    for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
        const std::string here = box.directory("w" + std::to_string(attempt));
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("-x"),
                                   const_cast<char*>("../BIG.ZIP"), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The program starts in the directory it unpacks into, and "../BIG.ZIP" is resolved from
        // there.
        posix_spawn_file_actions_addchdir_np(&actions, here.c_str());
        // Input is empty, so no question could be answered, and the output of a run that is to be
        // broken off is thrown away.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        for (;;) {
            // Looked for every 200 microseconds. The child is killed, not the program, because
            // what is tested is how the program cleans up after losing it.
            if (pid_t child = childOf(pid); child > 0) {
                kill(child, SIGKILL);
                caught = true;
                break;
            }
            // Without waiting, this notices a program that finished before a child was seen. It is
            // then already reaped, which is why the check below goes on to the next try without
            // another waitpid.
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!caught) continue;  // it ended first: try again
        waitpid(pid, &status, 0);
        // The program itself must end in the ordinary way and report an error, not die along with
        // its child.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0);
        // Members that were complete before the kill must be gone too, along with the temporaries.
        EXPECT_EQ(entries(here), std::vector<std::string>{});
    }
    // If no try caught the child, the checks above did not run, so the test fails and does not
    // pass on nothing.
    EXPECT_TRUE(caught) << "the unpacking child was never seen";
}

}  // namespace
}  // namespace archivers_test
