// From C to the complete listing on screen, in a real terminal: a ZIP of 250 members, a ZIP of
// 5,000 members, an LZH of 250 members inside a self-extracting program, an ARJ of 250 members
// (made by arj) and a RAR of 250 stored members (written here: no free tool writes RAR),
// against `unzip -l`, `lhasa l`, `arj l`, `7z l` and `lsar -l` of the same files run in the
// same kind of terminal, in one run. Prints the median and best wall time of RUNS rounds per
// command.
//   archive_window_bench [RUNS]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "archive/crc32.h"
#include "tests/fixtures/archive_fixtures.h"
#include "tests/terminal/harness.h"
#include "tests/terminal/host_tools.h"
#include "tests/terminal/zorbel_launch.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Both stay 0 when a measurement fails, which is how main knows that a peer has no median to
// divide by.
struct Figures {
    double median = 0, best = 0;  // milliseconds
};

// Takes its own copy to sort. The list must not be empty, which holds because main raises runs to
// at least 1. With 30 times the median is the one at index 15, the upper of the two middle values.
Figures figures(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front()};
}

// A peer lister in its own terminal, from its start to its exit with the listing shown.
Figures peer(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& directory, const std::string& lastName, int runs) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // A new session for each round, started after the clock, so the time includes the start of
        // the terminal and of the program.
        term::Options o;
        o.program = program;
        o.arguments = arguments;
        o.workingDirectory = directory;
        term::Session s;
        Clock::time_point start = Clock::now();
        if (!s.start(o)) return {};
        s.waitForExit();
        s.poll();
        double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // A listing without its last member is not complete, and its time would flatter the peer.
        // One such round gives up the whole measurement, earlier rounds included.
        if (s.rawOutput().find(lastName) == std::string::npos) {
            std::fprintf(stderr, "%s: the listing lacks %s\n", program.c_str(), lastName.c_str());
            return {};
        }
        times.push_back(took);
    }
    return figures(times);
}

// zorbel with window 0 on the archive: C until the selection shows the first member (named
// `first`), then Esc, RUNS times. The listing is complete by then: every member is read
// before the selection starts.
Figures zorbel(term::Sandbox& box, int runs, const std::string& first = "M000.TXT") {
    // One session serves all the rounds, so the start of zorbel is left out of its times, while a
    // peer's start is part of what it is timed for.
    term::ZorbelSetup setup;
    setup.defaults[2] = "C:\\DATA";
    term::Options o = term::zorbelOptions(box, setup);
    term::Session s;
    if (!s.start(o) || !s.waitForText(24, "Press any key to continue")) return {};
    s.type(" ");
    if (!s.waitForText(23, "Enter command, F1 for help")) return {};
    s.press(term::Key::End);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        // The clock starts just before the key is sent, so the time covers the handling of the key
        // as well as the reading and drawing.
        Clock::time_point start = Clock::now();
        s.type("c");
        // Both rows must match on the same screen: the prompt alone could be there before the
        // first member is drawn, and the name alone does not show that the selection has begun.
        bool shown = s.waitUntil(
            [&first](const term::Session& t) {
                return t.rowText(23).find("<Enter> selects file") != std::string::npos &&
                       t.rowText(17).find(first) != std::string::npos;
            },
            "the listing");
        double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (!shown) {
            std::fprintf(stderr, "zorbel: no listing\n%s\n", s.dump().c_str());
            return {};
        }
        times.push_back(took);
        s.press(term::Key::Esc);
        // Waits, off the clock, until the command prompt is back. Otherwise the next round could
        // find the old listing still on screen and end at once.
        if (!s.waitForText(23, "Enter command, F1 for help")) return {};
    }
    return figures(times);
}

