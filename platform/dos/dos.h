// DOS file services on POSIX: drives, DOS paths, directory search, files, child programs,
// dates and the far-memory budget. Both programs see DOS semantics through this header only;
// the direct console of a text-mode program is platform/dos/console.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/name_store.h"

namespace dos {

// ---------------------------------------------------------------------------------------------
// Errors. A failing call returns -1 (or false) and leaves its DOS error code in lastError();
// conditions that DOS reports through interrupt 24h also leave a critical-error code.

enum DosError : int {
    errNone = 0,
    errInvalidFunction = 1,
    errFileNotFound = 2,
    errPathNotFound = 3,
    errTooManyOpenFiles = 4,
    errAccessDenied = 5,
    errInvalidHandle = 6,
    errInsufficientMemory = 8,
    errBadEnvironment = 10,
    errBadFormat = 11,
    errInvalidDrive = 15,
    errCurrentDirectory = 16,  // removing the current directory
    errNotSameDevice = 17,
    errNoMoreFiles = 18,
    errWriteProtected = 19,  // with critical error 0
    errNotReady = 21,        // with critical error 2
    errDiskFull = 39,
    errFileExists = 80,
    errGeneral = 31,
};

enum CriticalError : int {
    critNone = -1,
    critWriteProtected = 0,
    critUnknownUnit = 1,
    critNotReady = 2,
    critGeneralFailure = 12,
};

int lastError();              // DOS error code of the last failing call
std::string lastErrorText();  // the same in words, for messages
int criticalError();          // critical-error code recorded since the last clear, critNone if none
void clearCriticalError();
std::string criticalErrorText(int code);  // "Drive not ready" and the like

// ---------------------------------------------------------------------------------------------
// Drives. Drive numbers are 0-based (A = 0). The table comes from DOS_DRIVES ("C=/srv;D=/home").

// Reads DOS_DRIVES (unset: "C=/"), selects the start-up drive and directory. On a malformed
// table returns false with a message in `error`; nothing else of the layer may be used then.
bool initDrives(std::string& error);
// Same, from an explicit table text (tests). `workingDirectory` is the host directory used to
// pick the start-up drive.
bool initDrivesFrom(const std::string& table, const std::string& workingDirectory,
                    std::string& error);

int currentDrive();
// Selects the drive when it is mapped; returns the number of logical drives either way.
int selectDrive(int drive);
int driveCount();  // highest mapped letter + 1
bool driveMapped(int drive);
std::string driveRoot(int drive);  // host directory of a mapped drive, "" otherwise

// Current directory of a drive as DOS keeps it: no drive, no leading backslash ("UTIL\ARC",
// "" at the root). Returns false (critical error 2) for an unmapped drive below driveCount().
bool getCurrentDirectory(int drive, std::string& path);
// Full current directory of the current drive, "C:\UTIL\ARC" or "C:\".
std::string currentDirectoryText();

// DOS chdir: changes the current directory of the path's drive (the current drive when none
// is named), without changing the current drive. The host working directory follows when the
// path's drive is the current one.
bool changeDirectory(const std::string& dosPath);
bool makeDirectory(const std::string& dosPath);
bool removeDirectory(const std::string& dosPath);
// Removes everything below a directory (not the directory itself). Links are removed, never
// followed. False when something stayed; its names, relative to the directory, are appended.
bool emptyDirectory(const std::string& dosPath, std::vector<std::string>& notRemoved);

// Free bytes on a drive (0-based drive number), -1 with a critical error when not ready.
int64_t freeSpace(int drive);

// ---------------------------------------------------------------------------------------------
// Paths.

struct ResolvedPath {
    int drive = -1;
    std::string dosPath;   // "C:\UTIL\ARC\X.ZIP" in the host's own case where it exists
    std::string hostPath;  // "/srv/bbs/util/arc/x.zip"
};

// Resolves DOS path text against the current drive and that drive's current directory: both
// separators, "." and ".." clamped at the drive root, each component matched exactly, else
// case-insensitively (first in byte order); a missing component keeps its typed case.
bool resolvePath(const std::string& dosPath, ResolvedPath& out);
std::string hostPath(const std::string& dosPath);  // "" when it cannot be resolved
// DOS text of a host path that lies on a mapped drive, "" otherwise.
std::string dosPathFromHost(const std::string& hostPath);

// ---------------------------------------------------------------------------------------------
// Directory search.

enum Attribute : uint8_t {
    attrReadOnly = 0x01,
    attrHidden = 0x02,
    attrSystem = 0x04,
    attrVolume = 0x08,
    attrDirectory = 0x10,
    attrArchive = 0x20,
};

// Which host file an entry is: device and inode, links followed. Two entries with one identity
// are one file or directory (a link that leads back to an ancestor, for example).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FoundEntry {
    std::string name;  // the host's name, whole
    uint8_t attributes = 0;
    uint16_t time = 0;  // DOS time word
    uint16_t date = 0;  // DOS date word
    uint64_t size = 0;
    // The place of the entry in the directory as the host lists it (entries come sorted by
    // name); "." and ".." have none (-1).
    int diskOrder = -1;
    // "." is the searched directory; ".." carries none (0, 0): the search does not look at the
    // parent. A dangling link is the link itself.
    FileIdentity identity;
};

