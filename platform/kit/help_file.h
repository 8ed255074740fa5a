// Reading ZORBEL.HLP through the DOS layer: the index line, the index records and the
// category texts split into pages. The file is opened for one showing and closed after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/help_line.h"

namespace kit {

struct HelpIndexRecord {
    int16_t category = 0;
    std::string name;
    uint32_t textOffset = 0;
};

struct HelpPage {
    std::vector<std::string> lines;  // as shown, carets taken out
    std::vector<HelpLink> links;
    bool morePages = false;  // ended at "*P"
};

class HelpFile {
  public:
    HelpFile() = default;
    HelpFile(const HelpFile&) = delete;
    HelpFile& operator=(const HelpFile&) = delete;
    ~HelpFile();

    bool open(const std::string& dosPath);  // read-only
    void close();

    // Rewinds and reads the index: false when the first line does not start with "*I".
    // Records up to the end record (or the end of the file).
    bool readIndex(std::vector<HelpIndexRecord>& records);
    // Text offset of a category, by number or by name (ignoring case); false when absent.
    bool findCategory(int number, uint32_t& offset);
    bool findCategoryNamed(const std::string& name, uint32_t& offset);

    // Page `page` (0-based) of the text starting at `offset`, found by reading from the start
    // and counting "*P" lines. False when the text has fewer pages.
    bool readPage(uint32_t offset, int page, HelpPage& out);

    // One text line of at most helpLineMax characters; a longer line comes back in pieces.
    // False at the end of the file.
    bool readLine(std::string& line);
    bool seek(uint32_t offset);

  private:
    bool fill(size_t count);  // at least `count` bytes buffered
    int peekByte(size_t ahead);
    int takeByte();

    int handle_ = -1;
    std::vector<unsigned char> buffer_;
    size_t bufferPos_ = 0;
};

}  // namespace kit
