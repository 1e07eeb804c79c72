#pragma once

// Which URLs belong to the program's own servers. Pages from them get what other pages never
// get: the built-in credential, the page bridge, the web splash. So the test parses the URL
// for real (SParsedUrl) and compares its whole host, never a prefix or a suffix of the text:
// "https://127.0.0.1:8443@evil.example/" and "https://app.own.example.evil.example/" are
// not own.
//
// Own are http and https URLs whose host is one of the listed host names (compared without
// regard to the case of ASCII letters) or a loopback host (127.0.0.1, ::1, localhost), where
// the test server and a local deployment run. The port does not matter.

#include <string>
#include <string_view>
#include <vector>

class COwnHosts
{
public:
    explicit COwnHosts(const std::vector<std::wstring>& hostNames);

    bool IsOwnUrl(std::wstring_view url) const;
    // `host` as SParsedUrl gives it: lower case, an IPv6 literal without brackets.
    bool IsOwnHost(std::wstring_view host) const;
    static bool IsLoopbackHost(std::wstring_view host);

    const std::vector<std::wstring>& HostNames() const { return m_hostNames; }

private:
    std::vector<std::wstring> m_hostNames;  // lower case
};
