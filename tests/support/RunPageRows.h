#pragma once

// The rows of server/data/klurls-pages.txt: the URL-directory rows whose pages the local run and
// the gui tests move to the test server, as klurls.ini key and the page's path there.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vel::test {

inline std::vector<std::pair<std::string, std::string>> RunPageRows(
    const std::filesystem::path& file = std::filesystem::path(VEL_SOURCE_DIR) / "server" / "data" / "klurls-pages.txt")
{
    std::vector<std::pair<std::string, std::string>> rows;
    std::ifstream list(file);
    for (std::string line; std::getline(list, line);) {
        std::istringstream words(line);
        std::string key;
        std::string path;
        if (!line.starts_with('#') && words >> key >> path)
            rows.emplace_back(key, path);
    }
    return rows;
}

}  // namespace vel::test
