#include "application/PostLoginPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/AppStrings.h"
#include "application/OfferViewApp.h"
#include "net/UrlDirectory.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "support/TempHome.h"
#include "support/UrlQuery.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using vel::test::QueryPairList;
using vel::test::QueryPairs;

CString BeforeQuery(const CString& url)
{
    const int question = url.Find(L'?');
    return question < 0 ? url : url.Left(question);
}

std::string Narrow(const CString& text)
{
    return WideToUtf8(text.Std());
}

// One agent's account as the login answer and vr.ini leave it.
struct SAccount
{
    const char* country = "de";
    DWORD features0 = 0;
    DWORD features1 = 0;
    int agvHandling = 1;
    DWORD switches = 0;
};

class PostLoginPlanTest : public ::testing::Test
{
protected:
    PostLoginPlanTest()
    {
        CProfile::OpenFile(m_home.Root() / "profile.sqlite");
        m_previousStrings = GetAppStringFolder();
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
    }
    ~PostLoginPlanTest() override
    {
        SetAppLanguage(AppLanguage::German);
        SetAppStringFolder(m_previousStrings);
        CProfile::Close();
    }

    void Login(const SAccount& account)
    {
        Json::Value answer = vel::test::ReadJsonFixture(vel::test::TestDataFile("login/complete.json"));
        answer["country"] = account.country;
        answer["features"][0] = account.features0;
        answer["features"][1] = account.features1;
        answer["agv_handling"] = account.agvHandling;
        CSessionContext session;
        session.ParseLoginJson(answer);
        m_app.ApplyLoginData(answer, session);
        m_app.MutableSwitches().m_dwSwitches |= account.switches;
    }

    CString DirectoryUrl(int id) const
    {
        CString url;
        EXPECT_TRUE(CUrlDirectory::Instance().GetUrl(
            id, url, CString(m_app.Agent().m_session.GetCountry()), m_app.Program().m_strLanguage));
        return url;
    }

    // The tab of `tabs` with the title, or a failure.
    static WEBTAB TabTitled(const std::vector<WEBTAB>& tabs, const CString& title)
    {
        for (const WEBTAB& tab : tabs) {
            if (tab.title == title)
                return tab;
        }
        ADD_FAILURE() << "no tab " << Narrow(title);
        return {};
    }

    vel::test::TempHome m_home;
    fs::path m_previousStrings;
    COfferViewApp m_app;
};

const std::vector<WEBTAB> kLoginTabs = {
    {L"Partner", L"https://partner.example.org/start", 0x100},
    {L"Statistik", L"https://app.velmora.example/stats.php?SID=%KLPARAM_SESSION%", 0x10000100},
};

