#include "application/OfferViewApp.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "common/ApplicationShell.h"
#include "common/SwitchBits.h"
#include "application/LoginFollowUps.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/UrlQuery.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using vel::test::ReadFileBytes;
using vel::test::ReadJsonFixture;
using vel::test::TestDataFile;
using vel::test::WriteFileBytes;

using vel::test::QueryPairs;

namespace {

Json::Value CompleteLoginAnswer()
{
    return ReadJsonFixture(TestDataFile("login/complete.json"));
}

class FakeShell : public IApplicationShell
{
public:
    void ShowMessage(const CString& text, UINT) override { messages.push_back(text); }
    bool SetClipboardText(const CString& text, HWND) override
    {
        clipboard = text;
        return true;
    }
    bool OpenUrl(const CString& url) override
    {
        urls.push_back(url);
        return true;
    }
    int PrimaryScreenWidth() const override { return screenWidth; }

    std::vector<CString> messages;
    std::vector<CString> urls;
    CString clipboard;
    int screenWidth = 1920;
};

class FakeWatcher : public IDeskFolderWatcher
{
public:
    bool IsRunning() const override { return starts > 0; }
    void Start(CEvent& stopEvent) override
    {
        ++starts;
        event = &stopEvent;
    }
    int starts = 0;
    CEvent* event = nullptr;
};

class OfferViewAppTest : public ::testing::Test
{
protected:
    OfferViewAppTest() { CProfile::OpenFile(m_home.Root() / "profile.sqlite"); }
    ~OfferViewAppTest() override
    {
        CProfile::Close();
        SetAnsiCodePage(EAnsiCodePage::Windows1252);  // a Polish login chose another
    }

    // The login of an agent of `country` with the feature words and reservation systems given.
    void Login(const char* country, DWORD features0 = 0, DWORD features1 = 0, DWORD bookingSystems = 0,
        const char* webSplashUrl = nullptr)
    {
        Json::Value answer = CompleteLoginAnswer();
        answer["country"] = country;
        answer["features"][0] = features0;
        answer["features"][1] = features1;
        answer["booking_systems"] = bookingSystems;
        if (webSplashUrl != nullptr)
            answer["websplashurl"] = webSplashUrl;
        CSessionContext session;
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
    }