struct FindData : FoundEntry {
    // Search state, owned by the layer: the entries still to come, in order.
    std::vector<FoundEntry> pending;
    size_t next = 0;
};

// DOS wildcard match of a name against a mask ("*.*", "*.", "A?C.Z*"), case-insensitive, on
// the name split at its last dot.
bool matchWildcard(std::string_view name, std::string_view mask);
// Two names alike but for the case of their ASCII letters, as DOS compares them.
bool sameNameBlind(std::string_view a, std::string_view b);

// Find first: the pattern is a DOS path whose last component may hold wildcards. Normal files
// are always found; hidden, system and directory entries only when their bit is in the mask.
// Returns 0 with the first entry in `data`, else a DOS error (2, 3 or 18).
int findFirst(const std::string& pattern, uint8_t attributeMask, FindData& data);
// The entries are read whole at find first (names, attributes, sizes, dates); find next hands
// them out. "." and ".." carry the searched directory's own date and time, as DOS stamps both
// when it makes a directory.
int findNext(FindData& data);  // 0 or 18 (no more files)

// One entry of a whole listing: what find first and find next give, its name in the
// listing's names.
struct ListedFile {
    uint64_t size = 0;
    uint32_t nameAt = 0;
    int32_t diskOrder = -1;
    uint16_t time = 0;
    uint16_t date = 0;
    uint16_t nameLength = 0;
    uint8_t attributes = 0;
};

struct Listing {
    NameStore names;
    std::vector<ListedFile> files;
};

// The entries find first and find next would give, in their order, read at once and held
// compactly (for a window over a large directory). Returns what find first would.
int readListing(const std::string& pattern, uint8_t attributeMask, Listing& listing);

// The names find first would give, in its order, each with whether it is a directory: for a
// list of names (a file picker) rather than of files. An entry the listing itself types as a
// plain directory or regular file is taken without a look at it (once one could be looked at);
// links and other types are looked at as find first looks. Returns what find first would.
struct NamedEntry {
    NameRef name;
    bool directory = false;
};
struct NameListing {
    NameStore names;
    std::vector<NamedEntry> entries;
};
int readNames(const std::string& pattern, uint8_t attributeMask, NameListing& listing);

// The normal files of one directory (what find first gives with attribute mask 0), looked up
// by name regardless of the case of ASCII letters, as DOS looks a name up: of several names
// alike but for case, the first in find first's order. The directory's names are read once,
// with no look at each file; only the entries of a name asked for are looked at, so that a few
// names looked up in a large directory cost one read of its names. A name asked for is never a
// pattern.
class NormalFiles {
  public:
    NormalFiles();
    ~NormalFiles();
    NormalFiles(const NormalFiles&) = delete;
    NormalFiles& operator=(const NormalFiles&) = delete;
    // The names of the directory of a DOS path ("" the current one); false, with the DOS
    // error, when it cannot be read to its end (then no name is found).
    bool read(const std::string& directory);
    // The entry `name` finds, its name as the host has it; false when there is none.
    bool find(std::string_view name, FoundEntry& found) const;

