// Which URLs count as the program's own: the URL is parsed for real, so user information, IPv6
// literals, ports, look-alike hosts and upper case cannot fool the test.
#include "net/OwnHosts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/ParsedUrl.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

struct OwnUrlCase
{
    const char* name;
    const wchar_t* url;
    bool own;
};

TEST(OwnHostsTest, OnlyTheWholeHostOfAnHttpUrlDecides)
{
    const COwnHosts hosts(CUrlDirectory::Hosts().ServerNames());
    const std::vector<OwnUrlCase> cases = {
        {"own host", L"https://app.velmora.example/splash.html", true},
        {"own partner host", L"http://content-pl.velmora.example/x?y=1", true},
        {"loopback with a port", L"http://127.0.0.1:8443/splash", true},
        {"IPv6 loopback", L"http://[::1]:8080/splash", true},
        {"localhost", L"http://localhost/", true},
        {"own host with another port", L"https://app.velmora.example:8443/splash", true},
        {"own host in capitals", L"HTTPS://APP.VELMORA.EXAMPLE/Splash.HTML", true},
        {"own host with user information", L"https://agent:secret@app.velmora.example/", true},
        {"an own-looking port is user information", L"https://127.0.0.1:8443@evil.example/splash", false},
        {"own host as user name", L"https://app.velmora.example@evil.example/", false},
        {"own host as user and password", L"https://app.velmora.example:443:x@evil.example/", false},
        {"backslash ends the host as in a browser", L"https://evil.example\\@app.velmora.example/", false},
        {"own host as a prefix", L"https://app.velmora.example.evil.example/", false},
        {"own host as a suffix", L"https://evilapp.velmora.example/", false},
        {"loopback as a prefix", L"https://127.0.0.1.evil.example/", false},
        {"own host in the path", L"https://evil.example/app.velmora.example", false},
        {"own host in the query", L"https://evil.example/?host=app.velmora.example", false},
        {"own host after a fragment", L"https://evil.example#@app.velmora.example/", false},
        {"other IPv6 host", L"http://[2001:db8::1]/", false},
        {"IPv6 carrying the IPv4 loopback", L"http://[::ffff:7f00:1]/", false},
        {"look-alike letters", L"https://\u0430pp.velmora.example/", false},
        {"trailing dot", L"https://app.velmora.example./", false},
        {"not http", L"ftp://app.velmora.example/", false},
        {"script", L"javascript:alert('app.velmora.example')", false},
        {"no scheme", L"//app.velmora.example/", false},
        {"host only", L"app.velmora.example", false},
        {"blank inside", L"https://app.velmora.example /", false},
        {"line feed inside", L"https://app.velmora.example\n.evil.example/", false},
        {"empty", L"", false},
    };
    for (const OwnUrlCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(hosts.IsOwnUrl(test.url), test.own);
    }
}

TEST(OwnHostsTest, NamesAreComparedWithoutCaseAndEmptyOnesAreLeftOut)
{
    const COwnHosts hosts({L"Partner.Example", L""});
    EXPECT_TRUE(hosts.IsOwnUrl(L"https://partner.example/"));
    EXPECT_TRUE(hosts.IsOwnHost(L"PARTNER.example"));
    EXPECT_FALSE(hosts.IsOwnHost(L""));
    EXPECT_EQ(hosts.HostNames(), std::vector<std::wstring>{L"partner.example"});
}

TEST(ParsedUrlTest, GivesSchemeUserInformationHostPortAndTheRest)
{
    const std::optional<SParsedUrl> url = SParsedUrl::Parse(L"HTTPS://ops:pw@[::1]:8443/a/b?c=d#frag");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->scheme, L"https");
    EXPECT_EQ(url->userInfo, L"ops:pw");
    EXPECT_EQ(url->host, L"::1");
    EXPECT_EQ(url->port, 8443);
    EXPECT_EQ(url->pathAndQuery, L"/a/b?c=d");

    const std::optional<SParsedUrl> plain = SParsedUrl::Parse(L"http://Host.Example");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, L"host.example");
    EXPECT_EQ(plain->port, 80) << "the scheme's standard port";
    EXPECT_EQ(plain->userInfo, L"");
    EXPECT_EQ(plain->pathAndQuery, L"/");

    EXPECT_FALSE(SParsedUrl::Parse(L"https://host.example:99999/")) << "no such port";
    EXPECT_FALSE(SParsedUrl::Parse(L"not a url"));
}

class OwnHostsDirectoryTest : public ::testing::Test
{
protected:
    CUrlDirectory Directory(const std::string& overrides) const
    {
        const fs::path file = m_home.Root() / "klurls.ini";
        std::ofstream(file, std::ios::binary) << overrides;
        return CUrlDirectory(true, CString(Utf8ToWide(file.string())), CUrlDirectory::Hosts());
    }

    vel::test::TempHome m_home;
};

TEST_F(OwnHostsDirectoryTest, TheDirectorysServersAreOwnAndSoIsTheServerItWasMovedTo)
{
    const COwnHosts plain = Directory("").OwnHosts();
    EXPECT_EQ(plain.HostNames().size(), 14u) << "thirteen servers and the one connected to";
    for (const std::wstring& name : CUrlDirectory::Hosts().ServerNames())
        EXPECT_TRUE(plain.IsOwnUrl(L"https://" + name + L"/")) << WideToUtf8(name);
    EXPECT_FALSE(plain.IsOwnUrl(L"https://staging2.velmora.example/"));

    const COwnHosts moved = Directory("to_backend_base=https://staging2.velmora.example/vr/\n").OwnHosts();
    EXPECT_TRUE(moved.IsOwnUrl(L"https://staging2.velmora.example/splash"));
}

}  // namespace
