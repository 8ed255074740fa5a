// zorbel installed the way Linux programs are (cmake --install into a prefix) and run by a user
// who cannot write to the prefix, with DOS_DRIVES mapping only a BBS tree (or the default C=/):
// settings, help and the shell function that changes to where zorbel ended.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace {

namespace fs = std::filesystem;

std::string firstLine(const std::string& path) {
    std::string text = term::hostFileText(path);
    return text.substr(0, text.find("\r\n"));
}

std::string shellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        // Root can write anywhere: the run goes to `nobody` then. Anyone else keeps a prefix
        // without write permission for its bin.
        asRoot = geteuid() == 0;
        if (asRoot) {
            const passwd* user = getpwnam("nobody");
            if (user == nullptr || access("/usr/bin/setpriv", X_OK) != 0)
                GTEST_SKIP() << "no user nobody or no setpriv to run as a normal user";
            uid = user->pw_uid;
            gid = user->pw_gid;
        }
        ASSERT_EQ(chmod(box.root().c_str(), 0755), 0);
        prefix = box.directory("prefix");
        std::string install = shellQuoted(CMAKE_COMMAND) + " --install " +
                              shellQuoted(ZORBEL_BUILD_DIR) + " --prefix " + shellQuoted(prefix) +
                              " >" + shellQuoted(box.root() + "/install.log") + " 2>&1";
        ASSERT_EQ(std::system(install.c_str()), 0)
            << term::hostFileText(box.root() + "/install.log");
        for (const char* installed :
             {"bin/zorbel", "bin/tovlin", "share/zorbel/ZORBEL.HLP", "share/zorbel/zorbel.sh",
              "share/zorbel/zorbel.fish", "share/man/man1/zorbel.1", "share/man/man1/tovlin.1"})
            ASSERT_TRUE(fs::exists(prefix + "/" + installed)) << installed;
        ASSERT_FALSE(fs::exists(prefix + "/bin/ZORBEL.HLP"));
        if (!asRoot) {
            ASSERT_EQ(chmod((prefix + "/bin").c_str(), 0555), 0);
        }

        bbs = box.drive('C');
        ASSERT_TRUE(term::makeTree(
            bbs, {term::dir("FILES/UPLOAD"), term::textFile("FILES/UPLOAD/NEW.TXT", "new\r\n")}));
        bbs = fs::canonical(bbs).string();
        home = box.home();
        if (asRoot) {
            ASSERT_EQ(chown(home.c_str(), uid, gid), 0);
        }
    }

    // Runs `command` (the installed zorbel, or a shell) as the normal user.
    term::Options options(const std::vector<std::string>& command, const std::string& drives) {
        term::Options o;
        if (asRoot) {
            o.program = "/usr/bin/setpriv";
            o.arguments = {"--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
                           "--clear-groups", "--"};
        } else {
            o.program = command[0];
        }
        o.arguments.insert(o.arguments.end(), command.begin() + (asRoot ? 0 : 1), command.end());
        // Empty: the default table C=/, on which the prefix lies too.
        o.drives = drives;
        o.workingDirectory = bbs + "/FILES";
        o.environment = {{"PATH", prefix + "/bin:/usr/bin:/bin"},
                         {"HOME", home},
                         {"XDG_CONFIG_HOME", std::nullopt}};
        if (drives.empty()) o.environment.push_back({"DOS_DRIVES", std::nullopt});
        return o;
    }

    static testing::AssertionResult atCommandPrompt(term::Session& s) {
        return s.waitForText(23, "Enter command, F1 for help");
    }
    static testing::AssertionResult startAtCommandPrompt(term::Session& s, const term::Options& o) {
        if (!s.start(o)) return testing::AssertionFailure() << s.error();
        auto shown = s.waitForText(24, "Press any key to continue");
        if (!shown) return shown;
        s.type(" ");
        return testing::AssertionSuccess();
    }
    static testing::AssertionResult quit(term::Session& s) { return term::quitZorbel(s); }

    term::Sandbox box;
    bool asRoot = false;
    uid_t uid = 0;
    gid_t gid = 0;
    std::string prefix, bbs, home;
};

