#include "net/UrlDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/CodePage.h"
#include "support/RunPageRows.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

class UrlDirectoryTest : public ::testing::Test
{
protected:
    void WriteOverrides(const std::string& content) const { vel::test::WriteFileBytes(OverrideFile(), content); }
    fs::path OverrideFile() const { return m_home.Root() / "klurls.ini"; }

    CUrlDirectory Directory(bool production) const
    {
        return CUrlDirectory(production, CString(Utf8ToWide(OverrideFile().string())), CUrlDirectory::Hosts());
    }

    static std::wstring Url(const CUrlDirectory& directory, int id, const wchar_t* country = L"DE",
        const wchar_t* language = L"LANG_GERMAN")
    {
        CString url(L"stale");
        const bool found = directory.GetUrl(id, url, country, language);
        EXPECT_EQ(found, !url.IsEmpty() || id == URLID_KLWEBTOMA || id == URLID_SAIR_MASK) << id;
        return found ? url.Std() : L"<none>";
    }

    static std::wstring Path(const CUrlDirectory& directory, int id)
    {
        CString path(L"stale");
        const bool found = directory.GetPath(id, path, L"DE", L"LANG_GERMAN");
        return found ? path.Std() : (path.IsEmpty() ? L"<none>" : L"<none, but " + path.Std() + L">");
    }

    vel::test::TempHome m_home;
};

struct RowCase
{
    int id;
    const wchar_t* production;
    const wchar_t* development;
};

