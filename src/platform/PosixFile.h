#pragma once

// Small helpers over POSIX file descriptors that several writers share.

#include <filesystem>
#include <string_view>

// Writes every byte, going on after short writes and interrupted calls; false (errno set) on
// the first real failure.
bool WriteAllBytes(int fd, std::string_view bytes);

// Makes a rename or a new entry in `folder` durable: the entry reaches the disk only when the
// folder itself is synced.
void SyncFolder(const std::filesystem::path& folder);
