/*
 * Examines, hashes, copies and looks up program files through POSIX calls. Read and CopyDurably
 * share ReadChunks, which computes size and SHA-256 while it hands each chunk to a sink, so a copy
 * is hashed from the same bytes that are written. Failures come back as an empty optional with the
 * errno value in errorNumber. IsRunnable compares a file's ELF header with that of the running
 * process, and IsRunning searches /proc.
 */
#include "starter/ProgramFile.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/PosixFile.h"

namespace fs = std::filesystem;

namespace {

// Owns one file descriptor and cannot be copied, so no two objects close the same one. Close()
// leaves -1 behind, which keeps the destructor from closing a number that may by then belong to
// another file.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Closing can report a write error that fsync missed (network file systems).
    bool Close() { return ::close(std::exchange(m_fd, -1)) == 0; }

private:
    int m_fd;
};

enum class Links
{
    Refuse,
    Follow  // only for /proc/self/exe, which is a link by nature
};

// Opens a regular file for reading; -1 with errno set otherwise.
int OpenRegularFile(const fs::path& file, Links links = Links::Refuse)
{
    // With O_NOFOLLOW the open fails when the last part of the path is a symbolic link; links in
    // the folders before it are still followed.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0)
        return -1;
    struct stat info
    { };
    // The check uses the open descriptor, not the path, so it concerns the very file that will be
    // read.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after close(), which may itself change errno.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Repeats a read that a signal interrupted. The result can be less than `size`; 0 means the end of
// the file and a negative value an error.
ssize_t ReadSome(int fd, unsigned char* buffer, std::size_t size)
{
    ssize_t got = 0;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// The first bytes of a file, as many as it has up to `size`.
std::vector<unsigned char> Head(const fs::path& file, std::size_t size, Links links = Links::Refuse)
{
    const Descriptor fd(OpenRegularFile(file, links));
    std::vector<unsigned char> head(size);
    std::size_t filled = 0;
    // One read may bring fewer bytes than asked for, hence the loop. A file that cannot be opened
    // gives an empty result.
    while (fd.IsOpen() && filled < size) {
        const ssize_t got = ReadSome(fd.Get(), head.data() + filled, size - filled);
        if (got <= 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    head.resize(filled);
    return head;
}

// What an ELF header says about the machine it runs on.
struct SElfTarget
{
    unsigned char elfClass = 0;
    unsigned char byteOrder = 0;
    std::uint16_t machine = 0;
    std::uint16_t type = 0;

    static std::optional<SElfTarget> Of(const std::vector<unsigned char>& head)
    {
        // e_type and e_machine follow e_ident at the same offsets in 32- and 64-bit files.
        constexpr std::size_t kNeeded = EI_NIDENT + 4;
        // Twenty bytes are needed: 16 of e_ident and two for each of the two fields after it. The
        // size is tested first, so the reads below stay inside the buffer.
        if (head.size() < kNeeded || std::memcmp(head.data(), ELFMAG, SELFMAG) != 0)
            return std::nullopt;
        SElfTarget target;
        target.elfClass = head[EI_CLASS];
        target.byteOrder = head[EI_DATA];
        const bool little = target.byteOrder == ELFDATA2LSB;
        const auto half = [&](std::size_t at) {
            // Follows the byte order the file declares: the bytes 02 00 give 2 in a little-endian
            // file, 00 02 in a big-endian one.
            return static_cast<std::uint16_t>(little ? head[at] | (head[at + 1] << 8) : (head[at] << 8) | head[at + 1]);
        };
        target.type = half(EI_NIDENT);
        target.machine = half(EI_NIDENT + 2);
        return target;
    }
};

const std::optional<SElfTarget>& OwnElfTarget()
{
    // Read once, on the first call, and kept. If it stays empty, IsRunnable accepts scripts only.
    static const std::optional<SElfTarget> own = SElfTarget::Of(Head("/proc/self/exe", EI_NIDENT + 4, Links::Follow));
    return own;
}

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// Null when the context cannot be created or initialised; the deleter frees it in every other
// case.
DigestContext NewSha256()
{
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
        context.reset();
    return context;
}

bool FinishSha256(EVP_MD_CTX* context, CProgramFile::SContent& content)
{
    unsigned int length = 0;
    return EVP_DigestFinal_ex(context, content.sha256.data(), &length) == 1 && length == content.sha256.size();
}

// Reads `source` to its end, handing each chunk to `sink` (false stops with its errno).
template <typename Sink> std::optional<CProgramFile::SContent> ReadChunks(int source, int& errorNumber, Sink sink)
{
    const DigestContext digest = NewSha256();
    if (!digest) {
        errorNumber = ENOMEM;
        return std::nullopt;
    }
    CProgramFile::SContent content;
    std::vector<unsigned char> buffer(CProgramFile::ChunkBytes);
    for (;;) {
        const ssize_t got = ReadSome(source, buffer.data(), buffer.size());
        if (got < 0) {
            errorNumber = errno;
            return std::nullopt;
        }
        if (got == 0)
            break;
        const auto size = static_cast<std::size_t>(got);
        EVP_DigestUpdate(digest.get(), buffer.data(), size);
        content.size += size;
        // The sink must leave errno set when it returns false, because the next line passes it on.
        if (!sink(buffer.data(), size)) {
            errorNumber = errno;
            return std::nullopt;
        }
    }
    if (!FinishSha256(digest.get(), content)) {
        errorNumber = EIO;
        return std::nullopt;
    }
    return content;
}

// stat follows links, which IsRunning needs to get from a process's "exe" entry to the program
// file.
std::optional<struct stat> StatOf(const fs::path& path)
{
    struct stat info
    { };
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return info;
}

}  // namespace

bool CProgramFile::IsRunnable(const fs::path& file)
{
    const std::vector<unsigned char> head = Head(file, EI_NIDENT + 4);
    // A script passes on its first two bytes alone; its interpreter is not looked at.
    if (head.size() >= 2 && head[0] == '#' && head[1] == '!')
        return true;
    const std::optional<SElfTarget> elf = SElfTarget::Of(head);
    const std::optional<SElfTarget>& own = OwnElfTarget();
    // Class, byte order and machine must all match this process. ET_DYN is accepted because
    // position-independent executables carry that type too.
    return elf && own && elf->elfClass == own->elfClass && elf->byteOrder == own->byteOrder &&
        elf->machine == own->machine && (elf->type == ET_EXEC || elf->type == ET_DYN);
}

std::optional<CProgramFile::SContent> CProgramFile::Read(const fs::path& file, int& errorNumber)
{
    const Descriptor fd(OpenRegularFile(file));
    if (!fd.IsOpen()) {
        errorNumber = errno;
        return std::nullopt;
    }
    // The sink accepts everything, so only the size and hash remain.
    return ReadChunks(fd.Get(), errorNumber, [](const unsigned char*, std::size_t) { return true; });
}

std::optional<CProgramFile::SContent> CProgramFile::CopyDurably(const fs::path& source, const fs::path& target,
    unsigned mode, int& errorNumber, const std::function<void()>& chunkCopied)
{
    const Descriptor from(OpenRegularFile(source));
    if (!from.IsOpen()) {
        errorNumber = errno;
        return std::nullopt;
    }
    // Removing the old file frees the name for O_EXCL below and leaves its contents to processes
    // that still have it open. A target that does not exist is fine.
    if (::unlink(target.c_str()) != 0 && errno != ENOENT) {
        errorNumber = errno;
        return std::nullopt;
    }
    // Only the owner can read or write the file while it is incomplete; the requested mode follows
    // after the last chunk.
    Descriptor to(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to.IsOpen()) {
        errorNumber = errno;
        return std::nullopt;
    }
    std::optional<SContent> content =
        ReadChunks(from.Get(), errorNumber, [&](const unsigned char* data, std::size_t size) {
            if (!WriteAllBytes(to.Get(), std::string_view(reinterpret_cast<const char*>(data), size)))
                return false;
            // Called after each chunk is written, and it may be left empty.
            if (chunkCopied)
                chunkCopied();
            return true;
        });
    // The rights are set on the descriptor, so the process's umask does not narrow them.
    if (content && (::fchmod(to.Get(), mode) != 0 || ::fsync(to.Get()) != 0 || !to.Close())) {
        // The || chain stops at the first step that fails, so errno belongs to that step.
        errorNumber = errno;
        content.reset();
    }
    // An incomplete target is removed. The error number was saved before, so the unlink cannot
    // disturb it.
    if (!content) {
        ::unlink(target.c_str());
        return std::nullopt;
    }
    // The file's own fsync does not cover its directory entry, so the folder is synced as well.
    SyncFolder(target.parent_path());
    return content;
}

bool CProgramFile::IsRunning(const fs::path& file)
{
    const std::optional<struct stat> program = StatOf(file);
    if (!program)
        return false;
    DIR* processes = ::opendir("/proc");
    if (processes == nullptr)
        return false;
    bool running = false;
    while (const dirent* entry = ::readdir(processes)) {
        const std::string name = entry->d_name;
        // Process folders have purely numeric names; other entries of /proc are passed over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // "exe" leads to the file the process was started from, even when it was renamed.
        const std::optional<struct stat> executable = StatOf(fs::path("/proc") / name / "exe");
        // An inode number is unique only within its device, so both must match. Processes whose
        // link cannot be followed are skipped.
        if (executable && executable->st_dev == program->st_dev && executable->st_ino == program->st_ino) {
            running = true;
            break;
        }
    }
    ::closedir(processes);
    return running;
}
