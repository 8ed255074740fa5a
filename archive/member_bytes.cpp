/*
 * Unpacks one archive member at a time, passes its bytes to a sink in chunks and compares their
 * count and CRC with the recorded ones. ZIP members go through unpackZipMember, which uses the
 * central record for sizes and CRC and the local header to find the data. LZH members go through
 * LzhMemberReader, called in the order open, next, unpack, with lhasa reading the ByteSource
 * through two callbacks. The verdict comes after the last chunk, so a sink may already hold bytes
 * of a member that turns out damaged.
 */
#include "archive/member_bytes.h"

#include <lha_decoder.h>
#include <lha_reader.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace archive {

namespace {

constexpr size_t chunkSize = size_t{64} * 1024;
constexpr uint32_t localSignature = 0x04034B50;
constexpr size_t localHeaderLength = 30;

}  // namespace

// The name and extra field follow the 30 fixed bytes, with their lengths at offsets 26 and 28. The
// data begins where reading both ends, which the central record alone cannot tell, as its extra
// field may differ in length. On false, local may be partly filled.
bool readZipLocalHeader(ByteSource& file, const ZipCentralRecord& record, ZipLocalHeader& local) {
    uint8_t h[localHeaderLength];
    if (!file.seek(record.localHeaderAt) || file.read(h, sizeof h) != sizeof h ||
        le32(h) != localSignature) {
        return false;
    }
    local.flags = le16(h + 6);
    local.method = le16(h + 8);
    local.dosTime = le16(h + 10);
    local.dosDate = le16(h + 12);
    std::string name(le16(h + 26), '\0');
    local.extra.assign(le16(h + 28), '\0');
    if (file.read(name.data(), name.size()) != name.size() ||
        file.read(local.extra.data(), local.extra.size()) != local.extra.size()) {
        return false;
    }
    local.dataAt = file.position();
    // Of the flags only bit 0, encryption, has to agree.
    return name == record.name && local.method == record.method &&
           (local.flags & 1) == (record.flags & 1);
}

Unpacked unpackZipMember(ByteSource& file, const ZipCentralRecord& record, const ByteSink& sink) {
    if ((record.flags & 1) != 0 || (record.method != 0 && record.method != 8))
        return Unpacked::unsupported;
    ZipLocalHeader local;
    if (!readZipLocalHeader(file, record, local)) return Unpacked::unsupported;
    // Checked before the first chunk, so a record reaching past the end of the file gives the sink
    // nothing.
    if (record.compressedSize < 0 || record.uncompressedSize < 0 ||
        local.dataAt + record.compressedSize > file.length()) {
        return Unpacked::damaged;
    }
    if (!file.seek(local.dataAt)) return Unpacked::damaged;
    uLong crc = crc32(0, nullptr, 0);
    int64_t total = 0;
    bool stopped = false;
    // A lambda cannot leave the loops that call it, so a refusal by the sink is noted in stopped,
    // which both loops test.
    auto give = [&](const uint8_t* bytes, size_t count) {
        crc = crc32(crc, bytes, static_cast<uInt>(count));
        total += static_cast<int64_t>(count);
        if (!sink(bytes, count)) stopped = true;
    };
    std::vector<uint8_t> in(chunkSize);
    int64_t left = record.compressedSize;
    if (record.method == 0) {
        if (record.compressedSize != record.uncompressedSize) return Unpacked::damaged;
        while (left > 0 && !stopped) {
            size_t want = static_cast<size_t>(std::min<int64_t>(left, chunkSize));
            if (file.read(in.data(), want) != want) return Unpacked::damaged;
            give(in.data(), want);
            left -= static_cast<int64_t>(want);
        }
    } else {
        std::vector<uint8_t> out(chunkSize);
        z_stream z{};
        // Negative window bits select raw deflate: ZIP data has no zlib header or checksum around
        // it.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return Unpacked::damaged;
        int status = Z_OK;
        while (status != Z_STREAM_END && !stopped) {
            // New input is read only once the old is used up, since a full output buffer can leave
            // some pending. Counting down left keeps the bytes after this member out of the
            // decoder; running out before the stream's end leaves status at Z_OK, which is damage.
            if (z.avail_in == 0) {
                size_t want = static_cast<size_t>(std::min<int64_t>(left, chunkSize));
                if (want == 0 || file.read(in.data(), want) != want) break;
                left -= static_cast<int64_t>(want);
                z.next_in = in.data();
                z.avail_in = static_cast<uInt>(want);
            }
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            status = inflate(&z, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) break;
            give(out.data(), out.size() - z.avail_out);
            // more than recorded: stop rather than unpack an endless stream
            if (total > record.uncompressedSize) break;
        }
        // The loop is left by break rather than return so that the inflate state is freed on each
        // way out. stopped is tested first because a stop usually leaves the stream unfinished as
        // well.
        inflateEnd(&z);
        if (stopped) return Unpacked::stopped;
        if (status != Z_STREAM_END) return Unpacked::damaged;
    }
    if (stopped) return Unpacked::stopped;
    if (total != record.uncompressedSize || static_cast<uint32_t>(crc) != record.crc32)
        return Unpacked::damaged;
    return Unpacked::ok;
}