    CProfile& Profile() { return CProfile::Instance(); }
    CString UserSection() const { return L"USERS\\" + m_app.Agent().m_strUserName; }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
};

TEST_F(OfferViewAppTest, ConstructionMakesTheProcessWideObjectWithItsDefaults)
{
    EXPECT_EQ(AfxGetApp(), &m_app);
    EXPECT_EQ(m_app.Switches().m_bInteractiveLogin, 1);
    EXPECT_EQ(m_app.ReferenceData().m_markColors[1], RGB(204, 255, 153));
    EXPECT_EQ(m_app.ReferenceData().m_markColors[3], RGB(0, 255, 255));
    EXPECT_EQ(m_app.Agent().m_strBasicAuthHeader, CString(L"\nAuthorization: Basic UmF2ZW5ob2xtOnRxNTdr\n"));
    ASSERT_NE(&m_app.WatcherStopEvent(), nullptr);
    EXPECT_FALSE(m_app.WatcherStopEvent().Wait(0));
    {
        COfferViewApp second;
        EXPECT_EQ(AfxGetApp(), &second);
    }
    EXPECT_EQ(AfxGetApp(), nullptr) << "the object that went away no longer answers";

    SDeploymentSettings settings;
    settings.basicCredential = L"b3duOnNlY3JldA==";
    m_app.SetDeploymentSettings(settings);
    EXPECT_EQ(m_app.Agent().m_strBasicAuthHeader, CString(L"\nAuthorization: Basic b3duOnNlY3JldA==\n"));
}

TEST_F(OfferViewAppTest, DefaultExportTypeFollowsPreferenceThenServerThenFirstAllowed)
{
    struct Case
    {
        DWORD systems;
        int exportType;
    };
    const DWORD allowed3And8 = (1u << 3) | (1u << 8);
    const Case cases[] = {
        {allowed3And8, 23},
        {allowed3And8 | (1u << (8 + 16)), 9},
        {allowed3And8 | (1u << (8 + 16)) | (1u << (5 + 16)), 3},
        {1u << 0, 0},
        {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.systems);
        Login("de", 0, 0, c.systems);
        EXPECT_EQ(m_app.GetDefaultExportType(), c.exportType);
    }
}

TEST_F(OfferViewAppTest, PricesConvertWithTheSessionFactor)
{
    struct Case
    {
        double factor;
        const wchar_t* price;
        bool divide;
        const wchar_t* converted;
    };
    const Case cases[] = {
        {0.00000999, L"100", false, L"100"},
        {2.0, L"100", false, L"200"},
        {3.0, L"100", true, L"34"},
        {1.5, L"101", false, L"152"},
        {0.0, L"abc", true, L"abc"},
        {1e12, L"100", false, L"2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        m_app.MutableSwitches().m_dPriceFactor = c.factor;
        CString converted;
        m_app.ConvertPrice(converted, c.price, c.divide);
        EXPECT_EQ(converted, CString(c.converted));
    }
    m_app.MutableSwitches().m_dPriceFactor = 1.5;
    EXPECT_EQ(m_app.ConvertPriceValue(101, false), 152);
    m_app.MutableSwitches().m_dPriceFactor = 3.0;
    EXPECT_EQ(m_app.ConvertPriceValue(100, true), 34);
}

TEST_F(OfferViewAppTest, CurrencyTextsByMarket)
{
    struct Case
    {
        const wchar_t* market;
        const wchar_t* code;
        const wchar_t* symbol;
        const wchar_t* prefix;
        const wchar_t* suffix;
    };
    const Case cases[] = {
        {L"de", L"EUR", L"€", L"", L",-"},
        {L"FR", L"EUR", L"€", L"", L",-"},
        {L"pl", L"PLN", L"PLN", L"", L",-"},
        {L"GB", L"GBP", L"£", L"£", L""},
        {L"ch", L"CHF", L"CHF", L"", L",-"},
        {L"at", L"EUR", L"€", L"", L",-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.market));
        m_app.MutableAgent().m_strCountry = c.market;
        EXPECT_EQ(m_app.GetCurrencyCode(true), CString(c.code));
        EXPECT_EQ(m_app.GetCurrencyCode(false), CString(c.symbol));
        CString prefix;
        CString suffix;
        m_app.GetCurrencyAffixes(prefix, suffix);
        EXPECT_EQ(prefix, CString(c.prefix));
        EXPECT_EQ(suffix, CString(c.suffix));
    }
}

TEST_F(OfferViewAppTest, IrisFallbackKeepsTheIrisTypeOnlyForCapableOperators)
{
    m_app.MutableReferenceData().m_irisFlags.Parse(L"#TUI;1;36;2#DER;0;0;0#");  // TUI: flags 0x4 and 0x20
    struct Case
    {
        int exportType;
        const wchar_t* tourOperator;
        bool keep;
        int fallback;
    };
    const Case cases[] = {
        {14, L"TUI", true, 200},
        {10, L"TUI", true, 200},
        {17, L"TUI", false, 15},
        {24, L"DER", false, 23},
        {27, L"XXX", false, 13},
        {3, L"DER", true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportType);
        int fallback = -1;
        EXPECT_EQ(m_app.GetIrisFallbackExport(c.exportType, c.tourOperator, fallback), c.keep);
        EXPECT_EQ(fallback, c.fallback);
    }
}

TEST_F(OfferViewAppTest, LookUpsInTheLoginTables)
{
    m_app.ParseToepfe(L"650;1;7;A|650;8;14;B|652;1;99;C");
    EXPECT_EQ(m_app.FindToepfeValue(9, 654), L'B');
    EXPECT_EQ(m_app.FindToepfeValue(1, 651), L'A');
    EXPECT_EQ(m_app.FindToepfeValue(15, 650), L'-');
    EXPECT_EQ(m_app.FindToepfeValue(5, 653), L'-');

    m_app.ParseVaColors(L"ABC;FF8000|ABC;000000");
    EXPECT_EQ(m_app.GetVaColor(L"ABC"), RGB(255, 128, 0));
    EXPECT_EQ(m_app.GetVaColor(L"abc"), COfferViewApp::NoColor);

    m_app.ParseHotelColors(L"hC1=100,200\nhC2=200,300\nhC3=400");
    EXPECT_EQ(m_app.GetHotelsWithColor(1), CString(L"100,"));
    EXPECT_EQ(m_app.GetHotelsWithColor(3), CString(L"200,"));
    EXPECT_EQ(m_app.GetHotelsWithColor(2), CString(L"300,"));
    EXPECT_TRUE(m_app.GetHotelsWithColor(7).IsEmpty());
}

TEST_F(OfferViewAppTest, ImageClipIdsNeedTheFeatureBit)
{
    Login("de", 0, 0x2);
    m_app.MutableReferenceData().m_strGiataImageClips = L"|123;456|789;10|";
    EXPECT_EQ(m_app.GetGiataImageClipId(L"123"), 456);
    EXPECT_EQ(m_app.GetGiataImageClipId(L"789"), 10);
    EXPECT_EQ(m_app.GetGiataImageClipId(L"45"), 0);
    EXPECT_EQ(m_app.GetGiataImageClipId(L""), 0);
    Login("de", 0, 0);
    EXPECT_EQ(m_app.GetGiataImageClipId(L"123"), 0);
}

TEST_F(OfferViewAppTest, LoginSetsMarketBitsAndKeepsOtherMarketsOnTheStartLocale)
{
    struct Case
    {
        const char* market;
        DWORD switches2;
        bool frenchBit;
        bool orvado;
    };
    const DWORD marketBits = 0x1000 | 0x2000 | 0x40000;
    const Case cases[] = {
        {"fr", 0x1000, true, true},
        {"GB", 0x1000 | 0x2000 | 0x40000, false, true},
        {"at", 0, false, false},
        {"pl", 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        m_app.MutableSwitches().m_dwSwitches2 = marketBits;
        Login(c.market);
        EXPECT_EQ(m_app.Switches().m_dwSwitches2 & marketBits, c.switches2);
        EXPECT_EQ((m_app.Switches().m_dwSwitches & 0x80000000u) != 0, c.frenchBit);
        EXPECT_EQ(m_app.Switches().m_bOrvadoMode != 0, c.orvado);
    }
}

TEST_F(OfferViewAppTest, LoginCopiesTheSessionAndAppliesTheUsersSettings)
{
    Login("de", 0x2000000, 0x80);
    EXPECT_EQ(m_app.Agent().m_strUserName, CString(L"jan.meier"));
    EXPECT_EQ(m_app.Agent().m_strAgencyName, CString(L"REISEBÜRO SONNE & MEER"));
    EXPECT_EQ(m_app.Agent().m_strHid, CString(L"42"));
    EXPECT_EQ(m_app.Agent().m_strCountry, CString(L"DE"));
    EXPECT_EQ(m_app.Switches().m_dPriceFactor, 1.25);
    EXPECT_EQ(m_app.Switches().m_dwFeatures, 0x2000000u) << "ExportSell absent keeps the account's IRIS options";
    EXPECT_EQ(m_app.Switches().m_dwSwitches2 & 0x200000u, 0x200000u) << "Giata800pxImages defaults on";
    EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, 0);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x20u, 0u) << "no stored defaults";

    Profile().WriteInt(UserSection(), L"ExportSell", 0x1000000);
    Profile().WriteInt(UserSection(), L"DCLK_AKTION", 1);
    Profile().WriteInt(UserSection(), L"Giata800pxImages", 0);
    Profile().WriteString(UserSection(), L"DEFAULTVA", L"TUI");
    m_app.MutableSwitches().m_dwSwitches2 = 0;
    Login("de", 0x2000000, 0x80);
    EXPECT_EQ(m_app.Switches().m_dwFeatures, 0x1000000u) << "the user's choice replaces both IRIS bits";
    EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, 1);
    EXPECT_EQ(m_app.Switches().m_dwSwitches2 & 0x200000u, 0u);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x20u, 0x20u);
    EXPECT_EQ(m_app.UserDefaults().tourOperator, CString(L"TUI"));

