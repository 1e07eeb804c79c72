#pragma once

// The folders the program keeps its files in, on the XDG base-directory layout:
//
//   data folder          $XDG_DATA_HOME/Korvell/<product>/   (product "Velmora" or its sibling edition)
//   maker folder         $XDG_DATA_HOME/Korvell/
//   program folder       the folder of /proc/self/exe
//   beside the program   the program folder, or $XDG_STATE_HOME/Velmora/ where that is not writable
//   runtime folder       $XDG_RUNTIME_DIR, or /tmp/velmora-<uid>/ when the session has none
//
// XDG_*_HOME variables that are unset, empty or relative are ignored, as the XDG base-directory rules
// ask; the defaults are ~/.local/share, ~/.config and ~/.local/state, with HOME taken from the
// environment or, failing that, the user database.
//
// Folders that a function creates are created with every missing level, each with mode 0700
// (the data may hold agency data and caches nobody else should read). A function returns an
// empty path when the folder cannot be named or created, so that callers skip their file work
// instead of writing somewhere else; nothing here throws.
//
// Paths are std::filesystem::path. Callers that build texts (the application's path table keeps
// folder texts that end in a separator) use FolderText, which gives the wide text with a
// trailing '/'.

#include <filesystem>
#include <string_view>

#include "platform/CString.h"

namespace KnownFolders {

inline constexpr std::wstring_view kMakerName = L"Korvell";
inline constexpr std::wstring_view kProductName = L"Velmora";

enum class Create
{
    No,
    Yes
};

// XDG base folders, never created here.
std::filesystem::path HomeFolder();
std::filesystem::path DataHome();
std::filesystem::path ConfigHome();
std::filesystem::path StateHome();

std::filesystem::path MakerFolder(Create create = Create::Yes);
std::filesystem::path DataFolder(std::wstring_view product = kProductName, Create create = Create::Yes);

// The folder of the running program; not created, empty when /proc/self/exe cannot be read.
std::filesystem::path ProgramFolder();

// The program's own read-only files. In the build tree they lie beside the program (bin/res,
// bin/plugins, bin/webkit-extensions); in an install under its prefix: <prefix>/share/velmora/res
// and <prefix>/lib/velmora/{plugins,webkit-extensions} for a program in <prefix>/bin. The second
// forms decide for a given program folder.
std::filesystem::path ResourceFolder();
std::filesystem::path ResourceFolder(const std::filesystem::path& programFolder);
std::filesystem::path ModuleFolder();
std::filesystem::path ModuleFolder(const std::filesystem::path& programFolder);

// The program's helper programs (the plug-in probe and the booking-view host), which only it
// starts: beside it in the build tree, <prefix>/libexec/velmora in an install, as the file system
// hierarchy places programs that are not run by a person. The second form decides for a given
// program folder.
std::filesystem::path HelperProgramFolder();
std::filesystem::path HelperProgramFolder(const std::filesystem::path& programFolder);

// Where files that belong beside the program are written (updates, plug-ins of
// the agent's own): the program folder itself when it takes files (ProgramFolderTakesFiles), else
// $XDG_STATE_HOME/Velmora/ (created). The second form decides for a given program folder.
std::filesystem::path BesideProgramFolder();
std::filesystem::path BesideProgramFolder(const std::filesystem::path& programFolder);

// Creates `folder` with every missing level, each with mode 0700; true when it is a folder
// afterwards (also when it existed).
bool CreateFolder(const std::filesystem::path& folder);

// True when this user can create a file in `folder` right now; tried, not guessed from mode bits,
// so that read-only mounts and root's privileges are judged correctly.
bool CanCreateFilesIn(const std::filesystem::path& folder);

// True when files of the program's own may be written into the program folder `folder`: this
// user can create files there and the folder is not one of the system's packages
// (SystemPackageFolders.h), which only the package manager changes, even for root.
bool ProgramFolderTakesFiles(const std::filesystem::path& folder);

// The per-session folder for sockets and lock files: $XDG_RUNTIME_DIR (created 0700 when the
// variable names a missing folder), or the private folder "velmora-<uid>" under /tmp.
std::filesystem::path RuntimeFolder();

// A folder `name` under `parent` that only this user can enter: created with mode 0700, or, when
// it exists, accepted only if it is a real folder (no symbolic link) owned by this user, with
// group and other access removed. Empty when that cannot be ensured (for example another user
// made it first in a shared /tmp).
std::filesystem::path PrivateFolderIn(const std::filesystem::path& parent, std::string_view name);

// `folder` as wide text ending in '/', empty for an empty path.
CString FolderText(const std::filesystem::path& folder);

}  // namespace KnownFolders
