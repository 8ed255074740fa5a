/*
 * Feeds host errno values to failErrno and checks the three results a caller can see: the last
 * error, the critical error and the message text. The critical error is kept apart from the last
 * error and lasts until it is cleared.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos/internal.h"

namespace {

// Host failures that DOS reports through its critical-error handler, and some that it does not.
TEST(Errors, HostFailuresRecordTheDosCodes) {
    struct Case {
        int hostErrno;
        int error;
        int critical;
        const char* words;
    };
    // Write-protected, absent or failing media also raise a critical error. A full disk, a denied
    // access or a missing file sets just the ordinary error.
    const Case cases[] = {
        {EROFS, dos::errWriteProtected, dos::critWriteProtected, "write-protected"},
        {ENXIO, dos::errNotReady, dos::critNotReady, "not ready"},
        {ENODEV, dos::errNotReady, dos::critNotReady, "not ready"},
        {ENOMEDIUM, dos::errNotReady, dos::critNotReady, "not ready"},
        {EIO, dos::errGeneral, dos::critGeneralFailure, "General failure"},
        {ENOSPC, dos::errDiskFull, dos::critNone, "Disk full"},
        {EACCES, dos::errAccessDenied, dos::critNone, "Access denied"},
        {ENOENT, dos::errFileNotFound, dos::critNone, "File not found"},
        {EXDEV, dos::errNotSameDevice, dos::critNone, "same drive"},
    };
    for (const Case& c : cases) {
        // Without this the ENOSPC case would still see the critical error left by EIO.
        dos::clearCriticalError();
        dos::detail::failErrno(c.hostErrno);
        EXPECT_EQ(dos::lastError(), c.error) << c.hostErrno;
        EXPECT_EQ(dos::criticalError(), c.critical) << c.hostErrno;
        EXPECT_NE(dos::lastErrorText().find(c.words), std::string::npos) << dos::lastErrorText();
    }
    // The record stays until cleared, whatever fails next.
    dos::detail::failErrno(EIO);
    // ENOENT carries no critical code, so it must leave the one from EIO in place.
    dos::detail::failErrno(ENOENT);
    EXPECT_EQ(dos::criticalError(), dos::critGeneralFailure);
    EXPECT_EQ(dos::criticalErrorText(dos::critNotReady), "Drive not ready");
}

}  // namespace