  private:
    struct Names;
    std::unique_ptr<Names> names_;
};
// One name looked up so, in one pass over the directory's names that keeps none but its own.
bool findNormalFile(const std::string& directory, std::string_view name, FoundEntry& found);

// Identity of the directory a DOS path leads to; false when it is no existing directory.
bool directoryIdentity(const std::string& dosPath, FileIdentity& identity);
// True when the directory a DOS path leads to lies on one of the kernel's own file systems
// (proc, sysfs, devtmpfs, cgroup, debugfs, tracefs, securityfs, pstore, bpf, configfs and the
// like), told by the file system's type, not by the path.
bool onKernelFileSystem(const std::string& dosPath);
// Identity of whatever a DOS path leads to, links followed; false when nothing is there. Two
// paths with one identity name one file, whichever drives, directories or links lead there.
bool pathIdentity(const std::string& dosPath, FileIdentity& identity);

// ---------------------------------------------------------------------------------------------
// Files. Handles are small non-negative numbers; -1 is failure.

enum class OpenMode { read, write, readWrite };
enum class SeekFrom { start, current, end };

int openFile(const std::string& dosPath, OpenMode mode);
int createFile(const std::string& dosPath);  // create or truncate, read/write
bool closeFile(int handle);
// Returns bytes transferred, -1 on error. A short write (disk full) returns the short count.
int64_t readFile(int handle, void* buffer, size_t count);
int64_t writeFile(int handle, const void* buffer, size_t count);
int64_t seekFile(int handle, int64_t offset, SeekFrom from);  // new position or -1
int64_t fileLength(int handle);
bool getFileDateTime(int handle, uint16_t& date, uint16_t& time);
bool setFileDateTime(int handle, uint16_t date, uint16_t time);
bool deleteFile(const std::string& dosPath);
bool renameFile(const std::string& from, const std::string& to);  // also moves on one drive
// A replacement: a new file written under a hidden temporary name in the directory of
// `dosPath`, which takes that name only through commitReplacement, so that an existing file of
// the name stays whole until every byte of the new one is written. It fails as createFile
// does (an existing read-only file or non-file of the name, a dangling link, a missing
// directory). A replaced file's permission bits are kept, and a link into a mapped drive keeps
// pointing at the file that is replaced; a link to a file on no drive is itself replaced, its
// target never written. Returns a handle for writeFile, or -1.
int createReplacement(const std::string& dosPath);
// Closes the handle and renames the new file over the name; on failure the temporary is
// removed and the old file stays.
bool commitReplacement(int handle);
// Closes the handle and removes the temporary; the old file stays as it was.
void discardReplacement(int handle);
// The temporaries of the replacements still open are removed: safe in a signal handler, and
// run at exit, so that no way out of the program leaves one behind.
void removeOpenReplacements();

// What an open file was when it was looked at: which file, its length and its times.
struct FileState {
    FileIdentity identity;
    int64_t length = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t accessedSeconds = 0;
    int64_t accessedNanoseconds = 0;
};
bool fileState(int handle, FileState& state);
bool pathState(const std::string& dosPath, FileState& state);  // links followed
// True when the DOS path (links followed) still leads to that file with the same length and
// modification time.
bool pathHasState(const std::string& dosPath, const FileState& state);
// Deletes the name only while it still leads to that unchanged file; otherwise false with
// error 5 and the name kept.
bool deleteFileIfUnchanged(const std::string& dosPath, const FileState& state);
// The access and modification times of `state` given to an open file.
bool setFileTimes(int handle, const FileState& state);
// The length of an open file set (a hole at its end where it grows).
bool setFileLength(int handle, int64_t length);

