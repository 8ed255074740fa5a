// Telling the shell function where the program ended: on DOS the directory a program changed to
// stayed current after it ended; a Linux parent shell never moves by itself.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos/internal.h"

namespace dos {

void tellFinalDirectory() {
    const char* file = std::getenv("ZORBEL_CWD_FILE");
    if (file == nullptr || file[0] != '/') return;
    char buffer[PATH_MAX];
    if (getcwd(buffer, sizeof buffer) == nullptr) return;
    // No line end: the function reads the name whole, whatever bytes it holds.
    std::string text = buffer;
    int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) break;
        done += static_cast<size_t>(wrote);
    }
    close(fd);
}

}  // namespace dos
