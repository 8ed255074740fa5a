/*
 * Decodes the name field of a RAR 1.5 to 4.x member header. The field is split at its first NUL:
 * the bytes before it are the plain name, those after it a stream of two-bit codes with operands.
 * Unpacking that stream gives UTF-16 units, for which the plain name also serves as the source of
 * copied runs. The units then pass through the surrogate joiner, which hands one code point at a
 * time to the byte encoder.
 */
#include "archive/rar_names.h"

#include <cstdint>

namespace archive {

namespace {

// Expects a code point up to 0x10FFFF that is no surrogate, which its caller sees to. 0x20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string utf8FromUtf16(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is used up
            // here, so the index steps over it.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string rarUnicodeName(const std::string& field) {
    const size_t nul = field.find('\0');
    if (nul == std::string::npos) return field;
    std::string oem = field.substr(0, nul);  // not const: returned by move
    const auto* packed = reinterpret_cast<const uint8_t*>(field.data()) + nul + 1;
    const size_t size = field.size() - nul - 1;
    // The high byte is read below without a further check, so an empty packed part has to leave
    // here.
    if (size == 0) return oem;
    // Each pair of flag bits says how the next unit is packed: a low byte alone, a low byte
    // under the name's common high byte, a whole unit, or a run taken from the OEM bytes.
    std::u16string units;
    size_t at = 0;
    const uint8_t high = packed[at++];
    unsigned flags = 0, flagBits = 0;
    const size_t most = 1024;  // no RAR name is longer
    while (at < size && units.size() < most) {
        if (flagBits == 0) {
            // One flag byte serves four codes, the top pair first: 0x1B (00 01 10 11) selects
            // cases 0, 1, 2 and 3 in turn.
            flags = packed[at++];
            flagBits = 8;
            if (at >= size) break;
        }
        switch (flags >> 6) {
            case 0:
                units += static_cast<char16_t>(packed[at++]);
                break;
            case 1:
                units += static_cast<char16_t>(packed[at++] | (high << 8));
                break;
            case 2:
                if (at + 1 >= size) return oem;
                units += static_cast<char16_t>(packed[at] | (packed[at + 1] << 8));
                at += 2;
                break;
            default: {
                // A run copies the OEM bytes at the position the output has reached, not from a
                // cursor of its own. Length byte 0x03 copies 5 units with high byte zero; 0x83
                // also copies 5, but adds the correction byte modulo 256 and sets the common high
                // byte.
                size_t length = packed[at++];
                if (length & 0x80) {
                    if (at >= size) return oem;
                    const uint8_t correction = packed[at++];
                    for (length = (length & 0x7F) + 2; length > 0 && units.size() < most;
                         --length) {
                        // A run past the end of the OEM name shows that the packed form does not
                        // fit it, so the whole result is dropped for the plain name.
                        if (units.size() >= oem.size()) return oem;
                        const uint8_t b = static_cast<uint8_t>(oem[units.size()]);
                        units += static_cast<char16_t>(((b + correction) & 0xFF) | (high << 8));
                    }
                } else {
                    for (length += 2; length > 0 && units.size() < most; --length) {
                        if (units.size() >= oem.size()) return oem;
                        units += static_cast<char16_t>(static_cast<uint8_t>(oem[units.size()]));
                    }
                }
                break;
            }
        }
        flags = (flags << 2) & 0xFF;
        flagBits -= 2;
    }
    return utf8FromUtf16(units);
}

}  // namespace archive
