/*
 * Captures a child program's standard output, and turns archive listings in several text formats
 * into PeerMember records. The parsers share one shape: they walk the text line by line, let a
 * marker line or a matching row start a member, and fill it from that row or from the lines that
 * follow. They keep no state between calls and pass over lines they don't recognise, so headings
 * fall away. Numbers go through std::stoll, which throws when a value doesn't begin with one.
 */
#include "tests/archive/peer_tools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>

extern char** environ;

namespace archive_test {

// `status` stays -1 when the pipe or the start fails, and also when a signal ends the child;
// otherwise it is the exit code. `arguments` must not be empty, since its first string is the
// program to look up.
ProgramOutput runProgram(const std::vector<std::string>& arguments, const std::string& directory) {
    ProgramOutput out;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return out;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in the order added, before the program starts; the parent's own
    // descriptors are untouched.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    if (!directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, directory.c_str());
    std::vector<char*> argv;
    // The pointers borrow from `arguments`, which outlives the call. The array must end with a
    // null pointer.
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = -1;
    int started = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to give up its write end before reading: read() reports the end only when no
    // write end is open, so the loop below would otherwise never finish.
    close(pipeEnds[1]);
    char buffer[65536];
    ssize_t n;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0) out.text.append(buffer, size_t(n));
    close(pipeEnds[0]);
    // Without a started child, `child` may still be -1, and waitpid(-1) would wait for whatever
    // other child the process has.
    if (started != 0) return out;
    int status = 0;
    // Waiting comes after the output is drained. A child with more output than the pipe holds
    // blocks in its write, so waiting first could hang both sides.
    waitpid(child, &status, 0);
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Empty PATH entries are skipped rather than taken as the current directory, and an unset PATH
// gives false.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

namespace {

const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Strips blanks, tabs and carriage returns at both ends: "  a b\r" gives a = 2, b = 4 and so "a
// b". A string of nothing else gives "".
std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    size_t b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

}  // namespace

std::vector<PeerMember> parseUnzipVerbose(const std::string& text) {
    std::vector<PeerMember> members;
    std::istringstream lines(text);
    std::string line;
    bool nameNext = false;
    // The key ends at the first colon followed by white space, so the colons inside a clock time
    // stay in the value.
    const std::regex value(R"(^  (.+?):\s+(.*)$)");
    while (std::getline(lines, line)) {
        if (line.rfind("Central directory entry #", 0) == 0) {
            members.emplace_back();
            nameNext = true;
            std::getline(lines, line);  // the underline
            continue;
        }
        if (members.empty()) continue;
        PeerMember& m = members.back();
        // The name has no key of its own: it is the first line after the heading that is neither
        // blank nor a note on extra bytes. Such a note leaves nameNext set, so the search goes on.
        // Only the two columns of indent are cut, as a name may itself begin or end with blanks.
        if (nameNext && !trimmed(line).empty() && line.rfind("  There are an extra", 0) != 0) {
            m.name = line.substr(2);
            nameNext = false;
            continue;
        }
        std::smatch match;
        if (!std::regex_match(line, match, value)) continue;
        const std::string key = match[1], v = match[2];
        if (key == "compressed size") m.compressedSize = std::stoll(v);
        if (key == "uncompressed size") m.size = std::stoll(v);
        if (key == "32-bit CRC value (hex)") m.crc = std::stoll(v, nullptr, 16);
        if (key == "file last modified on (DOS date/time)") {
            int year = 0, day = 0;
            char month[4] = {};
            char clock[9] = {};
            // "2022 Feb 14 09:38:20" becomes "2022-02-14" and "09:38:20". The widths in the format
            // leave room for the terminators in month[4] and clock[9]. With fewer than four
            // fields, date and time stay "".
            if (std::sscanf(v.c_str(), "%d %3s %d %8s", &year, month, &day, clock) == 4) {
                int monthNumber = 0;
                for (int i = 0; i < 12; ++i) {
                    if (std::string(month) == months[i]) monthNumber = i + 1;
                }
                char iso[48];
                std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, monthNumber, day);
                m.date = iso;
                m.time = clock;
            }
        }
    }
    return members;
}

std::vector<PeerMember> parseNomarch(const std::string& text) {
    // name <tab> method <tab> packed size, size, date, time, CRC
    std::vector<PeerMember> members;
    // The method column starts with its number; the text after it, up to the tab, is dropped. The
    // time has no seconds.
    const std::regex row(
        R"(^(.*?)\s*\t(\d+)[^\t]*\t\s*(\d+)\s+(\d+)\s+(\d{4}-\d\d-\d\d)\s+(\d\d:\d\d)\s+([0-9A-Fa-f]{4})\s*$)");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        PeerMember p;
        p.name = m[1];
        p.method = m[2];
        p.compressedSize = std::stoll(m[3]);
        p.size = std::stoll(m[4]);
        p.date = m[5];
        p.time = m[6];
        p.crc = std::stoll(m[7], nullptr, 16);
        members.push_back(p);
    }
    return members;
}

