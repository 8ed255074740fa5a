// Every real-world archive of the shared fixtures, listed with arclist and with the peer tools
// (unzip -Zv for ZIP, lhasa for self-extracting programs, lsar for the rest). Where they
// disagree by design or by a peer's reading, the table below says why; any other difference
// fails, and so does an entry of the table that no longer happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "tests/archive/archive_test_support.h"
#include "tests/archive/peer_tools.h"

namespace {

using namespace archive_test;
namespace fs = std::filesystem;

// names and rows run parallel: index i is the same member in both, and the comparisons in the
// tests rely on it.
struct Listed {
    archive::ArchiveType type = archive::ArchiveType::none;
    std::vector<std::string> names;
    std::vector<Row> rows;
};

// arclist --records for one file: "type: ...", then one line per member record with its
// fields separated by tabs (name, size, compressed size, method, date, time, CRC).
Listed parseArclist(const std::string& text) {
    Listed out;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (lineNumber == 2) {
            // The type is the number after the first parenthesis of the second line: "(3)" gives
            // 3, as stoi stops at the closing one. Without a parenthesis the type becomes -1 cast
            // to the enum.
            size_t open = line.find('(');
            out.type = static_cast<archive::ArchiveType>(
                open == std::string::npos ? -1 : std::stoi(line.substr(open + 1)));
        }
        // The first two lines describe the archive and a "(more members" line is a notice, so none
        // of them is split into fields.
        if (lineNumber <= 2 || line.rfind("(more members", 0) == 0) continue;
        std::vector<std::string> fields;
        // Empty fields in the middle are kept, but getline yields nothing after a final tab, so a
        // record whose last field is empty counts six fields and is reported.
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() != 7) {
            // The failure isn't fatal: the line is left out of both vectors, which keeps them
            // parallel, and parsing goes on.
            ADD_FAILURE() << "not a record: " << line;
            continue;
        }
        Row row;
        row.size = std::stoll(fields[1]);
        row.compressedSize = std::stoll(fields[2]);
        row.method = fields[3];
        row.isoDate = fields[4];
        row.time = fields[5];
        row.crc = fields[6];
        out.names.push_back(fields[0]);
        out.rows.push_back(row);
    }
    return out;
}

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which bytes above 0x7F
    // have where char is signed.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Accepts 0x20 to 0x7E only, and rejects a name holding a backslash followed by x, the usual
// spelling of an escaped byte. Names that fail are left out of the name comparison, where the two
// sides may show the same bytes differently.
bool plainAscii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7F; }) &&
           s.find("\\x") == std::string::npos;
}

// Names as both sides can be compared: DOS separators and a directory's trailing slash go,
// case does not count (the peers lower-case DOS names).
std::string comparableName(std::string name) {
    // For example, "SUB\DEEP\" becomes "sub/deep". The backslashes must be turned first, or a
    // trailing one would not be removed.
    std::replace(name.begin(), name.end(), '\\', '/');
    while (!name.empty() && name.back() == '/') name.pop_back();
    return lower(name);
}

// Known differences: file (relative to archives/) and field, and why.
const std::map<std::pair<std::string, std::string>, std::string> expectedDifferences = {
    {{"lzh/lhasa_os2_208_h3_lh0.lzh", "date"}, "lsar takes the OS/2 extended header's stamp"},
    {{"lzh/lhasa_os2_208_h3_subdir.lzh", "date"}, "lsar takes the OS/2 extended header's stamp"},
    {{"lzh/lhasa_regression_badterm.lzh", "date"}, "lsar takes the Unix stamp extension (UTC)"},
    {{"lzh/lhasa_regression_dir.lzh", "date"}, "lsar takes the Unix stamp extension (UTC)"},
    {{"lzh/patool_t.lzh", "date"}, "lsar takes the Unix stamp extension (UTC)"},
    {{"lzh/libarchive_lha_header3.lzh", "date"}, "lsar reads level-3 stamps as negative"},
};

