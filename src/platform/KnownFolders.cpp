/*
 * Works out the folders from the environment, the user database and the place of the running
 * program, and creates those asked for. An empty path stands for failure and is passed along, so
 * the chain from HomeFolder through XdgHome, DataHome and MakerFolder to DataFolder ends empty
 * instead of in a bare relative name. Finish creates a folder when asked, while PrivateFolderIn
 * also checks who owns one that was there already.
 */
#include "platform/KnownFolders.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/CodePage.h"
#include "platform/SystemPackageFolders.h"

namespace fs = std::filesystem;

namespace KnownFolders {

namespace {

// The umask can only clear bits of this, so group and others get no access whatever it is set to.
constexpr mode_t kPrivateMode = 0700;

fs::path AbsoluteFromEnvironment(const char* variable)
{
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
        return {};
    fs::path path(value);
    // The XDG base-directory rules tell us to ignore relative values; they would depend on the
    // current directory, which the starter changes.
    return path.is_absolute() ? path : fs::path{};
}

fs::path HomeFromUserDatabase()
{
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when there is no fixed limit, hence the 16384. The strings of entry lie in
    // this buffer, so pw_dir is copied into a path before the buffer goes.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        found->pw_dir == nullptr) {
        return {};
    }
    return fs::path(found->pw_dir);
}

fs::path XdgHome(const char* variable, const char* relativeDefault)
{
    fs::path fromEnvironment = AbsoluteFromEnvironment(variable);
    if (!fromEnvironment.empty())
        return fromEnvironment;
    fs::path home = HomeFolder();
    return home.empty() ? fs::path{} : home / relativeDefault;
}

bool IsFolder(const fs::path& path)
{
    std::error_code error;
    // The overload with an error code does not throw: a missing or unreachable path counts as no
    // folder. A link to a folder counts as one.
    return fs::is_directory(path, error);
}

// With Create::No the path is returned without a look at the disk, so it may name a folder that
// does not exist.
fs::path Finish(const fs::path& folder, Create create)
{
    if (folder.empty())
        return {};
    if (create == Create::Yes && !CreateFolder(folder))
        return {};
    return folder;
}

fs::path NativeName(std::wstring_view name)
{
    return fs::path(WideToUtf8(name));
}

}  // namespace

fs::path HomeFolder()
{
    fs::path fromEnvironment = AbsoluteFromEnvironment("HOME");
    return fromEnvironment.empty() ? HomeFromUserDatabase() : fromEnvironment;
}

fs::path DataHome()
{
    return XdgHome("XDG_DATA_HOME", ".local/share");
}
fs::path ConfigHome()
{
    return XdgHome("XDG_CONFIG_HOME", ".config");
}
fs::path StateHome()
{
    return XdgHome("XDG_STATE_HOME", ".local/state");
}

fs::path MakerFolder(Create create)
{
    fs::path dataHome = DataHome();
    if (dataHome.empty())
        return {};
    return Finish(dataHome / NativeName(kMakerName), create);
}

fs::path DataFolder(std::wstring_view product, Create create)
{
    fs::path maker = MakerFolder(create);
    if (maker.empty())
        return {};
    return Finish(maker / NativeName(product), create);
}

fs::path ProgramFolder()
{
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path{} : program.parent_path();
}

fs::path ResourceFolder()
{
    return ResourceFolder(ProgramFolder());
}

fs::path ResourceFolder(const fs::path& programFolder)
{
    if (programFolder.empty() || IsFolder(programFolder / "res"))
        return programFolder / "res";
    // A program in /usr/bin without a res folder beside it gives /usr/share/velmora/res; whether
    // that exists is not checked.
    return programFolder.parent_path() / "share" / "velmora" / "res";
}

fs::path ModuleFolder()
{
    return ModuleFolder(ProgramFolder());
}

