/*
 * Answers a request path with the bytes of a file below the root folder. Serve has FileFor turn
 * the path into a checked file, reads it whole into memory and picks the content type by
 * extension. The response is first written once the file is open.
 */
#include "server/StaticFiles.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// The size must match the rows: a spare slot would hold null pointers, which the comparison in
// ContentTypeFor cannot take.
const std::array<std::pair<const char*, const char*>, 11> kContentTypes{{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".xml", "text/xml; charset=utf-8"},
    {".txt", "text/plain; charset=utf-8"},
    {".gif", "image/gif"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".pdf", "application/pdf"},
}};

}  // namespace

CStaticFiles::CStaticFiles(std::filesystem::path root)
    : m_root(std::move(root))
{ }

bool CStaticFiles::Serve(const std::string& requestPath, httplib::Response& response) const
{
    const std::filesystem::path file = FileFor(requestPath);
    if (file.empty())
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    response.status = 200;
    response.set_content(content.str(), ContentTypeFor(file));
    return true;
}

std::string CStaticFiles::ContentTypeFor(const std::filesystem::path& file)
{
    // Matching is case-sensitive and sees the last extension only: "A.PNG" goes out as
    // application/octet-stream.
    const std::string extension = file.extension().string();
    for (const auto& [candidate, contentType] : kContentTypes) {
        if (extension == candidate)
            return contentType;
    }
    return "application/octet-stream";
}

// Empty unless the path names a regular file inside the root: "/../" and
// symbolic links must not reach the rest of the disk.
std::filesystem::path CStaticFiles::FileFor(const std::string& requestPath) const
{
    // An empty root has no components, so the prefix test below would let every path through.
    if (m_root.empty())
        return {};
    // Joining an absolute path would replace the root, so "//a/b.css" becomes "a/b.css" first.
    const size_t firstNonSlash = requestPath.find_first_not_of('/');
    std::string relative = firstNonSlash == std::string::npos ? "" : requestPath.substr(firstNonSlash);
    if (relative.empty() || relative.back() == '/')
        relative += "index.html";
    std::error_code error;
    const auto root = std::filesystem::weakly_canonical(m_root, error);
    const auto file = std::filesystem::weakly_canonical(root / relative, error);
    if (error)
        return {};
    // Compares whole path components after links and dots are resolved: with root /data/www,
    // /data/www2/x differs at "www2" and is refused.
    const auto [rootEnd, unused] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (rootEnd != root.end() || !std::filesystem::is_regular_file(file, error))
        return {};
    return file;
}
