/*
 * Works out what the main window needs after a login and returns it as plain values, reading the
 * session, the switches, the deployment settings and the URL directory. CollectWebTabs gathers the
 * tab entries, with addresses from DirectoryUrl and queries from the small helpers.
 * PrepareStaticWebTab then turns one entry into its final address, form data and flags, and
 * decides there whether session data may go along. FeaturesAfterWebTabs rests on the same switch
 * tests as the tabs, so its result must be stored only after they are collected. The remaining
 * functions each derive one text, index or request address.
 */
#include "application/PostLoginPlan.h"
#include "application/WebContentPlan.h"
#include "common/SwitchBits.h"

#include <string>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "application/ApplicationStringIds.h"
#include "export/ExportStringIds.h"
#include "application/OfferViewApp.h"
#include "net/SessionIdParameter.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"

namespace {

// Workspace flags of a web tab.
constexpr DWORD kTabWebView = 0x2;
constexpr DWORD kTabOwnPage = 0x40;
// A mask of three bits, 0x80000, 0x40 and 0x8, of which one is enough. It includes kTabOwnPage, so
// a tab marked as an own page also gets the result callback.
constexpr DWORD kTabResultCallback = 0x80048;
constexpr DWORD kTabSendsCredential = 0x20000;
constexpr DWORD kTabFormData = 0x10000000;
constexpr DWORD kSessionTabFlags = kTabWebView;
// Contains 0x8, so this tab gets the result callback without being marked as an own page.
constexpr DWORD kInfoCenterFlags = 0x108;
// Contains kTabFormData and kTabOwnPage: the query is split off as form data, and through 0x40 the
// tab counts as own and gets the result callback.
constexpr DWORD kServiceCenterFlags = 0x10000140;
constexpr DWORD kCampaignsFlags = 0x100;
constexpr DWORD kFamilyFlags = 0x4000100;
constexpr DWORD kFlightsFlags = 0x8000100;

constexpr int kCustomerDescriptionLength = 127;
constexpr int kPriceLabelLength = 15;

// Converts to UTF-8 before escaping, so letters outside ASCII go out as escaped bytes. Use it for
// values only; a whole query would lose its separators.
CString Encoded(const CString& value)
{
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

// The names count differently: the word m_dwSwitches2 is tested with Switch1 bits, just as
// GetFeatures2 goes with Feature1 and m_dwFeatures with Feature0. A bit from another set would
// compile and test the wrong thing.
bool IsFranceOrUk(const COfferViewApp& app)
{
    return (app.Switches().m_dwSwitches2 & Switch1::MarketFranceOrUk) != 0;
}

bool HasInfoAndServiceCenter(const COfferViewApp& app)
{
    return (app.Switches().m_dwFeatures & Feature0::InfoAndServiceCenter) != 0;
}

// The server's two-letter code of the interface language, lower case. Dutch, which the
// servers' own table lacks, goes as "nl" rather than as its key.
CString LanguageCode(const COfferViewApp& app)
{
    CString code = app.Program().m_strLanguage;
    if (code == L"LANG_DUTCH")
        return L"nl";
    LanguageNameToCode(code, false);
    return code;
}

// The directory's address of `id` for the agent's market and language; empty (and logged)
// when the directory has none, so that no tab opens a bare query.
CString DirectoryUrl(const COfferViewApp& app, int id)
{
    CString url;
    if (!CUrlDirectory::Instance().GetUrl(
            id, url, CString(app.Agent().m_session.GetCountry()), app.Program().m_strLanguage) ||
        url.IsEmpty()) {
        CString text;
        text.Format(L"CMainFrame::CollectWebTabs: keine Adresse für URL-ID %d", id);
        WriteApplicationLog(text, false, false);
        return {};
    }
    return url;
}

// An empty address drops the tab without a word, so callers can pass the result of DirectoryUrl
// straight on; the log entry was written there.
void AddDirectoryTab(
    std::vector<WEBTAB>& tabs, const CString& title, const CString& url, const CString& query, DWORD flags)
{
    if (!url.IsEmpty())
        tabs.push_back(WEBTAB{title, url + query, flags});
}

CString SessionIdQuery(const COfferViewApp& app)
{
    return WithSessionId(L"?", app.Agent().SessionId());
}

CString InfoCenterQuery(const COfferViewApp& app)
{
    const CSessionContext& session = app.Agent().m_session;
    CString query = L"?VERSION=" + Encoded(app.Program().m_strVersion);
    query += L"&benutzer_id=" + Encoded(CString(std::to_wstring(session.GetUserId())));
    AppendSessionId(query, app.Agent().SessionId());
    query += L"&lang=" + Encoded(LanguageCode(app));
    query += L"&country=" + Encoded(CString(session.GetCountry()));
    query += L"&KID=" + Encoded(CString(std::to_wstring(session.GetKid())));
    return query;
}

// For France and the UK the page gets the session id alone, with the same "bst" argument as in
// FirstStartServiceCenterUrl; the other markets also send agency name, language and country.
CString ServiceCenterQuery(const COfferViewApp& app)
{
    if (IsFranceOrUk(app))
        return WithSessionId(L"?", app.Agent().SessionId(), L"bst");
    CString query = SessionIdQuery(app);
    query += L"&agent=" + Encoded(app.Agent().m_strAgencyName);
    query += L"&lang=" + Encoded(LanguageCode(app));
    query += L"&country=" + Encoded(CString(app.Agent().m_session.GetCountry()));
    return query;
}

// A count of 3 adds " (3)" to the title; 0 leaves it plain.
CString ServiceCenterTitle(int serviceCenterCount)
{
    CString title = LoadAppText(IDS_TAB_SERVICECENTER);
    if (serviceCenterCount != 0)
        title.AppendFormat(L" (%d)", serviceCenterCount);
    return title;
}

// Puts the values in as they are, so the caller must pass them already encoded.
void ReplacePlaceholders(CString& text, const CString& sessionId, const CString& version)
{
    text.Replace(L"%KLPARAM_SESSION%", sessionId.GetString());
    text.Replace(L"%KLPARAM_VERSION%", version.GetString());
}

}  // namespace

// The order of the blocks is the order of the tabs. Each block has its own condition, so a tab
// that is left out does not affect the others.
std::vector<WEBTAB> CollectWebTabs(
    const COfferViewApp& app, const std::vector<WEBTAB>& loginTabs, int serviceCenterCount)
{
    std::vector<WEBTAB> tabs;
    const CSessionContext& session = app.Agent().m_session;
    const DWORD features1 = session.GetFeatures2();

    if (app.Switches().m_dwSwitches & Switch0::SessionTab)
        AddDirectoryTab(
            tabs, L"Take a SID look", DirectoryUrl(app, URLID_API_SID), SessionIdQuery(app), kSessionTabFlags);
    if (HasInfoAndServiceCenter(app)) {
        AddDirectoryTab(
            tabs, LoadAppText(IDS_TAB_INFOCENTER), DirectoryUrl(app, URLID_IC), InfoCenterQuery(app), kInfoCenterFlags);
        AddDirectoryTab(tabs, ServiceCenterTitle(serviceCenterCount), DirectoryUrl(app, URLID_DMC),
            ServiceCenterQuery(app), kServiceCenterFlags);
    }
    // The feature bit works in the negative: when set, it removes the tab. This address comes from
    // the deployment settings, not from the directory, so it is checked for being empty here and
    // gets no query.
    if ((features1 & Feature1::NoMarketPlaceContext) == 0 && session.IsAgvHandling2() &&
        !app.GetDeploymentSettings().marketPlaceLogonUrl.IsEmpty())
        tabs.push_back(
            WEBTAB{LoadAppText(IDS_TAB_CAMPAIGNS), app.GetDeploymentSettings().marketPlaceLogonUrl, kCampaignsFlags});
    // The login answer's tabs stand after the built-in ones above and before the family and
    // flights tabs.
    tabs.insert(tabs.end(), loginTabs.begin(), loginTabs.end());
    if (features1 & Feature1::FamilyTab)
        AddDirectoryTab(
            tabs, LoadAppText(IDS_TAB_FAMILY), DirectoryUrl(app, URLID_FAMILYTAB), SessionIdQuery(app), kFamilyFlags);
    if (features1 & Feature1::FlightsTab)
        AddDirectoryTab(
            tabs, LoadAppText(IDS_TAB_FLIGHTS), DirectoryUrl(app, URLID_FLYTAB), SessionIdQuery(app), kFlightsFlags);
    return tabs;
}

// Only computes the new feature word and leaves the application unchanged; storing it is up to the
// caller.
DWORD FeaturesAfterWebTabs(const COfferViewApp& app)
{
    DWORD features = app.Switches().m_dwFeatures;
    if (HasInfoAndServiceCenter(app) && IsFranceOrUk(app))
        features &= ~Feature0::ServiceCenter;
    return features;
}

SStaticWebTab PrepareStaticWebTab(const COfferViewApp& app, const WEBTAB& entry)
{
    SStaticWebTab tab;
    tab.title = entry.title;
    tab.url = entry.url;
    // Splits at the first question mark: "page?a=1&b=2" becomes the address "page" and the form
    // data "a=1&b=2". Without a question mark the address stays whole and the form data empty. The
    // server tests below then see the address without its query.
    if (entry.flags & kTabFormData) {
        const int question = entry.url.Find(L'?');
        if (question >= 0) {
            tab.url = entry.url.Left(question);
            tab.formData = entry.url.Mid(question + 1);
        }
    }
    // Two separate tests: this one only helps to decide whether the page counts as own, while
    // mayCarryCredentials alone governs the placeholders, the debug parameter and the credential
    // flag.
    const bool ownServer = app.IsOwnServerUrl(tab.url.Std());
    // The session id and the credential travel only to our own servers over HTTPS (or loopback).
    const bool mayCarryCredentials = MayCarryCredentials(CUrlDirectory::Instance().OwnHosts(), tab.url.Std());
    if (mayCarryCredentials) {
        const CString sessionId = Encoded(app.Agent().SessionId());
        const CString version = Encoded(app.Program().m_strVersion);
        ReplacePlaceholders(tab.url, sessionId, version);
        ReplacePlaceholders(tab.formData, sessionId, version);
        if (app.Switches().m_dwSwitches & Switch0::DebugMode) {
            // The parameter starts with "&", so it is added only where a query already exists.
            // After a split the address has no question mark left, and the parameter goes into the
            // form data alone.
            if (tab.url.Find(L'?') >= 0)
                tab.url += L"&VRModus=DEBUG";
            if (!tab.formData.IsEmpty())
                tab.formData += L"&VRModus=DEBUG";
        }
    }
    // The flag can make a page own whatever its host, but that does not fill its placeholders.
    tab.own = ownServer || (entry.flags & kTabOwnPage) != 0;
    tab.resultCallback = (entry.flags & kTabResultCallback) != 0;
    tab.flags = entry.flags | kTabWebView;
    // The login answer's flags may ask for the built-in credential; it goes to our own servers
    // only, never to a partner page (flag 0x40 marks a page as ours without its host being so).
    if (!mayCarryCredentials)
        tab.flags &= ~kTabSendsCredential;
    return tab;
}

// Only the description is cut, before anything is appended, so a long one cannot push out the
// marks or the user name. With both switches set, one combined text is used instead of two marks.
CString AgentStatusText(const COfferViewApp& app, const CString& customerDescription)
{
    CString text = customerDescription.Left(kCustomerDescriptionLength);
    const DWORD switches = app.Switches().m_dwSwitches;
    const bool exclusive = (switches & Switch0::ExOffers) != 0;
    if (switches & Switch0::DevelopmentServers)
        text += L" " + LoadAppText(exclusive ? IDS_STATUS_INTERNAL_EXCLUSIVE : IDS_STATUS_INTERNAL);
    else if (exclusive)
        text += L" " + LoadAppText(IDS_STATUS_EXCLUSIVE);
    text += L" - " + app.Agent().m_strUserName;
    return text;
}

// Replaces in one direction only, so a title that already fits the market stays as it is and a
// second call changes nothing.
CString TitleForMarket(const CString& title, bool dachMarket)
{
    CString result = title;
    if (dachMarket)
        result.Replace(L"Orvado", L"Velmora");
    else
        result.Replace(L"Velmora", L"Orvado");
    return result;
}

// Ignores case, so "gb" also gives 1. A country outside the three falls through to -1, which
// callers must not use as an index.
int LanguageIndexForMarket(const CString& marketCountry)
{
    if (marketCountry.CompareNoCase(L"GB") == 0)
        return 1;
    if (marketCountry.CompareNoCase(L"FR") == 0)
        return 2;
    if (marketCountry.CompareNoCase(L"PL") == 0)
        return 3;
    return -1;
}

CString PriceLabelForMarket(const COfferViewApp& app)
{
    if (app.Agent().m_session.IsCountry(L"FR"))
        return {};
    CString label;
    label.Format(LoadAppText(IDS_PRICE_LABEL).GetString(), app.GetCurrencyCode(true));
    // The limit applies to the finished label: "%s bis:" with a three-letter code has 8
    // characters, so only a longer text or code is cut.
    return label.Left(kPriceLabelLength);
}

CString FirstStartServiceCenterUrl(const COfferViewApp& app)
{
    if (!app.Agent().m_session.IsCountry(L"FR"))
        return {};
    // A nonzero entry means the first start is over. A missing entry reads as 0, and a profile
    // that is not open skips the test, so both count as a first start. The entry is only read
    // here, so the page stays due until it is set elsewhere.
    if (CProfile::IsOpen() && CProfile::Instance().GetInt(L"Initialisierung", L"FirstStart", 0) != 0)
        return {};
    const CString url = DirectoryUrl(app, URLID_DMC);
    if (url.IsEmpty())
        return {};
    return WithSessionId(url + L"?first=true", app.Agent().SessionId(), L"bst");
}

// Asks the directory for a path, not a full address, and looks it up with the language still set
// in the program; the new one travels only as "lang2". If there is no path the result is empty
// and, unlike in DirectoryUrl, nothing is logged.
CString LanguageSwitchRequestPath(const COfferViewApp& app, const CString& languageKey)
{
    CString path;
    if (!CUrlDirectory::Instance().GetPath(
            URLID_API_LITTLEJOBS, path, CString(app.Agent().m_session.GetCountry()), app.Program().m_strLanguage) ||
        path.IsEmpty())
        return {};
    return WithSessionId(path + L"?job=languageswitch", app.Agent().SessionId()) + L"&lang2=" + Encoded(languageKey);
}