// Members are paired by position, so this checks their order as well as their fields.
TEST(Conformance, SharedFixturesAgreeWithPeers) {
    const fs::path root = fs::path(ZORBEL_SHARED_FIXTURES) / "archives";
    if (!fs::is_directory(root)) GTEST_SKIP() << "no shared fixtures at " << root;
    if (!onPath("lsar") || !onPath("unzip") || !onPath("lhasa")) {
        GTEST_SKIP() << "lsar, unzip and lhasa are needed";
    }
    // Set before the first program is run, because child processes inherit the environment. In
    // another zone, a tool that converts Unix stamps to local time would print other dates.
    setenv("TZ", "UTC", 1);
    setenv("DOS_DRIVES", "C=/", 1);  // arclist is given host paths
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes failures come out in the same order on
    // each run.
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());

    std::set<std::pair<std::string, std::string>> seen;
    for (const fs::path& file : files) {
        // Gives the form used by the table's keys, such as "lzh/patool_t.lzh", from which folder
        // takes "lzh".
        const std::string relative = fs::relative(file, root).string();
        const std::string folder = relative.substr(0, relative.find('/'));
        Listed ours = parseArclist(runProgram({ARCLIST_PATH, "--records", file.string()}).text);
        // The peer is chosen by the type arclist found, then by folder: a ZIP goes to unzip even
        // under sfx, other files under sfx go to lhasa, and the rest, ZIPs under broken included,
        // go to lsar.
        std::vector<PeerMember> peer;
        // unzip reads the central directory, which a damaged archive may lack.
        if (ours.type == archive::ArchiveType::Zip && folder != "broken") {
            peer = parseUnzipVerbose(runProgram({"unzip", "-Zv", file.string()}).text);
        } else if (folder == "sfx") {
            peer = parseLhasa(runProgram({"lhasa", "l", file.string()}).text);
        } else {
            peer = parseLsarJson(runProgram({"lsar", "-j", file.string()}).text);
        }
        // A difference found in the table is only noted in seen; others are reported without
        // ending the test, so one run shows them all. A key has no member name, so one entry
        // covers that field for the whole file.
        auto differ = [&](const std::string& field, const std::string& detail) {
            std::pair<std::string, std::string> key{relative, field};
            if (expectedDifferences.count(key)) {
                seen.insert(key);
                return;
            }
            ADD_FAILURE() << relative << ": " << field << ": " << detail;
        };
        // The loop below indexes rows and names up to the peer's count, so unequal counts must
        // stop here. The file's other fields are then not compared, and a "date" entry for it
        // would not be marked as seen.
        if (ours.rows.size() != peer.size()) {
            differ("count", std::to_string(ours.rows.size()) + " / " + std::to_string(peer.size()));
            continue;
        }
        const bool lzh = ours.type == archive::ArchiveType::Lzh;
        for (size_t i = 0; i < peer.size(); ++i) {
            const Row& row = ours.rows[i];
            const PeerMember& p = peer[i];
            const std::string& name = ours.names[i];
            if (plainAscii(name) && plainAscii(p.name) && !name.empty() &&
                comparableName(name) != comparableName(p.name)) {
                differ("name", name + " / " + p.name);
            }
            if (row.size != p.size) differ("size", name);
            // A negative size means the peer gave none; the empty date and the negative CRC below
            // are treated the same way.
            if (p.compressedSize >= 0 && row.compressedSize != p.compressedSize) {
                differ("compressed", name);
            }
            if (!p.date.empty()) {
                if (row.isoDate != p.date || row.time != p.time) {
                    differ("date", name + ": " + row.isoDate + " " + row.time + " / " + p.date +
                                       " " + p.time);
                }
            }
            // LZH shows the header checksum and ZOO the entry's own CRC: by design not the
            // member CRC the peers show.
            if (p.crc >= 0 && !lzh && ours.type != archive::ArchiveType::Zoo) {
                // Only the low 16 bits are shown, so A33953FD is compared as "53FD". The mask
                // keeps the text to four digits, which fits the buffer with its ending zero.
                char crc[8];
                std::snprintf(crc, sizeof crc, "%04X", unsigned(p.crc & 0xFFFF));
                if (row.crc != crc) differ("crc", name + ": " + row.crc + " / " + crc);
            }
        }
    }
    // Runs after all files, when seen is complete; a single differing member is enough to keep an
    // entry.
    for (const auto& [key, why] : expectedDifferences) {
        EXPECT_TRUE(seen.count(key)) << key.first << " " << key.second << " agrees now (" << why
                                     << "): take it out of the table";
    }
}

// ARJ and RAR against three peers. Known differences: peer, file (below arj-rar/) and field,
// and why.
// and why; field "*" stands for every field of that file.
const std::map<std::tuple<std::string, std::string, std::string>, std::string> arjRarDifferences = {
    {{"7z", "arj/patool_t.arj", "date"}, "7z reads a Unix host's stamp as DOS fields"},
    {{"lsar", "arj/sharpcompress-venompie_ARJMV241.ARJ", "*"},
     "lsar lists another member of a multi-volume ARJ"},
    {{"lsar", "arj/sharpcompress-venompie_ARJMV262.ARJ", "*"},
     "lsar lists another member of a multi-volume ARJ"},
    {{"lsar", "arj/sharpcompress-venompie_ARJMV286.ARJ", "*"},
     "lsar lists another member of a multi-volume ARJ"},
    {{"lsar", "rar/libarchive_rar_unicode.rar", "date"},
     "lsar leaves out the odd second of RAR's extended stamps"},
    {{"lsar", "rar/sharpcompress_Rar.comment.rar", "date"},
     "lsar leaves out the odd second of RAR's extended stamps"},
    {{"lsar", "rar/sharpcompress_Rar.encrypted_filesOnly.rar", "date"},
     "lsar leaves out the odd second of RAR's extended stamps"},
    {{"lsar", "rar/sharpcompress_Rar.malformed_512byte.rar", "date"},
     "lsar leaves out the odd second of RAR's extended stamps"},
    {{"lsar", "rar/sharpcompress_Rar5.multi.part01.rar", "count"},
     "lsar lists nothing of a RAR 5 first volume"},
};

