/*
 * Checks how dos:: starts other programs: exit statuses, failed starts, the search through PATH
 * and the adapter directory, the text given to the command interpreter, and the environment a
 * child gets. The Children fixture builds a host tree, mounts its c directory as drive C and
 * installs a record script that dumps its arguments to a file, which recorded() reads back. The
 * environment, the hooks and the adapter directory outlive a single test, so the fixture resets
 * them around each one. PATH and RECORD start out unset, so a test that needs them calls usePath
 * first.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/dos/temp_tree.h"

namespace {

using dostest::TempTree;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
  public:
    // The old value is copied before the variable changes, because setenv and unsetenv may
    // invalidate the pointer that getenv returned. A null value unsets the variable for the test.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Restores from the saved copy, so it also undoes later setenv and unsetenv calls that a test
    // makes on the same name.
    ~ScopedEnv() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

  private:
    std::string name_, old_;
    // Tells a variable that was set to an empty text from one that was not set; old_ counts only
    // when this is true.
    bool had_ = false;
};

class Children : public ::testing::Test {
  protected:
    // The mixed case of Sub and File.TXT matters: tests ask for SUB, sub and FILE.TXT and expect
    // the host's spelling back.
    void SetUp() override {
        tree.dir("c");
        tree.dir("c/Sub");
        tree.file("c/Sub/File.TXT");
        tree.dir("bin");
        tree.dir("adapters");
        // Writes each argument, NUL-terminated, to the file named by RECORD.
        script("bin/record", "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$RECORD\"\n");
        // Relative DOS names start at c after this. The bin and adapters directories lie beside c,
        // apart from what children write into their current directory.
        dostest::mount("C=" + tree.path("c"), tree.path("c"));
        dos::setAdapterDirectory(tree.path("adapters"));
        dos::setChildHooks(nullptr, nullptr);
    }
    // Tests install hooks that capture their own locals by reference, so a hook left behind would
    // refer to variables that no longer exist.
    void TearDown() override {
        dos::setChildHooks(nullptr, nullptr);
        dos::setAdapterDirectory("");
    }
    // The chmod is needed because tree.file alone leaves the file without execute permission,
    // which StartFailures uses for its notexec case.
    void script(const std::string& relative, const std::string& body) {
        tree.file(relative, "#!/bin/sh\n" + body);
        chmod(tree.path(relative).c_str(), 0755);
    }
    // Splits record.out at the zero byte that ends each argument, so empty arguments survive:
    // one\0two\0\0 gives "one", "two" and "". The script truncates the file on each run, so only
    // the latest run is seen. An empty file and a missing one both give an empty vector.
    std::vector<std::string> recorded() {
        std::string bytes = tree.read("record.out");
        std::vector<std::string> arguments;
        size_t start = 0;
        for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
            arguments.push_back(bytes.substr(start, end - start));
        }
        return arguments;
    }
    TempTree tree;
    // These members are built before SetUp and destroyed after TearDown, so the caller's own
    // values do not leak into a test and come back after it.
    ScopedEnv path{"PATH", nullptr};
    ScopedEnv record{"RECORD", nullptr};
    ScopedEnv comspec{"COMSPEC", nullptr};
    ScopedEnv shell{"SHELL", nullptr};

    // RECORD goes along with PATH because the record script, running as a child, takes its output
    // file from there.
    void usePath(const std::string& value) {
        setenv("PATH", value.c_str(), 1);
        setenv("RECORD", tree.path("record.out").c_str(), 1);
    }
};

// A child ended by a signal reports 128 plus the signal number: sh kills itself with signal 9 in
// the last case, which gives 137.
TEST_F(Children, ExitStatusOfAChild) {
    usePath(tree.path("bin") + ":/usr/bin:/bin");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"true"}, 0},
        {{"sh", "-c", "exit 3"}, 3},
        {{"sh", "-c", "exit 255"}, 255},
        {{"sh", "-c", "kill -9 $$"}, 128 + 9},
    };
    for (const Case& c : cases) EXPECT_EQ(dos::spawnProgram(c.args), c.status) << c.args.back();
}

TEST_F(Children, StartFailures) {
    usePath(tree.path("bin") + ":/usr/bin:/bin");
    tree.file("bin/badinterp", "#!/no/such/interpreter\n");
    chmod(tree.path("bin/badinterp").c_str(), 0755);
    tree.file("bin/notexec", "#!/bin/sh\n");
    // Both hooks raise one counter, so an odd total would mean a before hook without its after
    // hook. Whether a failed start calls the hooks at all is left open.
    int hooks = 0;
    dos::setChildHooks([&] { ++hooks; }, [&] { ++hooks; });
    for (const char* program : {"no-such-program", "badinterp", "notexec"}) {
        EXPECT_EQ(dos::spawnProgram({program}), -1) << program;
        EXPECT_EQ(dos::lastError(), dos::errFileNotFound) << program;
    }
    EXPECT_EQ(dos::spawnProgram({}), -1);
    // The command true exists, but the interpreter named by COMSPEC does not, so the failure is
    // that of starting the interpreter.
    setenv("COMSPEC", "/no/such/shell", 1);
    EXPECT_EQ(dos::runCommand("true"), -1);
    EXPECT_EQ(dos::lastError(), dos::errFileNotFound);
    EXPECT_EQ(hooks % 2, 0);  // never left in the middle
}

TEST_F(Children, HooksRunAroundEveryChild) {
    usePath("/usr/bin:/bin");
    std::vector<std::string> events;
    // Each event notes whether c/ran exists at that moment. That places the hooks around the
    // child: touch makes the file between before:0 and after:1, rm removes it between before:1 and
    // after:0.
    dos::setChildHooks([&] { events.push_back("before:" + std::to_string(tree.exists("c/ran"))); },
                       [&] { events.push_back("after:" + std::to_string(tree.exists("c/ran"))); });
    EXPECT_EQ(dos::spawnProgram({"touch", "ran"}), 0);
    EXPECT_EQ(dos::runCommand("rm ran"), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"before:0", "after:1", "before:1", "after:0"}));
}

TEST_F(Children, ProgramsComeFromPathThenAdaptersNeverTheCurrentDirectory) {
    // The upload scripts exit with 7, 0 and later 5, so the status alone tells which directory the
    // started one came from.
    script("c/Sub/upload", "exit 7\n");  // a file in a browsed directory
    script("adapters/upload", "exit 0\n");
    script("adapters/PKUNZIP", "exit 0\n");
    script("adapters/lharc", "exit 0\n");
    ASSERT_TRUE(dos::changeDirectory("SUB"));
    // An empty PATH entry or a dot conventionally means the current directory, and Sub is relative
    // to it. The current directory holds an executable upload here, so honouring such an entry
    // would give status 7 and not 0.
    for (const char* searched : {"", ":", ".", "::.:", "Sub:."}) {
        usePath(searched);
        EXPECT_EQ(dos::findProgram("upload"), tree.path("adapters/upload")) << searched;
        EXPECT_EQ(dos::spawnProgram({"upload"}), 0) << searched;
    }
    usePath(tree.path("bin"));
    script("bin/upload", "exit 5\n");
    EXPECT_EQ(dos::findProgram("upload"), tree.path("bin/upload"));  // PATH first
    EXPECT_EQ(dos::findProgram("PKUNZIP"), tree.path("adapters/PKUNZIP"));
    // Adapters are matched regardless of case, and the result keeps the spelling of the file.
    EXPECT_EQ(dos::findProgram("LHARC"), tree.path("adapters/lharc"));
    EXPECT_EQ(dos::findProgram("File.TXT"), "");  // not executable, and not searched here
    EXPECT_EQ(dos::findProgram("missing"), "");
    // With PATH unset, and not just empty, the search falls back on default directories, /bin
    // among them.
    unsetenv("PATH");
    EXPECT_EQ(dos::findProgram("sh"), "/bin/sh");
}

// A command line finds the adapters as a started program does: its PATH is the user's
// absolute entries, then the adapter directory, and never names the current directory.
TEST_F(Children, InterpreterPathEndsWithTheAdaptersAndNeverMeansTheCurrentDirectory) {
    script("c/Sub/PKUNZIP", "touch pwned\n");  // a file in a browsed upload directory
    script("adapters/PKUNZIP", "echo adapter > ran.txt\n");
    ASSERT_TRUE(dos::changeDirectory("SUB"));
    struct Case {
        std::string path;
        std::string shown;
    };
    // The second PATH loses the dot, the two empty entries and the relative Sub, while the rest
    // keeps its order, so both cases show the same text.
    const Case cases[] = {
        {"/usr/bin:/bin", "/usr/bin:/bin:" + tree.path("adapters")},
        {".:/usr/bin::Sub:/bin:", "/usr/bin:/bin:" + tree.path("adapters")},
    };
    for (const Case& c : cases) {
        usePath(c.path);
        // The interpreter itself looks up PKUNZIP here, through the PATH that printf has just
        // written out. The adapter leaves ran.txt, the script in the current directory would leave
        // pwned.
        EXPECT_EQ(dos::runCommand("printf %s \"$PATH\" > path.txt; PKUNZIP"), 0) << c.path;
        EXPECT_EQ(tree.read("c/Sub/path.txt"), c.shown) << c.path;
        EXPECT_EQ(tree.read("c/Sub/ran.txt"), "adapter\n") << c.path;
        EXPECT_FALSE(tree.exists("c/Sub/pwned")) << c.path;
    }
    EXPECT_EQ(std::getenv("PATH"), cases[1].path);  // our own PATH is left alone
}

TEST_F(Children, InstalledAdaptersBesideTheProgramElseInLibexec) {
    tree.dir("inst");
    tree.dir("inst/bin");
    tree.dir("inst/libexec");
    tree.dir("inst/libexec/zorbel");
    tree.dir("inst/libexec/zorbel/archivers");
    tree.dir("build");
    tree.dir("build/bin");
    tree.dir("build/bin/archivers");
    tree.dir("plain");
    tree.file("plain/archivers");
    EXPECT_EQ(dos::installedAdapterDirectory(tree.path("build/bin")),
              tree.path("build/bin/archivers"));
    // The result keeps its /../ unresolved, so it does not equal a normalized path to the same
    // directory.
    EXPECT_EQ(dos::installedAdapterDirectory(tree.path("inst/bin")),
              tree.path("inst/bin") + "/../libexec/zorbel/archivers");
    EXPECT_EQ(dos::installedAdapterDirectory(tree.path("plain")), "");  // a file, no directory
    EXPECT_EQ(dos::installedAdapterDirectory("relative/bin"), "");
    EXPECT_EQ(dos::installedAdapterDirectory(""), "");
    // The value depends on where the test program lies, so only its form is checked: not empty,
    // and absolute.
    EXPECT_FALSE(dos::runningProgramDirectory().empty());
    EXPECT_EQ(dos::runningProgramDirectory()[0], '/');
}

TEST_F(Children, ChildStartsInTheCurrentDirectory) {
    usePath("/usr/bin:/bin");
    ASSERT_TRUE(dos::changeDirectory("sub"));
    EXPECT_EQ(dos::runCommand("pwd > where.txt"), 0);
    EXPECT_EQ(tree.read("c/Sub/where.txt"), tree.path("c/Sub") + "\n");
}

TEST_F(Children, NamesReachTheCommandAsDataUnchanged) {
    usePath(tree.path("bin") + ":/usr/bin:/bin");
    const std::string names[] = {
        "plain.txt",
        "with blank.txt",
        "semi;colon.txt",
        "$(touch pwned).txt",
        "`touch pwned`",
        "quote'single.txt",
        "quote\"double.txt",
        "-leading-dash",
        "\xc3\xa9t\xc3\xa9 \x81\xfe.txt",
        "a\\b.txt",
        "star*.?",
        "> NUL",
        "C:X.TXT",
        "\\SUB",
        "c:\\sub\\file.txt",
    };
    // The name travels as $1 beside the command text, so the shell does not parse it. Names that
    // look like DOS paths stay as they are too, c:\sub\file.txt included, although spawnProgram
    // turns such arguments into host paths.
    for (const std::string& name : names) {
        EXPECT_EQ(dos::runCommand("record \"$1\"", {name}), 0) << name;
        EXPECT_EQ(recorded(), std::vector<std::string>{name}) << name;
    }
    EXPECT_FALSE(tree.exists("c/pwned"));
    EXPECT_EQ(dos::runCommand("record \"$@\"", {"one", "two words", ""}), 0);
    EXPECT_EQ(recorded(), (std::vector<std::string>{"one", "two words", ""}));
}

TEST_F(Children, InterpreterIsComspecWithTheTextAndNamesAsPositionalArguments) {
    usePath("/usr/bin:/bin");
    // With record as the interpreter, the argument list built by runCommand can be read back: the
    // text after -c, then sh as $0, then the names from $1 on. NUL has already become /dev/null by
    // then.
    setenv("COMSPEC", tree.path("bin/record").c_str(), 1);
    EXPECT_EQ(dos::runCommand("VIEWER \"$1\" > NUL", {"x y.txt"}), 0);
    EXPECT_EQ(recorded(),
              (std::vector<std::string>{"-c", "VIEWER \"$1\" > /dev/null", "sh", "x y.txt"}));
}

TEST_F(Children, DosPathsAreHandedOverAsHostPaths) {
    usePath(tree.path("bin"));
    // Arguments that begin with a drive or a backslash are translated. Sub\File.TXT is passed on
    // as it stands, although it names an existing file.
    EXPECT_EQ(dos::spawnProgram(
                  {"record", "C:\\SUB\\FILE.TXT", "\\sub", "-x", "Sub\\File.TXT", "plain name"}),
              0);
    EXPECT_EQ(recorded(), (std::vector<std::string>{tree.path("c/Sub/File.TXT"), tree.path("c/Sub"),
                                                    "-x", "Sub\\File.TXT", "plain name"}));
}

TEST_F(Children, NulRedirectionMeansDevNull) {
    usePath("/usr/bin:/bin");
    struct Case {
        const char* command;
        const char* output;  // what out.txt holds afterwards, "" when it must not exist
    };
    // NUL counts in either case, with or without a colon or a blank before it, and after <, >, >>
    // and 2>. Inside quotes, or as the start of NULL.TXT, it is ordinary text.
    const Case cases[] = {
        {"echo hi > NUL", ""},
        {"echo hi >nul", ""},
        {"echo hi >> NUL 2>NUL", ""},
        {"cat < NUL > out.txt", ""},
        {"echo 'a > NUL' > out.txt", "a > NUL\n"},
        {"echo \"b >NUL\" > out.txt", "b >NUL\n"},
        {"echo c > NULL.TXT; cat NULL.TXT > out.txt", "c\n"},
        {"echo d >NUL: ; echo e > out.txt", "e\n"},
    };
    for (const Case& c : cases) {
        // Without this, a case that expects "" could read what the case before it wrote.
        unlink(tree.path("c/out.txt").c_str());
        EXPECT_EQ(dos::runCommand(c.command), 0) << c.command;
        EXPECT_FALSE(tree.exists("c/NUL") || tree.exists("c/nul") || tree.exists("c/NUL:"))
            << c.command;
        EXPECT_EQ(tree.read("c/out.txt"), c.output) << c.command;
    }
}

TEST_F(Children, ShellIsShellElseBinSh) {
    setenv("SHELL", tree.path("bin/record").c_str(), 1);
    usePath("/usr/bin:/bin");
    EXPECT_EQ(dos::runShell(), 0);
    // SHELL names record, so an empty list means it got no arguments. The check for the file is
    // what shows that it ran.
    EXPECT_TRUE(recorded().empty());
    EXPECT_TRUE(tree.exists("record.out"));
}

// A child's environment: each given variable replaces the one of its name, and only that one.
TEST(ChildEnvironment, GivenVariablesReplaceTheirNamesOnly) {
    // One name is the start of the other, so comparing without the "=" would drop ZORBEL_T_AB when
    // ZORBEL_T_A is given.
    ScopedEnv a{"ZORBEL_T_A", "old"};
    ScopedEnv ab{"ZORBEL_T_AB", "keep"};
    ScopedEnv b{"ZORBEL_T_B", nullptr};
    struct Case {
        const char* what;
        std::vector<std::string> given;
        std::vector<std::string> ours;  // of the variables named ZORBEL_T_*, in order
    };
    const Case cases[] = {
        {"nothing given", {}, {"ZORBEL_T_A=old", "ZORBEL_T_AB=keep"}},
        {"one replaced, its longer namesake kept",
         {"ZORBEL_T_A=new"},
         {"ZORBEL_T_AB=keep", "ZORBEL_T_A=new"}},
        {"the longer one replaced, the shorter kept",
         {"ZORBEL_T_AB=x"},
         {"ZORBEL_T_A=old", "ZORBEL_T_AB=x"}},
        {"a new one and an empty value",
         {"ZORBEL_T_B=1", "ZORBEL_T_A="},
         {"ZORBEL_T_AB=keep", "ZORBEL_T_B=1", "ZORBEL_T_A="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> ours;
        for (const std::string& v : dos::environmentWith(c.given))
            if (v.starts_with("ZORBEL_T_")) ours.push_back(v);
        // The order of a setenv'd pair in ours is the C library's: compare the kept ones as a
        // set, the given ones (always last) in order.
        const size_t kept = ours.size() - std::min(ours.size(), c.given.size());
        // Only the kept part is sorted. In the last case three entries come back and two were
        // given, so kept is 1; the min stops the subtraction from wrapping when fewer come back
        // than were given.
        std::sort(ours.begin(), ours.begin() + static_cast<long>(kept));
        EXPECT_EQ(ours, c.ours);
    }
}

}  // namespace