// Which end of a copy failed.
enum class CopyFailure { none, reading, writing };
// Up to `count` bytes from the source's position to the target's, both moved on: through the
// kernel's own copy where both files allow it, else through reads and writes of about 1 MiB.
// Holes of the source are skipped (the target's position moves over them; setFileLength at
// the end keeps a hole at the end). Returns the bytes passed, 0 at the source's end, -1 with
// `failure` naming the end that failed (a full disk is a failure of writing).
int64_t copyBytes(int source, int target, int64_t count, CopyFailure& failure);
// Asks the system to read a range of an open file ahead, into its cache.
void prefetchFile(int handle, int64_t offset, int64_t count);

// A move by renaming the source's name over the destination's, on one file system. The
// destination is taken as createReplacement takes it (a read-only file, a non-file or a
// dangling link of the name refuse with error 5; a link into a drive leads to the file
// replaced, a link out of every drive is itself replaced). The source must be a regular file
// (no link). otherFileSystem: nothing done, a copy must do it.
enum class RenameOutcome { renamed, otherFileSystem, failed };
RenameOutcome moveByRename(const std::string& from, const std::string& to);
bool fileExists(const std::string& dosPath);    // a regular file
int getAttributes(const std::string& dosPath);  // attribute byte, -1 when missing

// DOS text files: CR LF written; on reading CR LF or LF end a line and Ctrl-Z ends the file.
// The bytes of an open file from where it stands up to its first Ctrl-Z (CR LF kept). False on
// a read error, with what came before it in `text`.
bool readText(int handle, std::string& text);
bool readTextLines(const std::string& dosPath, std::vector<std::string>& lines);
// The lines of text read by readText: LF ends a line, one CR before it is dropped.
std::vector<std::string> splitTextLines(const std::string& text);
bool writeTextLines(const std::string& dosPath, const std::vector<std::string>& lines);

// ---------------------------------------------------------------------------------------------
// Environment and child programs.

std::string getEnvironment(const std::string& name);  // "" when unset
// Ours, with each of `variables` ("NAME=value") replacing one of its name, they after the rest.
std::vector<std::string> environmentWith(const std::vector<std::string>& variables);
// Seconds on a clock that only runs forward, for time limits.
double monotonicSeconds();

// Directory of the archiver adapters installed with zorbel; searched after PATH.
void setAdapterDirectory(const std::string& hostDirectory);
// The host directory of the running program's file ("" when unknown).
std::string runningProgramDirectory();
// The adapters installed with a program in `programDirectory` (a host directory):
// "archivers" beside it when that is a directory, else "../libexec/zorbel/archivers" from it
// when that is one; "" when neither exists.
std::string installedAdapterDirectory(const std::string& programDirectory);
// Looks a program up along PATH, then the adapter directory; never in the current directory.
// Returns the host path or "".
std::string findProgram(const std::string& name);

// Called around every child: the kit leaves and re-enters its terminal mode there.
void setChildHooks(std::function<void()> before, std::function<void()> after);
// Called in the program's own flow while a child runs: once it has started, and each time a
// signal interrupts the wait for it (a private run's wait calls it at each look). It returns
// true when the program is to end: a program the user runs is still waited for (it got the
// signal too), a private run (runForFile) is ended at once.
void setChildWaitHook(std::function<bool()> waitPoint);

// Starts a program with an argument vector (args[0] is the program name), no shell, in the
// current directory, and waits. An argument that is a DOS path (drive or backslash) reaches the
// child as the host path. Returns the exit status, or -1 when it could not be started
// (lastError() 2 for a program not found, 8 for no memory, 5 otherwise).
int spawnProgram(const std::vector<std::string>& args);
// The same with every argument passed byte for byte (names from archives and disks, which are
// never paths to translate). Start failures also give 10 (argument list too long), 11 (not an
// executable format) and 1 (invalid argument).
// `extraEnvironment` ("NAME=value" each) is added to the child's environment.
int spawnProgramAsGiven(const std::vector<std::string>& args,
                        const std::vector<std::string>& extraEnvironment = {});

