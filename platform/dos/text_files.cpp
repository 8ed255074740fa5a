// DOS text files: CR LF on writing; CR LF or LF on reading, Ctrl-Z ends the file.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/dos/internal.h"

namespace dos {

bool readText(int handle, std::string& text) {
    text.clear();
    char buffer[65536];
    for (;;) {
        int64_t got = readFile(handle, buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return true;
        size_t start = text.size();
        text.append(buffer, static_cast<size_t>(got));
        size_t end = text.find('\x1a', start);
        if (end != std::string::npos) {
            text.resize(end);
            return true;
        }
    }
}

bool readTextLines(const std::string& dosPath, std::vector<std::string>& lines) {
    lines.clear();
    int handle = openFile(dosPath, OpenMode::read);
    if (handle < 0) return false;
    std::string text;
    bool ok = readText(handle, text);
    closeFile(handle);
    if (!ok) return false;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t stop = newline == std::string::npos ? text.size() : newline;
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = stop + 1;
    }
    return true;
}

// Writes a new file beside the old one and renames it over, so that a full disk leaves the
// old text whole.
bool writeTextLines(const std::string& dosPath, const std::vector<std::string>& lines) {
    detail::Resolved resolved;
    if (!detail::resolve(dosPath, resolved)) return false;
    std::string target = resolved.host;
    struct stat old;
    bool exists = stat(target.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || detail::isReadOnly(target, old)) {
            detail::fail(errAccessDenied);
            return false;
        }
        char real[PATH_MAX];
        if (realpath(target.c_str(), real) != nullptr) target = real;  // replace a link's file
    } else if (lstat(target.c_str(), &old) == 0) {
        detail::fail(errAccessDenied);  // a dangling link
        return false;
    }

    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    std::string temporary = target + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        detail::failErrno(errno, errPathNotFound);
        return false;
    }
    if (exists) {
        fchmod(fd, old.st_mode & 07777);
        if (fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not ours to give away: the new file keeps our ownership.
        }
    } else {
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    size_t done = 0;
    bool ok = true;
    // Past a file-size limit (ulimit -f) a write fails like one on a full disk, instead of the
    // signal ending the program with the old file still whole but nothing told.
    struct sigaction ignore = {}, oldFileSize;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &oldFileSize);
    while (done < text.size()) {
        ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            detail::failErrno(put < 0 ? errno : ENOSPC);
            ok = false;
            break;
        }
        done += static_cast<size_t>(put);
    }
    sigaction(SIGXFSZ, &oldFileSize, nullptr);
    if (close(fd) != 0 && ok) {
        detail::failErrno(errno);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        detail::failErrno(errno, errPathNotFound);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

}  // namespace dos
