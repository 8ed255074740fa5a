#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <charconv>
#include <utility>

#include "platform/kit/capability.h"

namespace kit::detail {

namespace {

void appendDecimal(std::string& out, int n) {
    char digits[16];
    char* const end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    out.append(digits, end);
}

}  // namespace

std::string Capability::byTerminfo(const std::string& text, int a, int b) {
    std::string copy = text;
    const char* s = tiparm(copy.c_str(), a, b);
    return s != nullptr ? std::string(s) : std::string();
}

Capability::Capability(std::string text) : text_(std::move(text)) {
    direct_ = compile();
}

// Text, %%, %i, and %p1%d or %p2%d; anything else (arithmetic, conditions, %c, %s, widths) is
// left to tparm. The result must agree with tparm's on a spread of numbers.
bool Capability::compile() {
    pieces_.clear();
    if (text_.empty()) return false;
    Piece piece;
    int add = 0;
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '%') {
            piece.literal += text_[i];
            continue;
        }
        if (i + 1 >= text_.size()) return false;
        const char op = text_[i + 1];
        if (op == '%') {
            piece.literal += '%';
            ++i;
        } else if (op == 'i') {
            add = 1;
            ++i;
        } else if (op == 'p' && i + 4 < text_.size() &&
                   (text_[i + 2] == '1' || text_[i + 2] == '2') && text_[i + 3] == '%' &&
                   text_[i + 4] == 'd') {
            piece.parameter = text_[i + 2] - '0';
            piece.add = add;
            pieces_.push_back(std::move(piece));
            piece = Piece();
            i += 4;
        } else {
            return false;
        }
    }
    if (!piece.literal.empty()) pieces_.push_back(std::move(piece));
    constexpr std::pair<int, int> samples[] = {{0, 0},    {1, 2},    {9, 10},    {24, 79},
                                               {59, 199}, {99, 100}, {254, 999}, {1234, 5}};
    for (const auto& [a, b] : samples) {
        std::string mine;
        direct_ = true;
        fillInto(mine, a, b);
        if (mine != byTerminfo(text_, a, b)) {
            direct_ = false;
            pieces_.clear();
            return false;
        }
    }
    return true;
}

const std::string& Capability::byTparm(int a, int b) const {
    // The renderer weighs several moves per cell run and key: tparm's formatting was a tenth
    // of the time of a key. The same numbers give the same text; one number below 256 (a
    // colour, a count) is looked up by itself.
    if (b == 0 && a >= 0 && a < 256) {
        if (byOne_.empty()) byOne_.resize(256);
        std::optional<std::string>& one = byOne_[static_cast<size_t>(a)];
        if (!one) one = byTerminfo(text_, a, 0);
        return *one;
    }
    const uint64_t key =
        static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32 | static_cast<uint32_t>(b);
    auto found = byNumbers_.find(key);
    if (found != byNumbers_.end()) return found->second;
    if (byNumbers_.size() >= 65536) byNumbers_.clear();
    return byNumbers_.emplace(key, byTerminfo(text_, a, b)).first->second;
}

void Capability::fillInto(std::string& out, int a, int b) const {
    if (text_.empty()) return;
    if (!direct_) {
        out += byTparm(a, b);
        return;
    }
    for (const Piece& piece : pieces_) {
        out += piece.literal;
        if (piece.parameter != 0) appendDecimal(out, (piece.parameter == 1 ? a : b) + piece.add);
    }
}

std::string Capability::filled(int a, int b) const {
    std::string out;
    fillInto(out, a, b);
    return out;
}

}  // namespace kit::detail
