// The archiver programs zorbel starts (PKZIP, LHARC, ARC ...), done with Debian's tools.
// Every name from zorbel or from an archive is data: it reaches a tool as one argument of an
// argument vector, and extraction lands files in the current directory under their last part.
#pragma once

#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/archive.h"
#include "archive/byte_source.h"
#include "archive/member_bytes.h"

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
int arj(const Invocation& call);
int rar(const Invocation& call);

// T (PKUNZIP -t): every member of the archive checked by the kind's tool, nothing written
// (test_archive.cpp). `extension` completes an archive named without one.
enum class ArchiveFamily { zip, lzh, arc, zoo, arj, rar };
int testArchive(const Invocation& call, ArchiveFamily family, const std::string& extension);

// --- names (names.cpp) ---

// The switch without a leading '-' or '/', upper-cased: "-a", "A", "/a" all give "A".
std::string switchLetter(const std::string& text);
bool hasWildcard(const std::string& name);
// A pattern for a tool that selects members by globs ('*' any run, '?' any one byte) and takes
// a leading '-' for an option: `name` with each run of bytes the tool may spell otherwise or
// take as its own (control bytes, non-ASCII, '*', '?', '[', ']', '\') as '*', a leading '-'
// as '?'. It matches that member and perhaps others; the choice is made after the tool ran.
std::string toolPattern(const std::string& name);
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

// A stored path as tools write it when they keep it in one name: "../UP" as ".._UP".
std::string flattened(const std::string& name);
// The name a defused copy of an archive holds for one that leads out: separators and ':' as
// '_' (unar takes ':' for a separator as well).
std::string defusedName(const std::string& name);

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
// The places of the members the arguments choose by the archive's stored names, for a tool
// that gets only those: none when it should unpack everything (no arguments, an argument no
// stored name takes, or every member chosen). selection.cpp
std::vector<size_t> membersToHand(const std::vector<std::string>& stored,
                                  const std::vector<std::string>& arguments);
// The same as unar's -i arguments (its places are the archive's, lsar's order).
std::vector<std::string> unarPlaces(const std::vector<std::string>& stored,
                                    const std::vector<std::string>& arguments);
// The same as patterns for arj (case kept; '*', '?' and classes in the last part only; a
// leading '-' or '!' as '?'), each taking its member and perhaps others; `withPaths` when they
// are to be matched with their folders (arj's -p), else they are last parts.
std::vector<std::string> arjPatterns(const std::vector<std::string>& stored,
                                     const std::vector<std::string>& arguments, bool& withPaths);
// The same as the whole names unrar-free matches; none unless every one is plain ASCII.
std::vector<std::string> unrarFreeNames(const std::vector<std::string>& stored,
                                        const std::vector<std::string>& arguments);
// Says of each argument that names more than one member how many, and `which` is extracted.
void reportDuplicates(const std::string& program, const std::vector<std::string>& members,
                      const std::vector<std::string>& arguments, const std::string& which);
// Of the arguments in `unmatched`, those that name a folder entry (a stored name ending in a
// separator, or a folder the tool made in `staging` under that path) are taken out; their
// normalized paths are returned (folder_entries.cpp). No `staging`: the stored names alone.
std::vector<std::string> takeFolderEntries(std::vector<std::string>& unmatched,
                                           const std::vector<std::string>& storedNames,
                                           const std::string& staging);
// Says "no member matches" for each; true when there was one.
bool reportUnmatched(const std::string& program, const std::vector<std::string>& unmatched);

// --- the host (host.cpp) ---
// The adapters keep their own search and start rather than the DOS layer's: they are plain
// Linux programs without drives, handles or a terminal to hand over, and the DOS layer would
// turn a name that looks like a rooted DOS path ("C:X", "\X") into a host path.

// A tool found along the absolute entries of PATH; "" when none.
std::string findTool(const std::string& name);

// How an unpacking tool is kept to its private directory (confine.cpp).
enum class Confiner { best, landlock, bubblewrap };  // best: Landlock, else bubblewrap
struct Confinement {
    int ruleset = -1;                  // Landlock, applied in the child before exec
    std::vector<std::string> wrapper;  // else the bwrap command put in front of the tool
};
// Prepares writes limited to below `directory`; false (with the reason) when neither works.
bool prepareConfinement(const std::string& directory, Confiner confiner, Confinement& into,
                        std::string& why);
