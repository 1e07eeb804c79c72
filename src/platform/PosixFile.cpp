#include "platform/PosixFile.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>

namespace {

// Closes a descriptor without letting close() overwrite the errno of an earlier failure.
void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

// Waits until `fd` is ready for `events`; false (errno set, ETIMEDOUT when the deadline passed)
// otherwise.
bool WaitForDescriptor(int fd, short events, SocketDeadline deadline)
{
    for (;;) {
        int timeout = -1;
        if (deadline != NoDeadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                errno = ETIMEDOUT;
                return false;
            }
            timeout = left.count() > INT_MAX ? INT_MAX : static_cast<int>(left.count());
        }
        pollfd waiting{fd, events, 0};
        const int ready = ::poll(&waiting, 1, timeout);
        if (ready > 0)
            return true;
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

// Moves `size` bytes by repeated `step(done)` calls, each one read, write, send or recv that
// returns what it moved (-1 with errno on failure). Short transfers and interrupted calls go on;
// when the descriptor has no room or no data, `waitUntilReady` waits for it (false, errno set,
// ends the transfer). A call that moves nothing ends it with `errorWhenNothingMoves`.
template <class Step, class Wait>
bool MoveAll(std::size_t size, Step step, Wait waitUntilReady, int errorWhenNothingMoves)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t moved = step(done);
        if (moved > 0) {
            done += static_cast<std::size_t>(moved);
        } else if (moved == 0) {
            errno = errorWhenNothingMoves;
            return false;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            if (!waitUntilReady())
                return false;
        } else if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool WriteAllBytes(int fd, std::string_view bytes)
{
    return MoveAll(
        bytes.size(), [&](std::size_t done) { return ::write(fd, bytes.data() + done, bytes.size() - done); },
        [&] { return WaitForDescriptor(fd, POLLOUT, NoDeadline); }, EIO);
}

bool ReadAllBytes(int fd, std::string& bytes)
{
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitForDescriptor(fd, POLLIN, NoDeadline))
                continue;
            return false;
        }
        if (got == 0)
            return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

std::optional<std::string> ReadAllBytes(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    struct stat info
    { };
    // Only a hint: files in /proc say 0, and the file may grow while it is read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    const bool complete = ReadAllBytes(fd, bytes);
    CloseKeepingErrno(fd);
    if (!complete)
        return std::nullopt;
    return bytes;
}

namespace {

SRegularFileRead Refusal(ERegularFileRead outcome, int errorNumber, mode_t type = 0, std::uintmax_t size = 0)
{
    SRegularFileRead refused;
    refused.outcome = outcome;
    refused.errorNumber = errorNumber;
    refused.type = type;
    refused.size = size;
    return refused;
}

ERegularFileRead FailureOf(int errorNumber)
{
    return errorNumber == ENOENT || errorNumber == ENOTDIR ? ERegularFileRead::Missing : ERegularFileRead::Unreadable;
}

// What `info` says against reading the file; Read when nothing does.
ERegularFileRead JudgeStatus(const struct stat& info, std::size_t maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return ERegularFileRead::NotRegular;
    if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return ERegularFileRead::TooLarge;
    return ERegularFileRead::Read;
}

}  // namespace

SRegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes)
{
    // Looked at before it is opened: opening a device can already do something.
    struct stat info
    { };
    if (::stat(file.c_str(), &info) != 0)
        return Refusal(FailureOf(errno), errno);
    if (const ERegularFileRead judged = JudgeStatus(info, maxBytes); judged != ERegularFileRead::Read)
        return Refusal(judged, 0, info.st_mode & S_IFMT, static_cast<std::uintmax_t>(info.st_size));

    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refusal(FailureOf(errno), errno);
    SRegularFileRead read;
    if (::fstat(fd, &info) != 0) {
        read = Refusal(ERegularFileRead::Unreadable, errno);
    } else if (const ERegularFileRead judged = JudgeStatus(info, maxBytes); judged != ERegularFileRead::Read) {
        read = Refusal(judged, 0, info.st_mode & S_IFMT, static_cast<std::uintmax_t>(info.st_size));
    } else {
        // One byte more than allowed tells a file that grew meanwhile from one that did not.
        read.outcome = ERegularFileRead::Read;
        read.bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t have = 0;
        while (have <= maxBytes) {
            if (have == read.bytes.size())
                read.bytes.resize(std::min(read.bytes.size() * 2, maxBytes + 1));
            const ssize_t got = ::read(fd, read.bytes.data() + have, read.bytes.size() - have);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                read = Refusal(ERegularFileRead::Unreadable, errno);
                break;
            }
            if (got == 0)
                break;
            have += static_cast<std::size_t>(got);
        }
        if (read.outcome == ERegularFileRead::Read && have > maxBytes)
            read = Refusal(ERegularFileRead::TooLarge, 0, S_IFREG, have);
        else if (read.outcome == ERegularFileRead::Read)
            read.bytes.resize(have);
    }
    read.size = read.outcome == ERegularFileRead::Read ? read.bytes.size() : read.size;
    CloseKeepingErrno(fd);
    return read;
}

const char* FileTypeDescription(mode_t type)
{
    switch (type & S_IFMT) {
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
        return "a character device";
    case S_IFBLK:
        return "a block device";
    case S_IFSOCK:
        return "a socket";
    case S_IFDIR:
        return "a folder";
    case S_IFREG:
        return "a regular file";
    default:
        return "not a regular file";
    }
}

// Both move only what the socket takes or has at once (MSG_DONTWAIT) and wait in poll() for
// more: a blocking send of the whole rest would wait for a peer that stopped reading past any
// deadline.
bool SendAll(int socket, std::string_view bytes, SocketDeadline deadline)
{
    return MoveAll(
        bytes.size(),
        [&](std::size_t done) {
            return ::send(socket, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        },
        [&] { return WaitForDescriptor(socket, POLLOUT, deadline); }, EIO);
}

bool RecvAll(int socket, std::span<std::byte> out, SocketDeadline deadline)
{
    return MoveAll(
        out.size(),
        [&](std::size_t done) { return ::recv(socket, out.data() + done, out.size() - done, MSG_DONTWAIT); },
        [&] { return WaitForDescriptor(socket, POLLIN, deadline); }, ECONNRESET);
}

void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void KeepNewFilesPrivate()
{
    ::umask(077);
}