namespace {

// lhasa takes a negative result as an error and a short count as the end of the data.
int lhaRead(void* handle, void* buffer, size_t count) {
    auto* file = static_cast<ByteSource*>(handle);
    size_t got = file->read(buffer, count);
    return file->readError() ? -1 : static_cast<int>(got);
}

int lhaSkip(void* handle, size_t count) {
    auto* file = static_cast<ByteSource*>(handle);
    const int64_t to = file->position() + static_cast<int64_t>(count);
    return to <= file->length() && file->skip(static_cast<int64_t>(count)) ? 1 : 0;
}

// The null is the close callback: the ByteSource stays the caller's.
const LHAInputStreamType lhaStreamType = {lhaRead, lhaSkip, nullptr};

// CRC-16 with the reflected polynomial 0xA001, lowest bit first. The result is passed back in for
// the next chunk; from 0, the single byte 0x01 gives 0xC0C1.
uint16_t crc16Of(uint16_t crc, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 1) != 0 ? static_cast<uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<uint16_t>(crc >> 1);
        }
    }
    return crc;
}

}  // namespace

// The reader draws on the stream and so is freed first. The header belongs to the reader and is
// not freed here. Null checks cover an open that failed halfway.
struct LzhMemberReader::State {
    LHAInputStream* stream = nullptr;
    LHAReader* reader = nullptr;
    LHAFileHeader* header = nullptr;
    ~State() {
        if (reader != nullptr) lha_reader_free(reader);
        if (stream != nullptr) lha_input_stream_free(stream);
    }
};

LzhMemberReader::LzhMemberReader() = default;
// Defined here, where State is complete, as the unique_ptr needs that to delete it.
LzhMemberReader::~LzhMemberReader() = default;

bool LzhMemberReader::open(ByteSource& file, int64_t at) {
    // A new State drops any archive opened before. If a later step fails, reader and header stay
    // null, so next and unpack refuse.
    state_ = std::make_unique<State>();
    if (!file.seek(at)) return false;
    state_->stream = lha_input_stream_new(&lhaStreamType, &file);
    if (state_->stream == nullptr) return false;
    state_->reader = lha_reader_new(state_->stream);
    if (state_->reader == nullptr) return false;
    // Each member once, in the archive's order.
    lha_reader_set_dir_policy(state_->reader, LHA_READER_DIR_PLAIN);
    return true;
}

bool LzhMemberReader::next(LzhEntry& entry) {
    if (!state_ || state_->reader == nullptr) return false;
    LHAFileHeader* header = lha_reader_next_file(state_->reader);
    // Stored even when null, so that unpack refuses after the last member instead of using a stale
    // header.
    state_->header = header;
    if (header == nullptr) return false;
    entry = {};
    if (header->path != nullptr) {
        entry.path = header->path;
        if (!entry.path.empty() && entry.path.back() != '/' && header->filename != nullptr)
            entry.path += '/';
    }
    if (header->filename != nullptr) entry.path += header->filename;
    entry.method.assign(header->compress_method, strnlen(header->compress_method, 5));
    entry.link = header->symlink_target != nullptr;
    // A link can carry the directory method too, so link is decided first.
    entry.directory = !entry.link && entry.method == LHA_COMPRESS_TYPE_DIR;
    entry.length = header->length;
    entry.compressedLength = header->compressed_length;
    entry.crc = header->crc;
    entry.timestamp = header->timestamp;
    entry.unixPermissions = LHA_FILE_HAVE_EXTRA(header, LHA_FILE_UNIX_PERMS);
    entry.permissions = header->unix_perms;
    return true;
}

Unpacked LzhMemberReader::unpack(const ByteSink& sink) {
    if (!state_ || state_->header == nullptr) return Unpacked::unsupported;
    const LHAFileHeader& header = *state_->header;
    if (header.symlink_target != nullptr) return Unpacked::unsupported;
    // Asked beforehand because lha_reader_read returns 0 without a decoder, which would pass for
    // damage or an empty member.
    if (lha_decoder_for_name(state_->header->compress_method) == nullptr)
        return Unpacked::unsupported;
    std::vector<uint8_t> buffer(chunkSize);
    uint16_t crc = 0;
    uint64_t total = 0;
    for (;;) {
        size_t got = lha_reader_read(state_->reader, buffer.data(), buffer.size());
        if (got == 0) break;
        crc = crc16Of(crc, buffer.data(), got);
        total += got;
        // Tested before the sink is called, so a chunk that overruns the recorded length is not
        // handed on.
        if (total > header.length) return Unpacked::damaged;
        if (!sink(buffer.data(), got)) return Unpacked::stopped;
    }
    if (total != header.length || crc != header.crc) return Unpacked::damaged;
    return Unpacked::ok;
}

}  // namespace archive
