// The addresses of the offer pages a search bar opens: the booking request with its market,
// agent, debug and currency parts, the vacancy service's prefix, the image clip, the price
// calculation, the kill-rule request, and the reservation system a mask operator's offer goes to.
#include "search/BarPageUrls.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace {

// Narrows the address so that it can be compared with plain string literals and searched with
// std::string::find.
std::string Utf8(const CString& text)
{
    return WideToUtf8(text.Std());
}

// The base session that the tests alter. It leaves debug and the exchange ratio at their defaults,
// so VRModus and CurrencyFaktor appear only when a case asks for them.
CBarPageUrls::SSession GermanSession()
{
    CBarPageUrls::SSession session;
    session.country = L"DE";
    session.sessionId = L"SESSION42";
    session.kid = 147110;
    session.subAgency = 7;
    session.agencyName = L"SONNE";
    session.userName = L"anna";
    session.terminal = L"T1";
    session.version = L"5.5.9";
    session.currency = L"EUR";
    return session;
}

// The base offer. It fills both the region key and the hotel key, so the IFF part of the address
// shows which of the two was picked for the port.
CBarPageUrls::SBooking PackageOffer()
{
    CBarPageUrls::SBooking booking;
    booking.prefix = L"https://vak.test/vakanz.php?XMLModus=DEFAULT&";
    booking.portText = L"654";
    booking.regionKey = L"R17";
    booking.hotelKey = L"H4711";
    // Goes into the address as it stands: the semicolons and the bar are not escaped.
    booking.params = L"&personen=25;25;&velmora=1&agent=SONNE|";
    // The same text that ends params. With debug on, the address has agent=MwRequestDebug in that
    // place and no agent=SONNE.
    booking.agentParam = L"&agent=SONNE|";
    // Already escaped. The %26 has to arrive unchanged; escaping it again would turn it into
    // %2526.
    booking.bookingParams = L"&Buchungs_ID=B%2612&veranstalter=TUI";
    return booking;
}

TEST(BookingPageUrl, APackageOfferInTheGermanMarket)
{
    // Comparing the whole address fixes the order of all parts, whereas the table in the next test
    // searches for fragments only.
    EXPECT_EQ(Utf8(CBarPageUrls::BookingPage(GermanSession(), PackageOffer())),
        "https://vak.test/vakanz.php?XMLModus=DEFAULT&port=654&KID=147110&country=DE&IFF=H4711"
        "&personen=25;25;&velmora=1&agent=SONNE|&benutzer=anna&Buchungs_ID=B%2612&veranstalter=TUI"
        "&velmora=1&nichtbuchen=1&VERSION=5.5.9&subagent=7&SID=SESSION42&strTerminalIBE=T1&WKurz=EUR");
}