TEST_F(UrlDirectoryTest, RowsResolveOnTheirBaseInBothServerSets)
{
    const CUrlDirectory production = Directory(true);
    const CUrlDirectory development = Directory(false);
    const RowCase cases[] = {
        {URLID_IC, L"http://portal.velmora.example/velmora/news/index2.php",
            L"http://dev.velmora.example/velmora/news/index2.php"},
        {URLID_DMC, L"http://booking.velmora.example/dmc/", L"http://dev.velmora.example/dev-velmo/projects/dmc"},
        {URLID_KARTE, L"http://portal.velmora.example/kartensuche/v2/ortauswahlkarte.php",
            L"http://dev.velmora.example/dev-velmo/kartensuche/ortauswahlkarte.php"},
        {URLID_KARTE_FEWO, L"http://portal.velmora.example/fewo_karte/index.php",
            L"http://dev.velmora.example/fewo_karte/index.php"},
        {URLID_NUX, L"http://content.velmora.example/content_page/index.php3",
            L"http://content.velmora.example/content_page/index.php3"},
        {URLID_BOOKTEMPLATE_UK, L"https://booktemplate-uk.velmora.example/", L"<none>"},
        {URLID_VEQLIGHT, L"http://content.velmora.example/content_page/index_veqlight.php", L"<none>"},
        {URLID_DASHBOARD, L"https://app.velmora.example/orvado/startseite_neu/index.php",
            L"http://dev.velmora.example/orvado/startseite_neu/index.php"},
        {URLID_TAQ, L"http://webmask.velmora.example", L"<none>"},
        {URLID_OPTIONS, L"http://booking.velmora.example/vr_settings/public",
            L"http://dev.velmora.example/orvado/settings/public/"},
        {URLID_KLWEBTOMA, L"", L"http://dev.velmora.example/orvado/buchungsmaske2/"},
        {URLID_TOMABAUKASTEN, L"http://portal.velmora.example", L"http://dev.velmora.example/dev-velmo/"},
        {URLID_VEQBOARD, L"http://hotelinfo.velmora.example/veq/html/veq.html", L"<none>"},
        {URLID_USP_TAB, L"https://app.velmora.example/orvado/uspWidget/",
            L"http://dev.velmora.example/dev-velmo/orvado/uspWidget/"},
        {URLID_VAKANZ, L"https://app.velmora.example/orvado/vakanz3103.php",
            L"http://dev.velmora.example/orvado/vakanz3103.php"},
        {URLID_VAKANZ_OVER_KLXML, L"https://app.velmora.example/vr-scripts/vakanzweiche_5.2.0.php",
            L"http://dev.velmora.example/dev-velmo/orvado/vacancyCheck/vacancy.php"},
        {URLID_DRAVON_PAGINAR2, L"http://hotelinfo.velmora.example/webservice/paginar/",
            L"http://staging.velmora.example/webservice/paginar/"},
        {URLID_SAIR_MASK, L"", L"http://webdev.velmora.example/bookingmaskflight/public/index/"},
        {URLID_FLYTAB, L"http://eu-booking.velmora.example/klvelmoapplications/se3flight/public/",
            L"http://webdev.velmora.example/releases/klvelmoapplications/se3flight/public/"},
        {URLID_FAMILYTAB, L"http://eu-booking.velmora.example/klvelmoapplications/se3family/public/",
            L"http://webdev.velmora.example/dev-velmo/klvelmoapplications/se3family/public/"},
        {URLID_PAGINAR2INFO, L"http://www.korvell.example/fileadmin/user_upload/data/pdf/Paginar_Anleitung.pdf",
            L"http://www.korvell.example/fileadmin/user_upload/data/pdf/Paginar_Anleitung.pdf"},
        {URLID_PAGES_INFO, L"https://app.velmora.example/vr-scripts/pages/info.php",
            L"http://dev.velmora.example/vr-scripts/pages/info.php"},
        {URLID_API_LOGIN, L"https://app.velmora.example/vr-scripts/api/login.php",
            L"http://dev.velmora.example/vr-scripts/api/login.php"},
        {URLID_API_SEARCH, L"https://app.velmora.example/vr-scripts/api/search.php",
            L"http://dev.velmora.example/vr-scripts/api/search.php"},
        {URLID_API_HOTELCOMMENTS, L"https://app.velmora.example/vr-scripts/api/hotelcomments.php",
            L"http://dev.velmora.example/vr-scripts/api/hotelcomments.php"},
        {URLID_RENTALCAR, L"https://app.velmora.example/orvado/rentalCar/rcIndex.php",
            L"http://dev.velmora.example/orvado/rentalCar/rcIndex.php"},
        {URLID_PORTAL_WELLNESS, L"http://portal.velmora.example/velmora/wellness-abc/fs-wellness.php",
            L"http://dev.velmora.example/velmora/wellness-abc/fs-wellness.php"},
        {URLID_KALENDER, L"https://app.velmora.example/vr-scripts/kalender/kalender.html",
            L"http://dev.velmora.example/vr-scripts/kalender/kalender.html"},
        {URLID_AUTOUPDATE, L"https://app.velmora.example/vr-scripts/autoupdate/index.php",
            L"http://dev.velmora.example/vr-scripts/autoupdate/index.php"},
        {-1, L"<none>", L"<none>"},
        {URLID_COUNT, L"<none>", L"<none>"},
    };
    for (const RowCase& row : cases) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(Url(production, row.id), row.production);
        EXPECT_EQ(Url(development, row.id), row.development);
    }
}

TEST_F(UrlDirectoryTest, PathsAreServerRelativeAndAbsoluteRowsHaveNone)
{
    const CUrlDirectory production = Directory(true);
    EXPECT_EQ(Path(production, URLID_API_SEARCH), L"/vr-scripts/api/search.php");
    EXPECT_EQ(Path(production, URLID_VACANCYCHECK), L"/orvado/vacancyCheck/request.php");
    EXPECT_EQ(Path(production, URLID_PORTAL_HOTELS), L"velmora/hotels/index.php");
    EXPECT_EQ(Path(production, URLID_DMC), L"<none>");
    EXPECT_EQ(Path(production, URLID_COUNT), L"<none>");

    WriteOverrides("to_backend_base=https://other.example/base/\n");
    EXPECT_EQ(Path(Directory(true), URLID_API_SEARCH), L"/base/vr-scripts/api/search.php");
}

