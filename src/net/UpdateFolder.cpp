/*
 * Splits folder and file names into checked parts and works on open folder descriptors instead of
 * full path texts. Open must succeed first, since OpenFolder and Exists start from the root
 * descriptor it stores. A caller then checks names with SafeRelativePath or SafeFileName, opens
 * the folder level by level with OpenFolder, and writes through the CNewFile from CreateFile until
 * Commit puts the file in place. CFolder and CNewFile own their descriptors and close them.
 */
#include "net/UpdateFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/CodePage.h"
#include "platform/KnownFolders.h"

namespace {

constexpr mode_t kFolderMode = 0755;

bool HasControlCharacter(const std::wstring& text)
{
    for (const wchar_t ch : text) {
        if (ch < 0x20 || ch == 0x7F)
            return true;
    }
    return false;
}

// O_NOFOLLOW guards just the last component of a path, so name must be a single part.
int OpenFolderAt(int parentFd, const std::string& name)
{
    return ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

CUpdateFolder::CFolder::~CFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

CUpdateFolder::CFolder::CFolder(CFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{ }

CUpdateFolder::CFolder& CUpdateFolder::CFolder::operator=(CFolder&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

// Takes over fd but duplicates folderFd, so the caller's CFolder may close before the commit. A
// failed dup leaves -1, which Commit refuses.
CUpdateFolder::CNewFile::CNewFile(int folderFd, std::string name, int fd)
    : m_folderFd(::dup(folderFd))
    , m_name(std::move(name))
    , m_fd(fd)
{ }

CUpdateFolder::CNewFile::~CNewFile()
{
    Discard();
    if (m_folderFd >= 0)
        ::close(m_folderFd);
}

void CUpdateFolder::CNewFile::Discard()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    m_fd = -1;
    ::unlinkat(m_folderFd, PartName().c_str(), 0);
}

// A write may take fewer bytes than asked: if 1000 of 4096 go out, the next round sends the
// remaining 3096 from offset 1000. An interrupted call is repeated.
bool CUpdateFolder::CNewFile::Write(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(m_fd, data + done, size - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Mode and content are settled and flushed before the rename, so a crash cannot leave the final
// name on a half-written file; the folder is flushed afterwards to keep the rename itself. After
// either result the object is finished and takes no more data.
bool CUpdateFolder::CNewFile::Commit(mode_t mode)
{
    if (m_fd < 0 || m_folderFd < 0 || ::fchmod(m_fd, mode) != 0 || ::fsync(m_fd) != 0) {
        Discard();
        return false;
    }
    ::close(m_fd);
    m_fd = -1;
    // A rename replaces a link of that name instead of following it.
    if (::renameat(m_folderFd, PartName().c_str(), m_folderFd, m_name.c_str()) != 0) {
        ::unlinkat(m_folderFd, PartName().c_str(), 0);
        return false;
    }
    ::fsync(m_folderFd);
    return true;
}

CUpdateFolder::CUpdateFolder(std::filesystem::path root)
    : m_root(std::move(root))
{ }

bool CUpdateFolder::Open()
{
    if (m_root.empty() || !KnownFolders::CreateFolder(m_root))
        return false;
    m_rootFolder = CFolder(::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return m_rootFolder.IsOpen();
}

// An empty text gives no parts, which OpenFolder takes as the root. The text "a\b//./c" gives the
// parts a, b and c.
std::optional<CUpdateFolder::PathParts> CUpdateFolder::SafeRelativePath(const CString& folder)
{
    std::wstring text = folder.Std();
    if (HasControlCharacter(text))
        return std::nullopt;
    for (wchar_t& ch : text) {
        if (ch == L'\\')
            ch = L'/';
    }
    // "/x" and Windows drive or share names ("C:/x", "//server") are absolute.
    if (text.starts_with(L"/") || (text.size() >= 2 && text[1] == L':'))
        return std::nullopt;
    PathParts parts;
    std::size_t begin = 0;
    // Runs for begin equal to the size as well, where the empty part after a trailing slash is
    // dropped; end + 1 then passes the size and ends the loop.
    while (begin <= text.size()) {
        std::size_t end = text.find(L'/', begin);
        if (end == std::wstring::npos)
            end = text.size();
        const std::wstring part = text.substr(begin, end - begin);
        if (part == L"..")
            return std::nullopt;
        if (!part.empty() && part != L".")
            parts.push_back(WideToUtf8(part));
        begin = end + 1;
    }
    return parts;
}

// The separator test is needed besides the count, because "a/" also splits into the single part a.
// Empty text and "." give no parts and are refused.
std::optional<std::string> CUpdateFolder::SafeFileName(const CString& name)
{
    const std::optional<PathParts> parts = SafeRelativePath(name);
    if (!parts || parts->size() != 1 || name.Find(L'/') >= 0 || name.Find(L'\\') >= 0)
        return std::nullopt;
    return parts->front();
}

CString CUpdateFolder::PathText(const PathParts& parts)
{
    std::wstring text;
    for (const std::string& part : parts) {
        if (!text.empty())
            text += L'/';
        text += Utf8ToWide(part);
    }
    return CString(std::move(text));
}

// With a/b/c where only a exists, created becomes 2. It keeps its count when a later level fails,
// so the caller can still pass it to RemoveEmptyFolders.
CUpdateFolder::CFolder CUpdateFolder::OpenFolder(const PathParts& parts, bool create, std::size_t* created) const
{
    if (created != nullptr)
        *created = 0;
    if (!m_rootFolder.IsOpen())
        return CFolder();
    CFolder current(::dup(m_rootFolder.Fd()));
    for (const std::string& part : parts) {
        int next = OpenFolderAt(current.Fd(), part);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(current.Fd(), part.c_str(), kFolderMode) == 0) {
                // The levels made are always the last ones: a new folder holds nothing yet.
                if (created != nullptr)
                    ++*created;
            } else if (errno != EEXIST) {
                return CFolder();
            }
            next = OpenFolderAt(current.Fd(), part);
        }
        if (next < 0)
            return CFolder();
        current = CFolder(next);
    }
    return current;
}

// With a/b/c and levels 2 this removes c through a/b, then b through a, and leaves a. It stops at
// the first folder that cannot be removed.
void CUpdateFolder::RemoveEmptyFolders(const PathParts& parts, std::size_t levels) const
{
    for (std::size_t depth = parts.size(); levels > 0 && depth > 0; --levels, --depth) {
        const PathParts parentParts(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(depth - 1));
        const CFolder parent = OpenFolder(parentParts, false);
        // AT_REMOVEDIR removes only an empty folder, and never follows a link.
        if (!parent.IsOpen() || ::unlinkat(parent.Fd(), parts[depth - 1].c_str(), AT_REMOVEDIR) != 0)
            return;
    }
}

std::unique_ptr<CUpdateFolder::CNewFile> CUpdateFolder::CreateFile(const CFolder& folder, const std::string& name) const
{
    if (!folder.IsOpen())
        return nullptr;
    // O_EXCL below insists on a new file, so a .part left by an earlier run is unlinked first.
    // Mode 0600 holds until Commit sets the final one.
    const std::string part = name + ".part";
    ::unlinkat(folder.Fd(), part.c_str(), 0);
    const int fd = ::openat(folder.Fd(), part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return nullptr;
    return std::make_unique<CNewFile>(folder.Fd(), name, fd);
}

bool CUpdateFolder::Exists(const std::string& name) const
{
    struct stat info
    { };
    return m_rootFolder.IsOpen() && ::fstatat(m_rootFolder.Fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool CUpdateFolder::MoveFilesIntoSubFolder(
    const PathParts& folder, const std::string& subFolder, const std::function<void(const CString&)>& log) const
{
    const CFolder source = OpenFolder(folder, false);
    PathParts targetParts = folder;
    targetParts.push_back(subFolder);
    const CFolder target = OpenFolder(targetParts, true);
    if (!source.IsOpen() || !target.IsOpen())
        return false;
    // closedir also closes the descriptor given to fdopendir, so the listing gets a duplicate and
    // source keeps its own for the calls below.
    DIR* listing = ::fdopendir(::dup(source.Fd()));
    if (listing == nullptr)
        return false;
    const CString from = PathText(folder);
    const CString to = PathText(targetParts);
    bool allMoved = true;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info
        { };
        if (::fstatat(source.Fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const CString file = Utf8ToWide(entry->d_name);
        log(L"Kopiere: " + from + L"/" + file + L" => " + to + L"/" + file);
        // A rename works within one file system. A failure is logged and remembered, and the
        // remaining files are still tried.
        if (::renameat(source.Fd(), entry->d_name, target.Fd(), entry->d_name) == 0) {
            log(from + L"/" + file + L" => wurde gelöscht");
        } else {
            log(from + L"/" + file + L" => konnte nicht gelöscht werden");
            allMoved = false;
        }
    }
    ::closedir(listing);
    return allMoved;
}