void releaseConfinement(Confinement& confinement);
// In the child between fork and exec; false when the rule set could not be applied.
bool enterConfinement(const Confinement& confinement);
// In a forked child that works only on the files it was handed: from here on it can write no
// file by name, make or remove none, and (where the kernel's Landlock has them) open no file
// for reading or running nor signal a process outside. False where the kernel has no Landlock.
bool confineToGivenFiles();

// How a tool runs. Unless `terminal`, it runs in a session of its own with its input a pipe
// nobody writes (never the user's terminal), and what it prints is passed on with control
// bytes shown as '?': archive names in it are outside input.
struct ToolRun {
    std::string directory;          // where it runs; "" the current directory
    std::string* output = nullptr;  // receives its standard output instead
    std::string confinedTo;         // when set, its writes stay below this directory
    Confiner confiner = Confiner::best;
    bool terminal = false;      // the user's terminal as it is (a pager)
    int answerWaitSeconds = 5;  // silent this long while it reads its input: it is ended
    // Addresses not randomized: unar crashes on some archives only under some layouts.
    bool fixedLayout = false;
};
// Exit statuses of runTool beyond the tool's own.
inline constexpr int toolNotStarted = 127;
inline constexpr int toolNotConfined = 125;  // said why on standard error
inline constexpr int toolWaited = 124;       // ended while it waited for an answer
// Starts the tool found along PATH with `arguments` (argv[0] included) and waits. The exit
// status, 128 + the signal when a signal ended it. `program` names the messages.
int runTool(const std::string& program, const std::vector<std::string>& arguments,
            const ToolRun& how);
// The same with the defaults: in `directory` when given, `output` receiving standard output.
int runTool(const std::vector<std::string>& arguments, const std::string& directory = "",
            std::string* output = nullptr);
// What a tool printed, as it may reach the terminal: control bytes as '?', but line ends and
// tabs; a carriage return ends a line. `pendingReturn` carries a CR across pieces.
std::string inertText(const std::string& bytes, bool& pendingReturn);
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
// True in a transfer's work directory (zorbel names it in ZORBEL_KEEP_PATHS, and it is the
// current one): there members land under their stored paths and spelling (leading-out parts
// dropped) and adds take those paths, so two members of one name in two folders stay two.
// Everywhere else extraction lands flat.
bool keepingPaths();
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
// The mode of a file the user makes: 0666 less the umask, execute bits (less the umask) when
// `executable`; never setuid, setgid or sticky.
unsigned userFileMode(bool executable);
void removeFile(const std::string& path);
// A directory and everything in it, links not followed.
void removeTree(const std::string& path);
// A fresh directory `stem`XXXXXX in `directory`, only the user's; "" when it cannot be made.
std::string makePrivateDirectory(const std::string& directory, const std::string& stem);
// A second name for a file (a hard link), else a copy of it.
bool linkOrCopy(const std::string& from, const std::string& to);
// `to` made or replaced with the bytes of `from`.
bool copyFile(const std::string& from, const std::string& to);
bool moveFile(const std::string& from, const std::string& to);  // a rename; never copies
// A name that a tool cannot take for an option: "./-x" for "-x".
std::string asOperand(const std::string& name);

// --- member lists read from the archive itself (member_lists.cpp) ---

// The central directory's names, in order; `utf8` gets each one's UTF-8 flag.
bool zipMemberNames(const std::string& path, std::vector<std::string>& names,
                    std::vector<bool>* utf8 = nullptr);
// Where bytes of a stored name sit in the archive file.
struct NameField {
    size_t at = 0, length = 0;
};
struct ArcEntry {
    std::string name;
    int method = 0;
    std::vector<NameField> nameFields;  // where the name may be rewritten in place
    NameField whole;                    // the member's header and data (LZH, ARC)
    bool cutShort = false;              // the archive ends inside its data (ARC)
};
// ARC and PAK members up to the end mark.
bool arcMembers(const std::string& path, std::vector<ArcEntry>& members);
// ZOO members by the name unpackers use: the long name (else the short one) below the
// directory field.
bool zooMembers(const std::string& path, std::vector<ArcEntry>& members);
// LZH members of levels 0 to 3: the stored name (levels 2 and 3: directory, '/', file name),
// no name fields (header checksums cover them), and where each member lies.
bool lzhMembers(const std::string& path, std::vector<ArcEntry>& members);
std::vector<std::string> namesOf(const std::vector<ArcEntry>& members);
// The stored names of an archive of `type` as the listing reads them (arj.cpp); false when the
// file is no such archive.
// `whole`, when given, tells whether the listing reached the archive's end.
bool listedMemberNames(const std::string& path, archive::ArchiveType type,
                       std::vector<std::string>& names, bool* whole = nullptr);
