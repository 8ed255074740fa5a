// DOS error codes and the critical-error record.
#include <cerrno>

#include "platform/dos/internal.h"

namespace dos {
namespace detail {

// Holds the layer's one shared state record and turns host failures into the DOS codes that
// callers read afterwards. The fail functions write to the record, with failErrno choosing the
// code from a host errno, and lastError, criticalError and lastErrorText read it back. The
// critical error is kept apart from the last error: an ordinary failure leaves it standing, so it
// lasts until it is cleared or replaced.
Layer& layer() {
    // A function-local static is built on the first call, so the state exists even for code that
    // runs during static initialisation.
    static Layer state;
    return state;
}

void fail(int dosError) {
    layer().lastError = dosError;
}

// Sets both records, so a caller that looks only at lastError() still sees the failure.
void failCritical(int dosError, int critical) {
    layer().lastError = dosError;
    layer().criticalError = critical;
}

// ENOENT alone cannot say whether the file or its directory is missing, so the caller supplies the
// code for it in notFound.
void failErrno(int hostErrno, int notFound) {
    switch (hostErrno) {
        case ENOENT:
            fail(notFound);
            return;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            fail(errPathNotFound);
            return;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY:
        case EINVAL:
            fail(errAccessDenied);
            return;
        case EEXIST:
            fail(errFileExists);
            return;
        case EMFILE:
        case ENFILE:
            fail(errTooManyOpenFiles);
            return;
        case EBADF:
            fail(errInvalidHandle);
            return;
        case ENOMEM:
            fail(errInsufficientMemory);
            return;
        case EXDEV:
            fail(errNotSameDevice);
            return;
        case ENOSPC:
        case EDQUOT:
            fail(errDiskFull);
            return;
        case EROFS:
            // Write protection, like an absent device or an I/O error below, also counts as a
            // critical error.
            failCritical(errWriteProtected, critWriteProtected);
            return;
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            failCritical(errNotReady, critNotReady);
            return;
        case EIO:
            failCritical(errGeneral, critGeneralFailure);
            return;
        default:
            fail(errGeneral);
            return;
    }
}

// Looks at the parent to choose the code: for /srv/bbs/a.txt, an existing directory /srv/bbs means
// that only the file is missing; otherwise the path is.
int notFoundError(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    // For /a.txt the slash is at index 0 and substr would give an empty parent, so "/" is used.
    std::string parent = slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat info;
    return stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? errFileNotFound
                                                                     : errPathNotFound;
}

// A number beyond the table is an invalid drive, while a gap inside it is a drive that is not
// ready, which is critical too. With only C mapped, 0 gives not ready and 3 gives invalid drive.
bool usableDrive(int drive) {
    const Layer& state = layer();
    if (drive < 0 || drive >= static_cast<int>(state.drives.size())) {
        fail(errInvalidDrive);
        return false;
    }
    if (!state.drives[drive].mapped) {
        failCritical(errNotReady, critNotReady);
        return false;
    }
    return true;
}

}  // namespace detail

int lastError() {
    return detail::layer().lastError;
}

std::string lastErrorText() {
    switch (detail::layer().lastError) {
        case errNone:
            return "No error";
        case errFileNotFound:
            return "File not found";
        case errPathNotFound:
            return "Path not found";
        case errTooManyOpenFiles:
            return "Too many open files";
        case errAccessDenied:
            return "Access denied";
        case errInvalidHandle:
            return "Invalid handle";
        case errInsufficientMemory:
            return "Not enough memory";
        case errInvalidFunction:
            return "Invalid argument";
        case errBadEnvironment:
            return "Argument list too long";
        case errBadFormat:
            return "Not an executable format";
        case errInvalidDrive:
            return "Invalid drive";
        case errCurrentDirectory:
            return "Cannot remove the current directory";
        case errNotSameDevice:
            return "Not the same drive";
        case errNoMoreFiles:
            return "No more files";
        case errWriteProtected:
            return "Disk is write-protected";
        case errNotReady:
            return "Drive not ready";
        case errDiskFull:
            return "Disk full";
        case errFileExists:
            return "File exists";
        default:
            return "General failure";
    }
}

int criticalError() {
    return detail::layer().criticalError;
}

void clearCriticalError() {
    detail::layer().criticalError = critNone;
}

// Takes the code as an argument instead of reading the record, so a saved code can still be put
// into words after clearCriticalError().
std::string criticalErrorText(int code) {
    switch (code) {
        case critNone:
            return "No error";
        case critWriteProtected:
            return "Disk is write-protected";
        case critUnknownUnit:
            return "Unknown unit";
        case critNotReady:
            return "Drive not ready";
        default:
            return "General failure";
    }
}

}  // namespace dos
