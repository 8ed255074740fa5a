// An add is checked against the archive it made: zip and jlha skip a file they cannot read (one
// that vanished, a name jlha's Java cannot spell) with a warning and a status of 0.
#include <string>
#include <vector>

#include "archivers/adapter.h"

namespace archivers {

size_t reportNotAdded(const std::string& program, const std::vector<std::string>& asked,
                      const std::vector<std::string>& stored) {
    std::vector<std::string> normal;
    for (const std::string& name : stored) normal.push_back(normalizedName(name));
    std::vector<bool> used(normal.size(), false);
    std::vector<bool> found(asked.size(), false);
    // The exact spelling first, then any case (jlha and arj may store another), each stored
    // name standing for one file only.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < asked.size(); ++i) {
            const std::string wanted = normalizedName(asked[i]);
            for (size_t j = 0; j < normal.size() && !found[i]; ++j) {
                if (used[j] || !(pass == 0 ? normal[j] == wanted : sameName(normal[j], wanted)))
                    continue;
                used[j] = found[i] = true;
            }
        }
    }
    size_t missing = 0;
    for (size_t i = 0; i < asked.size(); ++i) {
        if (found[i]) continue;
        complain(program, "not added: " + shown(asked[i]));
        ++missing;
    }
    return missing;
}

int checkedAdd(const std::string& program, int status, const std::vector<std::string>& asked,
               int unmatched, const std::function<bool(std::vector<std::string>&)>& readNames) {
    size_t missing = 0;
    if (status == 0) {
        std::vector<std::string> stored;
        if (readNames(stored)) {
            missing = reportNotAdded(program, asked, stored);
        } else {
            complain(program, "the archive made cannot be read back to check it");
            status = 1;
        }
    }
    return addStatus(program, status, asked.size() - missing,
                     unmatched + static_cast<int>(missing));
}

}  // namespace archivers