fs::path ModuleFolder(const fs::path& programFolder)
{
    if (programFolder.empty() || IsFolder(programFolder / "plugins") || IsFolder(programFolder / "webkit-extensions"))
        return programFolder;
    const fs::path installed = programFolder.parent_path() / "lib" / "velmora";
    return IsFolder(installed) ? installed : programFolder;
}

fs::path HelperProgramFolder()
{
    return HelperProgramFolder(ProgramFolder());
}

fs::path HelperProgramFolder(const fs::path& programFolder)
{
    if (programFolder.empty() || IsFolder(programFolder / "plugins") || IsFolder(programFolder / "webkit-extensions"))
        return programFolder;
    const fs::path installed = programFolder.parent_path() / "libexec" / "velmora";
    return IsFolder(installed) ? installed : programFolder;
}

bool CreateFolder(const fs::path& folder)
{
    if (folder.empty())
        return false;
    if (IsFolder(folder))
        return true;
    // Existing levels keep their mode; only what we make is private.
    fs::path level;
    // For /a/b/c the levels are /, /a, /a/b and /a/b/c. A level that exists, or that another
    // process makes meanwhile, fails with EEXIST and is passed over.
    for (const fs::path& part : folder) {
        level /= part;
        if (mkdir(level.c_str(), kPrivateMode) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST is also reported for a plain file of that name, so the result is looked at once more.
    return IsFolder(folder);
}

bool CanCreateFilesIn(const fs::path& folder)
{
    if (folder.empty())
        return false;
    // mkstemp writes the chosen name over the six X in this buffer, and unlink below needs that
    // final name.
    std::string probe = (folder / ".velmora-write-probe-XXXXXX").string();
    int descriptor = mkstemp(probe.data());
    if (descriptor < 0)
        return false;
    close(descriptor);
    unlink(probe.c_str());
    return true;
}

bool ProgramFolderTakesFiles(const fs::path& folder)
{
    // The package check comes first, so no probe file is made in a folder of the system's
    // packages.
    return !IsSystemPackageFolder(folder) && CanCreateFilesIn(folder);
}

fs::path BesideProgramFolder()
{
    return BesideProgramFolder(ProgramFolder());
}

fs::path BesideProgramFolder(const fs::path& programFolder)
{
    if (ProgramFolderTakesFiles(programFolder))
        return programFolder;
    fs::path stateHome = StateHome();
    if (stateHome.empty())
        return {};
    return Finish(stateHome / NativeName(kProductName), Create::Yes);
}

fs::path RuntimeFolder()
{
    fs::path fromEnvironment = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!fromEnvironment.empty())
        return Finish(fromEnvironment, Create::Yes);
    return PrivateFolderIn("/tmp", "velmora-" + std::to_string(geteuid()));
}

fs::path PrivateFolderIn(const fs::path& parent, std::string_view name)
{
    fs::path folder = parent / fs::path(std::string(name));
    if (mkdir(folder.c_str(), kPrivateMode) == 0)
        return folder;
    if (errno != EEXIST)
        return {};

    // It was there already: in a shared folder like /tmp anybody could have made it, so look at
    // what the name opens without following a link, and trust only our own folder.
    int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    struct stat status
    { };
    // Asked of the open descriptor and not of the name, so the folder that is checked is the one
    // whose mode is changed, even if the name is replaced meanwhile.
    bool usable = fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid();
    // Mode 0750 & 077 gives 050, so it is set to 0700; 0700 gives 0 and is left alone.
    if (usable && (status.st_mode & 077) != 0)
        usable = fchmod(descriptor, kPrivateMode) == 0;
    close(descriptor);
    return usable ? folder : fs::path{};
}

CString FolderText(const fs::path& folder)
{
    if (folder.empty())
        return CString();
    std::wstring text = Utf8ToWide(folder.native());
    // The root folder already ends in a separator and stays / instead of becoming //.
    if (text.back() != L'/')
        text += L'/';
    return CString(std::move(text));
}

}  // namespace KnownFolders
