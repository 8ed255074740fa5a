// State and helpers shared by the files of the DOS layer; not for use above it.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace dos::detail {

struct Drive {
    bool mapped = false;
    std::string root;                      // canonical host directory, no trailing slash but "/"
    std::vector<std::string> currentPath;  // host names of the current directory's components
};

struct Layer {
    std::vector<Drive> drives;  // indexed by drive number, size == driveCount()
    // The program's own places, named //ZORBEL/NAME\ (see mapProgramPlace); numbered from
    // placeBase where a drive number goes, so that they never count as drives.
    std::vector<Drive> places;
    std::vector<std::string> placeNames;
    int current = -1;
    int lastError = errNone;
    int criticalError = critNone;
};

Layer& layer();

// Records a failure: the DOS error code and, when the host error is one DOS reports through
// its critical-error handler, the critical-error code too.
void fail(int dosError);
void failCritical(int dosError, int critical);
// Maps errno to the DOS error (notFound is used for ENOENT: 2 for files, 3 for paths).
void failErrno(int hostErrno, int notFound = errFileNotFound);

// 2 (file not found) when the host path's directory exists, else 3 (path not found).
int notFoundError(const std::string& hostPath);

// Checks a drive number: true for a mapped drive; otherwise records 15 (beyond the count) or
// 21 with critical error 2 (a gap below the count).
bool usableDrive(int drive);

inline constexpr int placeBase = 1000;
bool isPlace(int drive);
// Host root of a mapped drive or a place.
const std::string& rootOf(int drive);
std::string placeText(int drive);  // "//ZORBEL/NAME\"

std::string joinHost(const std::string& root, const std::vector<std::string>& parts);
std::string joinDos(int drive, const std::vector<std::string>& parts);
// A host path as "/" and its parts, with empty parts and "." dropped and ".." applied by text
// alone (no link is looked at).
std::string normalHostText(const std::string& text);

// Resolution that also returns the components (host names where they exist).
struct Resolved {
    int drive = -1;
    std::vector<std::string> parts;
    std::string host;
};
bool resolve(const std::string& dosPath, Resolved& out);

// DOS path text with "." and ".." applied, not yet looked up on the host. A component is either
// typed or a host name from the drive's current directory.
struct PathText {
    int drive = -1;
    std::vector<std::string> parts;
    std::vector<bool> typed;
};
bool parsePath(const std::string& dosPath, PathText& out);
// The components of `dosPath` from `position` on, added to `out`; ".." stops at its root.
void addComponents(const std::string& dosPath, size_t position, PathText& out);
// True when `dosPath` names a place (//ZORBEL/NAME\...), with `out` filled.
bool parsePlace(const std::string& dosPath, PathText& out);
// The host names of the components (see resolve).
void matchParts(const PathText& text, Resolved& out);
std::string hostOf(const PathText& text);  // the components as they stand

// True for a path with a drive part ("C:...") or a leading backslash: text that names a place
// on a drive rather than a plain name.
bool isRootedDosPath(const std::string& text);

// Attribute byte of a host path (links followed), -1 when nothing is there.
int attributesOf(const std::string& hostPath, const std::string& name, struct stat* info);
// The same for `path` relative to an open directory (AT_FDCWD: the working directory). With
// a rule, the read-only mark comes from the one stat where the rule can tell it.
struct WriteRule;
int attributesAt(int directory, const char* path, std::string_view name, struct stat* info,
                 const WriteRule* rule = nullptr, bool reachedDirectly = false);
// The directory a search of `directoryText` reads ("" the current one), opened; nullptr with
// the error recorded when there is none. `atRoot`: it is a drive's root.
DIR* openSearched(const std::string& directoryText, bool& atRoot);
// Attribute bits a directory entry's type settles without a stat: a link or an unknown type
// may lead anywhere, so only these kinds are certain.
uint8_t certainAttributes(std::string_view name, unsigned char type);
void fillTimes(FoundEntry& entry, const struct stat& info);
// An entry of an open directory as a search gives it (all but its name), `position` its place
// in the host's listing; false when it is gone or has a refused attribute.
bool lookAt(int directory, std::string_view name, unsigned char type, int32_t position,
            const WriteRule& rule, uint8_t refused, FoundEntry& entry);
// True when the entry carries the read-only attribute.
bool isReadOnly(const std::string& hostPath, const struct stat& info);
bool isReadOnlyAt(int directory, const char* path, const struct stat& info);

FileIdentity identityOf(const struct stat& info);

// The handle table (files.cpp): a handle for an open descriptor, and a handle's descriptor
// (-1 with error 6 for a handle that is not open).
int addHandle(int fd);
int descriptorOf(int handle);
// What a directory search needs to tell a regular file's read-only mark from its stat alone:
// taken once per search (write_rule.cpp).
struct WriteRule {
    uid_t user = 0;          // effective
    bool overrides = false;  // may write whatever the mode says (CAP_DAC_OVERRIDE)
    bool readOnlyMount = false;
    // The kernel decides writes there by the mode bits (no server or FUSE daemon does), and
    // the mount could be looked at.
    bool modeDecides = false;
    dev_t device = 0;  // the searched directory's
};
WriteRule writeRuleFor(int directory, const struct stat& directoryInfo);
enum class Decision { writable, readOnly, askKernel };
// `reachedDirectly`: the entry is no link, so it lies on the searched directory's mount.
Decision decideReadOnly(const WriteRule& rule, const struct stat& info, bool immutable,
                        bool reachedDirectly);
// stat of a host path that must be a directory; records "path not found" when it is not one.
bool statDirectory(const std::string& hostPath, struct stat& info);

// Re-enters the current directory of the current drive on the host.
bool followCurrentDirectory();
// Drive and components of a canonical host path that lies on a mapped drive (longest root).
bool hostDirectoryOf(const std::string& hostPath, int& drive, std::vector<std::string>& parts);

// Where a replacement of a DOS path goes (replacement.cpp): the host path renamed over, and
// the file it replaces. False (error 5) for a drive's root, a read-only file, a non-file or a
// dangling link of the name.
struct ReplacementTarget {
    std::string host;
    bool exists = false;        // a file is replaced; `old` is its stat
    bool linkReplaced = false;  // the name is a link out of every drive, replaced itself
    struct stat old {};
};
bool replacementTarget(const std::string& dosPath, ReplacementTarget& out);

// The child-wait hook (setChildWaitHook) called: true when the program is to end.
bool childWaitPoint();

// Local time of DOS date and time words as Unix seconds.
int64_t dosToHostTime(uint16_t date, uint16_t time);

}  // namespace dos::detail
