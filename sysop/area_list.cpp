// readAreaList: the reader of the configured BBS type.
#include "core/core.h"

namespace sysop {

bool knownBbsType(int bbsType) {
    return bbsType > bbsNone && bbsType <= bbsGeneric;
}

int readAreaList(core::Program& p) {
    switch (p.settings.bbsType) {
        case bbsOpus103:
            return readOpus103Areas(p);
        case bbsOpus110:
            return readOpus110Areas(p);
        case bbsMaxi100:
            return readMaxiAreas(p);
        case bbsQbbs264:
            return readQbbsAreas(p);
        case bbsFlsearch:
            return readFlsearchAreas(p);
        case bbsGeneric:
            return readGenericAreas(p);
        default:
            // No reader: nothing is read, and sysop mode is not offered for such a type.
            return -1;
    }
}

}  // namespace sysop