bool arjMemberNames(const std::string& path, std::vector<std::string>& names);
// A stored name that leads out of the directory it is unpacked in: absolute, with a drive, or
// with a ".." part, '/' and '\' both taken as separators.
bool leadsOut(const std::string& stored);

// --- names defused (defuse.cpp) ---

// For tools that follow a stored path (unar takes '\' in ZOO and ARC names as a separator and
// keeps ".." parts): the members whose names lead out get each separator of their name
// fields as '_' in a private copy of the archive, so the tool writes one flat name below its
// directory, which the stored name still finds. The later of two members of one name gets a
// `~N` name there (said in one line), so that no tool asks whether to replace the first.
// A member without a name is left out of the copy (lhasa stops at one, silently dropping every
// member after it), and said so. `body` gets the archive to hand the tool (the original when
// nothing needed a change); the copy is removed afterwards.
// A name DOS archivers take as it is: a stem of 1 to 8 and an extension of up to 3 characters,
// no blank, control byte or character DOS refuses in a name (case aside).
bool isDosName(const std::string& name);
// The DOS 8.3 form of a name, upper case, not sameName as any of `taken`: cut to 8.3, what DOS
// refuses as '_', and a "~N" tail where the cut name is taken.
std::string dosNameFor(const std::string& name, const std::vector<std::string>& taken);
// "NAME~1.EXT": the DOS form of a second name, the stem cut to keep eight characters.
std::string tildeName(const std::string& name, int n);
int withNamesDefused(const std::string& program, const std::string& archive,
                     const std::vector<ArcEntry>& members,
                     const std::function<int(const std::string& archive)>& body);

// --- files the add programs get (add_names.cpp) ---

// The files named by the arguments: a name of the current directory (exact, else
// case-insensitive; of a name with a directory part, its last part), or a DOS mask over its
// files. Names that match nothing are reported. The archive itself is never among them.
// A hidden (dot) file a mask matches is left out, and named so. `unmatched` counts the
// arguments that took no file.
// In a transfer's work directory, an argument naming a folder there (a folder entry of the
// source) takes no file and goes to `folders` (the program adds it where its archives keep
// folders, else leaves it to the files below it).
std::vector<std::string> filesToAdd(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& archive, int* unmatched = nullptr,
                                    std::vector<std::string>* folders = nullptr);
// After an add: when some arguments took no file, says how many were added of how many asked
// and gives 1 for a status of 0.
int addStatus(const std::string& program, int status, size_t added, int unmatched);
// Each of `asked` that no stored name is (paths normalized, the exact spelling first, then any
// case) is said: "not added: NAME". Their count. add_check.cpp
size_t reportNotAdded(const std::string& program, const std::vector<std::string>& asked,
                      const std::vector<std::string>& stored);
// After the tool's add ended with `status`: when 0, the archive's names (`readNames`) are
// checked against `asked`; then addStatus over what was added, unmatched arguments and files
// the archive lacks counted together. An archive that cannot be read back gives 1.
int checkedAdd(const std::string& program, int status, const std::vector<std::string>& asked,
               int unmatched, const std::function<bool(std::vector<std::string>&)>& readNames);

// --- extraction through a staging directory (staging.cpp) ---

// A second tool for what the first failed on; its standard output goes to `failed`, which
// gives the staged paths it could not unpack whole (they are not moved).
struct FallbackTool {
    std::vector<std::string> arguments;  // "{}" the staging directory
    std::function<std::vector<std::string>(const std::string& output)> failed;
    bool runInStaging = false;        // else it is told the directory ("{}")
    std::string failure = "damaged";  // why a failed member is not recovered
};
// unar's lines "  PATH  (SIZE B)... Failed! (why)": the paths.
std::vector<std::string> unarFailures(const std::string& output);
// nomarch's lines "NAME<blanks><tab>WHAT" whose WHAT is not "ok": the names.
std::vector<std::string> nomarchFailures(const std::string& output);

// Runs the tool in a fresh directory inside the current one, where it extracts everything,
// then moves the chosen regular files up under their landing names, asking before one
// replaces a file. Links and devices are never moved; the staging directory is removed.
// `toolArguments` gets the staging directory's path as "{}" wherever it appears. When the
// tool ends with a status above `worstKept` (its warnings), nothing is moved: a member it
// failed on may be written wrong.
// `storedNames`, when given, are the archive's names: a file the tool wrote under the flat
// form of one that leads out (".._.._X") is taken for that member, so it lands as "X" by a
// mask too.
int extractThroughStaging(const std::string& program, const std::vector<std::string>& toolArguments,
                          bool runInStaging, const std::vector<std::string>& names,
                          int worstKept = 0, const std::vector<std::string>& storedNames = {},
                          const std::vector<std::string>& toolSpellings = {},
                          const FallbackTool* fallback = nullptr);