TEST_F(Installed, SettingsAndHelpAreKeptInTheUsersPlaces) {
    struct Case {
        const char* name;
        std::string drives;     // "@" for the BBS tree alone
        std::string xdgConfig;  // XDG_CONFIG_HOME below the sandbox, "" unset
        std::string expected;   // ZORBEL.DEF below the sandbox
    };
    const std::vector<Case> cases = {
        {"only the BBS tree mapped", "@", "", "home/.config/zorbel/ZORBEL.DEF"},
        {"the default C=/, prefix on the drive", "", "", "home/.config/zorbel/ZORBEL.DEF"},
        {"XDG_CONFIG_HOME set", "@", "home/xdg", "home/xdg/zorbel/ZORBEL.DEF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(home + "/.config");
        fs::remove_all(home + "/xdg");
        std::string defaults = box.root() + "/" + c.expected;
        std::string drives = c.drives == "@" ? "C=" + bbs : c.drives;
        term::Options o = options({prefix + "/bin/zorbel"}, drives);
        if (!c.xdgConfig.empty())
            o.environment.push_back({"XDG_CONFIG_HOME", box.root() + "/" + c.xdgConfig});

        // First run: the configuration screen, accepted, is saved where the user can write.
        term::Session s;
        ASSERT_TRUE(startAtCommandPrompt(s, o));
        ASSERT_TRUE(s.waitForText(2, "[ Zorbel Configuration Options ]"));
        s.ctrl('j');
        ASSERT_TRUE(s.waitForText(11, "Is this information correct?"));
        s.press(term::Key::Enter);
        ASSERT_TRUE(atCommandPrompt(s));
        EXPECT_EQ(firstLine(defaults), "README");
        struct stat info;
        ASSERT_EQ(stat(fs::path(defaults).parent_path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);

        // Help from the install's data directory.
        s.press(term::Key::F1);
        ASSERT_TRUE(s.waitForText(3, "[ Help ]"));
        s.press(term::Key::Esc);
        ASSERT_TRUE(s.waitUntil(
            [](const term::Session& t) {
                return t.rowText(3).find("[ Help ]") == std::string::npos;
            },
            "the help window to close"));

        // Alt-V saves too, without "Could not locate ZORBEL.EXE".
        s.alt('v');
        ASSERT_TRUE(s.waitForText(19, "Enter file viewer ==> "));
        s.type("less\r");
        ASSERT_TRUE(
            s.waitUntil([&defaults](const term::Session&) { return firstLine(defaults) == "less"; },
                        "ZORBEL.DEF to name the viewer less"));
        ASSERT_TRUE(atCommandPrompt(s));
        ASSERT_TRUE(quit(s));
        EXPECT_EQ(s.rawOutput().find("Could not locate"), std::string::npos);
        EXPECT_EQ(s.rawOutput().find("Error creating"), std::string::npos);

        // The next start takes the settings: no configuration screen.
        term::Session again;
        ASSERT_TRUE(startAtCommandPrompt(again, o));
        ASSERT_TRUE(atCommandPrompt(again));
        EXPECT_EQ(again.screenText().find("Configuration Options"), std::string::npos);
        again.alt('v');
        ASSERT_TRUE(again.waitForText(18, "[ Default: less ]"));
        again.type("\r");
        ASSERT_TRUE(atCommandPrompt(again));
        ASSERT_TRUE(quit(again));
    }
}

// The shell function runs zorbel and then changes to the directory zorbel ended in: the
// windows' directory, or with "Return to startup path on exit" the one it started in.
TEST_F(Installed, ShellFunctionChangesToWhereZorbelEnded) {
    struct Case {
        const char* name;
        const char* shell;
        const char* returnToStart;
        std::string expected;  // below the BBS tree
    };
    std::string temporary = box.directory("tmp");
    ASSERT_EQ(chmod(temporary.c_str(), 01777), 0);
    const std::vector<Case> cases = {
        {"sh, where the window was", "/bin/sh", "N", "/FILES/UPLOAD"},
        {"sh, back to the start path", "/bin/sh", "Y", "/FILES"},
        {"bash, where the window was", "/bin/bash", "N", "/FILES/UPLOAD"},
        {"fish, where the window was", "/usr/bin/fish", "N", "/FILES/UPLOAD"},
        {"fish, back to the start path", "/usr/bin/fish", "Y", "/FILES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (access(c.shell, X_OK) != 0) continue;
        std::string config = home + "/.config/zorbel";
        fs::create_directories(config);
        std::ofstream(config + "/ZORBEL.DEF", std::ios::binary)
            << "README\r\n\r\nC:\\FILES\\UPLOAD\\\r\nC:\\FILES\\UPLOAD\\\r\n\r\n\r\nN\r\n"
            << c.returnToStart << "\r\n0\r\n0\r\n0\r\n0\r\n";
        bool fish = std::string(c.shell).find("fish") != std::string::npos;
        std::string script = fish ? "source " + shellQuoted(prefix + "/share/zorbel/zorbel.fish") +
                                        "; zorbel; printf 'ended in [%s] %s\\n' \"$PWD\" "
                                        "(set -q ZORBEL_CWD_FILE; and echo set; or echo unset)"
                                  : ". " + shellQuoted(prefix + "/share/zorbel/zorbel.sh") +
                                        "; zorbel; printf 'ended in [%s] %s\\n' \"$PWD\" "
                                        "\"${ZORBEL_CWD_FILE-unset}\"";
        term::Options o = options({c.shell, "-c", script}, "C=" + bbs);
        o.environment.push_back({"TMPDIR", temporary});
        term::Session run;
        ASSERT_TRUE(startAtCommandPrompt(run, o));
        ASSERT_TRUE(atCommandPrompt(run));
        ASSERT_TRUE(run.waitForText(12, "UPLOAD"));
        ASSERT_TRUE(quit(run));
        EXPECT_NE(run.screenText().find("ended in [" + bbs + c.expected + "] unset"),
                  std::string::npos)
            << run.dump();
    }
    // Nothing left behind in the temporary directory the function used.
    for (const auto& entry : fs::directory_iterator(temporary))
        ADD_FAILURE() << "left behind: " << entry.path();
}

}  // namespace

// The installed zorbel finds its archiver programs in the install's libexec (no build tree
// beside it, no archivers on PATH): F2 extracts a member of a ZIP, a ZIP64, a LArc archive and a
// Windows self-extractor into the other window's directory.
TEST_F(Installed, ArchiversAreFoundInLibexec) {
    const std::string shared = std::string(ZORBEL_SHARED_FIXTURES) + "/archives/";
    if (!fs::is_directory(shared)) GTEST_SKIP() << "no shared fixtures at " << shared;
    ASSERT_TRUE(fs::is_directory(prefix + "/libexec/zorbel/archivers"));
    struct Case {
        const char* what;
        const char* archive;  // in C:\FILES\ARCS
        std::string fixture;  // below the shared archives; empty: made with zip here
        const char* member;   // what lands in C:\FILES\OUT
        const char* zipOption = "";
    };
    const std::vector<Case> cases = {
        {"ZIP", "T.ZIP", "", "NOTE.TXT"},
        {"ZIP64 (zip -fz)", "T64.ZIP", "", "NOTE.TXT", "-fz"},
        {"LArc", "GPL.LZS", "lzh/lhasa_larc333_lz5.lzs", "GPL-2"},
        {"a Windows self-extractor", "WINSFX.EXE", "sfx/lhasa_lhmelt_sfx_winsfx_213.exe", "gpl-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string arcs = bbs + "/FILES/ARCS", out = bbs + "/FILES/OUT";
        fs::remove_all(arcs);
        fs::remove_all(out);
        fs::create_directories(arcs);
        fs::create_directories(out);
        if (c.fixture.empty()) {
            std::ofstream(arcs + "/NOTE.TXT", std::ios::binary) << "note\r\n";
            std::string zip = "cd " + shellQuoted(arcs) + " && zip -q " + c.zipOption + " " +
                              c.archive + " NOTE.TXT && rm NOTE.TXT";
            ASSERT_EQ(std::system(zip.c_str()), 0);
        } else {
            fs::copy_file(shared + c.fixture, arcs + "/" + c.archive);
        }
        if (asRoot) {
            for (const std::string& d : {arcs, out}) {
                ASSERT_EQ(chown(d.c_str(), uid, gid), 0);
                for (const auto& f : fs::directory_iterator(d))
                    ASSERT_EQ(chown(f.path().c_str(), uid, gid), 0);
            }
        }
        // Settings in the user's place: the left window on the archive, the right one on OUT.
        fs::remove_all(home + "/.config");
        fs::create_directories(home + "/.config/zorbel");
        std::vector<std::string> defaults = term::firstRunDefaults();
        defaults[2] = "C:\\FILES\\ARCS";
        defaults[3] = "C:\\FILES\\OUT";
        {
            std::ofstream file(home + "/.config/zorbel/ZORBEL.DEF", std::ios::binary);
            for (const std::string& line : defaults) file << line << "\r\n";
        }
        if (asRoot) {
            for (const std::string& d :
                 {home + "/.config", home + "/.config/zorbel", home + "/.config/zorbel/ZORBEL.DEF"})
                ASSERT_EQ(chown(d.c_str(), uid, gid), 0);
        }
        term::Options o = options({prefix + "/bin/zorbel"}, "C=" + bbs);
        o.environment.push_back({"TZ", "UTC"});
        term::Session s;
        ASSERT_TRUE(startAtCommandPrompt(s, o));
        ASSERT_TRUE(atCommandPrompt(s));
        s.press(term::Key::End);  // the archive under the left window's cursor
        s.press(term::Key::Tab);
        s.press(term::Key::F2);
        ASSERT_TRUE(s.waitForText(23, "<Enter> selects file, <Esc> exits without selection"));
        s.press(term::Key::Ins);
        s.press(term::Key::Enter);
        ASSERT_TRUE(s.waitUntil(
            [](const term::Session& t) {
                return t.screenText().find("Press any key") != std::string::npos &&
                       t.rowText(0).find("[ Zorbel ]") == std::string::npos;
            },
            "the archiver's key wait"));
        s.type(" ");
        ASSERT_TRUE(atCommandPrompt(s));
        EXPECT_TRUE(fs::exists(out + "/" + c.member)) << s.dump();
        EXPECT_EQ(s.screenText().find("Error starting"), std::string::npos);
        ASSERT_TRUE(quit(s));
    }
}
