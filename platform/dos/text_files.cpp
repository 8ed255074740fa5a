// DOS text files: CR LF on writing; CR LF or LF on reading, Ctrl-Z ends the file.
#include <signal.h>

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
    lines = splitTextLines(text);
    return true;
}

std::vector<std::string> splitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t newline = text.find('\n', start);
        size_t stop = newline == std::string::npos ? text.size() : newline;
        std::string line = text.substr(start, stop - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = stop + 1;
    }
    return lines;
}

// Written as a replacement, so that a full disk leaves the old text whole.
bool writeTextLines(const std::string& dosPath, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    int handle = createReplacement(dosPath);
    if (handle < 0) return false;
    // Past a file-size limit (ulimit -f) a write fails like one on a full disk, instead of the
    // signal ending the program with the old file still whole but nothing told.
    struct sigaction ignore = {}, oldFileSize;
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, &oldFileSize);
    int64_t put = writeFile(handle, text.data(), text.size());
    sigaction(SIGXFSZ, &oldFileSize, nullptr);
    if (put != static_cast<int64_t>(text.size())) {  // a short write has recorded its error
        discardReplacement(handle);
        return false;
    }
    return commitReplacement(handle);
}

}  // namespace dos
