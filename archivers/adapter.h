// The archiver programs zorbel starts (PKZIP, LHARC, ARC ...), done with Debian's tools.
// Every name from zorbel or from an archive is data: it reaches a tool as one argument of an
// argument vector, and extraction lands files in the current directory under their last part.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace archivers {

// What zorbel passes: program name, switch, archive, then names or one mask.
struct Invocation {
    std::string program;
    std::string command;  // the switch, "" when none was given
    std::string archive;
    std::vector<std::string> names;
};

// Runs the program of that upper-case name; the exit status.
int runProgram(const std::string& program, const std::vector<std::string>& arguments);

// One program per family; each returns its exit status.
int pkzip(const Invocation& call);
int pkunzip(const Invocation& call);
int zip2exe(const Invocation& call);
int lharc(const Invocation& call);
int arcFamily(const Invocation& call);  // ARC, PAK, PKARC, PKXARC
int zoo(const Invocation& call);
int sez(const Invocation& call);
int readme(const Invocation& call);

// --- names (names.cpp) ---

// The switch without a leading '-' or '/', upper-cased: "-a", "A", "/a" all give "A".
std::string switchLetter(const std::string& text);
bool hasWildcard(const std::string& name);
// DOS wildcard match, case-insensitive, on the name split at its last dot.
bool dosMatch(const std::string& mask, const std::string& name);
// A stored name with '\' as '/', no drive, and no empty, "." or ".." parts: "../x" gives "x",
// "C:\SUB\X" gives "SUB/X".
std::string normalizedName(const std::string& stored);
// The part after the last separator of the normalized name ("" when nothing is left).
std::string lastPart(const std::string& stored);
bool sameName(const std::string& a, const std::string& b);  // case-insensitive
// The archive name with `extension` (".ZIP") appended when its last part has no dot.
std::string withExtension(const std::string& archive, const std::string& extension);
// A name as it may be written to the terminal: bytes below 32 and DEL as '?'.
std::string shown(const std::string& name);

// The members chosen by the arguments: an argument naming a member (case-insensitively, paths
// normalized) takes that member only, even when it holds wildcard characters; otherwise a
// wildcard argument is a DOS mask on the members' last parts, and a plain one takes the members
// of that last part. `landAs` is the name a chosen member lands under: the last part of the
// argument as typed where the argument named it, the member's own last part where a mask
// chose it.
struct Choice {
    size_t member;
    std::string landAs;
};
// Arguments that choose nothing go to `unmatched`. A tool that keeps a stored path in one
// name ("../UP" as ".._UP") still has its member found by the stored name.
std::vector<Choice> chooseMembers(const std::vector<std::string>& members,
                                  const std::vector<std::string>& arguments,
                                  std::vector<std::string>* unmatched = nullptr);
// Says "no member matches" for each; true when there was one.
bool reportUnmatched(const std::string& program, const std::vector<std::string>& unmatched);

// --- the host (host.cpp) ---
// The adapters keep their own search and start rather than the DOS layer's: they are plain
// Linux programs without drives, handles or a terminal to hand over, and the DOS layer would
// turn a name that looks like a rooted DOS path ("C:X", "\X") into a host path.

// A tool found along the absolute entries of PATH; "" when none.
std::string findTool(const std::string& name);
// Starts the tool found along PATH with `arguments` (argv[0] included), in `directory` when
// given, and waits. The exit status, 127 when it could not be started. `output`, when given,
// receives its standard output.
int runTool(const std::vector<std::string>& arguments, const std::string& directory = "",
            std::string* output = nullptr);
// Runs `body` with Ctrl-C and Ctrl-\ ignored by this program (a child started inside gets them
// back), so that the tool acts on them and the program goes on to clean up; returns its result.
int ignoringInterrupts(const std::function<int()>& body);
// Says which tool is missing and returns the exit status for it.
int toolMissing(const std::string& program, const std::string& tool, const std::string& package);
// Says that Linux has no tool for what was asked and returns the exit status for it.
int notOnLinux(const std::string& program, const std::string& what);
int usage(const std::string& program, const std::string& switches);
// One line to standard error, prefixed with the program's name.
void complain(const std::string& program, const std::string& text);

std::string currentDirectory();
std::string absolute(const std::string& path);
bool isRegularFile(const std::string& path);                // follows links
bool exists(const std::string& path);                       // the name itself, links not followed
bool sameFile(const std::string& a, const std::string& b);  // one file by two names
// Every name of the current directory but "." and "..", sorted.
std::vector<std::string> currentDirectoryEntries();
// Regular files of the current directory, sorted, hidden (dot) names left out.
std::vector<std::string> currentDirectoryFiles();
// "y" or "Y" typed at the question; no on end of input.
bool askYes(const std::string& question);
std::string readWholeFile(const std::string& path, bool& ok);
bool makeExecutable(const std::string& path);
void removeFile(const std::string& path);
bool moveFile(const std::string& from, const std::string& to);  // a rename; never copies
// A name that a tool cannot take for an option: "./-x" for "-x".
std::string asOperand(const std::string& name);

// --- member lists read from the archive itself (member_lists.cpp) ---

bool zipMemberNames(const std::string& path, std::vector<std::string>& names);
struct ArcEntry {
    std::string name;
    int method = 0;
};
// ARC and PAK members up to the end mark.
bool arcMembers(const std::string& path, std::vector<ArcEntry>& members);

// --- files the add programs get (add_names.cpp) ---

// The files named by the arguments: a name of the current directory (exact, else
// case-insensitive; of a name with a directory part, its last part), or a DOS mask over its
// files. Names that match nothing are reported. The archive itself is never among them.
std::vector<std::string> filesToAdd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& archive);

// --- extraction through a staging directory (staging.cpp) ---

// Runs the tool in a fresh directory inside the current one, where it extracts everything,
// then moves the chosen regular files up under their landing names, asking before one
// replaces a file. Links and devices are never moved; the staging directory is removed.
// `toolArguments` gets the staging directory's path as "{}" wherever it appears. When the
// tool ends with a status above `worstKept` (its warnings), nothing is moved: a member it
// failed on may be written wrong.
int extractThroughStaging(const std::string& program, const std::vector<std::string>& toolArguments,
                          bool runInStaging, const std::vector<std::string>& names,
                          int worstKept = 0);

}  // namespace archivers
