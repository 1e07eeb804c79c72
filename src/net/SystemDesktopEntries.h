#pragma once

// The desktop entries the system's packages install ($XDG_DATA_DIRS/applications): when one of
// them handles a URL scheme of the program, the package's entry is the handler, and a per-user
// entry would only override it (and dangle once the package is removed).

#include <filesystem>
#include <string_view>
#include <vector>

// The program's icon as the packages install it into the icon theme (hicolor); the entries the
// program writes per user name it too.
inline constexpr const char* InstalledIconName = "de.korvell.Velmora";

// "applications" under each folder of $XDG_DATA_DIRS, or under /usr/local/share and /usr/share
// when the variable is unset (the desktop-entry rules' default).
std::vector<std::filesystem::path> SystemApplicationsFolders();

// The first desktop entry in `folders` that lists `mimeType` in its MimeType key and is not
// hidden; empty when none does.
std::filesystem::path SystemEntryFor(std::string_view mimeType, const std::vector<std::filesystem::path>& folders);

// Takes back a per-user registration of `mimeType` that this program wrote earlier: the default in
// `mimeAppsList` when it names `desktopFile`'s file name, and `desktopFile` itself. Another
// program's choice in mimeapps.list stays. True when nothing of the program's own is left.
bool WithdrawUserSchemeEntry(std::string_view mimeType, const std::filesystem::path& desktopFile,
    const std::filesystem::path& mimeAppsList);
