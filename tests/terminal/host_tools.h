// The host's side of terminal tests and benchmarks: the real tools that make archives run
// outside the terminal, and host files read and written whole.
#pragma once

#include <string>
#include <vector>

namespace term {

// Runs `args[0]` (found along PATH) in `directory` with no input and standard error dropped,
// and returns its standard output; `ok`, when given, tells whether it exited with 0.
std::string runTool(const std::vector<std::string>& args, const std::string& directory,
                    bool* ok = nullptr);
// runTool for its exit alone: true when it exited with 0.
bool makeWith(const std::vector<std::string>& args, const std::string& directory);

// The file's bytes, or "(none)" when it cannot be read.
std::string hostFileText(const std::string& path);
void writeHostFile(const std::string& path, const std::string& bytes);
// A symbolic link as a snapshot of a tree holds it: its target, and the target's size and
// modification time (a write through the link changes them), without reading the target's bytes
// (the program's own link in C:\ZORBEL leads to a binary of tens of megabytes).
std::string linkState(const std::string& path);

}  // namespace term