TEST_F(UrlDirectoryTest, ServerSetsHaveTheirSchemeAndPort)
{
    const CUrlDirectory production = Directory(true);
    EXPECT_TRUE(production.IsHttps());
    EXPECT_EQ(production.GetPort(), 443);
    const CUrlDirectory development = Directory(false);
    EXPECT_FALSE(development.IsHttps());
    EXPECT_EQ(development.GetPort(), 80);
    CString text;
    development.BuildServerRootUrl(text);
    EXPECT_EQ(text.Std(), L"http://dev.velmora.example/");
    development.BuildPortalRootUrl(text);
    EXPECT_EQ(text.Std(), L"http://dev.velmora.example/");
    production.BuildPortalRootUrl(text);
    EXPECT_EQ(text.Std(), L"http://portal.velmora.example/");
}

struct BackendCase
{
    const char* value;
    bool production;
    const wchar_t* serverBase;  // null: the defaults stay
};

TEST_F(UrlDirectoryTest, BackendBaseIsTakenOnlyWhenWhole)
{
    const BackendCase cases[] = {
        {"to_backend_base=https://other.example/base/", true, L"https://other.example/base/"},
        {"to_backend_base=http://other.example/base/", true, L"http://other.example/base/"},
        {"to_backend_base=https://other.example:443/", true, L"https://other.example/"},
        {"to_backend_base=http://other.example:443/x/", true, L"http://other.example/x/"},
        {"to_backend_base=HTTPS://other.example/base/", true, L"https://other.example/base/"},
        {"to_backend_base=https://other.example:8443/base/", true, nullptr},
        {"to_backend_base=https://other.example/base", true, nullptr},
        {"to_backend_base=https://other.example", true, nullptr},
        {"to_backend_base=ftp://other.example/base/", true, nullptr},
        {"to_backend_base=https://agent:secret@other.example/base/", true, nullptr},
        {"to_backend_base=https://other.example/base/?x/", true, nullptr},
        {"to_backend_base=https://other.example/base/ # old server", true, L"https://other.example/base/"},
        {"to_backend_base=https://bad host/base/", true, nullptr},
        {"to_backend_base=https://other.example:/base/", true, nullptr},
        {"to_backend_base=https://other.example:99999/base/", true, nullptr},
        {"to_backend_base=https:///base/", true, nullptr},
        // Loopback hosts take any port: the test server listens on a free one.
        {"to_backend_base=http://127.0.0.1:8080/", true, L"http://127.0.0.1:8080/"},
        {"to_backend_base=http://localhost:41234/api/", true, L"http://localhost:41234/api/"},
        {"to_backend_base=https://LOCALHOST:8443/", true, L"https://LOCALHOST:8443/"},
        {"to_backend_base=http://[::1]:9000/x/", true, L"http://[::1]:9000/x/"},
        {"to_backend_base=http://127.0.0.2:8080/", true, nullptr},
        {"to_backend_base=http://localhost.example.com:8080/", true, nullptr},
        // The development set reads only its own key.
        {"to_backend_base_intern=http://127.0.0.1:8080/dev/", false, L"http://127.0.0.1:8080/dev/"},
        {"to_backend_base=http://127.0.0.1:8080/dev/", false, nullptr},
        {"to_backend_base_intern=http://127.0.0.1:8080/dev/", true, nullptr},
    };
    for (const BackendCase& backend : cases) {
        SCOPED_TRACE(backend.value);
        WriteOverrides(std::string(backend.value) + "\n");
        const CUrlDirectory directory = Directory(backend.production);
        CString base;
        directory.BuildServerBaseUrl(base);
        const std::wstring defaults =
            backend.production ? L"https://app.velmora.example/" : L"http://dev.velmora.example/";
        EXPECT_EQ(base.Std(), backend.serverBase != nullptr ? backend.serverBase : defaults);
    }
}

TEST_F(UrlDirectoryTest, BackendBaseMovesEveryServerRow)
{
    WriteOverrides("to_backend_base=http://127.0.0.1:8080/base/\n");
    const CUrlDirectory directory = Directory(true);
    EXPECT_EQ(Url(directory, URLID_API_LOGIN), L"http://127.0.0.1:8080/base/vr-scripts/api/login.php");
    EXPECT_EQ(Url(directory, URLID_MARKETPLACE), L"http://127.0.0.1:8080/orvado/marketplace/index.php");
    EXPECT_EQ(Url(directory, URLID_PORTAL_HOTELS), L"http://portal.velmora.example/velmora/hotels/index.php");
    EXPECT_FALSE(directory.IsHttps());
    EXPECT_EQ(directory.GetPort(), 8080);
    CString server;
    directory.GetServer(server);
    EXPECT_EQ(server.Std(), L"127.0.0.1");
}

