// A terminal capability that takes numbers (cursor address, colours, counts), filled without
// going through terminfo for every use. Private to platform/kit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kit::detail {

// A capability that takes one or two numbers, read once: the forms of today's terminals (text
// around %i, %p1%d and %p2%d) are filled here, as tparm fills them; any other form goes through
// tparm once per pair of numbers and is kept.
class Capability {
  public:
    Capability() = default;
    // Made from its text wherever a text is given (terminfo, a test).
    Capability(std::string text);
    Capability(const char* text)
        : Capability(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    // The capability with the numbers in it, added to `out` ("" for none).
    void fillInto(std::string& out, int a, int b = 0) const;
    std::string filled(int a, int b = 0) const;
    // What terminfo's tparm makes of a capability's text with these numbers.
    static std::string byTerminfo(const std::string& text, int a, int b);

  private:
    // Text, then a number: parameter 1 or 2 plus `add` (%i), or none (parameter 0).
    struct Piece {
        std::string literal;
        int parameter = 0;
        int add = 0;
    };
    bool compile();
    const std::string& byTparm(int a, int b) const;
    std::string text_;
    std::vector<Piece> pieces_;
    bool direct_ = false;
    mutable std::vector<std::optional<std::string>> byOne_;
    mutable std::unordered_map<uint64_t, std::string> byNumbers_;
};

}  // namespace kit::detail
