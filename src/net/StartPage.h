#pragma once

// The local page a browser view shows before anybody is logged in: "html/velmostart.html" of
// the current folder when a deployment put one there, else a plain welcome page generated into
// a folder only this user can write (never a fixed name in a shared temporary folder, where
// another user could put a link in its place).
//
// The location is a file URL either way, since the browser view opens URLs, not paths. The
// generated page is UTF-8 and says so.

#include <filesystem>

#include "platform/CString.h"

class CStartPage
{
public:
    static constexpr const char* FileName = "velmostart.html";

    // `welcome` is the heading of a generated page. Empty when neither page can be had.
    static CString Locate(const std::filesystem::path& currentFolder, const std::filesystem::path& generatedFolder,
        const CString& welcome);

    static std::string GeneratedPage(const CString& welcome);
    // "file://" and the absolute path, every byte but unreserved ones and "/" percent-encoded.
    static CString FileUrl(const std::filesystem::path& file);
};