    Login("de", 0x800000 | 0x2000000, 0);
    EXPECT_EQ(m_app.Switches().m_dwFeatures, 0x800000u | 0x2000000u) << "the account may fix the IRIS options";
    EXPECT_EQ(m_app.Switches().m_nDoubleClickAction, 0) << "action 1 needs the agency's double-click bit";
}

TEST_F(OfferViewAppTest, CarRentalAndOperatorSetDefaultsComeFromTheSettingsAndFeatures)
{
    SDeploymentSettings settings;
    settings.carRentalCustomers = {1, 556677};
    m_app.SetDeploymentSettings(settings);
    Profile().WriteInt(L"USERS\\jan.meier", L"DEFAULTUSEVASET", 1);
    Login("de", 0, 0x4);
    EXPECT_EQ(m_app.Switches().m_dwSwitches & 0x400000u, 0x400000u);
    EXPECT_EQ(m_app.UserDefaults().useOperatorSet, 0);
}

TEST_F(OfferViewAppTest, TheDeploymentFileAddsToTheSettingsTheProgramAlreadyHas)
{
    SDeploymentSettings settings;
    settings.basicCredential = L"b3duOnNlY3JldA==";
    m_app.SetDeploymentSettings(settings);
    const auto file = m_home.Root() / "deployment.ini";
    vel::test::WriteFileBytes(file,
        "car_rental_host=127.0.0.1\ncar_rental_port=40123\ncar_rental_customer=556677\n"
        "car_rental_account=556677,40711,k7w2&q9=\nmask_gateway_user=velmora-mask\n");
    m_app.ReadDeploymentSettingsFile(file);

    const SDeploymentSettings& read = m_app.GetDeploymentSettings();
    EXPECT_EQ(read.carRentalPartnerHost, CString(L"127.0.0.1"));
    EXPECT_EQ(read.carRentalPartnerPort, 40123);
    ASSERT_EQ(read.carRentalAccounts.size(), 1u);
    EXPECT_EQ(read.carRentalAccounts[0].password, CString(L"k7w2&q9="));
    EXPECT_EQ(read.maskGatewayUser, CString(L"velmora-mask"));
    EXPECT_EQ(read.maskGatewayPath, SDeploymentSettings().maskGatewayPath) << "a key the file lacks stays";
    EXPECT_EQ(m_app.Agent().m_strBasicAuthHeader, CString(L"\nAuthorization: Basic b3duOnNlY3JldA==\n"));
    // The customer of the file gets car rental at the login.
    Login("de");
    EXPECT_EQ(m_app.Switches().m_dwSwitches & Switch0::CarRental, Switch0::CarRental);
}

