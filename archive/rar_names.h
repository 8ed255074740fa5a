// Names of RAR 1.5 to 4.x members that carry a Unicode form: the OEM name, a NUL, then the
// Unicode name packed against the OEM bytes.
#pragma once

#include <string>

namespace archive {

// The name field as UTF-8: the packed Unicode form when the field holds one, else the field
// itself (RAR 3 writes a name that is all ASCII without one, and some writers put UTF-8 there).
std::string rarUnicodeName(const std::string& field);

// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromUtf16(const std::u16string& units);

}  // namespace archive
