#pragma once

// Files of the desktop's own services (desktop entries, mimeapps.list) as both programs write
// them: rewritten only when they differ, atomically, private like every file the programs write
// (the desktop's services run as the same user and read them all the same).

#include <filesystem>
#include <string>
#include <string_view>

// Writes `content` unless the file holds it already. The previous version stays as
// "<name>.bak"; a crash leaves either the old or the new file. A new file is made 0600.
bool WriteDesktopFileWhenDifferent(const std::filesystem::path& file, const std::string& content);

// Where the desktop looks for desktop entries ($XDG_DATA_HOME/applications) and for the user's
// default applications ($XDG_CONFIG_HOME/mimeapps.list); empty when that home is unknown.
std::filesystem::path DesktopApplicationsFolder();
std::filesystem::path MimeAppsListFile();

// A program path that can stand in an Exec line: valid UTF-8 without control characters.
bool IsUsableDesktopPath(std::string_view path);
