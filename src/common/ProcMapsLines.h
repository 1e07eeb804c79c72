#pragma once

#include <cerrno>
#include <cstddef>

#include <fcntl.h>
#include <unistd.h>

// The lines of /proc/self/maps, read in a signal handler: no allocation, only open/read/close.
// Each line is handed over NUL-terminated in the caller's buffer, cut to its size (tooLong says
// so); a last line without its newline counts too. False when the file cannot be opened.
template <class OnLine> bool ForEachProcMapsLine(char* line, std::size_t lineBytes, OnLine&& onLine)
{
    const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return false;
    char chunk[1024];
    std::size_t length = 0;
    bool tooLong = false;
    auto endLine = [&] {
        line[length] = 0;
        onLine(static_cast<const char*>(line), length, tooLong);
        length = 0;
        tooLong = false;
    };
    for (;;) {
        const ssize_t got = read(maps, chunk, sizeof(chunk));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] == '\n')
                endLine();
            else if (length + 1 < lineBytes)
                line[length++] = chunk[i];
            else
                tooLong = true;
        }
    }
    if (length > 0 || tooLong)
        endLine();
    close(maps);
    return true;
}
