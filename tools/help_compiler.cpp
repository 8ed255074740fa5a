/*
 * Turns help source into the bytes of a help file in steps that must keep their order. Reading
 * splits the source into topics, pages and lines and notes faults as it goes. Checking then looks
 * up the links, which has to wait because a link may name a topic defined further down. Writing
 * happens only when no fault was noted, so it lays out records and texts without testing them
 * again. All steps share the topic list, and while reading, its last topic and that topic's last
 * page are the ones being filled.
 */
#include "tools/help_compiler.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>

#include "platform/kit/help_line.h"

namespace helpc {

namespace {

// Holds the text as it will be written, so a leading @@ has already become a single @.
struct SourceLine {
    std::string text;
    int number = 0;  // in the source, for messages
};

struct Page {
    std::vector<SourceLine> lines;
};

// A stored topic has at least one page, because startTopic adds it first; number is the line of
// the @topic, for messages.
struct Topic {
    int category = 0;
    std::string name;
    int number = 0;
    std::vector<Page> pages;
};

// Used to compare names without regard to case. The cast matters because toupper is undefined for
// negative values, which a plain char may hold.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Cuts blanks only. For "  ab " the first kept index is 2 and the last is 3, so 3 - 2 + 1 = 2
// characters are taken.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Same walk as splitHelpLine: a caret left open at the line end.
bool caretsBalanced(const std::string& line) {
    bool open = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '^') continue;
        // A doubled caret is text, so both are stepped over. In "^^^a^" the first two form a pair,
        // the third opens and the last closes; "a^^^" ends open.
        if (i + 1 < line.size() && line[i + 1] == '^') {
            ++i;
        } else {
            open = !open;
        }
    }
    return !open;
}

// Lowest byte first: 0x1234 in 2 bytes is written as 34 12.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

class Compiler {
  public:
    // The error list is held by reference, so the caller's vector must outlive the compiler.
    Compiler(const std::string& sourceName, std::vector<std::string>& errors)
        : sourceName_(sourceName), errors_(errors) {}

    void read(const std::string& source) {
        size_t start = 0;
        int number = 0;
        while (start < source.size()) {
            size_t end = source.find('\n', start);
            // A last line without a line end still counts; after a final line end, start equals
            // the size and no extra empty line is read.
            if (end == std::string::npos) end = source.size();
            std::string line = source.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            readLine(line, ++number);
            start = end + 1;
        }
        // No @topic follows the last topic, so its last page is closed and measured here.
        endTopic();
    }

    void check() {
        for (const Topic& t : topics_) {
            for (const Page& p : t.pages) {
                for (const SourceLine& l : p.lines) checkLinks(l);
            }
        }
    }

    std::string write() const {
        std::string out = "*I Zorbel help file\r\n";
        // Texts begin after the 21 bytes of the heading and one record per topic plus the end
        // record. Two topics make three records, so the first text lies at 21 + 3 *
        // helpRecordSize.
        size_t textStart = out.size() + (topics_.size() + 1) * kit::helpRecordSize;
        std::vector<std::string> texts;
        for (const Topic& t : topics_) {
            std::string text;
            for (size_t p = 0; p < t.pages.size(); ++p) {
                if (p > 0) text += "*P\r\n";
                for (const SourceLine& l : t.pages[p].lines) text += l.text + "\r\n";
            }
            text += "*E\r\n";
            texts.push_back(text);
        }
        // Offsets count from the start of the file and grow by each text's full size, marks
        // included: a topic with the one line "Hi" takes 4 bytes for it and 4 for "*E", 8 in all.
        // The texts must therefore be appended in record order.
        uint32_t offset = static_cast<uint32_t>(textStart);
        for (size_t i = 0; i < topics_.size(); ++i) {
            putRecord(out, topics_[i].category, topics_[i].name, offset);
            offset += static_cast<uint32_t>(texts[i].size());
        }
        // The end record uses category 0, which startTopic refuses for a real topic.
        putRecord(out, 0, "", kit::helpIndexEnd);
        for (const std::string& text : texts) out += text;
        return out;
    }

  private:
    // In the form compilers use, so that a build log's reader and an editor find it.
    void fault(int line, const std::string& text) {
        errors_.push_back(sourceName_ + ":" + std::to_string(line) + ": error: " + text);
    }

    static void putRecord(std::string& out, int category, const std::string& name,
                          uint32_t offset) {
        putLittleEndian(out, static_cast<uint16_t>(category), 2);
        std::string field = name;
        // Pads the name with NULs to the fixed width that the offsets rely on; a longer name would
        // be cut, which the length check in startTopic prevents.
        field.resize(kit::helpNameField, '\0');
        out += field;
        putLittleEndian(out, offset, 4);
    }