TEST_F(PostLoginPlanTest, TheAccountDecidesWhichTabsComeAndInWhichOrder)
{
    struct Case
    {
        const char* name;
        SAccount account;
        int serviceCenterCount;
        std::vector<std::pair<std::wstring, DWORD>> expected;  // title and flags, in order
    };
    const std::vector<Case> cases = {
        {"no feature bits", {}, 5, {{L"Partner", 0x100}, {L"Statistik", 0x10000100}}},
        {"InfoCenter and ServiceCenter with a count", {"de", 0x4000}, 5,
            {{L"InfoCenter", 0x108}, {L"ServiceCenter (5)", 0x10000140}, {L"Partner", 0x100},
                {L"Statistik", 0x10000100}}},
        {"a count of 0 keeps the plain title", {"de", 0x4000}, 0,
            {{L"InfoCenter", 0x108}, {L"ServiceCenter", 0x10000140}, {L"Partner", 0x100}, {L"Statistik", 0x10000100}}},
        {"session tab", {"de", 0, 0, 1, 0x1000000}, 0,
            {{L"Take a SID look", 0x2}, {L"Partner", 0x100}, {L"Statistik", 0x10000100}}},
        {"family and flights after the login's tabs", {"de", 0, 0x300000}, 0,
            {{L"Partner", 0x100}, {L"Statistik", 0x10000100}, {L"Family", 0x4000100}, {L"Flüge", 0x8000100}}},
        {"flights alone", {"de", 0, 0x100000}, 0,
            {{L"Partner", 0x100}, {L"Statistik", 0x10000100}, {L"Flüge", 0x8000100}}},
        {"campaigns for AGV handling 2", {"de", 0, 0, 2}, 0,
            {{L"Kampagnen", 0x100}, {L"Partner", 0x100}, {L"Statistik", 0x10000100}}},
        {"no campaigns without a market-place context", {"de", 0, 0x2000, 2}, 0,
            {{L"Partner", 0x100}, {L"Statistik", 0x10000100}}},
        {"everything", {"de", 0x4000, 0x300000, 2, 0x1000000}, 3,
            {{L"Take a SID look", 0x2}, {L"InfoCenter", 0x108}, {L"ServiceCenter (3)", 0x10000140},
                {L"Kampagnen", 0x100}, {L"Partner", 0x100}, {L"Statistik", 0x10000100}, {L"Family", 0x4000100},
                {L"Flüge", 0x8000100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.MutableSwitches().m_dwSwitches = 0;
        Login(c.account);
        const std::vector<WEBTAB> tabs = CollectWebTabs(m_app, kLoginTabs, c.serviceCenterCount);
        std::vector<std::pair<std::wstring, DWORD>> actual;
        for (const WEBTAB& tab : tabs)
            actual.emplace_back(tab.title.Std(), tab.flags);
        EXPECT_EQ(actual, c.expected);
    }
}

TEST_F(PostLoginPlanTest, BuiltInTabsOpenTheirDirectoryPagesForTheSession)
{
    Login({"de", 0x4000, 0x300000, 2, 0x1000000});
    const std::vector<WEBTAB> tabs = CollectWebTabs(m_app, kLoginTabs, 0);
    const CString sid = L"a1b2c3d4e5f6";

    EXPECT_EQ(TabTitled(tabs, L"Take a SID look").url, DirectoryUrl(URLID_API_SID) + L"?SID=" + sid);
    EXPECT_EQ(TabTitled(tabs, L"Family").url, DirectoryUrl(URLID_FAMILYTAB) + L"?SID=" + sid);
    EXPECT_EQ(TabTitled(tabs, L"Flüge").url, DirectoryUrl(URLID_FLYTAB) + L"?SID=" + sid);
    EXPECT_EQ(TabTitled(tabs, L"Kampagnen").url, m_app.GetDeploymentSettings().marketPlaceLogonUrl);
    EXPECT_EQ(TabTitled(tabs, L"Statistik").url, kLoginTabs[1].url) << "the login's tabs come as delivered";

    const CString infoCenter = TabTitled(tabs, L"InfoCenter").url;
    EXPECT_EQ(BeforeQuery(infoCenter), DirectoryUrl(URLID_IC));
    const QueryPairList infoExpected = {{L"VERSION", L"5.5.9.1937"}, {L"benutzer_id", L"4711"}, {L"SID", sid.Std()},
        {L"lang", L"de"}, {L"country", L"de"}, {L"KID", L"556677"}};
    EXPECT_EQ(QueryPairs(infoCenter), infoExpected) << Narrow(infoCenter);

    const CString serviceCenter = TabTitled(tabs, L"ServiceCenter").url;
    EXPECT_EQ(BeforeQuery(serviceCenter), DirectoryUrl(URLID_DMC));
    // The agency name "Reisebüro Sonne & Meer", upper case, must stay one value.
    const QueryPairList serviceExpected = {
        {L"SID", sid.Std()}, {L"agent", L"REISEB%C3%9CRO%20SONNE%20%26%20MEER"}, {L"lang", L"de"}, {L"country", L"de"}};
    EXPECT_EQ(QueryPairs(serviceCenter), serviceExpected) << Narrow(serviceCenter);
    EXPECT_EQ(FeaturesAfterWebTabs(m_app), m_app.Switches().m_dwFeatures) << "DE keeps its ServiceCenter bit";
}

TEST_F(PostLoginPlanTest, FranceAndBritainGetThePlainServiceCenterAndLoseItsFeatureBit)
{
    struct Case
    {
        const char* country;
        DWORD features0;
        const wchar_t* expectedQuery;
        DWORD expectedFeatures;
    };
    const Case cases[] = {
        {"fr", 0x4004, L"?bst=a1b2c3d4e5f6", 0x4000}, {"gb", 0x4004, L"?bst=a1b2c3d4e5f6", 0x4000},
        {"pl", 0x4004, L"?SID=a1b2c3d4e5f6&agent=", 0x4004},
        {"fr", 0x0004, nullptr, 0x0004},  // no ServiceCenter tab, so nothing to give up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.features0));
        Login({c.country, c.features0});
        const std::vector<WEBTAB> tabs = CollectWebTabs(m_app, {}, 0);
        if (c.expectedQuery != nullptr) {
            const CString url = TabTitled(tabs, L"ServiceCenter").url;
            EXPECT_TRUE(url.Std().starts_with((DirectoryUrl(URLID_DMC) + c.expectedQuery).Std())) << Narrow(url);
        } else {
            EXPECT_TRUE(tabs.empty());
        }
        EXPECT_EQ(FeaturesAfterWebTabs(m_app), c.expectedFeatures);
        EXPECT_EQ(m_app.Switches().m_dwFeatures, c.features0) << "the application is left as it was";
    }
}

TEST_F(PostLoginPlanTest, TabTitlesAndLanguageCodeFollowTheInterfaceLanguage)
{
    Login({"gb", 0x4000, 0x300000});
    SetAppLanguage(AppLanguage::English);
    m_app.MutableProgram().m_strLanguage = L"LANG_ENGLISH";
    const std::vector<WEBTAB> tabs = CollectWebTabs(m_app, {}, 2);
    std::vector<std::wstring> titles;
    for (const WEBTAB& tab : tabs)
        titles.push_back(tab.title.Std());
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"InfoCenter", L"ServiceCenter (2)", L"Family", L"Flights"}));
    const QueryPairList info = QueryPairs(tabs[0].url);
    ASSERT_EQ(info.size(), 6u);
    EXPECT_EQ(info[3], (std::pair<std::wstring, std::wstring>{L"lang", L"gb"}));
}

