// One member's bytes unpacked in-process and checked against the CRC its archive records: ZIP
// stored and deflated members through zlib, LZH members of every method lhasa decodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "archive/byte_source.h"
#include "archive/zip_central.h"

namespace archive {

// Takes the bytes of a member as they are unpacked; false stops the unpacking.
using ByteSink = std::function<bool(const uint8_t* bytes, size_t count)>;

enum class Unpacked {
    ok,           // every byte given; the size and the CRC are the recorded ones
    unsupported,  // a method, encryption or header this does not read
    damaged,      // the data does not decode, or its size or CRC is not the recorded one
    stopped,      // the sink said stop
};

// The local header of a ZIP member, found where its central record says and checked against
// it: signature, name, method and encryption as the directory has them.
struct ZipLocalHeader {
    int64_t dataAt = 0;
    uint16_t flags = 0, method = 0, dosTime = 0, dosDate = 0;
    std::string extra;
};
bool readZipLocalHeader(ByteSource& file, const ZipCentralRecord& record, ZipLocalHeader& local);

// A stored or deflated member, unencrypted; sizes and CRC from the central record (which has
// them also where the local header leaves them to a data descriptor, and their ZIP64 values).
Unpacked unpackZipMember(ByteSource& file, const ZipCentralRecord& record, const ByteSink& sink);

// An LZH member as lhasa reads it.
struct LzhEntry {
    std::string path;    // folder and name as lhasa writes them, '/' between
    std::string method;  // "-lh5-"
    bool directory = false;
    bool link = false;  // a Unix symbolic link
    uint64_t length = 0;
    uint64_t compressedLength = 0;
    uint16_t crc = 0;
    int64_t timestamp = 0;  // Unix time; 0 when the header has none
    bool unixPermissions = false;
    unsigned permissions = 0;
};

// The members of an LZH archive in order, each unpacked when wanted.
class LzhMemberReader {
  public:
    LzhMemberReader();
    ~LzhMemberReader();
    LzhMemberReader(const LzhMemberReader&) = delete;
    LzhMemberReader& operator=(const LzhMemberReader&) = delete;

    // The archive's first header at `at` of `file`, which must outlive the reader.
    bool open(ByteSource& file, int64_t at);
    // The next member's header; false after the last.
    bool next(LzhEntry& entry);
    // The member `next` gave last, CRC-16 checked; a method lhasa lacks is unsupported.
    Unpacked unpack(const ByteSink& sink);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace archive
