// The texts the main frame builds for its web workspaces: the booking-mask widgets document,
// the page addresses with their escaping, and where credentials may go.
#include "application/WebContentPlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(BookingMaskWidgetsXml, IsTheDocumentByteForByte)
{
    // Written out line by line: no line feed after <navigate>, four tabs before the notepad URL.
    const CString expected = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             L"<widgets frametype=\"maske\" resizeChilds=\"true\" sideBar=\"true\">\n"
                             L"\n"
                             L"\t<widget>\n"
                             L"\t\t<label>Buchungsmaske</label>\n"
                             L"\t\t<index>KLWebMask</index>\n"
                             L"\t\t<navigate>true</navigate>\t\t<url>https://m.example/mask?a=1&amp;b</url>\n"
                             L"\t\t<methode>post</methode>\n"
                             L"\t\t<icon></icon>\n"
                             L"\t\t<type>KLWEBMASK</type>\n"
                             L"\t\t<sortable>false</sortable>\n"
                             L"\t\t<activated>true</activated>\n"
                             L"\t\t<position>left</position>\n"
                             L"\t</widget>\n"
                             L"\n"
                             L"\t<widget>\n"
                             L"\t\t<label>Merkzettel</label>\n"
                             L"\t\t<index>MZettel</index>\n"
                             L"\t\t\t\t<url>https://i.example/pages</url>\n"
                             L"\t\t<icon></icon>\n"
                             L"\t\t<type>HTMLVIEW</type>\n"
                             L"\t\t<javacheck>true</javacheck>\n"
                             L"\t\t<sortable>false</sortable>\n"
                             L"\t\t<activated>true</activated>\n"
                             L"\t\t<position>right</position>\n"
                             L"\t</widget>\n"
                             L"\n"
                             L"</widgets>";
    const CString xml = BookingMaskWidgetsXml(L"https://m.example/mask?a=1&amp;b", L"https://i.example/pages");
    EXPECT_EQ(xml, expected);
    EXPECT_EQ(xml.Right(1), L">");  // nothing after the closing element
}

struct SUrlCase
{
    const char* name;
    CString actual;
    CString expected;
};

CODR_OfferData PageOffer(const wchar_t* id, int type, const wchar_t* travellers)
{
    CODR_OfferData offer;
    offer.m_strOfferID = id;
    offer.m_nOfferType = type;
    offer.m_strTravellers = travellers;
    return offer;
}

TEST(WebContentUrls, EveryValueIsPercentEncoded)
{
    SInfoPageSession session;
    session.infoPagesUrl = L"https://app.example/pages";
    session.version = L"5.5.9 beta";
    session.sessionId = L"s&1=2";
    session.kid = 4711;
    session.agentParam = L"&agent=SONNE%7CFiliale";
    session.agencyIdParams = L"&unteragentur_id=3&agentur_id=2";

    const std::vector<SUrlCase> cases = {
        {"one-way info", OneWayInfoUrl(session),
            L"https://app.example/pages?view=ow_info&VERSION=5.5.9%20beta&SID=s%261%3D2"},
        {"news", NewsPageUrl(session),
            L"https://app.example/pages?view=news&VERSION=5.5.9%20beta&KID=4711&agent=SONNE%7CFiliale"
            L"&unteragentur_id=3&agentur_id=2&SID=s%261%3D2"},
        {"notepad", NotepadWidgetUrl(L"https://app.example/pages"),
            L"https://app.example/pages?view=notepad&%KL_VERSION%&%KL_AGENT%%|KL_BUERO%&%KL_SESSION%&BarTyp=tr"
            L"&CustomerTabId=%CUSTOMER_TAB_ID%"},
        {"city trips",
            CityTripPageUrl(
                L"https://app.example/city/index.php", session.version, session.agentParam, session.sessionId),
            L"https://app.example/city/index.php?VERSION=5.5.9%20beta&agent=SONNE%7CFiliale&SID=s%261%3D2"},
        {"scheduled flights", ScheduledFlightPageUrl(L"https://app.example/farewizard.php", session.sessionId),
            L"https://app.example/farewizard.php?token=s%261%3D2"},
        {"settings", SettingsPageUrl(L"https://app.example/options", L"a b"), L"https://app.example/options?SID=a%20b"},
        {"rental car", RentalCarFormData(L"s&1", L"AVIS;", L"K 1", L"Köln/Bonn"),
            L"SID=s%261&mietwagen=AVIS%3BK%201&dlc=K%C3%B6ln%2FBonn"},
        {"admin tool", AdminToolUrl(L"https://app.example/fw", 12, L"B&1", L"/adm in", L"V=7", L"Mär&ke"),
            L"https://app.example/fw?target=admintool&KID=12&BuchungsID=B%261&strAdminPath=%2Fadm%20in"
            L"&Vorgangnr=V%3D7&Marke=M%C3%A4r%26ke"},
        {"update check", UpdateCheckUrl(L"https://app.example/pages", L"x#y"),
            L"https://app.example/pages?view=updatecheck&SID=x%23y"},
        {"remote support", RemoteSupportUrl(L"https://app.example/fw", L"s 1"),
            L"https://app.example/fw?target=Remote&SID=s%201"},
        {"booking request", ShowBookingRequest(L"123&action=1"), L"&action=9&header=-1&Buchungs_ID=123%26action%3D1"},
        {"page offer into the own mask", OwnMaskOfferRequest(PageOffer(L"4711_0815", CODR_OfferData::UNKNOWN, L"")),
            L"&Buchungs_ID=4711_0815"},
        {"page offer with its kind and travellers",
            OwnMaskOfferRequest(PageOffer(L"A&B", CODR_OfferData::HOTEL, L"25;25")),
            L"&Buchungs_ID=A%26B&port=653&personen=25%3B25"},
        {"service center body", ServiceCenterPostData(L"&a=1&b=2"), L"?a=1&b=2"},
        {"service center body without &", ServiceCenterPostData(L"a=1"), L"a=1"},
    };
    for (const SUrlCase& test : cases)
        EXPECT_EQ(test.actual, test.expected) << test.name;
}

