#pragma once

// A URL taken apart by libcurl's URL parser, the way a request to it would be made: scheme,
// user information, host, port and the rest. Splitting by hand at the first ":" or "@" is
// fooled by user information ("https://own.host:443@other.host/") and by IPv6 literals;
// this is not.
//
// A backslash is read as "/" first, as browsers do for http and https, so that a URL means
// here what it means to the page that opens it ("https://other.host\@own.host/" goes to
// other.host). Text that libcurl refuses (blanks, control characters, a bad port, no scheme)
// gives no result.

#include <optional>
#include <string>
#include <string_view>

struct SParsedUrl
{
    std::wstring scheme;    // lower case
    std::wstring userInfo;  // "user" or "user:password" as written; empty when there is none
    std::wstring host;      // ASCII letters in lower case; an IPv6 literal without its brackets
    int port = 0;           // the one written, else the scheme's standard port
    std::wstring pathAndQuery;

    static std::optional<SParsedUrl> Parse(std::wstring_view url);
};
