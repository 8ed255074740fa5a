// A sandbox directory per test, and the archiver programs and real tools run in it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace archivers_test {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and standard error together
};

// Starts `arguments[0]`: a path, or a name found along PATH. `input` is its standard input;
// `environment` entries replace or (with an empty value and `unset`) remove variables.
struct Environment {
    std::string name, value;
    bool unset = false;
};
Outcome run(const std::vector<std::string>& arguments, const std::string& directory,
            const std::string& input = "", const std::vector<Environment>& environment = {});
// One of the archiver programs of the build: "PKZIP" and so on.
Outcome archiver(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& directory, const std::string& input = "",
                 const std::vector<Environment>& environment = {});
bool onPath(const std::string& tool);

class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;
    // A directory below the sandbox, made on first use.
    std::string directory(const std::string& name);
    const std::string& root() const { return root_; }

  private:
    std::string root_;
};

void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
// How many times `word` stands in `text`.
size_t occurrences(const std::string& text, const std::string& word);
// Names in a directory, sorted, "." and ".." left out.
std::vector<std::string> entries(const std::string& directory);

// What the real listers report.
std::vector<std::string> unzipNames(const std::string& archive);  // unzip -Z1
std::vector<std::string> lhasaNames(const std::string& archive);  // lhasa l
std::vector<std::string> arcNames(const std::string& archive);    // arc l

}  // namespace archivers_test
