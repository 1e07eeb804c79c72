#pragma once

// What the starter needs to know about a program file before it puts it in place or starts it:
// whether this machine can run it, its exact content, a copy that has reached the disk, and
// whether a process runs it right now.
//
// All functions work on the file at the path itself: a symbolic link counts as no program file,
// so that a link placed in the update folder cannot make the starter copy something else.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

class CProgramFile
{
public:
    // Size and SHA-256 of a file: two files with equal content are the same program.
    struct SContent
    {
        std::uint64_t size = 0;
        std::array<unsigned char, 32> sha256{};

        bool operator==(const SContent&) const = default;
    };

    // Bytes per read and write call of Read and CopyDurably.
    static constexpr std::size_t ChunkBytes = 64 * 1024;

    // True for a regular file the kernel can start here: an ELF file of this machine (same
    // class, byte order and machine as the running program, an executable or a position-
    // independent one) or a script that names its interpreter ("#!").
    static bool IsRunnable(const std::filesystem::path& file);

    // The content of a regular file; nothing (with the error number) when it cannot be read.
    static std::optional<SContent> Read(const std::filesystem::path& file, int& errorNumber);

    // Copies the regular file `source` to the new file `target` (a file of that name is
    // replaced) with the access rights `mode`, and syncs file and folder, so that the copy
    // survives a power cut once this returns. The result is the content as it was read from the
    // source; nothing (with the error number, no target left) when the copy failed.
    // `chunkCopied` (may be empty) is called after each chunk that was written.
    static std::optional<SContent> CopyDurably(const std::filesystem::path& source, const std::filesystem::path& target,
        unsigned mode, int& errorNumber, const std::function<void()>& chunkCopied = {});

    // True when a process of this user is running `file` (the same file, not only the same
    // name). Processes of other users cannot be seen.
    static bool IsRunning(const std::filesystem::path& file);
};