TEST_F(PostLoginPlanTest, SessionValuesInTheQueriesAreEscaped)
{
    Login({"de", 0x4000, 0x100000, 1, 0x1000000});
    m_app.MutableAgent().SetSessionId(L"S&KID=1 #");
    const std::vector<WEBTAB> tabs = CollectWebTabs(m_app, {}, 0);
    ASSERT_EQ(tabs.size(), 4u);
    for (const WEBTAB& tab : tabs) {
        SCOPED_TRACE(Narrow(tab.title));
        const QueryPairList pairs = QueryPairs(tab.url);
        ASSERT_FALSE(pairs.empty());
        const auto sid =
            std::find_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.first == L"SID"; });
        ASSERT_NE(sid, pairs.end());
        EXPECT_EQ(sid->second, L"S%26KID%3D1%20%23");
        EXPECT_EQ(std::count_if(pairs.begin(), pairs.end(), [](const auto& pair) { return pair.first == L"KID"; }),
            tab.title == L"InfoCenter" ? 1 : 0)
            << "a session id that added a parameter of its own";
    }
}

TEST_F(PostLoginPlanTest, StaticTabsFillPlaceholdersOnlyOnOwnServers)
{
    struct Case
    {
        const char* name;
        DWORD switches;
        WEBTAB entry;
        SStaticWebTab expected;
    };
    const Case cases[] = {
        {"own page with a query: placeholders, debug parameter", 0x2000000,
            {L"A", L"https://app.velmora.example/a.php?SID=%KLPARAM_SESSION%&v=%KLPARAM_VERSION%", 0x100},
            {L"A", L"https://app.velmora.example/a.php?SID=a1b2c3d4e5f6&v=5.5.9.1937&VRModus=DEBUG", L"", 0x102, true,
                false}},
        {"own page, no debug switch", 0, {L"A", L"https://app.velmora.example/a.php?SID=%KLPARAM_SESSION%", 0x100},
            {L"A", L"https://app.velmora.example/a.php?SID=a1b2c3d4e5f6", L"", 0x102, true, false}},
        {"own page with form data split at the first question mark", 0x2000000,
            {L"B", L"https://app.velmora.example/b.php?SID=%KLPARAM_SESSION%&q=why?", 0x10000008},
            {L"B", L"https://app.velmora.example/b.php", L"SID=a1b2c3d4e5f6&q=why?&VRModus=DEBUG", 0x1000000A, true,
                true}},
        {"own page without query or form data gets no debug parameter", 0x2000000,
            {L"C", L"https://app.velmora.example/c.html", 0x10000000},
            {L"C", L"https://app.velmora.example/c.html", L"", 0x10000002, true, false}},
        {"foreign page keeps its placeholders and gets no debug parameter", 0x2000000,
            {L"D", L"https://partner.example.org/d?SID=%KLPARAM_SESSION%", 0x80000},
            {L"D", L"https://partner.example.org/d?SID=%KLPARAM_SESSION%", L"", 0x80002, false, true}},
        {"flag 0x40 makes a foreign page own, but fills nothing into it", 0,
            {L"E", L"https://partner.example.org/e?v=%KLPARAM_VERSION%", 0x40},
            {L"E", L"https://partner.example.org/e?v=%KLPARAM_VERSION%", L"", 0x42, true, true}},
        {"the credential goes to own servers only", 0, {L"F", L"https://partner.example.org/f", 0x20100},
            {L"F", L"https://partner.example.org/f", L"", 0x102, false, false}},
        {"own server keeps the credential flag", 0, {L"G", L"http://127.0.0.1:8080/g", 0x20100},
            {L"G", L"http://127.0.0.1:8080/g", L"", 0x20102, true, false}},
        {"own host over plain http gets neither the session nor the credential", 0,
            {L"H", L"http://app.velmora.example/h?SID=%KLPARAM_SESSION%", 0x20100},
            {L"H", L"http://app.velmora.example/h?SID=%KLPARAM_SESSION%", L"", 0x102, true, false}},
    };
    Login({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        const SStaticWebTab tab = PrepareStaticWebTab(m_app, c.entry);
        EXPECT_EQ(tab.title, c.expected.title);
        EXPECT_EQ(tab.url, c.expected.url);
        EXPECT_EQ(tab.formData, c.expected.formData);
        EXPECT_EQ(tab.flags, c.expected.flags);
        EXPECT_EQ(tab.own, c.expected.own);
        EXPECT_EQ(tab.resultCallback, c.expected.resultCallback);
    }
}

TEST_F(PostLoginPlanTest, StatusTextNamesServerAndExclusiveMarks)
{
    const struct
    {
        DWORD switches;
        const wchar_t* expected;
    } cases[] = {
        {0, L"Premiumpartner - jan.meier"},
        {0x800000, L"Premiumpartner (Exklusiv) - jan.meier"},
        {0x200000, L"Premiumpartner (intern) - jan.meier"},
        {0xA00000, L"Premiumpartner (intern | exklusiv) - jan.meier"},
    };
    Login({});
    for (const auto& c : cases) {
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        EXPECT_EQ(AgentStatusText(m_app, L"Premiumpartner"), CString(c.expected)) << c.switches;
    }
    m_app.MutableSwitches().m_dwSwitches = 0;
    const CString longDescription(L'x', 200);
    EXPECT_EQ(AgentStatusText(m_app, longDescription), CString(L'x', 127) + L" - jan.meier");
}

TEST_F(PostLoginPlanTest, TitleNamesTheEditionOfTheMarket)
{
    const struct
    {
        const wchar_t* title;
        bool dach;
        const wchar_t* expected;
    } cases[] = {
        {L"Velmora - jan.meier", false, L"Orvado - jan.meier"},
        {L"Orvado - jan.meier", true, L"Velmora - jan.meier"},
        {L"Velmora - jan.meier", true, L"Velmora - jan.meier"},
        {L"Orvado - jan.meier", false, L"Orvado - jan.meier"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TitleForMarket(c.title, c.dach), CString(c.expected)) << Narrow(c.title) << " " << c.dach;
}

TEST(PostLoginLanguage, MarketsOutsideGermanSpeakingCountriesStartInTheirLanguage)
{
    const std::pair<const wchar_t*, int> cases[] = {
        {L"GB", 1}, {L"FR", 2}, {L"PL", 3}, {L"pl", 3}, {L"DE", -1}, {L"AT", -1}, {L"NL", -1}, {L"", -1}};
    for (const auto& [country, index] : cases)
        EXPECT_EQ(LanguageIndexForMarket(country), index) << WideToUtf8(country);
}

TEST_F(PostLoginPlanTest, PriceLabelShowsTheMarketsCurrency)
{
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"de", L"EUR bis:"}, {"pl", L"PLN bis:"}, {"gb", L"GBP bis:"}, {"ch", L"CHF bis:"}, {"fr", L""}};
    for (const auto& [country, expected] : cases) {
        Login({country});
        EXPECT_EQ(PriceLabelForMarket(m_app), CString(expected)) << country;
    }
}