// `toolSpellings`, when given, holds for each stored name the name the tool writes it under
// (unzip turns the CP437 names of DOS archives into Latin-1): a file of that spelling is taken
// for the stored name, which finds it and which it lands under.

// The member names of files a tool wrote under `written` (paths below its directory): the
// stored name where a tool spells it otherwise (`toolSpellings`), writes it flat (one that leads
// out) or, where paths are kept, in another case.
std::vector<std::string> memberNamesOf(const std::vector<std::string>& written,
                                       const std::vector<std::string>& storedNames,
                                       const std::vector<std::string>& toolSpellings = {});

// One unpacked file waiting for its name: the member it is, and how it gets its mode and name.
struct Landing {
    std::string member;   // as memberNamesOf gives it: its folder where paths are kept
    std::string written;  // as the tool wrote it
    bool regular = true;
    std::function<int()> setMode;  // the user's mode: 0 or errno
    // Gives it the name `target` (relative to the current directory): over a file there only
    // when `replace`, else EEXIST when the name is taken; 0 or errno.
    std::function<int(const std::string& target, bool replace)> name;
};
// Lands the chosen files under their landing names (folders made where paths are kept), asking
// before one replaces a file; "  extracted: NAME" for each. True when one could not land.
bool landChosen(const std::string& program, const std::vector<Landing>& files,
                const std::vector<Choice>& chosen);
// The arguments that chose no file: folder entries among them (takeFolderEntries) made as
// folders where paths are kept, the others said ("no member matches"). True on trouble.
bool settleUnmatched(const std::string& program, std::vector<std::string>& unmatched,
                     const std::vector<std::string>& storedNames, const std::string& staging);

// --- members unpacked by the program itself (in_process.cpp, zip_in_process.cpp,
// lzh_in_process.cpp) ---
// ZIP stored and deflated members and LZH members are unpacked without a tool: in a forked
// child confined to the files it is handed, into unnamed files in the current directory that
// get their names only once every chosen member has unpacked with a good CRC. Whatever is
// unusual (another method, encryption, a name that is not plain, a header that does not add up,
// a CRC that fails, no Landlock, no unnamed files here) leaves the whole request to the tool.

// True when ZORBEL_ARCHIVER_TOOLS_ONLY is set (not "0"): the tools do every extraction.
bool toolsOnly();

// A member as the tool would have written it.
struct MemberToUnpack {
    size_t index = 0;     // the unpacker's own number for it
    std::string written;  // the relative path the tool writes it under
    bool plain = true;    // false: only the tool may unpack it
    bool executable = false;
    bool setTimes = false;
    int64_t modified = 0, accessed = 0;  // Unix times
};
// In the child: unpacks the members of `batch` (positions in the list), the bytes of the k-th
// to sinkFor(k), and says each one's result with done(k, result).
using BatchUnpacker =
    std::function<void(archive::ByteSource& file, const std::vector<size_t>& batch,
                       const std::function<archive::ByteSink(size_t k)>& sinkFor,
                       const std::function<void(size_t k, archive::Unpacked result)>& done)>;
// Chooses among `members` by `names` as the tool way would among the files the tool wrote,
// unpacks the chosen ones and lands them. Below 0 when the request goes the tool way (nothing
// was written, nothing said); else the exit status.
inline constexpr int toolWay = -1;
// `folderEntries` are the stored names of the archive's folders, each ending in '/'.
int extractInProcess(const std::string& program, const std::string& archive,
                     std::vector<MemberToUnpack> members, const std::vector<std::string>& names,
                     const std::vector<std::string>& storedNames,
                     const std::vector<std::string>& folderEntries, const BatchUnpacker& unpack);
// The archive opened for reading by position.
bool openArchiveReader(const std::string& archive, int& fd, archive::ByteSource& file);
// A descriptor closed when it goes out of scope.
struct FileCloser {
    int fd = -1;
    ~FileCloser() {
        if (fd >= 0) ::close(fd);
    }
};
// Either way: toolWay when the tool must do it.
int unzipInProcess(const std::string& program, const std::string& archive,
                   const std::vector<std::string>& names);
int lhaInProcess(const std::string& program, const std::string& archive,
                 const std::vector<std::string>& names, const std::vector<ArcEntry>& members);

}  // namespace archivers