TEST(GadgetPlaceholders, FillTheNotepadUrlAndRewriteTheTabId)
{
    SGadgetPlaceholders values;
    values.sessionId = L"S 1";
    values.agencyName = L"SONNE&CO";
    values.subAgencyName = L"Filiale Nord";
    values.version = L"5.5.9";
    values.kid = 7;
    values.customerTabId = 42;
    CString url = NotepadWidgetUrl(L"https://app.example/pages") + L"&%KL_BUERO%&%KID%";
    ReplaceGadgetUrlPlaceholders(url, values);
    EXPECT_EQ(url,
        L"https://app.example/pages?view=notepad&VERSION=5.5.9&agent=SONNE%26CO|Filiale%20Nord&SID=S%201&BarTyp=tr"
        L"&CustomerTabId=42&buero=Filiale%20Nord&KID=7");

    EXPECT_EQ(WithCustomerTabId(L"p?a=1&CustomerTabId=42&b=2", 9), L"p?a=1&CustomerTabId=9&b=2");
    EXPECT_EQ(WithCustomerTabId(L"p?a=1&CustomerTabId=42", 1234), L"p?a=1&CustomerTabId=1234");
    EXPECT_EQ(WithCustomerTabId(L"p?a=1", 9), L"p?a=1");
}

TEST(FormDataBytes, KeepsLatinOneAndNeverCutsOtherCharacters)
{
    EXPECT_EQ(FormDataBytes(L"a=\u00e4"), std::string("a=\xe4"));
    // The euro sign's low byte would be 0xAC ("¬"): it travels as its UTF-8 instead.
    EXPECT_EQ(FormDataBytes(L"p=\u20ac"), std::string("p=%E2%82%AC"));
}

TEST(MayCarryCredentials, OnlyOwnHostsOverHttpsOrLoopback)
{
    const COwnHosts hosts({L"app.velmora.example"});
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"https://app.velmora.example/options", true},
        {L"https://APP.velmora.example:8443/x", true},
        {L"http://app.velmora.example/options", false},
        {L"http://127.0.0.1:5000/options", true},
        {L"http://localhost/options", true},
        {L"https://partner.example/page", false},
        {L"https://app.velmora.example.evil.example/", false},
        {L"https://app.velmora.example@evil.example/", false},
        {L"ftp://app.velmora.example/", false},
        {L"not a url", false},
    };
    for (const auto& [url, allowed] : cases)
        EXPECT_EQ(MayCarryCredentials(hosts, url), allowed) << std::string(url.begin(), url.end());
}

TEST(PlanWorkspaceNavigation, PostsFormsAndSendsTheCredentialOnlyWhereAllowed)
{
    const CString credential = L"Qm9sdGVyOnc5bXRaeUk=";
    using EKind = SWebViewNavigation::EKind;

    const SWebViewNavigation post = PlanWorkspaceNavigation(0x40, L"a=1&b=\u00fc", credential, true);
    EXPECT_EQ(post.kind, EKind::Post);
    EXPECT_EQ(post.postData, std::string("a=1&b=\xfc"));
    EXPECT_EQ(post.headers, L"Content-Type: application/x-www-form-urlencoded\n");
    EXPECT_FALSE(post.show);

    const SWebViewNavigation authorized = PlanWorkspaceNavigation(0x10 | 0x100, CString(), credential, true);
    EXPECT_EQ(authorized.kind, EKind::Get);
    EXPECT_EQ(authorized.headers, L"Authorization: Basic Qm9sdGVyOnc5bXRaeUk=\n");
    EXPECT_TRUE(authorized.show);

    const SWebViewNavigation foreign = PlanWorkspaceNavigation(0x200000, CString(), credential, false);
    EXPECT_EQ(foreign.kind, EKind::Get);
    EXPECT_TRUE(foreign.headers.IsEmpty());
    EXPECT_TRUE(foreign.show);

    const SWebViewNavigation settings = PlanWorkspaceNavigation(0x10002 | 0x100, CString(), credential, true);
    EXPECT_EQ(settings.kind, EKind::Get);
    EXPECT_TRUE(settings.headers.IsEmpty());
    EXPECT_TRUE(settings.show);

    // Form data without a form flag, and a plain web tab: loaded when first shown.
    EXPECT_EQ(PlanWorkspaceNavigation(0x800, L"a=1", credential, true).kind, EKind::None);
    EXPECT_EQ(PlanWorkspaceNavigation(0x40, CString(), credential, true).kind, EKind::None);
}

}  // namespace