TEST_F(PostLoginPlanTest, PriceLabelIsCutAtFifteenCharacters)
{
    const fs::path strings = m_home.Root() / "strings";
    fs::create_directories(strings);
    vel::test::WriteFileBytes(strings / "de.txt", "4608\tHöchstpreis in %s bis:\n");
    SetAppStringFolder(strings);
    Login({});
    EXPECT_EQ(PriceLabelForMarket(m_app), CString(L"Höchstpreis in "));
}

TEST_F(PostLoginPlanTest, FirstStartPageIsDueOnceInFrance)
{
    Login({"fr"});
    EXPECT_EQ(FirstStartServiceCenterUrl(m_app), DirectoryUrl(URLID_DMC) + L"?first=true&bst=a1b2c3d4e5f6");
    CProfile::Instance().WriteInt(L"Initialisierung", L"FirstStart", 1);
    EXPECT_EQ(FirstStartServiceCenterUrl(m_app), CString());

    CProfile::Instance().WriteInt(L"Initialisierung", L"FirstStart", 0);
    Login({"de"});
    EXPECT_EQ(FirstStartServiceCenterUrl(m_app), CString());
}

TEST_F(PostLoginPlanTest, LanguageSwitchPathEscapesItsValues)
{
    Login({});
    CString jobs;
    ASSERT_TRUE(CUrlDirectory::Instance().GetPath(URLID_API_LITTLEJOBS, jobs, L"de", L"LANG_GERMAN"));
    EXPECT_EQ(LanguageSwitchRequestPath(m_app, L"LANG_FRENCH"),
        jobs + L"?job=languageswitch&SID=a1b2c3d4e5f6&lang2=LANG_FRENCH");

    m_app.MutableAgent().SetSessionId(L"a b&c");
    const CString path = LanguageSwitchRequestPath(m_app, L"X&lang2=Y");
    const QueryPairList expected = {{L"job", L"languageswitch"}, {L"SID", L"a%20b%26c"}, {L"lang2", L"X%26lang2%3DY"}};
    EXPECT_EQ(QueryPairs(path), expected) << Narrow(path);
}

}  // namespace
