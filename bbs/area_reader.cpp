/*
 * Reads control files through DOS handles, as fixed-size records or as text lines, and collects
 * the areas found in an AreaList. readSystemFiles drives the case of one area per file: it lists
 * the matching names, reads one record from each and lets `take` decide whether to go on.
 * appendArea charges the budget before it adds, so a refusal leaves the areas already listed
 * untouched.
 */
#include "bbs/area_reader.h"

#include "platform/dos/dos.h"

namespace sysop::areas {

namespace {

bool isWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool appendArea(AreaList& list, std::string path, std::string name) {
    // Once the budget has refused an area, later calls refuse too, so a smaller list has no gaps.
    // A full list returns false with `stop` unchanged.
    if (list.stop == Stop::noMemory || list.areas.size() >= static_cast<size_t>(maxAreas))
        return false;
    if (!dos::farReserve(areaRecordBytes)) {
        list.stop = Stop::noMemory;
        return false;
    }
    list.areas.push_back(BbsArea{std::move(path), std::move(name)});
    return true;
}

std::string fieldText(const std::vector<uint8_t>& record, size_t offset) {
    std::string text;
    for (size_t i = offset; i < record.size() && record[i] != 0; ++i)
        text += static_cast<char>(record[i]);
    return text;
}

int64_t readRecord(int handle, size_t size, std::vector<uint8_t>& record) {
    record.assign(size, 0);
    size_t filled = 0;
    // A read may give fewer bytes than asked for, so it is repeated until the record is full or a
    // read gives 0. What is left keeps the zeros from assign, where fieldText ends.
    while (filled < size) {
        int64_t got = dos::readFile(handle, record.data() + filled, size - filled);
        if (got < 0) return -1;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    return static_cast<int64_t>(filled);
}

std::vector<std::string> findControlFiles(const std::string& bbsPath, const std::string& pattern) {
    std::vector<std::string> names;
    dos::FindData found;
    for (int rc = dos::findFirst(bbsPath + pattern, 0, found); rc == 0; rc = dos::findNext(found))
        // A host name holding a backslash would be read as a path behind bbsPath.
        if (found.name.find('\\') == std::string::npos) names.push_back(found.name);
    return names;
}

bool isBlankText(std::string_view text) {
    for (char c : text)
        if (!isWhite(c)) return false;
    return true;
}

bool readLines(int handle, std::vector<std::string>& lines) {
    lines.clear();
    std::string text;
    if (!dos::readText(handle, text)) return false;
    lines = dos::splitTextLines(text);
    // A C line reader saw the text only up to a zero byte.
    for (std::string& line : lines) {
        size_t zero = line.find('\0');
        if (zero != std::string::npos) line.resize(zero);
    }
    return true;
}

bool LineScanner::word(std::string& out) {
    while (at < line.size() && isWhite(line[at])) ++at;
    if (at >= line.size()) return false;
    size_t start = at;
    while (at < line.size() && !isWhite(line[at])) ++at;
    out = std::string(line.substr(start, at - start));
    return true;
}

bool LineScanner::number() {
    // Works on a copy of the position, so `at` moves only on success. "-12abc" stops at the 'a';
    // "-x" fails and leaves even the white space in front unread.
    size_t i = at;
    while (i < line.size() && isWhite(line[i])) ++i;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
    size_t digits = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == digits) return false;
    at = i;
    return true;
}

AreaList readSystemFiles(const std::string& bbsPath, const std::string& pattern, size_t recordSize,
                         bool (*take)(AreaList& list, const std::vector<uint8_t>& record)) {
    AreaList list;
    std::vector<uint8_t> record;
    for (const std::string& name : findControlFiles(bbsPath, pattern)) {
        int handle = dos::openFile(bbsPath + name, dos::OpenMode::read);
        if (handle < 0) {
            list.stop = Stop::unreadable;
            break;
        }
        int64_t got = readRecord(handle, recordSize, record);
        // Closed before the result is looked at, so a read error leaves no handle open.
        dos::closeFile(handle);
        if (got < 0) {
            list.stop = Stop::unreadable;
            break;
        }
        // A short or empty file still gets here, its record filled up with zeros. False from
        // `take` ends the loop, and the areas gathered so far are returned.
        if (!take(list, record)) break;
    }
    return list;
}

}  // namespace sysop::areas