    void readLine(const std::string& line, int number) {
        // Must come before the general test for @, which would report it as an unknown directive.
        // Dropping one character turns "@@topic" into the text "@topic".
        if (line.rfind("@@", 0) == 0) {
            addText(line.substr(1), number);
        } else if (line.rfind("@rem", 0) == 0) {
            // comment
        } else if (line.rfind("@topic", 0) == 0) {
            startTopic(line.substr(6), number);
        } else if (!line.empty() && line[0] == '@') {
            fault(number, "unknown directive (write @@ for a line that begins with @)");
        } else if (kit::isHelpPageBreak(line)) {
            // Blanks after the mark are accepted; any other text on the line makes the trimmed
            // size differ from 2.
            if (trimmed(line).size() != 2) {
                fault(number, "a text line may not begin with *P");
            } else if (inTopic()) {
                endPage();
                topics_.back().pages.emplace_back();
            } else {
                fault(number, "page break outside a topic");
            }
        } else if (kit::isHelpTextEnd(line)) {
            fault(number, "a text line may not begin with *E (texts end by themselves)");
        } else {
            addText(line, number);
        }
    }

    // Guards the calls to back() in addText and endPage, which need an existing topic and page.
    bool inTopic() const { return !topics_.empty() && !topics_.back().pages.empty(); }

    void startTopic(const std::string& rest, int number) {
        // Closes the previous topic before this line's own faults can return early.
        endTopic();
        std::string args = trimmed(rest);
        char* after = nullptr;
        long category = std::strtol(args.c_str(), &after, 10);
        std::string name = trimmed(after ? std::string(after) : "");
        // The digit test refuses a sign, which strtol would accept. The test on what follows the
        // number refuses "12abc", while "12 Tags" gives 12 and "Tags".
        if (args.empty() || !std::isdigit(static_cast<unsigned char>(args[0])) ||
            after == args.c_str() || (after && *after != ' ' && *after != '\0')) {
            fault(number, "expected @topic <number> <name>");
            return;
        }
        // A number too big for long is clamped by strtol to its limit, so it is refused here too.
        if (category < 1 || category > 32767) {
            fault(number, "category number must be 1 to 32767");
            return;
        }
        if (name.empty() || static_cast<int>(name.size()) > kit::helpNameMax ||
            name.find('^') != std::string::npos) {
            fault(number, "category name must be 1 to 29 characters without carets");
            return;
        }
        // A duplicate is reported but the topic is still added, so the lines below it are
        // collected under it.
        for (const Topic& t : topics_) {
            if (t.category == category) {
                fault(number, "category " + std::to_string(category) + " already defined at line " +
                                  std::to_string(t.number));
            }
            if (upper(t.name) == upper(name)) {
                fault(number, "category name \"" + name + "\" already defined at line " +
                                  std::to_string(t.number));
            }
        }
        Topic t;
        t.category = static_cast<int>(category);
        t.name = name;
        t.number = number;
        t.pages.emplace_back();
        topics_.push_back(t);
    }

    void addText(const std::string& text, int number) {
        if (!inTopic()) {
            if (!trimmed(text).empty()) fault(number, "text before the first @topic");
            return;
        }
        for (unsigned char c : text) {
            if (c < 0x20 || c > 0x7E) {
                fault(number, "only printable ASCII characters (no tabs)");
                return;
            }
        }
        // From here on a fault does not drop the line: it is still stored, so the page's line
        // count stays right and further faults show in the same run.
        if (static_cast<int>(text.size()) > kit::helpLineMax) {
            fault(number, "line longer than 79 characters");
        }
        if (!caretsBalanced(text)) fault(number, "link without its closing caret");
        std::vector<kit::HelpLink> links;
        // Measures the line as shown, unlike the limit above, which counts every caret of the
        // source.
        if (static_cast<int>(kit::splitHelpLine(text, 0, links).size()) > kit::helpPageColumns) {
            fault(number, "line shows more than 62 characters");
        }
        topics_.back().pages.back().lines.push_back({text, number});
    }

    void endPage() {
        Page& page = topics_.back().pages.back();
        // Blank lines at the end go before the count, so 18 lines ending in two blank ones count
        // as 16. Blank lines at the top or in the middle stay and count.
        while (!page.lines.empty() && trimmed(page.lines.back().text).empty()) {
            page.lines.pop_back();
        }
        const Topic& t = topics_.back();
        if (page.lines.empty()) {
            fault(t.number, "category " + std::to_string(t.category) + " has an empty page");
        } else if (static_cast<int>(page.lines.size()) > kit::helpPageRows) {
            fault(page.lines.front().number, "page has " + std::to_string(page.lines.size()) +
                                                 " lines, at most " +
                                                 std::to_string(kit::helpPageRows) + " fit");
        }
    }

    void endTopic() {
        if (inTopic()) endPage();
    }

    void checkLinks(const SourceLine& line) {
        std::vector<kit::HelpLink> links;
        kit::splitHelpLine(line.text, 0, links);
        for (const kit::HelpLink& link : links) {
            bool found = false;
            // Case is ignored, so ^tags^ finds a topic named "Tags".
            for (const Topic& t : topics_) found = found || upper(t.name) == upper(link.text);
            if (!found) fault(line.number, "link to unknown category \"" + link.text + "\"");
        }
    }

    std::string sourceName_;
    std::vector<std::string>& errors_;
    std::vector<Topic> topics_;
};

}  // namespace

bool compileHelp(const std::string& source, const std::string& sourceName, std::string& output,
                 std::vector<std::string>& errors) {
    errors.clear();
    Compiler compiler(sourceName, errors);
    compiler.read(source);
    // Runs even after read found faults, so link faults come after all others, not in line order.
    compiler.check();
    if (!errors.empty()) return false;
    output = compiler.write();
    return true;
}

}  // namespace helpc