TEST(Conformance, ArjAndRarAgreeWithPeers) {
    const fs::path root = fs::path(ZORBEL_SHARED_FIXTURES) / "arj-rar";
    if (!fs::is_directory(root)) GTEST_SKIP() << "no shared fixtures at " << root;
    if (!onPath("lsar") || !onPath("7z") || !onPath("arj")) {
        GTEST_SKIP() << "lsar, 7z and arj are needed";
    }
    setenv("TZ", "UTC", 1);
    setenv("DOS_DRIVES", "C=/", 1);
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Markdown notes kept among the fixtures are not archives and would fail the type check
        // below.
        if (entry.is_regular_file() && entry.path().extension() != ".md") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    // Guards against a partly missing fixture set, which would otherwise pass with fewer
    // comparisons.
    ASSERT_GE(files.size(), 31u);
    std::set<std::tuple<std::string, std::string, std::string>> seen;
    for (const fs::path& file : files) {
        const std::string relative = fs::relative(file, root).string();
        const bool arj = relative.rfind("arj/", 0) == 0;
        Listed ours = parseArclist(runProgram({ARCLIST_PATH, "--records", file.string()}).text);
        // The folder decides the expected type: whatever is not below arj/ must be RAR. A wrong
        // type is reported, but the peers are still compared.
        EXPECT_EQ(ours.type, arj ? archive::ArchiveType::Arj : archive::ArchiveType::Rar)
            << relative;
        // The tool names here are the first part of the table's keys, so the spelling must match
        // there. The arj program joins only for ARJ files.
        std::vector<std::pair<std::string, std::vector<PeerMember>>> peers = {
            {"lsar", parseLsarJson(runProgram({"lsar", "-j", file.string()}).text)},
            {"7z", parse7zTechnical(runProgram({"7z", "l", "-slt", file.string()}).text)},
        };
        if (arj)
            peers.push_back({"arj", parseArjVerbose(runProgram({"arj", "v", file.string()}).text)});
        for (const auto& [tool, peer] : peers) {
            // Looks up the exact field first and then "*", and marks only the entry that matched.
            // With a "*" entry, a difference in any field of that file counts as expected for that
            // tool, and for no other.
            auto differ = [&](const std::string& field, const std::string& detail) {
                for (const std::string& f : {field, std::string("*")}) {
                    std::tuple<std::string, std::string, std::string> key{tool, relative, f};
                    if (arjRarDifferences.count(key)) {
                        seen.insert(key);
                        return;
                    }
                }
                ADD_FAILURE() << tool << ": " << relative << ": " << field << ": " << detail;
            };
            if (ours.rows.size() != peer.size()) {
                differ("count",
                       std::to_string(ours.rows.size()) + " / " + std::to_string(peer.size()));
                // Leaves out this tool only; the remaining peers are still compared with the file.
                continue;
            }
            for (size_t i = 0; i < peer.size(); ++i) {
                const Row& row = ours.rows[i];
                const PeerMember& p = peer[i];
                const std::string& name = ours.names[i];
                if (plainAscii(name) && plainAscii(p.name) &&
                    comparableName(name) != comparableName(p.name)) {
                    differ("name", name + " / " + p.name);
                }
                // A directory's size, CRC and encryption mark are not compared, but its name, date
                // and any compressed size the peer gives are.
                if (!p.directory && row.size != p.size) differ("size", name);
                if (p.compressedSize >= 0 && row.compressedSize != p.compressedSize) {
                    differ("compressed", name);
                }
                // arj v prints the year with two digits, so the century is cut from our side:
                // "1994-03-17" becomes "94-03-17". This needs a date of at least two characters,
                // as substr throws beyond the end.
                const std::string date = tool == "arj" ? row.isoDate.substr(2) : row.isoDate;
                if (!p.date.empty() && (date != p.date || row.time != p.time)) {
                    differ("date",
                           name + ": " + date + " " + row.time + " / " + p.date + " " + p.time);
                }
                if (p.crc >= 0 && !p.directory) {
                    // The peer's CRC is cut to its low half, the four digits arclist shows for
                    // both ARJ and RAR.
                    char crc[8];
                    std::snprintf(crc, sizeof crc, "%04X", unsigned(p.crc & 0xFFFF));
                    if (row.crc != crc) differ("crc", name + ": " + row.crc + " / " + crc);
                }
                // Encrypted data is marked after the method's name (arj v does not say).
                if (tool != "arj" && !p.directory &&
                    p.encrypted != (row.method.find('*') != std::string::npos)) {
                    differ("encrypted", name + ": " + row.method);
                }
            }
        }
    }
    // An entry is needed per tool, so a file on which two peers differ takes two entries, each of
    // which must be met in the run.
    for (const auto& [key, why] : arjRarDifferences) {
        EXPECT_TRUE(seen.count(key))
            << std::get<0>(key) << " " << std::get<1>(key) << " " << std::get<2>(key)
            << " agrees now (" << why << "): take it out of the table";
    }
}

}  // namespace
