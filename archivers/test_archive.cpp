// T: every member of an archive checked against its CRC by the kind's own tool, which writes
// nothing here: it runs confined to a private directory below the host's temporary one (the
// archive may lie on a read-only area), removed afterwards.
#include <cstdio>
#include <cstdlib>

#include "archivers/adapter.h"

namespace archivers {

namespace {

struct TestTool {
    std::vector<std::string> arguments;  // "{}" stands for the private directory
    const char* package;
};

// The tools that test a kind, tried in turn while one fails: arc knows no crushed or
// distilled PAK member, lsar no RAR 5 solid archive, which unrar-free tests by unpacking.
std::vector<TestTool> testTools(ArchiveFamily family, const std::string& archive) {
    switch (family) {
        case ArchiveFamily::zip:
            return {{{"unzip", "-t", archive}, "unzip"}};
        case ArchiveFamily::lzh:
            return {{{"lhasa", "t", archive}, "lhasa"}};
        case ArchiveFamily::arc:
            return {{{"arc", "t", archive}, "arc"}, {{"lsar", "-t", archive}, "unar"}};
        case ArchiveFamily::zoo:
            return {{{"lsar", "-t", archive}, "unar"}};
        case ArchiveFamily::arj:
            return {{{"arj", "t", "-y", archive}, "arj"}};
        case ArchiveFamily::rar:
            return {{{"lsar", "-t", archive}, "unar"},
                    {{"unrar-free", "-x", "--extract-no-paths", archive, "{}/"}, "unrar-free"}};
    }
    return {};
}

std::string temporaryDirectory() {
    const char* set = std::getenv("TMPDIR");
    return set != nullptr && set[0] == '/' ? set : "/tmp";
}

}  // namespace

int testArchive(const Invocation& call, ArchiveFamily family, const std::string& extension) {
    if (call.archive.empty()) return usage(call.program, "t archive");
    std::string archive = call.archive;
    if (!exists(archive) && exists(withExtension(archive, extension)))
        archive = withExtension(archive, extension);
    archive = absolute(archive);
    if (!isRegularFile(archive)) {
        complain(call.program, "no such archive: " + shown(call.archive));
        return 2;
    }
    std::vector<TestTool> tools;
    for (const TestTool& tool : testTools(family, archive))
        if (!findTool(tool.arguments[0]).empty()) tools.push_back(tool);
    if (tools.empty()) {
        const TestTool first = testTools(family, archive).front();
        return toolMissing(call.program, first.arguments[0], first.package);
    }
    int status = toolNotStarted;
    for (size_t i = 0; i < tools.size(); ++i) {
        std::string work = makePrivateDirectory(temporaryDirectory(), "zorbel-test-");
        if (work.empty()) {
            complain(call.program, "no private directory for the test in " + temporaryDirectory());
            return 1;
        }
        std::vector<std::string> arguments = tools[i].arguments;
        for (std::string& a : arguments)
            if (a == "{}/") a = work + "/";
        ToolRun how;
        how.directory = work;
        how.confinedTo = work;
        if (i > 0)
            std::printf("\n%s: %s tests it again\n", call.program.c_str(), arguments[0].c_str());
        std::fflush(stdout);
        status = runTool(call.program, arguments, how);
        removeTree(work);
        // A tool that could not run confined, or waited, says nothing of the members.
        if (status == 0 || status == toolNotConfined || status == toolWaited) break;
    }
    std::fflush(stdout);
    if (status == 0) {
        std::printf("%s: every member of %s tested OK\n", call.program.c_str(),
                    shown(call.archive).c_str());
        return 0;
    }
    if (status != toolNotConfined && status != toolWaited)
        complain(call.program, "not every member of " + shown(call.archive) + " tested OK");
    return status == toolNotConfined || status == toolWaited ? status : 1;
}

}  // namespace archivers
