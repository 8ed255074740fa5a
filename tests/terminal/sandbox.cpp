// Sandbox directories and fixture trees for terminal tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "tests/terminal/harness.h"

namespace fs = std::filesystem;

namespace term {

// Gives a terminal test a directory of its own, under TMPDIR or else /tmp, and fills it with files
// and directories of given sizes, times and modes. The constructor makes the root, directory() and
// drive() add to it on request, and the destructor removes the whole tree. drive() also records
// its letter in drives_, from which dosDrives() builds its table, so a drive must be asked for
// before the table is. makeTree() works below whatever root it is handed and settles the modes and
// times of directories last.
Sandbox::Sandbox() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorbel-term-XXXXXX";
    if (mkdtemp(pattern.data())) {
        root_ = pattern;
    } else {
        ADD_FAILURE() << "cannot make a sandbox in " << pattern << ": " << std::strerror(errno);
    }
}

// An empty root_ means that mkdtemp() failed and there is nothing to remove. ZORBEL_KEEP_SANDBOX
// keeps the tree whatever its value, even an empty one.
Sandbox::~Sandbox() {
    if (root_.empty()) return;
    if (std::getenv("ZORBEL_KEEP_SANDBOX")) {
        std::fprintf(stderr, "sandbox kept: %s\n", root_.c_str());
        return;
    }
    // Read-only fixture directories would stop the removal of their contents.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // is_directory() and chmod() both follow links, so links are left out: the mode of a
        // directory outside the sandbox must not change.
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            chmod(it->path().c_str(), 0755);
        }
    }
    fs::remove_all(root_, ec);
}

std::string Sandbox::directory(const std::string& name) {
    std::string path = root_ + "/" + name;
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) ADD_FAILURE() << "cannot make " << path << ": " << ec.message();
    return path;
}

std::string Sandbox::drive(char letter) {
    // Clearing bit 0x20 makes an ASCII letter upper case: 'c' (0x63) becomes 'C' (0x43), so both
    // spellings share one directory and one entry in drives_.
    char upper = static_cast<char>(letter & ~0x20);
    if (std::find(drives_.begin(), drives_.end(), upper) == drives_.end()) {
        drives_.push_back(upper);
        std::sort(drives_.begin(), drives_.end());
    }
    return directory(std::string("drive-") + upper);
}

std::string Sandbox::dosDrives() const {
    std::string table;
    for (char letter : drives_) {
        if (!table.empty()) table += ';';
        table += std::string(1, letter) + "=" + root_ + "/drive-" + letter;
    }
    return table;
}

std::string Sandbox::home() {
    return directory("home");
}

namespace {

bool parseTime(const std::string& text, time_t& out) {
    struct tm tm = {};
    // All six numbers must be read: "17.03.1994" stops at the first dot with one and is refused.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday,
                    &tm.tm_hour, &tm.tm_min, &tm.tm_sec) != 6) {
        return false;
    }
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // A negative value lets mktime() work out whether daylight saving time holds at that local
    // time.
    tm.tm_isdst = -1;
    out = mktime(&tm);
    return out != static_cast<time_t>(-1);
}

bool setTime(const std::string& path, time_t when) {
    struct timespec times[2] = {{when, 0}, {when, 0}};
    return utimensat(AT_FDCWD, path.c_str(), times, 0) == 0;
}

// Content wins over size: size counts only when content is empty, and with neither the file stays
// empty.
bool writeFile(const std::string& path, const TreeItem& item) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = true;
    if (!item.content.empty()) {
        size_t done = 0;
        while (ok && done < item.content.size()) {
            // write() may take only part of the data, so the loop goes on from the first byte not
            // yet written.
            ssize_t n = write(fd, item.content.data() + done, item.content.size() - done);
            ok = n > 0;
            if (ok) done += static_cast<size_t>(n);
        }
    } else if (item.size > 0) {
        ok = ftruncate(fd, item.size) == 0;  // sparse: large sizes cost nothing
    }
    // close() stands first so that the descriptor is released even after a failed write.
    return close(fd) == 0 && ok;
}

}  // namespace

testing::AssertionResult makeTree(const std::string& root, const std::vector<TreeItem>& items) {
    struct Pending {
        std::string path;
        const TreeItem* item;
        time_t when;
        bool timed;
    };
    // Directories wait until every file is written: a new entry would change their time, and mode
    // 0555 would keep an ordinary user from adding one. Parents made only on the way to an item
    // are not recorded and keep their default mode and current time.
    std::vector<Pending> directories;
    std::vector<Pending> readOnlyFiles;
    for (const TreeItem& item : items) {
        std::string path = root + "/" + item.path;
        time_t when = 0;
        bool timed = !item.mtime.empty();
        if (timed && !parseTime(item.mtime, when)) {
            return testing::AssertionFailure()
                   << "bad time \"" << item.mtime << "\" for " << item.path;
        }
        std::error_code ec;
        fs::create_directories(item.directory ? fs::path(path) : fs::path(path).parent_path(), ec);
        if (ec)
            return testing::AssertionFailure() << "cannot make " << path << ": " << ec.message();
        if (item.directory) {
            directories.push_back({path, &item, when, timed});
            continue;
        }
        if (!writeFile(path, item)) {
            return testing::AssertionFailure()
                   << "cannot write " << path << ": " << std::strerror(errno);
        }
        if (timed && !setTime(path, when)) {
            return testing::AssertionFailure()
                   << "cannot set the time of " << path << ": " << std::strerror(errno);
        }
        if (item.readOnly) readOnlyFiles.push_back({path, &item, when, timed});
    }
    for (const Pending& file : readOnlyFiles) chmod(file.path.c_str(), 0444);
    // Deepest first: making or timing a child never touches its parent afterwards.
    std::stable_sort(
        directories.begin(), directories.end(),
        [](const Pending& a, const Pending& b) { return a.path.size() > b.path.size(); });
    // A path is longer than that of any directory above it, so sorting by length puts UTIL/ARC
    // before UTIL.
    for (const Pending& d : directories) {
        if (d.item->readOnly) chmod(d.path.c_str(), 0555);
        if (d.timed && !setTime(d.path, d.when)) {
            return testing::AssertionFailure()
                   << "cannot set the time of " << d.path << ": " << std::strerror(errno);
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace term
