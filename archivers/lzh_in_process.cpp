// LHARC's members unpacked in-process with lhasa's own library, each given the mode bits and
// the time lhasa would give it.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "archive/member_bytes.h"
#include "archivers/adapter.h"

namespace archivers {

namespace {

// A path lhasa writes as it reads it: printable ASCII, a plain relative path.
bool plainPath(const std::string& path) {
    // Comparing with the normalized form also refuses "a//b", "./a" and "a/", since each of them
    // normalizes to something else. The empty path needs its own test because it normalizes to
    // itself.
    if (path.empty() || leadsOut(path) || normalizedName(path) != path) return false;
    return std::all_of(path.begin(), path.end(),
                       [](char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != ':'; });
}

}  // namespace

// Reads the headers once to describe every member, then hands extractInProcess a function that
// walks them again and unpacks. Each return of toolWay comes before anything is unpacked, so the
// caller can still run the tool on the untouched archive.
int lhaInProcess(const std::string& program, const std::string& archive,
                 const std::vector<std::string>& names, const std::vector<ArcEntry>& members) {
    if (toolsOnly() || members.empty()) return toolWay;
    for (const ArcEntry& member : members) {
        if (member.name.empty() || leadsOut(member.name)) return toolWay;
    }
    int fd = -1;
    archive::ByteSource file;
    if (!openArchiveReader(archive, fd, file)) return toolWay;
    std::vector<MemberToUnpack> unpacked;
    std::vector<std::string> folders;
    {
        archive::LzhMemberReader reader;
        archive::LzhEntry entry;
        size_t count = 0;
        bool usable = reader.open(file, 0);
        while (usable && reader.next(entry)) {
            // Folders are counted too, so the index is the place among all headers. The unpacking
            // pass below counts the same way, and the two must stay in step.
            const size_t index = count++;
            std::string path = entry.path;
            // "docs/" becomes "docs" here, as plainPath refuses a closing slash; the folder list
            // gets it back.
            if (entry.directory && !path.empty() && path.back() == '/') path.pop_back();
            if (!plainPath(path)) usable = false;
            if (entry.directory) {
                folders.push_back(path + "/");
                continue;
            }
            MemberToUnpack member;
            member.index = index;
            member.written = path;
            member.plain = !entry.link;
            // Any one of the three execute bits is enough: 0755 & 0111 is nonzero, 0644 & 0111 is
            // 0.
            member.executable = entry.unixPermissions && (entry.permissions & 0111) != 0;
            member.setTimes = entry.timestamp != 0;
            member.modified = member.accessed = entry.timestamp;
            unpacked.push_back(std::move(member));
        }
        // Each header read as the member lists read it, none lost to a damaged one.
        usable = usable && count == members.size() && !file.readError();
        file.close();
        close(fd);
        if (!usable) return toolWay;
    }
    return extractInProcess(program, archive, std::move(unpacked), names, namesOf(members), folders,
                            [](archive::ByteSource& from, const std::vector<size_t>& batch,
                               const std::function<archive::ByteSink(size_t)>& sinkFor,
                               const std::function<void(size_t, archive::Unpacked)>& done) {
                                archive::LzhMemberReader reader;
                                archive::LzhEntry entry;
                                if (!reader.open(from, 0)) return;
                                size_t index = 0, k = 0;
                                while (k < batch.size() && reader.next(entry)) {
                                    // The batch must hold rising indexes, as the reader only goes
                                    // forward. With {1, 3}, headers 0 and 2 are passed over, and
                                    // members 1 and 3 are reported as k = 0 and k = 1: the sink
                                    // and done take the place in the batch, not the index.
                                    if (index++ != batch[k]) continue;
                                    done(k, reader.unpack(sinkFor(k)));
                                    ++k;
                                }
                            });
}

}  // namespace archivers