TEST_F(OfferViewAppTest, WebSplashAddressMustBeOnAnOwnServer)
{
    Login("de", 0, 0, 0, "https://app.velmora.example/splash.html");
    EXPECT_EQ(m_app.Program().m_strWebSplashUrl, L"https://app.velmora.example/splash.html");
    Login("de", 0, 0, 0, "https://127.0.0.1:8443@evil.example/splash");
    EXPECT_TRUE(m_app.Program().m_strWebSplashUrl.empty()) << "the host is evil.example";
    Login("de", 0, 0, 0, "https://app.velmora.example.evil.example/splash");
    EXPECT_TRUE(m_app.Program().m_strWebSplashUrl.empty());
    EXPECT_TRUE(m_app.IsOwnServerUrl(L"HTTP://127.0.0.1:8080/"));
}

TEST_F(OfferViewAppTest, WebMaskUrlCarriesTheIdentificationAsEscapedValues)
{
    CODR_Identification& identification = *m_app.GetODRIdentification();
    identification.m_strAgencyID = L"A&B <1>";
    identification.m_strTerminalID = L"T01";
    identification.m_strUsername = L"jan.meier";
    m_app.GetODRApplication()->m_strDomain = L"reisen";
    m_app.GetODRApplication()->m_strTarget = L"prod&test=1";
    m_app.MutableAgent().m_strAgencyNo = L"4711";
    m_app.MutableAgent().SetSessionId(L"S-99");

    CString url(L"https://webmask.velmora.example/mask");
    m_app.BuildWebMaskUrl(url);
    EXPECT_TRUE(url.Std().starts_with(L"https://webmask.velmora.example/mask?Identification="));
    EXPECT_TRUE(url.Std().ends_with(L"&VRSID=S-99")) << WideToUtf8(url.Std());

    const auto pairs = QueryPairs(url);
    ASSERT_EQ(pairs.size(), 6u) << "a value that added a parameter of its own: " << WideToUtf8(url.Std());
    const std::vector<std::wstring> names = {
        L"Identification", L"MidOffice", L"Application", L"VRTarget", L"VRDomain", L"VRSID"};
    CString xml;
    const std::vector<CString> values = {identification.ToXml(xml), L"<AgencyNo>4711</AgencyNo>",
        CString(L"<Domain>reisen</Domain><Target>prod&amp;test=1</Target>"), L"prod&test=1", L"reisen", L"S-99"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(WideToUtf8(names[i]));
        EXPECT_EQ(pairs[i].first, names[i]);
        EXPECT_EQ(pairs[i].second.find_first_of(L"<>="), std::wstring::npos);
        CString value(pairs[i].second);
        UrlUnescapeSpecialChars(value);
        EXPECT_EQ(value, values[i]);
    }
}