struct OverrideLineCase
{
    const char* content;
    const wchar_t* url;
};

TEST_F(UrlDirectoryTest, OverrideLinesFollowTheirRules)
{
    const wchar_t* defaultUrl = L"http://booking.velmora.example/vr_settings/public";
    const OverrideLineCase cases[] = {
        {"url_options=http://own.example/settings/ # moved\n", L"http://own.example/settings/"},
        {"  url_options  =  http://own.example/s/  \r\n", L"http://own.example/s/"},
        {"#url_options=http://own.example/s/\n", defaultUrl},
        {"note # url_options=http://own.example/s/\n", defaultUrl},
        {"url_options_old=http://own.example/s/\n", defaultUrl},
        {"URL_OPTIONS=http://own.example/s/\n", defaultUrl},
        {"url_options http://own.example/s/\n", defaultUrl},
        {"url_options=http://own.example/s/?a=b\n", L"http://own.example/s/?a"},
        {"url_options_old=x\nurl_options=http://first.example/\nurl_options=http://second.example/\n",
            L"http://first.example/"},
    };
    for (const OverrideLineCase& line : cases) {
        SCOPED_TRACE(line.content);
        WriteOverrides(line.content);
        EXPECT_EQ(Url(Directory(true), URLID_OPTIONS), line.url);
    }
}

TEST_F(UrlDirectoryTest, EachServerSetReadsOnlyItsOwnKeys)
{
    WriteOverrides("url_vakanz=http://prod.example/v.php\nurl_vakanz_intern=http://dev.example/v.php\n"
                   "autoupdate_intern=http://dev.example/update/\n");
    EXPECT_EQ(Url(Directory(true), URLID_VAKANZ), L"http://prod.example/v.php");
    EXPECT_EQ(Url(Directory(false), URLID_VAKANZ), L"http://dev.example/v.php");
    EXPECT_EQ(Url(Directory(false), URLID_AUTOUPDATE), L"http://dev.example/update/");
    EXPECT_EQ(Url(Directory(true), URLID_AUTOUPDATE), L"https://app.velmora.example/vr-scripts/autoupdate/index.php");
    EXPECT_EQ(Path(Directory(false), URLID_VAKANZ), L"http://dev.example/v.php");
}

TEST_F(UrlDirectoryTest, RowsWithoutKeyIgnoreTheOverrideFile)
{
    WriteOverrides("URLID_API_LOGIN=http://other.example/\nurl_api_login=http://other.example/\n");
    EXPECT_EQ(Url(Directory(true), URLID_API_LOGIN), L"https://app.velmora.example/vr-scripts/api/login.php");
}

TEST_F(UrlDirectoryTest, OverrideFileIsReadAgainForEveryLookup)
{
    const CUrlDirectory directory = Directory(true);
    EXPECT_EQ(Url(directory, URLID_OPTIONS), L"http://booking.velmora.example/vr_settings/public");
    WriteOverrides("url_options=http://later.example/\n");
    EXPECT_EQ(Url(directory, URLID_OPTIONS), L"http://later.example/");
}

struct MarketCase
{
    int id;
    const wchar_t* country;
    const wchar_t* language;
    bool production;
    const wchar_t* url;
};

