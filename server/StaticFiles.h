#pragma once

#include <filesystem>
#include <string>

#include <httplib.h>

// Serves the stub pages and files of the data folder's "www" tree under their
// own path, so that a page the client merely shows needs a file and no code.
class CStaticFiles
{
public:
    explicit CStaticFiles(std::filesystem::path root);

    // False when no file answers the path; the response is then untouched.
    bool Serve(const std::string& requestPath, httplib::Response& response) const;

    static std::string ContentTypeFor(const std::filesystem::path& file);

private:
    std::filesystem::path FileFor(const std::string& requestPath) const;

    std::filesystem::path m_root;
};
