// Other programs that list archives, run without a shell, and their listings read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace archive_test {

struct ProgramOutput {
    int status = -1;
    std::string text;  // standard output
};
// Starts the program found along PATH with the arguments, in `directory` when given.
ProgramOutput runProgram(const std::vector<std::string>& arguments,
                         const std::string& directory = "");
bool onPath(const std::string& program);

// One member as a listing program reports it. -1 and "" where it reports nothing.
struct PeerMember {
    std::string name;
    int64_t size = -1, compressedSize = -1;
    std::string date;    // "YYYY-MM-DD"
    std::string time;    // "HH:MM" or "HH:MM:SS"
    int64_t crc = -1;    // the member's CRC as the program reports it
    std::string method;  // nomarch: the method number
    bool directory = false, encrypted = false;
};
std::vector<PeerMember> parseUnzipVerbose(const std::string& text);  // unzip -Zv
std::vector<PeerMember> parseNomarch(const std::string& text);       // nomarch -lv
std::vector<PeerMember> parseLsarJson(const std::string& text);      // lsar -j
std::vector<PeerMember> parseLhasa(const std::string& text);         // lhasa l: names, sizes
std::vector<PeerMember> parse7zTechnical(const std::string& text);   // 7z l -slt
// arj v: names, sizes, the date as "YY-MM-DD" and the time; no CRC.
std::vector<PeerMember> parseArjVerbose(const std::string& text);

}  // namespace archive_test