TEST_F(UrlDirectoryTest, MarketRulesApplyOnlyInProduction)
{
    const MarketCase cases[] = {
        {URLID_DMC, L"gb", L"LANG_ENGLISH", true, L"http://webmask.velmora.example/taq-uk/booking/services.seam"},
        {URLID_DMC, L"FR", L"LANG_FRENCH", true, L"http://webmask.velmora.example/taq-france/booking/services.seam"},
        {URLID_DMC, L"DE", L"LANG_GERMAN", true, L"http://booking.velmora.example/dmc/"},
        {URLID_DMC, L"GB", L"LANG_ENGLISH", false, L"http://dev.velmora.example/dev-velmo/projects/dmc"},
        {URLID_NUX, L"pl", L"LANG_GERMAN", true, L"http://content-pl.velmora.example/content_page_premium/index.php"},
        {URLID_NUX, L"DE", L"LANG_POLISH", true, L"http://content-pl.velmora.example/content_page_premium/index.php"},
        {URLID_NUX, L"DE", L"pl", true, L"http://content-pl.velmora.example/content_page_premium/index.php"},
        {URLID_NUX, L"DE", L"LANG_GERMAN", true, L"http://content.velmora.example/content_page/index.php3"},
        {URLID_NUX, L"PL", L"LANG_POLISH", false, L"http://content.velmora.example/content_page/index.php3"},
        {URLID_VAKANZ, L"GB", L"LANG_ENGLISH", true, L"https://app.velmora.example/orvado/vakanz3103.php"},
    };
    for (const MarketCase& market : cases) {
        SCOPED_TRACE(WideToUtf8(market.country) + " " + WideToUtf8(market.language));
        EXPECT_EQ(Url(Directory(market.production), market.id, market.country, market.language), market.url);
    }
}

TEST_F(UrlDirectoryTest, OverrideWinsOverTheMarketRule)
{
    WriteOverrides("url_dmc=http://own.example/dmc/\n");
    EXPECT_EQ(Url(Directory(true), URLID_DMC, L"GB"), L"http://own.example/dmc/");
}

}  // namespace

namespace {

// The rows the program never opens: kept for the servers that read them, or for other editions.
// The paginar service address is handed to the login server, not opened.
bool IsRowTheProgramLeaves(int id)
{
    switch (id) {
    case URLID_NUX:
    case URLID_NUX_PREMIUM:
    case URLID_BOOKTEMPLATE_UK:
    case URLID_VEQLIGHT:
    case URLID_DASHBOARD:
    case URLID_TOMABAUKASTEN:
    case URLID_VEQBOARD:
    case URLID_DRAVON_PAGINAR2:
    case URLID_PORTAL_HOTELS:
    case URLID_PORTAL_ABFLUGHAFEN:
    case URLID_PORTAL_WELLNESS:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The local run and the gui tests move the back end and the rows of the test server's page list
// (server/data/klurls-pages.txt) to the test server; no page the program opens is then left on a
// host outside it, in either server set and in every market.
TEST_F(UrlDirectoryTest, TheRunsPageListMovesEveryOpenedRowToTheTestServer)
{
    const std::string server = "http://127.0.0.1:8123";
    std::string overrides = "to_backend_base=" + server + "/\nto_backend_base_intern=" + server + "/\n";
    const auto rows = vel::test::RunPageRows();
    ASSERT_FALSE(rows.empty()) << "no page list";
    for (const auto& [key, path] : rows) {
        ASSERT_TRUE(path.starts_with('/')) << key << " " << path;
        overrides += key + "=" + server + path + "\n" + key + "_intern=" + server + path + "\n";
    }
    WriteOverrides(overrides);

    for (const bool production : {true, false}) {
        const CUrlDirectory directory = Directory(production);
        for (const auto& [country, language] : {std::pair{L"DE", L"LANG_GERMAN"}, std::pair{L"FR", L"LANG_FRENCH"},
                 std::pair{L"GB", L"LANG_ENGLISH"}, std::pair{L"PL", L"LANG_POLISH"}}) {
            for (int id = 0; id < URLID_COUNT; ++id) {
                if (IsRowTheProgramLeaves(id))
                    continue;
                CString url;
                ASSERT_TRUE(directory.GetUrl(id, url, country, language)) << id;
                EXPECT_EQ(url.Left(static_cast<int>(server.size()) + 1).Std(), Utf8ToWide(server + "/"))
                    << "row " << id << (production ? " production " : " development ") << WideToUtf8(country) << ": "
                    << WideToUtf8(url.Std());
            }
        }
    }
}