std::vector<PeerMember> parseLsarJson(const std::string& text) {
    // lsar writes one key per line; an entry's keys come in no fixed order.
    std::vector<PeerMember> members;
    std::istringstream lines(text);
    std::string line;
    const std::regex pair(R"re(^\s*"([A-Za-z0-9]+)": (.*?),?$)re");
    bool inContents = false;
    int depth = 0;  // of objects and lists inside the contents list; members are at 1
    while (std::getline(lines, line)) {
        const std::string t = trimmed(line);
        if (line.find("\"lsarContents\"") != std::string::npos) {
            inContents = true;
            continue;
        }
        if (!inContents) continue;
        // Closing lines lower the depth. The bracket that ends the contents list arrives at depth
        // 0, takes it to -1 and so ends the reading.
        if (!t.empty() && (t[0] == '}' || t[0] == ']')) {
            if (--depth < 0) inContents = false;
            continue;
        }
        const bool opens = !t.empty() && (t.back() == '{' || t.back() == '[');
        if (t == "{" && depth == 0) members.emplace_back();
        std::smatch m;
        // Taken before the depth is raised: a key that opens a nested object or list is no plain
        // value, and the keys inside it are at depth 2 or more and are ignored.
        const bool memberKey = depth == 1 && !opens;
        if (opens) ++depth;
        if (members.empty() || !memberKey || !std::regex_match(line, m, pair)) continue;
        const std::string key = m[1], v = m[2];
        PeerMember& p = members.back();
        // Drops the first and last character, the quotes; escapes inside the string stay as
        // written.
        auto unquoted = [&] { return v.size() >= 2 ? v.substr(1, v.size() - 2) : v; };
        if (key == "XADFileName") p.name = unquoted();
        if (key == "XADFileSize") p.size = std::stoll(v);
        if (key == "XADCompressedSize") p.compressedSize = std::stoll(v);
        if (key == "XADLastModificationDate") {
            std::string stamp = unquoted();
            p.date = stamp.substr(0, 10);
            // The time takes characters 11 to 18, so the stamp needs at least 19.
            p.time = stamp.size() >= 19 ? stamp.substr(11, 8) : "";
        }
        if (key == "ZipCRC32" || key == "ARCCRC16" || key == "LHACRC16" || key == "ZooCRC16" ||
            key == "ARJCRC32" || key == "RARCRC32" || key == "RAR5CRC32") {
            p.crc = std::stoll(v) & 0xFFFFFFFF;  // lsar gives ARJ's as a signed number
        }
        if (key == "XADIsDirectory" && v != "0") p.directory = true;
        if (key == "XADIsEncrypted" && v != "0") p.encrypted = true;
    }
    return members;
}

std::vector<PeerMember> parse7zTechnical(const std::string& text) {
    // Blocks of "Key = value" lines; the members' blocks follow the line of ten dashes.
    std::vector<PeerMember> members;
    std::istringstream lines(text);
    std::string line;
    bool inMembers = false;
    while (std::getline(lines, line)) {
        // The archive's own block before this line can have a Path too, which would otherwise
        // count as a member.
        if (line == "----------") {
            inMembers = true;
            continue;
        }
        if (!inMembers) continue;
        // Splits at the first " = ", so "Path = a = b" keeps the name "a = b".
        const size_t equals = line.find(" = ");
        const std::string key = equals == std::string::npos ? "" : line.substr(0, equals);
        const std::string v = equals == std::string::npos ? "" : line.substr(equals + 3);
        if (key == "Path") members.emplace_back();
        if (members.empty() || key.empty()) continue;
        PeerMember& p = members.back();
        if (key == "Path") p.name = v;
        if (key == "Size" && !v.empty()) p.size = std::stoll(v);
        if (key == "Packed Size" && !v.empty()) p.compressedSize = std::stoll(v);
        if (key == "Modified" && v.size() >= 19) {
            p.date = v.substr(0, 10);
            p.time = v.substr(11, 8);
        }
        if (key == "CRC" && !v.empty()) p.crc = std::stoll(v, nullptr, 16);
        if (key == "Folder" && v == "+") p.directory = true;
        if (key == "Encrypted" && v == "+") p.encrypted = true;
    }
    return members;
}

std::vector<PeerMember> parseArjVerbose(const std::string& text) {
    // "001) NAME", then " REV HOST   ORIGINAL COMPRESSED RATIO YY-MM-DD HH:MM:SS ...".
    std::vector<PeerMember> members;
    const std::regex nameLine(R"(^(\d{3,})\) (.*)$)");
    const std::regex figures(
        R"(^\s*\d+ \S.*?\s+(\d+)\s+(\d+) [0-9.]+ (\d\d-\d\d-\d\d) (\d\d:\d\d:\d\d).*$)");
    std::istringstream lines(text);
    std::string line;
    // Set between a name line and its figures. It keeps a line of figures without a name from
    // reaching members.back() on an empty list, or from overwriting a member already filled.
    bool named = false;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_match(line, m, nameLine)) {
            members.emplace_back();
            members.back().name = m[2];
            named = true;
        } else if (named && std::regex_match(line, m, figures)) {
            PeerMember& p = members.back();
            p.size = std::stoll(m[1]);
            p.compressedSize = std::stoll(m[2]);
            p.date = m[3];  // the year within its century
            p.time = m[4];
            named = false;
        }
    }
    return members;
}

std::vector<PeerMember> parseLhasa(const std::string& text) {
    std::vector<PeerMember> members;
    // The size is the number just before the percentage. What follows the date and one blank is
    // the name, which may hold blanks itself.
    const std::regex row(R"(^\S.{0,30}?\s(\d+)\s+[0-9.*]+%\s+\w{3}\s+\d+\s+[0-9:]+\s(.*)$)");
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (line.rfind(" Total", 0) == 0 || !std::regex_match(line, m, row)) continue;
        PeerMember p;
        p.size = std::stoll(m[1]);
        p.name = m[2];
        members.push_back(p);
    }
    return members;
}

}  // namespace archive_test
