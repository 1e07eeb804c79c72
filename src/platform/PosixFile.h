#pragma once

// Small helpers over POSIX file descriptors and sockets that several readers and writers share.
// Each goes on after short reads or writes and interrupted calls, and waits on a non-blocking
// descriptor that has no room or no data, so callers never loop by hand.

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Writes every byte; false (errno set) on the first real failure.
bool WriteAllBytes(int fd, std::string_view bytes);

// Reads from `fd` until its end and appends what it got to `bytes`; false (errno set) on the
// first real failure, with the bytes read so far appended.
bool ReadAllBytes(int fd, std::string& bytes);

// The whole content of `file`, or nothing (errno set) when it cannot be opened or read, a folder
// included.
std::optional<std::string> ReadAllBytes(const std::filesystem::path& file);

// What ReadRegularFile found behind a name.
enum class ERegularFileRead
{
    Read,        // `bytes` holds the whole file
    Missing,     // nothing has that name (or a link names nothing)
    NotRegular,  // a FIFO, a device, a socket or a folder: neither read nor waited for
    TooLarge,    // larger than the reader takes
    Unreadable,  // it could not be looked at, opened or read (`errorNumber` tells why)
};

struct SRegularFileRead
{
    ERegularFileRead outcome = ERegularFileRead::Missing;
    std::string bytes;
    int errorNumber = 0;      // errno of the failed call (Missing, Unreadable)
    mode_t type = 0;          // the file type bits (S_IFMT) of what the name opens (NotRegular)
    std::uintmax_t size = 0;  // the size found (TooLarge: more than `maxBytes`)
};

// The content of a regular file of at most `maxBytes`, for small files a person or a deployment
// writes by hand. Anything else behind the name is refused before it is opened, and again after
// (it may have been swapped meanwhile), and an opened file never blocks: a plain open of a FIFO
// would wait for a writer forever, a read of a device would never end. A larger file is refused
// without reading it, and a file that grows past the limit while it is read is refused as well, so
// no more than `maxBytes` + 1 bytes are ever held. Symbolic links are followed to what they name.
SRegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

// "a FIFO", "a folder", "a character device" ... for a log line about a refused file.
const char* FileTypeDescription(mode_t type);

// The latest moment a socket helper may wait for its peer; `NoDeadline` waits as long as it takes.
// What the socket takes or has at once moves even after the deadline.
using SocketDeadline = std::chrono::steady_clock::time_point;
inline constexpr SocketDeadline NoDeadline = SocketDeadline::max();

// Sends every byte on a connected socket. A peer that has gone is an error (EPIPE), never a
// SIGPIPE that ends the process. False (errno set, ETIMEDOUT when the deadline passed) on failure.
bool SendAll(int socket, std::string_view bytes, SocketDeadline deadline = NoDeadline);

// Fills `out` from a connected socket. False (errno set) when the peer fails, closes the
// connection before `out` is full (ECONNRESET) or does not deliver by the deadline (ETIMEDOUT).
bool RecvAll(int socket, std::span<std::byte> out, SocketDeadline deadline = NoDeadline);

// Makes a rename or a new entry in `folder` durable: the entry reaches the disk only when the
// folder itself is synced.
void SyncFolder(const std::filesystem::path& folder);

// Makes every file and folder this process creates from now on its owner's alone (the creation
// mask 077), whatever mode the creating call asks for: logs, caches and settings name the agency's
// customers and bookings, and a helper library that writes files of its own is covered too. Both
// programs call it first thing; a file that must be readable by others (a program file of an
// update) sets its mode on its descriptor.
void KeepNewFilesPrivate();
