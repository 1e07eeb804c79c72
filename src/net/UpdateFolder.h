#pragma once

// The folder that the update download writes into, and nothing outside it.
//
// Folder and file names come from the server's update text, so they are taken apart here
// before any file is touched: "\" counts as "/" (the names were written for Windows), empty
// and "." parts are dropped, and an absolute path, a ".." part or a control character refuses
// the name. Every level is then opened relative to the one above it without following
// symbolic links, so a link placed inside the folder cannot lead a write or a move outside.
//
// A new file is written as "<name>.part" and renamed over "<name>" only when its owner commits
// it; a file that is dropped or fails leaves the previous "<name>" untouched.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/CString.h"

class CUpdateFolder
{
public:
    using PathParts = std::vector<std::string>;

    // An open folder below the root.
    class CFolder
    {
    public:
        explicit CFolder(int fd = -1)
            : m_fd(fd)
        { }
        ~CFolder();
        CFolder(CFolder&& other) noexcept;
        CFolder& operator=(CFolder&& other) noexcept;
        CFolder(const CFolder&) = delete;
        CFolder& operator=(const CFolder&) = delete;
        bool IsOpen() const { return m_fd >= 0; }
        int Fd() const { return m_fd; }

    private:
        int m_fd;
    };

    // A file being written; dropped unless committed. It keeps its folder open itself.
    class CNewFile
    {
    public:
        CNewFile(int folderFd, std::string name, int fd);
        ~CNewFile();
        CNewFile(const CNewFile&) = delete;
        CNewFile& operator=(const CNewFile&) = delete;

        bool Write(const char* data, std::size_t size);
        // Flushes the file to disk and renames it over its final name with `mode`.
        bool Commit(mode_t mode);

    private:
        void Discard();
        std::string PartName() const { return m_name + ".part"; }

        int m_folderFd;
        std::string m_name;
        int m_fd;
    };

    explicit CUpdateFolder(std::filesystem::path root);

    // Creates the root when missing; false when it cannot be made or opened.
    bool Open();
    const std::filesystem::path& Root() const { return m_root; }

    static std::optional<PathParts> SafeRelativePath(const CString& folder);
    static std::optional<std::string> SafeFileName(const CString& name);
    // The parts as a path text below the root, for the log.
    static CString PathText(const PathParts& parts);

    // A folder below the root (the root itself for no parts), created when asked; `created`
    // (when given) receives how many of the last levels this call made.
    CFolder OpenFolder(const PathParts& parts, bool create, std::size_t* created = nullptr) const;
    // Removes the last `levels` folders of `parts`, deepest first, as long as each is empty: the
    // folders that OpenFolder made for a file that then failed.
    void RemoveEmptyFolders(const PathParts& parts, std::size_t levels) const;
    std::unique_ptr<CNewFile> CreateFile(const CFolder& folder, const std::string& name) const;
    bool Exists(const std::string& name) const;

    // Moves every regular file of `folder` (not its sub-folders, not links) into its sub-folder
    // `subFolder`, replacing files of the same name there; each step goes to `log`.
    bool MoveFilesIntoSubFolder(
        const PathParts& folder, const std::string& subFolder, const std::function<void(const CString&)>& log) const;

private:
    std::filesystem::path m_root;
    CFolder m_rootFolder;
};