TEST_F(OfferViewAppTest, WebMaskUrlWithoutTerminalIdIsTheMaskErrorPage)
{
    m_app.MutableAgent().m_strSystemId = L"00:1A:2B";
    CString url(L"https://webmask.velmora.example/mask");
    m_app.BuildWebMaskUrl(url);
    CString errorPage;
    ASSERT_TRUE(CUrlDirectory::Instance().GetUrl(URLID_PAGES_INFO, errorPage, L"", m_app.Program().m_strLanguage));
    EXPECT_EQ(url, errorPage + L"?view=maskerror&MAC=00:1A:2B");
}

TEST_F(OfferViewAppTest, StartPageIsAGeneratedWelcomeInAFolderOfTheUsersOwn)
{
    const fs::path previousStrings = GetAppStringFolder();
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    CString location;
    EXPECT_EQ(m_app.GetStartPage(location), location);
    SetAppStringFolder(previousStrings);
    const fs::path page = m_home.RuntimeDir() / "velmostart.html";
    EXPECT_EQ(location, CString(L"file://") + CString(Utf8ToWide(page.string())));
    EXPECT_NE(ReadFileBytes(page).find("<h1>Willkommen bei Velmora</h1>"), std::string::npos) << ReadFileBytes(page);
}

TEST_F(OfferViewAppTest, TheMarketChoosesTheAnsiCodePage)
{
    Login("pl");
    EXPECT_EQ(GetAnsiCodePage(), EAnsiCodePage::Windows1250);
    EXPECT_EQ(WideToAnsi(L"Łódź"),
        "\xA3\xF3"
        "d\x9F");
    Login("fr");
    EXPECT_EQ(GetAnsiCodePage(), EAnsiCodePage::Windows1252);
    Login("de");
    EXPECT_EQ(GetAnsiCodePage(), EAnsiCodePage::Windows1252);
}

TEST_F(OfferViewAppTest, SecondLoginStartsNoSecondFolderWatcher)
{
    FakeWatcher watcher;
    m_app.SetDeskFolderWatcher(&watcher);
    Login("de");
    Login("de");
    EXPECT_EQ(watcher.starts, 1);
    EXPECT_EQ(watcher.event, &m_app.WatcherStopEvent());
}

TEST_F(OfferViewAppTest, LanguageIsChosenAndAppliedButOnlyTheAgentsChoiceIsStored)
{
    m_home.Environment().Set("LC_ALL", "de_CH.UTF-8");
    m_app.SetLanguage(L"");
    EXPECT_EQ(m_app.Program().m_strLanguage, CString(L"LANG_GERMAN"));
    EXPECT_EQ(m_app.Program().m_localeId, 0x807u);

    m_home.Environment().Set("LC_ALL", "en_US.UTF-8");
    m_app.SetLanguage(L"");
    EXPECT_EQ(m_app.Program().m_strLanguage, CString(L"LANG_ENGLISH"));
    EXPECT_EQ(GetAppLanguage(), AppLanguage::English);

    m_app.SetLanguage(L"LANG_POLISH");
    EXPECT_EQ(GetAppLanguage(), AppLanguage::Polish);
    // The language in use is no choice of the agent's: an empty "Sprache" lets the first login
    // of a foreign market choose the market's language.
    EXPECT_EQ(Profile().GetString(L"Initialisierung", L"Sprache"), CString());
    SetAppLanguage(AppLanguage::German);
}