// A child that leaves one file behind (an archiver unpacking one member): `args` (args[0]
// found as findProgram finds it, every argument passed as given) runs in a fresh private
// directory below the host's temporary directory, with no terminal (input, output and errors
// /dev/null, a session of its own), no file it writes larger than `fileBytes`, and is ended
// with all it started after `seconds` (each process it starts has that much processor time).
// Then at most `readBytes` of the regular file named `wanted` (ASCII case aside) it left there
// are read, and the directory is removed whole.
struct PrivateRunLimits {
    double seconds = 20;
    uint64_t fileBytes = 64ull * 1024 * 1024;
    size_t readBytes = 64 * 1024;
};
struct PrivateRunResult {
    int status = -1;        // its exit status, 128 + the signal; -1 when not started
    bool timedOut = false;  // ended for its time: nothing is read
    bool ended = false;     // ended as the program is to end (setChildWaitHook): nothing is read
    bool found = false;     // the file was there
    bool tooBig = false;    // longer than readBytes: bytes hold its start
    std::string bytes;
};
PrivateRunResult runForFile(const std::vector<std::string>& args, const std::string& wanted,
                            const PrivateRunLimits& limits);

// Runs a command text through the interpreter (COMSPEC, else /bin/sh; switch -c). The text is
// the user's own; `data` are passed unchanged as positional parameters $1, $2, ... and never
// spliced into the text (a caller that passes a DOS path converts it with hostPath first, so
// a file name such as "C:X" stays a name). A "NUL" redirection target means /dev/null. Returns the
// exit status, -1 when the interpreter could not be started.
int runCommand(const std::string& commandText, const std::vector<std::string>& data = {});

// The interactive shell ($SHELL, else /bin/sh). Returns its exit status or -1.
int runShell();

// ---------------------------------------------------------------------------------------------
// The running program and its own places.

// Host path of the running program file, links resolved; "" when unknown.
std::string runningProgramPath();
// True when the DOS path leads to the running program file itself (same device and inode).
bool isRunningProgram(const std::string& dosPath);
// The file of exactly that name (no case folding, so no listing of the directory) in a DOS
// directory: whether it is the running program file, and whether it is a regular file at all.
bool holdsRunningProgramAs(const std::string& dosDirectory, const std::string& name);
bool holdsRegularFileAs(const std::string& dosDirectory, const std::string& name);
// Names a host directory of the program's own files that may lie on no drive (its help in the
// install's data directory, its settings below the user's configuration directory). The result,
// "//ZORBEL/NAME\", is a DOS path for every file call of this layer but no drive: no current
// directory, no drive letter, ".." stops at it; no host name can spell it (no name holds a
// slash). "" for a name holding a separator or a host directory that is not absolute. The
// directory need not exist yet.
std::string mapProgramPlace(const std::string& name, const std::string& hostDirectory);
// Creates a place's host directory with its missing parents (mode 0700: a user's settings).
bool makeProgramPlace(const std::string& placeText);
// Writes the host's current directory to the file named by ZORBEL_CWD_FILE, when it is set: the
// shell function that started the program changes there after it ends.
void tellFinalDirectory();

// ---------------------------------------------------------------------------------------------
// Dates and times.

struct DosDateTime {
    int year = 1980, month = 1, day = 1;   // year 1980..2107
    int hour = 0, minute = 0, second = 0;  // second in 2-second steps
};

uint16_t packDate(int year, int month, int day);
uint16_t packTime(int hour, int minute, int second);
DosDateTime unpackDateTime(uint16_t date, uint16_t time);
void hostTimeToDos(int64_t unixSeconds, uint16_t& date, uint16_t& time);  // local time

// ---------------------------------------------------------------------------------------------
// Far memory: a budget, so that a request beyond it fails instead of overcommitting.

uint64_t farMemoryFree();
bool farReserve(uint64_t bytes);  // false when the budget cannot hold it
void farRelease(uint64_t bytes);
void setFarBudget(uint64_t bytes);  // tests

}  // namespace dos
