#pragma once

#include <filesystem>

namespace KnownFolders {

// True when `folder` belongs to the system's package manager: it lies under /usr, or dpkg lists
// it as a folder of an installed package. Such a folder changes only with the packages, so the
// program writes nothing into it, whoever runs it (root's write probe would pass there). The
// answer for a folder is asked once per process.
bool IsSystemPackageFolder(const std::filesystem::path& folder);

}  // namespace KnownFolders
