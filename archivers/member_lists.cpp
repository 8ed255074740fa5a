// Stored member names read straight from the archive, byte for byte: the listers of the
// tools show control bytes in their own notation, which no tool then takes back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

namespace {

// An archive read where its headers are looked at, a window at a time: the member lists need
// nothing else, and an archive may be far larger than the memory it would take whole.
class ArchiveBytes {
  public:
    // Only a regular file sets ok_, as the readers need a fixed size and reads at any offset. The
    // size is taken once, here, and bounds all later reads.
    explicit ArchiveBytes(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info;
        if (fd_ >= 0 && fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
            size_ = static_cast<size_t>(info.st_size);
            ok_ = true;
        }
    }
    ~ArchiveBytes() {
        if (fd_ >= 0) close(fd_);
    }
    // The descriptor has one owner: a copy would close it a second time.
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    bool ok() const { return ok_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // `at` below size(); a byte that cannot be read is 0.
    char operator[](size_t at) const {
        // Windows start at multiples of 64 KiB, so byte 70000 loads the one from 65536. Headers
        // walked in order then mostly stay within the window already loaded.
        if (at < windowAt_ || at >= windowAt_ + window_.size()) load(at - at % windowSize);
        return at - windowAt_ < window_.size() ? window_[at - windowAt_] : '\0';
    }
    // Up to `length` bytes from `at`, fewer at the end of the file.
    std::string substr(size_t at, size_t length) const {
        if (at >= size_) return "";
        length = std::min(length, size_ - at);
        // A range that is not wholly in the window is read straight from the file and leaves the
        // window as it was.
        if (at >= windowAt_ && at + length <= windowAt_ + window_.size())
            return window_.substr(at - windowAt_, length);
        std::string part(length, '\0');
        ssize_t got = pread(fd_, part.data(), length, static_cast<off_t>(at));
        part.resize(got < 0 ? 0 : static_cast<size_t>(got));
        return part;
    }
    int compare(size_t at, size_t length, const char* text) const {
        // Gives 0 only when the file holds all of `text` there, so `length` must be the length of
        // `text`. A range cut short by the end of the file compares as different.
        return substr(at, length).compare(text);
    }

  private:
    static constexpr size_t windowSize = size_t{64} * 1024;
    void load(size_t at) const {
        window_.assign(windowSize, '\0');
        ssize_t got = pread(fd_, window_.data(), windowSize, static_cast<off_t>(at));
        // A failed read leaves an empty window and a short one ends early; operator[] answers 0
        // for what is lacking.
        window_.resize(got < 0 ? 0 : static_cast<size_t>(got));
        windowAt_ = at;
    }
    int fd_ = -1;
    bool ok_ = false;
    size_t size_ = 0;
    // Const reads move the window, so one object must not be read from two threads at once.
    mutable size_t windowAt_ = 0;
    mutable std::string window_;
};

// Reads a little-endian number of up to four bytes from a string or an ArchiveBytes: 34 12 gives
// 0x1234. The caller checks the range first. The cast to unsigned char keeps bytes from 0x80 up
// from being widened as negative numbers.
template <typename Bytes>
uint32_t little(const Bytes& bytes, size_t at, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

// A tool's report, line by line (a CR stays: it may be part of a stored name).
std::vector<std::string> outputLines(const std::string& output) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty lines inside the report are kept, but a closing newline adds none: "a\n\nb\n" gives
    // "a", "" and "b".
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Finds the end record from the back of the file, loads the central directory whole and takes one
// name from each of its headers. Names are appended as they are read, so after a false return the
// lists may hold part of them. `utf8`, when given, grows in step with `names`.
bool zipMemberNames(const std::string& path, std::vector<std::string>& names,
                    std::vector<bool>* utf8) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const int64_t length = static_cast<int64_t>(in.tellg());
    // The end record is 22 bytes without its comment; anything shorter cannot be a ZIP file.
    if (length < 22) return false;
    // The end record lies within the last 64 KiB and 22 bytes (its comment at most 65535).
    const int64_t tailAt = std::max<int64_t>(0, length - 22 - 65535);
    std::string tail(static_cast<size_t>(length - tailAt), '\0');
    in.seekg(tailAt);
    if (!in.read(tail.data(), static_cast<std::streamsize>(tail.size()))) return false;
    size_t end = std::string::npos;
    // Starts at the last place where a whole end record fits and goes back to 0, so the fields
    // read below lie within the tail. For a tail of 22 bytes, only place 0 is tried.
    for (size_t at = tail.size() - 22 + 1; at-- > 0;) {
        if (tail.compare(at, 4, "PK\x05\x06") == 0) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) return false;
    uint64_t count = little(tail, end + 10, 2);
    uint64_t size = little(tail, end + 12, 4);
    // Found from the end record's place, so that a stub in front changes nothing.
    int64_t endAt = tailAt + static_cast<int64_t>(end);
    // ZIP64 (more than 65535 members, or past 4 GiB): its own end record lies before the
    // locator, which lies before this one, and holds the count and size in full.
    if (end >= 20 && tail.compare(end - 20, 4, "PK\x06\x07") == 0) {
        std::string record(56, '\0');
        // Keeps the seek below from going before the start of the file.
        if (endAt < 20 + 56) return false;
        in.seekg(endAt - 20 - 56);
        if (!in.read(record.data(), 56) || record.compare(0, 4, "PK\x06\x06") != 0) return false;
        count = little(record, 32, 4) | (static_cast<uint64_t>(little(record, 36, 4)) << 32);
        size = little(record, 40, 4) | (static_cast<uint64_t>(little(record, 44, 4)) << 32);
        // The directory ends where the ZIP64 record begins, so its start must be counted back from
        // there.
        endAt -= 20 + 56;
    }
    // A directory larger than all that lies before the end record would start before the file. The
    // second test matters where size_t is narrower than 64 bits.
    if (size > static_cast<uint64_t>(endAt) || size > SIZE_MAX) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(endAt - static_cast<int64_t>(size));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return false;
    size_t at = 0;
    for (uint64_t i = 0; i < count; ++i) {
        // The count comes from the archive, so each header must prove itself by its fixed 46 bytes
        // and its mark before its lengths are used.
        if (at + 46 > bytes.size() || bytes.compare(at, 4, "PK\x01\x02") != 0) return false;
        size_t flags = little(bytes, at + 8, 2);
        size_t nameLength = little(bytes, at + 28, 2);
        size_t extraLength = little(bytes, at + 30, 2);
        size_t commentLength = little(bytes, at + 32, 2);
        if (at + 46 + nameLength > bytes.size()) return false;
        names.push_back(bytes.substr(at + 46, nameLength));
        // Bit 11 of the flags says that the name is stored as UTF-8.
        if (utf8 != nullptr) utf8->push_back((flags & 0x800) != 0);
        // Extra field and comment follow the name and are stepped over: a 9-byte name with neither
        // puts the next header 55 bytes on.
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

// Steps from header to header by the stored lengths, appending a member for each. A method of 0
// marks the end; a byte other than 0x1A where a header should start makes the result false, though
// the members found so far stay in the list.
bool arcMembers(const std::string& path, std::vector<ArcEntry>& members) {
    ArchiveBytes bytes(path);
    if (!bytes.ok()) return false;
    size_t at = 0;
    while (at + 2 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0x1A) return false;
        int method = static_cast<unsigned char>(bytes[at + 1]);
        if (method == 0) return true;
        // Method 1 headers lack the four-byte original length that ends the others.
        size_t header = method == 1 ? 25 : 29;
        if (at + header > bytes.size()) return false;
        std::string name = bytes.substr(at + 2, 13);
        // The name field is 13 bytes and ends at its first NUL, or fills the field when there is
        // none.
        name.resize(name.find('\0') == std::string::npos ? 13 : name.find('\0'));
        const size_t length = header + little(bytes, at + 15, 4);
        // The last value marks a member whose data runs past the end of the file; it is still
        // listed, and the loop then ends.
        members.push_back({name, method, {{at + 2, 13}}, {at, length}, at + length > bytes.size()});
        at += length;
    }
    // A missing end mark is accepted once a member was found, and a file of no bytes counts as an
    // archive without members.
    return !members.empty() || bytes.empty();
}

// Follows a chain of directory entries: the file header gives the offset of the first, each entry
// that of the next. An entry whose data offset is 0 closes the chain.
bool zooMembers(const std::string& path, std::vector<ArcEntry>& members) {
    ArchiveBytes bytes(path);
    if (!bytes.ok() || bytes.size() < 34 ||
        (bytes.compare(0, 3, "ZOO") != 0 && bytes.compare(0, 3, "zoo") != 0))
        return false;
    size_t at = little(bytes, 24, 4);
    while (at + 56 <= bytes.size() && little(bytes, at + 10, 4) != 0) {
        ArcEntry entry;
        entry.method = static_cast<unsigned char>(bytes[at + 5]);
        entry.name = bytes.substr(at + 38, 13);
        // find gives npos for a name without a NUL, and the smaller value is then the full size.
        entry.name.resize(std::min(entry.name.find('\0'), entry.name.size()));
        entry.nameFields.push_back({at + 38, 13});
        // Type 2 entries carry a long name and a directory after the fixed part.
        size_t variable = little(bytes, at + 51, 2);
        if (bytes[at + 4] == 2 && variable >= 2 && at + 58 <= bytes.size()) {
            size_t nameLength = static_cast<unsigned char>(bytes[at + 56]);
            size_t directoryLength = static_cast<unsigned char>(bytes[at + 57]);
            // When the long fields would run past the file they are ignored, and the short name
            // stands.
            if (at + 58 + nameLength + directoryLength <= bytes.size()) {
                std::string longName = bytes.substr(at + 58, nameLength);
                std::string directory = bytes.substr(at + 58 + nameLength, directoryLength);
                longName.resize(std::min(longName.find('\0'), longName.size()));
                directory.resize(std::min(directory.find('\0'), directory.size()));
                if (!longName.empty()) entry.name = longName;
                // The directory goes before whichever name was settled above: "docs" and "Long
                // name.txt" give "docs/Long name.txt".
                if (!directory.empty()) entry.name = directory + "/" + entry.name;
                entry.nameFields.push_back({at + 58, nameLength + directoryLength});
            }
        }
        members.push_back(entry);
        size_t next = little(bytes, at + 6, 4);
        // Offsets must rise; a link to the same or an earlier entry would keep the loop running
        // forever.
        if (next <= at) break;
        at = next;
    }
    return true;
}

// Walks the member headers by their stored sizes, reading the name in the way the header level
// asks for. A cut or unknown header ends the walk, and the result is then true only if a member
// was listed before it.
bool lzhMembers(const std::string& path, std::vector<ArcEntry>& members) {
    ArchiveBytes bytes(path);
    if (!bytes.ok()) return false;
    // A self-extracting program: the first member header after the program.
    size_t at = 0;
    // Looks for a method mark such as "-lh5-", which starts two bytes into the header.
    while (at + 7 <= bytes.size() &&
           !(bytes[at + 2] == '-' && bytes[at + 3] == 'l' && bytes[at + 6] == '-'))
        ++at;
    // A zero byte where a header would start ends the archive.
    while (at + 22 <= bytes.size() && bytes[at] != 0) {
        const int level = static_cast<unsigned char>(bytes[at + 20]);
        const size_t compressed = little(bytes, at + 7, 4);
        ArcEntry entry;
        entry.method = level;
        size_t header = 0;
        if (level == 0 || level == 1) {
            // The size byte leaves out itself and the checksum byte: 35 stands for 37 bytes. In
            // level 1 the extended headers are counted in the compressed size, so the step at the
            // end of the loop passes them too.
            header = static_cast<unsigned char>(bytes[at]) + size_t{2};
            entry.name = bytes.substr(at + 22, static_cast<unsigned char>(bytes[at + 21]));
        } else if (level == 2 || level == 3) {
            const int width = level == 2 ? 2 : 4;
            header = level == 2 ? little(bytes, at, 2) : little(bytes, at + 24, 4);
            size_t next = at + (level == 2 ? 24 : 28);
            std::string file, directory;
            if (next + static_cast<size_t>(width) > bytes.size()) return false;
            size_t size = little(bytes, next, width);
            next += static_cast<size_t>(width);
            // Each extended header is a type byte, its data and the size of the next, all counted
            // in `size`. In level 2 a size of 8 holds 5 bytes of data. A size of 0 ends the chain,
            // and the lower bound keeps the subtraction below from wrapping.
            while (size >= static_cast<size_t>(1 + width) && next + size <= bytes.size()) {
                const std::string data =
                    bytes.substr(next + 1, size - 1 - static_cast<size_t>(width));
                if (bytes[next] == 0x01) file = data;
                if (bytes[next] == 0x02) {
                    directory = data;
                    for (char& c : directory) {
                        // LHA separates the parts of a stored directory with the byte 0xFF.
                        if (static_cast<unsigned char>(c) == 0xFF) c = '/';
                    }
                }
                next += size;
                // `next` is already past this header, so the following size is in the bytes just
                // behind it.
                size = little(bytes, next - static_cast<size_t>(width), width);
            }
            // A member of a directory alone has no file name: it is nameless here too.
            entry.name = file;
            if (file.empty() && bytes.compare(at + 2, 5, "-lhd-") == 0) entry.name = directory;
            if (!directory.empty() && !file.empty())
                entry.name = directory + (directory.back() == '/' ? "" : "/") + file;
        } else {
            return !members.empty();
        }
        // A header size of 0 could leave `at` where it is and loop forever. A member whose data is
        // cut off is not listed.
        if (header == 0 || at + header + compressed > bytes.size()) return !members.empty();
        entry.whole = {at, header + compressed};
        members.push_back(entry);
        at += header + compressed;
    }
    return true;
}

// Takes the path out of lines such as "  docs/a.txt  (120 B)... Failed!". Both searches run from
// the right, so a name that itself holds "  (" comes out whole.
std::vector<std::string> unarFailures(const std::string& output) {
    std::vector<std::string> paths;
    for (const std::string& line : outputLines(output)) {
        const size_t failed = line.rfind(")... Failed!");
        if (line.rfind("  ", 0) != 0 || failed == std::string::npos) continue;
        const size_t size = line.rfind("  (", failed);
        // The path starts after two spaces; a size mark found before that would make the length
        // below wrap.
        if (size == std::string::npos || size < 2) continue;
        paths.push_back(line.substr(2, size - 2));
    }
    return paths;
}

// A line with a tab whose last field is anything but "ok" counts as a failure. The name is what
// stands before that tab, less the spaces that pad it, so spaces at the end of a stored name are
// lost too.
std::vector<std::string> nomarchFailures(const std::string& output) {
    std::vector<std::string> names;
    for (const std::string& line : outputLines(output)) {
        const size_t tab = line.rfind('\t');
        if (tab == std::string::npos || line.compare(tab + 1, std::string::npos, "ok") == 0)
            continue;
        const size_t last = line.find_last_not_of(' ', tab == 0 ? 0 : tab - 1);
        if (tab == 0 || last == std::string::npos) continue;
        names.push_back(line.substr(0, last + 1));
    }
    return names;
}

// Keeps the order and the nameless members, so place i in the result is still member i.
std::vector<std::string> namesOf(const std::vector<ArcEntry>& members) {
    std::vector<std::string> names;
    for (const ArcEntry& member : members) names.push_back(member.name);
    return names;
}

// True for an absolute path, a second character ':' or a part that is exactly "..": "a/../b" leads
// out, "a..b" does not. An empty name gives false, so callers that cannot use one must test for it
// themselves.
bool leadsOut(const std::string& stored) {
    if (stored.empty()) return false;
    if (stored[0] == '/' || stored[0] == '\\') return true;
    if (stored.size() >= 2 && stored[1] == ':') return true;
    size_t start = 0;
    while (start <= stored.size()) {
        size_t end = stored.find_first_of("/\\", start);
        if (end == std::string::npos) end = stored.size();
        if (stored.compare(start, end - start, "..") == 0 && end - start == 2) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace archivers
