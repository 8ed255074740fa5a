// The file picker: a pick list of one directory's subdirectories and files, titled with the
// directory; choosing a subdirectory (or "..") lists that one, choosing a file returns it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/kit/pick_list.h"

namespace kit {

// The items of one directory as the picker lists them: subdirectories as "NAME\" (".." first),
// then the files that match the file spec, each group in name order. Names that cannot be
// one component of a DOS path are left out.
std::vector<std::string> filePickerItems(const std::string& dosDirectory,
                                         const std::string& fileSpec);

// Runs the picker from the DOS directory `start` (the current directory when empty). The
// process's current directory is not changed. Returns the chosen file's full DOS path, or
// nothing on Esc.
std::optional<std::string> pickFile(const std::string& start, const std::string& fileSpec,
                                    const PickListStyle& style, int titleAttr);

}  // namespace kit