// Each case changes the German package offer and names a part the address must hold (and one it
// must not).
TEST(BookingPageUrl, PartsThatDependOnTheSessionAndTheForm)
{
    struct Case
    {
        const char* name;
        // Edits the copies of the session and the offer before the address is built. The lambdas
        // capture nothing, so they convert to this plain function pointer.
        void (*change)(CBarPageUrls::SSession&, CBarPageUrls::SBooking&);
        // Where a fragment includes the neighbouring parts, it checks the place of a part as well
        // as its text.
        const char* holds;
        const char* lacks;
    };
    // A KID field is split at the bar: "815|AG X" gives KID=815 and agent=AG+X, and without a bar
    // the whole text replaces the session's 147110. The ukConnect value is matched in any case and
    // sends 0 for prod, 1 for uat and 2 for dev; another value, or a market other than GB, adds no
    // extras_patch.
    const Case cases[] = {
        {"KID field with agent", [](auto&, auto& b) { b.kidField = L"815|AG X"; },
            "port=654&KID=815&agent=AG+X&country=", "KID=147110"},
        {"KID field alone", [](auto&, auto& b) { b.kidField = L"815"; }, "port=654&KID=815&country=", "KID=147110"},
        {"KID field escaped", [](auto&, auto& b) { b.kidField = L"8&1=5"; }, "&KID=8%261%3D5&country=", "KID=147110"},
        {"debug agent", [](auto& s, auto&) { s.debug = true; },
            "&velmora=1&agent=MwRequestDebug&benutzer=", "agent=SONNE"},
        {"debug mode last", [](auto& s, auto&) { s.debug = true; }, "&WKurz=EUR&VRModus=DEBUG", nullptr},
        {"no debug mode", [](auto&, auto&) {}, "&WKurz=EUR", "VRModus"},
        {"currency factor", [](auto& s, auto&) { s.exchangeRatio = 1.2; },
            "&subagent=7&CurrencyFaktor=1.200000&SID=", nullptr},
        {"no currency factor", [](auto&, auto&) {}, "&subagent=7&SID=", "CurrencyFaktor"},
        {"charter uses the region", [](auto&, auto& b) { b.portText = L"652"; }, "&IFF=R17&", "H4711"},
        {"hotel key escaped", [](auto&, auto& b) { b.hotelKey = L"H 1&x=2"; }, "&IFF=H+1%26x%3D2&personen=", nullptr},
        {"user name escaped", [](auto& s, auto&) { s.userName = L"Anna & Co"; },
            "&benutzer=Anna+%26+Co&Buchungs_ID=", nullptr},
        {"session id escaped", [](auto& s, auto&) { s.sessionId = L"A&B"; }, "&SID=A%26B&strTerminalIBE=", nullptr},
        {"booking parameters not escaped twice", [](auto&, auto&) {}, "&Buchungs_ID=B%2612&", "%2526"},
        {"GB prod", [](auto& s, auto& b) { s.country = L"GB", b.ukConnect = L"PROD"; },
            "&VERSION=5.5.9&extras_patch=%5BENV%5D0%5B%2FENV%5D&subagent=", nullptr},
        {"GB uat", [](auto& s, auto& b) { s.country = L"GB", b.ukConnect = L"uat"; },
            "&extras_patch=%5BENV%5D1%5B%2FENV%5D", nullptr},
        {"GB dev", [](auto& s, auto& b) { s.country = L"GB", b.ukConnect = L"Dev"; },
            "&extras_patch=%5BENV%5D2%5B%2FENV%5D", nullptr},
        {"GB other", [](auto& s, auto& b) { s.country = L"GB", b.ukConnect = L"test"; }, "&country=GB&",
            "extras_patch"},
        {"uk_connect outside GB", [](auto&, auto& b) { b.ukConnect = L"prod"; }, "&country=DE&", "extras_patch"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Fresh copies in each round keep one case's change out of the next.
        CBarPageUrls::SSession session = GermanSession();
        CBarPageUrls::SBooking booking = PackageOffer();
        test.change(session, booking);
        const std::string url = Utf8(CBarPageUrls::BookingPage(session, booking));
        EXPECT_NE(url.find(test.holds), std::string::npos) << url;
        // Null marks a case with nothing to exclude, and find must not be given a null pointer.
        if (test.lacks != nullptr) {
            EXPECT_EQ(url.find(test.lacks), std::string::npos) << url;
        }
    }
}

// In the FR row the address is vacancyUrl alone, although a mode and a target are given. The DE
// and GB rows use klxmlUrl with an XMLModus: the given one, escaped, or for an empty one
// ALT_FLIGHT with port 654 and DEFAULT with 651 and 653.
TEST(BookingPageUrl, VacancyPrefixByMarketAndIniValues)
{
    struct Case
    {
        const wchar_t* country;
        const wchar_t* xmlModus;
        // When empty, the XmlTarget part is left out altogether instead of being sent without a
        // value.
        const wchar_t* xmlTarget;
        const wchar_t* port;
        const char* prefix;
    };
    const Case cases[] = {
        {L"FR", L"SAIR", L"qa", L"654", "https://fr.test/vakanz?"},
        {L"DE", L"", L"", L"654", "https://de.test/klxml?XMLModus=ALT_FLIGHT&"},
        {L"DE", L"", L"", L"651", "https://de.test/klxml?XMLModus=DEFAULT&"},
        {L"DE", L"SAIR", L"", L"654", "https://de.test/klxml?XMLModus=SAIR&"},
        {L"DE", L"SE3 FLIGHT&a=1", L"", L"651", "https://de.test/klxml?XMLModus=SE3+FLIGHT%26a%3D1&"},
        {L"GB", L"", L"uat", L"653", "https://de.test/klxml?XMLModus=DEFAULT&XmlTarget=uat&"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.prefix);
        CBarPageUrls::SVacancyPrefix input;
        input.country = test.country;
        // Both addresses are set in each round, so the result shows which one the country
        // selected.
        input.vacancyUrl = L"https://fr.test/vakanz";
        input.klxmlUrl = L"https://de.test/klxml";
        input.xmlModus = test.xmlModus;
        input.xmlTarget = test.xmlTarget;
        input.portText = test.port;
        EXPECT_EQ(Utf8(CBarPageUrls::VacancyPrefix(input)), test.prefix);
    }
}

// The three builders take the same session but put its parts in different orders, so each address
// is compared as a whole.
TEST(BookingPageUrl, ImageClipPriceCalculationAndKillRules)
{
    CBarPageUrls::SSession session = GermanSession();
    EXPECT_EQ(Utf8(CBarPageUrls::ImageClip(session, L"https://p.test/pages", L"653", L"&agent=SONNE|", L"&GID=12")),
        "https://p.test/pages?view=giata_hotel_video&velmora=1&SID=SESSION42&port=653&agent=SONNE|&KID=147110"
        "&country=DE&GID=12");
    // Debug mode is appended behind the caller's last part, here the GID.
    session.debug = true;
    EXPECT_NE(Utf8(CBarPageUrls::ImageClip(session, L"b", L"653", L"", L"&GID=1")).find("&GID=1&VRModus=DEBUG"),
        std::string::npos);

    session = GermanSession();
    // The agency name is escaped on its way into the address, while the persons and booking texts
    // passed in keep their semicolons and equals signs.
    session.agencyName = L"SONNE & MOND";
    EXPECT_EQ(Utf8(CBarPageUrls::PriceCalculation(
                  session, L"https://p.test/pages", L"654", L"&persons=25;25;", L"&Buchungs_ID=1")),
        "https://p.test/pages?view=dyn_paus_price_calc&VERSION=5.5.9&KID=147110&port=654&country=DE"
        "&agent=SONNE+%26+MOND&SID=SESSION42&persons=25;25;&Buchungs_ID=1");

    struct KillCase
    {
        const wchar_t* port;
        const char* iff;
    };
    // Port 652 sends the region key and 654 the hotel key, as on the booking page. The ampersand
    // in "R&17" shows that the key is escaped, to R%2617.
    for (const KillCase& test : {KillCase{L"652", "&IFF=R%2617"}, KillCase{L"654", "&IFF=H4711"}}) {
        const std::string params = Utf8(CBarPageUrls::KillRules(GermanSession(), L"https://s.test/search.php?x=1",
            test.port, L"&Buchungs_ID=9", L"R&17", L"H4711", L"&personen=25;"));
        EXPECT_EQ(params,
            "https://s.test/search.php?x=1&action=40&port=" + Utf8(test.port) + "&KID=147110&Buchungs_ID=9&country=DE" +
                test.iff + "&personen=25;");
    }
}

// When several preference bits are set, a fixed ranking decides and not the size of the bit:
// 0x8000000 wins over 0x1000000, yet 0x40000000 comes last.
TEST(BookingPageUrl, MaskOperatorGoesToThePreferredReservationSystem)
{
    struct Case
    {
        DWORD reservation;
        DWORD booking;
        // The expected export type; -1 means that no reservation system is chosen.
        int type;
    };
    const Case cases[] = {
        {0x200000 | 0x20, 0, 3},        // Amadeus preferred
        {0x200000 | 0x400000, 0, 100},  // the booking mask comes first
        {0x8000000 | 0x1000000, 0, 9},  // Buma before Jack Plus
        {0x40000000, 0, 20},            // Bosys last
        {0x20 | 0x40, 0, -1},           // rights without a preference
        {0x200000, 0x1, -1},            // the server keeps the booking
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reservation);
        EXPECT_EQ(CBarPageUrls::MaskOperatorExportType(test.reservation, test.booking), test.type);
    }
}

}  // namespace
