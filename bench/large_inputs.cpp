// Time and peak memory of large inputs, each case in a process of its own:
//   help N     the help window on a category of N megabytes in one page, a link on every line
//   defaults N reading the settings from a ZORBEL.DEF of twelve lines and N megabytes behind them
// Prints one line per case: what, milliseconds, peak resident kilobytes of that process.
//   large_inputs [help 1] [help 2] [defaults 100] ...   (no arguments: help 1, help 2,
//   defaults 100)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "config/defaults_file.h"
#include "config/settings.h"
#include "platform/dos/dos.h"
#include "platform/kit/headless.h"
#include "platform/kit/help.h"
#include "platform/kit/kit.h"

namespace {

void put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A help file with category 1 "Big": one page of `megabytes` of text, a link on every line.
void writeHelpFile(const std::string& path, int megabytes) {
    std::string index = "*I\r\n";
    const uint32_t textOffset = static_cast<uint32_t>(index.size() + 2 * 36);
    put16(index, 1);
    std::string name = "Big";
    name.resize(30, '\0');
    index += name;
    put32(index, textOffset);
    index += std::string(32, '\0');
    put32(index, 0xFFFFFFFFu);
    std::ofstream out(path, std::ios::binary);
    out << index;
    const std::string line = "A line of help text that points to ^Big^ and goes on a bit.\r\n";
    const size_t lines = static_cast<size_t>(megabytes) * 1024 * 1024 / line.size();
    for (size_t i = 0; i < lines; ++i) out << line;
    out << "*E\r\n";
}

void writeDefaults(const std::string& path, int megabytes) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "README\r\nC:\\TMP\\\r\n\r\n\r\n\r\n\r\nN\r\nN\r\n0\r\n0\r\n0\r\n0\r\n";
    }
    std::filesystem::resize_file(
        path, std::filesystem::file_size(path) + static_cast<uintmax_t>(megabytes) * 1024 * 1024);
}

bool runCase(const std::string& what, int megabytes, const std::string& dir) {
    std::string error;
    if (!dos::initDrivesFrom("C=" + dir, dir, error)) return false;
    if (what == "help") {
        writeHelpFile(dir + "/BIG.HLP", megabytes);
        kit::headless::start();
        kit::startHelp("C:\\BIG.HLP", kit::keyF1, kit::HelpAttributes{});
        kit::setHelpCategory(1);
        kit::headless::typeKeys({kit::keyEsc});
        const auto start = std::chrono::steady_clock::now();
        kit::showHelp();
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        std::printf("help %d MB: %lld ms", megabytes, static_cast<long long>(ms));
        return true;
    }
    if (what == "defaults") {
        writeDefaults(dir + "/ZORBEL.DEF", megabytes);
        config::Settings settings;
        config::VideoNumbers video;
        const auto start = std::chrono::steady_clock::now();
        const bool read = config::readDefaultsFile("C:\\ZORBEL.DEF", settings, video);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        std::printf("ZORBEL.DEF of %d MB: %lld ms%s", megabytes, static_cast<long long>(ms),
                    read && settings.viewerCommand == "README" ? "" : " (not read!)");
        return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, int>> cases;
    for (int i = 1; i + 1 < argc; i += 2) cases.emplace_back(argv[i], std::atoi(argv[i + 1]));
    if (cases.empty()) cases = {{"help", 1}, {"help", 2}, {"defaults", 100}};
    char pattern[] = "/tmp/zorbel-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const std::string dir = pattern;
    int failures = 0;
    for (const auto& [what, megabytes] : cases) {
        std::fflush(stdout);
        const pid_t child = fork();
        if (child == 0) {
            const bool ok = runCase(what, megabytes, dir);
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf(", peak %ld KB\n", usage.ru_maxrss);
            std::fflush(stdout);
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("%s %d: failed\n", what.c_str(), megabytes);
            ++failures;
        }
    }
    std::filesystem::remove_all(dir);
    return failures == 0 ? 0 : 1;
}