TEST_F(OfferViewAppTest, ConnectionSetUpKeepsTheLoopbackServersPort)
{
    const fs::path overrides = m_home.Root() / "klurls.ini";
    WriteFileBytes(overrides, "to_backend_base=http://127.0.0.1:18080/api/\n");
    const CUrlDirectory directory(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
    CSslConnection connection;
    m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
    m_app.SetUpConnection(directory, connection);
    EXPECT_EQ(connection.m_nPort, 18080);
    EXPECT_EQ(connection.m_strServerName, L"127.0.0.1");
    EXPECT_EQ(connection.m_dwRequestFlags & wininet::INTERNET_FLAG_SECURE, 0u);
    EXPECT_EQ(m_app.Program().m_strServerRoot, CString(L"http://127.0.0.1:18080/"));
    EXPECT_EQ(m_app.Program().m_strConnectUrl, CString(L"/api/orvado/bumaconnect.php"));
    EXPECT_EQ(m_app.Program().m_strSearchUrl, CString(L"/api/vr-scripts/api/search.php?VERSION=5.5.9.1937"));
    EXPECT_EQ(connection.m_strCertOrganisationalUnit, L"Korvell AG");
    EXPECT_FALSE(connection.m_bLogging) << "the logging folder is never made for this log";
}

TEST_F(OfferViewAppTest, TheRequestServiceForgetsAConnectionSetUpForItWhenTheConnectionGoes)
{
    const fs::path overrides = m_home.Root() / "klurls.ini";
    WriteFileBytes(overrides, "to_backend_base=http://127.0.0.1:18080/api/\n");
    const CUrlDirectory directory(true, CString(Utf8ToWide(overrides.string())), CUrlDirectory::Hosts());
    IRequestTransport* const before = GetRequestTransport();
    {
        CSslConnection local;
        m_app.SetUpConnection(directory, local);
        ASSERT_EQ(GetRequestTransport(), &local);
    }
    EXPECT_EQ(GetRequestTransport(), nullptr) << "no dangling connection for the next test";

    CSslConnection installed;
    m_app.SetUpConnection(directory, installed);
    {
        CSslConnection other;
    }
    EXPECT_EQ(GetRequestTransport(), &installed) << "a connection that was never installed withdraws nothing";
    SetRequestTransport(before);
}

TEST_F(OfferViewAppTest, ShellServicesGoThroughTheInstalledShell)
{
    EXPECT_FALSE(m_app.CopyToClipboard(L"x", nullptr)) << "no clipboard without a desktop";
    FakeShell shell;
    m_app.SetShell(&shell);
    EXPECT_TRUE(m_app.CopyToClipboard(L"Łódź", nullptr));
    EXPECT_EQ(shell.clipboard, CString(L"Łódź"));

    SDeploymentSettings settings;
    settings.statusPageBase = L"https://status.test";
    m_app.SetDeploymentSettings(settings);
    m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
    const fs::path previousStrings = GetAppStringFolder();
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    m_app.OpenStatusPage(L"menu");
    SetAppStringFolder(previousStrings);
    ASSERT_EQ(shell.urls.size(), 1u);
    EXPECT_EQ(WideToUtf8(shell.urls[0].Std()), "https://status.test/?app=VR1&version=5.5.9.1937&lang=de&ep=menu");
    m_app.SetShell(nullptr);
}

TEST_F(OfferViewAppTest, ConnectionErrorNamesTheClockOrTheHotline)
{
    const fs::path previousStrings = GetAppStringFolder();
    const fs::path strings = m_home.Root() / "strings";
    fs::create_directories(strings);
    WriteFileBytes(strings / "de.txt",
        "4446\tKeine Verbindung.\\nHotline: %s.\n"
        "4850\tBitte Uhrzeit pr%FCfen &&  Datum.\n"
        "60302\tAntwort nicht lesbar.\n");
    SetAppStringFolder(strings);
    Profile().WriteString(L"", L"Hotline", L"0221 / 12&&34");
    EXPECT_EQ(m_app.GetConnectionErrorText(12029), CString(L"Keine Verbindung.\nHotline: 0221 / 12&34."));
    EXPECT_EQ(m_app.GetConnectionErrorText(12057), CString(L"Bitte Uhrzeit prüfen &  Datum."));
    // An answer too large to be taken came over a connection that worked.
    EXPECT_EQ(m_app.GetConnectionErrorText(wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE), CString(L"Antwort nicht lesbar."));
    FakeShell shell;
    m_app.SetShell(&shell);
    m_app.ShowConnectionError(12037);
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], CString(L"Bitte Uhrzeit prüfen &  Datum."));
    m_app.SetShell(nullptr);
    SetAppStringFolder(previousStrings);
}

TEST_F(OfferViewAppTest, DataFilesAreAppendedOrStartedAfresh)
{
    m_app.AppendToDataFile(L"notiz.txt", L"eins ", false);
    m_app.AppendToDataFile(L"notiz.txt", L"zwei Łódź", false);
    const fs::path file = m_home.DataHome() / "Korvell" / "Velmora" / "notiz.txt";
    EXPECT_EQ(ReadFileBytes(file), "eins zwei Łódź");
    m_app.AppendToDataFile(L"notiz.txt", L"neu", true);
    EXPECT_EQ(ReadFileBytes(file), "neu");
}

}  // namespace
