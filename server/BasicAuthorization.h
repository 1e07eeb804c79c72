#pragma once

// Whether a request carries the program's Basic credential ("Authorization: Basic <credential>",
// the scheme in any case, blanks around the credential allowed).

#include <strings.h>

#include <string>
#include <string_view>

#include <httplib.h>

inline bool CarriesBasicCredential(const httplib::Request& request, const std::string& credential)
{
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view kScheme = "basic ";
    if (header.size() <= kScheme.size() || strncasecmp(header.c_str(), kScheme.data(), kScheme.size()) != 0)
        return false;
    const size_t start = header.find_first_not_of(' ', kScheme.size());
    const size_t end = header.find_last_not_of(' ');
    return start != std::string::npos && header.substr(start, end - start + 1) == credential;
}
