// A stand-in viewer for tests: a shell script that appends, per call, its working directory
// and its arguments to a log, each NUL-terminated, so that any name can be read back whole.
#pragma once

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace coretest {

struct ViewerCall {
    std::string directory;
    std::vector<std::string> arguments;
};

class RecordingViewer {
  public:
    // Writes the script `program` and logs to `log` (host paths without blanks or quotes).
    RecordingViewer(std::string program, std::string log)
        : program_(std::move(program)), log_(std::move(log)) {
        std::ofstream script(program_, std::ios::binary);
        script << "#!/bin/sh\nprintf '%s\\0' \"$(pwd -P)\" \"$#\" \"$@\" >> " << log_ << "\n";
        script.close();
        chmod(program_.c_str(), 0755);
    }
    const std::string& program() const { return program_; }

    std::vector<ViewerCall> calls() const {
        std::ifstream in(log_, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> fields;
        for (size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
             start = end + 1)
            fields.push_back(bytes.substr(start, end - start));
        std::vector<ViewerCall> result;
        for (size_t i = 0; i + 1 < fields.size();) {
            ViewerCall call;
            call.directory = fields[i];
            size_t count = std::stoul(fields[i + 1]);
            i += 2;
            for (size_t k = 0; k < count && i < fields.size(); ++k)
                call.arguments.push_back(fields[i++]);
            result.push_back(call);
        }
        return result;
    }

  private:
    std::string program_;
    std::string log_;
};

}  // namespace coretest