// Low byte first, as RAR stores its numbers: 13 becomes 0D 00. Bits above the low 16 are dropped.
void put16(fixtures::Bytes& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// Low half first, so 0x12345678 is written as 78 56 34 12.
void put32(fixtures::Bytes& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A RAR 1.5-4.x block: its CRC-16 (the low half of the CRC-32 of what follows it) first.
void rarBlock(fixtures::Bytes& out, fixtures::Bytes block) {
    // The block must be finished before it gets here, size field included, since the CRC covers
    // all of it. The two CRC bytes are not in the block, but the size field does count them.
    const uint32_t crc = archive::crc32Of(block.data(), block.size());
    put16(out, crc & 0xFFFF);
    out.insert(out.end(), block.begin(), block.end());
}

// A RAR of stored members, one per name, each holding "member N\n".
fixtures::Bytes storedRar(const std::vector<std::string>& names) {
    fixtures::Bytes out = {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00};
    fixtures::Bytes main = {0x73};
    put16(main, 0);
    // The size of this header: 1 type byte, 2 of flags, 2 of size and the 6 zeros below make 11,
    // and the CRC adds 2.
    put16(main, 13);
    main.insert(main.end(), 6, 0);
    rarBlock(out, main);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string data = "member " + std::to_string(i) + "\n";
        fixtures::Bytes h = {0x74};
        put16(h, 0x8000);
        // 32 is the fixed part of the header, CRC included; the name follows it. M000.TXT has 8
        // characters, so its header is 40 bytes. A field added below must be added to the 32 too.
        put16(h, static_cast<unsigned>(32 + names[i].size()));
        // The packed size, then the unpacked one. They are equal because a stored member is not
        // compressed: "member 0\n" is 9 bytes in both.
        put32(h, static_cast<uint32_t>(data.size()));
        put32(h, static_cast<uint32_t>(data.size()));
        h.push_back(0);  // MS-DOS
        // This CRC is of the member's data and is kept whole, unlike the header's, which is cut to
        // 16 bits.
        put32(h, archive::crc32Of(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
        // An MS-DOS date and time: the years since 1980 from bit 25 (45 for 2025), the month from
        // bit 21, the day from bit 16. The low 16 bits are the time, here midnight.
        put32(h, (45u << 25) | (1u << 21) | (1u << 16));  // 1 January 2025
        h.push_back(20);
        h.push_back(0x30);  // stored
        put16(h, static_cast<unsigned>(names[i].size()));
        put32(h, 0x20);
        h.insert(h.end(), names[i].begin(), names[i].end());
        rarBlock(out, h);
        // The data follows its header directly and belongs to neither the header's size nor its
        // CRC.
        out.insert(out.end(), data.begin(), data.end());
    }
    fixtures::Bytes end = {0x7B};
    put16(end, 0x4000);
    // No fields beyond the common ones: 1 + 2 + 2 bytes and the 2 of the CRC.
    put16(end, 7);
    rarBlock(out, end);
    return out;
}

// The stream is a temporary that closes at the end of the statement, so the file is written out
// before a lister opens it.
void writeBytes(const std::string& path, const fixtures::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

// Makes all the archives first, then measures, then prints, so that no archive is being made while
// a lister is timed.
int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 30;
    // atoi gives 0 for a word that is no number, which becomes one round here.
    if (runs < 1) runs = 1;
    // A sandbox for each archive, so that each C:\DATA that zorbel opens on holds one archive and
    // nothing else.
    term::Sandbox zipBox, lzhBox, arjBox, rarBox;
    const std::string zipData = zipBox.drive('C') + "/DATA";
    const std::string lzhData = lzhBox.drive('C') + "/DATA";
    const std::string arjData = arjBox.drive('C') + "/DATA";
    const std::string rarData = rarBox.drive('C') + "/DATA";
    for (const std::string& data : {zipData, lzhData, arjData, rarData}) {
        fs::create_directories(data);
    }
    const std::string members = zipBox.directory("members");
    std::vector<std::string> names;
    for (int i = 0; i < 250; ++i) {
        char name[16];
        // Three digits keep the names in numeric order when sorted, from M000.TXT, which zorbel
        // waits for, to M249.TXT, which the peers must list.
        std::snprintf(name, sizeof name, "M%03d.TXT", i);
        names.push_back(name);
        std::ofstream(members + "/" + name) << "member " << i << "\n";
    }
    std::vector<std::string> zipCommand = {"zip", "-q", zipData + "/T.ZIP"};
    // The LZH is made beside the members, not in lzhData: it is just the raw material of the
    // program written there later.
    std::vector<std::string> lzhCommand = {"jlha", "a", members + "/T.LZH"};
    std::vector<std::string> arjCommand = {"arj", "a", "-y", arjData + "/T.ARJ"};
    // The names go in without a directory, so each command is run with the directory that holds
    // them.
    zipCommand.insert(zipCommand.end(), names.begin(), names.end());
    lzhCommand.insert(lzhCommand.end(), names.begin(), names.end());
    arjCommand.insert(arjCommand.end(), names.begin(), names.end());
    if (!term::makeWith(zipCommand, members) || !term::makeWith(lzhCommand, members) ||
        !term::makeWith(arjCommand, members)) {
        std::fprintf(stderr, "zip, jlha or arj failed\n");
        return 1;
    }
    writeBytes(rarData + "/T.RAR", storedRar(names));
    // A software collection's size of ZIP.
    term::Sandbox bigBox;
    const std::string bigData = bigBox.drive('C') + "/DATA";
    fs::create_directories(bigData);
    // The 5,000 members have a sandbox of their own, apart from the 250 that the other archives
    // are made from.
    const std::string bigMembers = bigBox.directory("members");
    std::vector<std::string> bigCommand = {"zip", "-q", bigData + "/T.ZIP"};
    for (int i = 0; i < 5000; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "N%04d.TXT", i);
        bigCommand.push_back(name);
        std::ofstream(bigMembers + "/" + name) << "member " << i << "\n";
    }
    if (!term::makeWith(bigCommand, bigMembers)) {
        std::fprintf(stderr, "zip failed\n");
        return 1;
    }
    // The LZH behind a DOS program image, as a self-extracting program carries it.
    std::ifstream in(members + "/T.LZH", std::ios::binary);
    // Opened as binary and read through a streambuf iterator, which skips no blanks or line ends,
    // so the archive arrives byte for byte.
    fixtures::Bytes lzh{std::istreambuf_iterator<char>(in), {}};
    fixtures::Bytes sfx = fixtures::mzProgram(lzh, 1536);
    writeBytes(lzhData + "/T.EXE", sfx);

    Figures zipOurs = zorbel(zipBox, runs);
    Figures zipPeer = peer("unzip", {"-l", zipData + "/T.ZIP"}, zipData, "M249.TXT", runs);
    // The first member is named here because this ZIP has no M000.TXT, the default, and the wait
    // would fail.
    Figures bigOurs = zorbel(bigBox, runs, "N0000.TXT");
    Figures bigPeer = peer("unzip", {"-l", bigData + "/T.ZIP"}, bigData, "N4999.TXT", runs);
    Figures lzhOurs = zorbel(lzhBox, runs);
    // The name is searched for with its case, and in lhasa's listing it is looked for in small
    // letters.
    Figures lzhPeer = peer("lhasa", {"l", lzhData + "/T.EXE"}, lzhData, "m249.txt", runs);
    Figures arjOurs = zorbel(arjBox, runs);
    Figures arjPeer = peer("arj", {"l", arjData + "/T.ARJ"}, arjData, "M249.TXT", runs);
    Figures arj7z = peer("7z", {"l", arjData + "/T.ARJ"}, arjData, "M249.TXT", runs);
    Figures arjLsar = peer("lsar", {"-l", arjData + "/T.ARJ"}, arjData, "M249.TXT", runs);
    Figures rarOurs = zorbel(rarBox, runs);
    Figures rar7z = peer("7z", {"l", rarData + "/T.RAR"}, rarData, "M249.TXT", runs);
    Figures rarLsar = peer("lsar", {"-l", rarData + "/T.RAR"}, rarData, "M249.TXT", runs);

    std::printf("%-34s %12s %10s\n", "from the command to the listing", "median (ms)", "best (ms)");
    std::printf("%-34s %12.2f %10.2f\n", "zorbel C, ZIP of 250", zipOurs.median, zipOurs.best);
    std::printf("%-34s %12.2f %10.2f\n", "unzip -l, same ZIP", zipPeer.median, zipPeer.best);
    std::printf("%-34s %12.2f %10.2f\n", "zorbel C, ZIP of 5,000", bigOurs.median, bigOurs.best);
    std::printf("%-34s %12.2f %10.2f\n", "unzip -l, same ZIP", bigPeer.median, bigPeer.best);
    std::printf("%-34s %12.2f %10.2f\n", "zorbel C, LZH of 250 in a program", lzhOurs.median,
                lzhOurs.best);
    std::printf("%-34s %12.2f %10.2f\n", "lhasa l, same program", lzhPeer.median, lzhPeer.best);
    std::printf("%-34s %12.2f %10.2f\n", "zorbel C, ARJ of 250", arjOurs.median, arjOurs.best);
    std::printf("%-34s %12.2f %10.2f\n", "arj l, same ARJ", arjPeer.median, arjPeer.best);
    std::printf("%-34s %12.2f %10.2f\n", "7z l, same ARJ", arj7z.median, arj7z.best);
    std::printf("%-34s %12.2f %10.2f\n", "lsar -l, same ARJ", arjLsar.median, arjLsar.best);
    std::printf("%-34s %12.2f %10.2f\n", "zorbel C, RAR of 250", rarOurs.median, rarOurs.best);
    std::printf("%-34s %12.2f %10.2f\n", "7z l, same RAR", rar7z.median, rar7z.best);
    std::printf("%-34s %12.2f %10.2f\n", "lsar -l, same RAR", rarLsar.median, rarLsar.best);
    // Without a peer median there is nothing to divide by. 20 ms against the peer's 50 ms prints
    // 0.40.
    if (bigPeer.median > 0)
        std::printf("ZIP of 5,000: %.2f of unzip -l's median (target: at most 0.5)\n",
                    bigOurs.median / bigPeer.median);
    // One line carries both ratios, so it is left out unless both peers were measured.
    if (zipPeer.median > 0 && lzhPeer.median > 0) {
        std::printf("share of the peer's median: ZIP %.2f, LZH %.2f (target: below 1)\n",
                    zipOurs.median / zipPeer.median, lzhOurs.median / lzhPeer.median);
    }
    // The targets are printed, not enforced: the exit status is 0 whatever the ratios are. Just a
    // failure to make the archives ends with 1.
    return 0;
}
