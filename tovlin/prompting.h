// The screens between the scan and the end: a description for each directory, then the
// question whether to save.
#pragma once

#include "tovlin/directory_list.h"

namespace tovlin {

// Offers every directory of the list once, numbered from 1 of `total`: S skips it, D asks for
// its description, Q stops asking (the rest stay as they are), any other key goes on. The end
// of input counts as Q.
void askDescriptions(DirectoryList& list, int total);

enum class SaveResult { abandoned, saved, failed };

// "S)ave or A)bandon ?": A keeps an existing GENERIC.CTL, any other key writes it. The end of
// input counts as A, so that nothing is replaced without an answer.
SaveResult offerSave(const DirectoryList& list);

}  // namespace tovlin
