/*
 * Builds the program's folder texts level by level and caches the full paths of its well-known
 * files. Each nested builder calls the one above it, from the icon folder up to the data folder,
 * and passes the create request along, so parents exist before their children. GetPath takes a
 * file's base folder and name from a table. The data folder's name depends on the running
 * executable.
 */
#include "common/AppPaths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace {

// Like the data folder itself: it holds agency data nobody else should read.
constexpr mode_t kFolderMode = 0700;

struct FileEntry
{
    const wchar_t* name;
    bool inMakerFolder;
};

// Rows follow CAppPaths::FileIndex, which GetPath uses as the index: RestIni is 3, so rest.ini is
// the fourth row. A new file needs its row at the position of its enum value. The flag puts a file
// in the maker folder, which both editions share, instead of the edition's own data folder.
constexpr std::array<FileEntry, CAppPaths::FileCount> kFiles{{
    {L"Application.log", false},
    {L"rest_err.log", false},
    {L"rest_std.log", false},
    {L"rest.ini", true},
    {L"vr.ini", false},
    {L"klurls.ini", false},
    {L"noupdate.init", false},
    {L"proxy.ini", false},
    {L"bosys_control.ini", true},
}};

// Makes every missing level of the folder; an existing folder counts as success.
bool MakeFolders(const std::filesystem::path& folder, mode_t mode)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    const auto parent = folder.parent_path();
    // Parents come first: for /a/b/c with only /a present, /a/b is made and then /a/b/c. The root
    // is its own parent, so the comparison with the folder ends the recursion there.
    if (!parent.empty() && parent != folder && !MakeFolders(parent, mode))
        return false;
    if (::mkdir(folder.c_str(), mode) == 0)
        return true;
    // Another process may have made the folder since the check above. A plain file of that name
    // also gives EEXIST, hence the second look at the disk.
    return errno == EEXIST && std::filesystem::is_directory(folder, error);
}

bool MakeFolders(const CString& folderText, mode_t mode)
{
    std::filesystem::path folder(WideToUtf8(folderText.Std()));
    if (!folder.has_filename())
        folder = folder.parent_path();  // the folder texts end with "/"
    return MakeFolders(folder, mode);
}

std::wstring ProgramFileStem()
{
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    // An unreadable link gives an empty stem, which matches no sibling name, so the default
    // product name applies.
    return error ? std::wstring() : Utf8ToWide(self.stem().string());
}

std::wstring_view ProductName()
{
    // Worked out once, so the edition stays the same for the whole run.
    static const bool sibling = CAppPaths::IsOrvadoProgramName(ProgramFileStem());
    return sibling ? std::wstring_view(L"Orvado") : KnownFolders::kProductName;
}

KnownFolders::Create CreateFlag(bool create)
{
    return create ? KnownFolders::Create::Yes : KnownFolders::Create::No;
}

bool AssignFolder(CString& out, const std::filesystem::path& folder)
{
    out = KnownFolders::FolderText(folder);
    return !out.IsEmpty();
}

bool AppendFolder(CString& out, const CString& base, const wchar_t* name, bool create)
{
    out = base + name;
    return !create || MakeFolders(out, kFolderMode);
}

}  // namespace

CAppPaths& CAppPaths::GetInstance()
{
    static CAppPaths instance;
    return instance;
}

const wchar_t* CAppPaths::GetPath(int index, bool nameOnly)
{
    if (index < 0 || index >= FileCount)
        return nullptr;
    const FileEntry& entry = kFiles[static_cast<std::size_t>(index)];
    if (nameOnly)
        return entry.name;

    // Held while the path is built, so two threads cannot fill the same slot. A filled slot is
    // never changed, which keeps returned pointers valid after the lock is released.
    std::lock_guard<std::mutex> guard(m_lock);
    auto& slot = m_cache[static_cast<std::size_t>(index)];
    if (slot)
        return slot->c_str();
    CString folder;
    const bool built = entry.inMakerFolder ? GetMakerFolder(folder, true) : GetDataFolder(folder, true);
    if (!built)
        return nullptr;
    slot = folder.Std() + entry.name;
    return slot->c_str();
}

bool CAppPaths::GetSpecialFolder(CString& out, int folderId, bool create)
{
    out.Empty();
    if (folderId != CSIDL_APPDATA || !AssignFolder(out, KnownFolders::DataHome()))
        return false;
    return !create || MakeFolders(out, kFolderMode);
}

bool CAppPaths::GetMakerFolder(CString& out, bool create)
{
    return AssignFolder(out, KnownFolders::MakerFolder(CreateFlag(create)));
}

bool CAppPaths::GetDataFolder(CString& out, bool create)
{
    return AssignFolder(out, KnownFolders::DataFolder(ProductName(), CreateFlag(create)));
}

bool CAppPaths::GetInitFolder(CString& out, bool create)
{
    return GetSubFolder(out, L"init", create);
}

bool CAppPaths::GetLoggingFolder(CString& out, bool create)
{
    return GetSubFolder(out, L"logging", create);
}

bool CAppPaths::GetSubFolder(CString& out, const wchar_t* name, bool create)
{
    CString data;
    if (!GetDataFolder(data, create))
        return false;
    return AppendFolder(out, data, CString(name) + L"/", create);
}

bool CAppPaths::GetSubAgencyFolder(CString& out, const wchar_t* name, unsigned number, bool create)
{
    CString sub;
    if (!GetSubFolder(sub, name, create))
        return false;
    CString numbered;
    // For the name "x" and number 42 the result is the data folder followed by "x/42/".
    numbered.Format(L"%u/", number);
    return AppendFolder(out, sub, numbered, create);
}

bool CAppPaths::GetIconFolder(CString& out, const wchar_t* name, unsigned number, bool create)
{
    CString subAgency;
    if (!GetSubAgencyFolder(subAgency, name, number, create))
        return false;
    return AppendFolder(out, subAgency, L"icons/", create);
}

bool CAppPaths::IsOrvadoProgramName(std::wstring_view programName)
{
    // Matches anywhere in the name but only in this case: "MyOrvex2" counts, "orvex" does not.
    return programName.find(L"Orvex") != std::wstring_view::npos ||
        programName.find(L"Orvado") != std::wstring_view::npos;
}
