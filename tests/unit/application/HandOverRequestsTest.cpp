// Requests that reach the frame from outside: the ServiceCenter's hand-over, the desk
// application's request file and the protocol call that opens a booking.
#include "application/BookingStartRequest.h"
#include "application/ExternalSearchRequest.h"
#include "application/ServiceCenterHandOver.h"
#include "offers/BookingOfferData.h"

#include <gtest/gtest.h>

#include <string>

#include "net/Base64.h"

namespace {

using Key = CExternalSearchRequest::Key;

TEST(ServiceCenterHandOverTest, ParseFailureIsReportedAndTheExportNamesTheOffer)
{
    // One object takes the parses of this test in turn. Text that is no JSON and JSON whose root
    // is a plain string are both refused, and after these failures no export may start.
    CServiceCenterHandOver handOver;
    EXPECT_FALSE(handOver.Parse(L"not json"));
    EXPECT_FALSE(handOver.Parse(L"\"text\""));
    EXPECT_FALSE(handOver.StartsExport());

    // The export type arrives as the text "13" and is read back as the number 13. The blocks
    // nested under offerData are read by the offer, not checked on the hand-over.
    const CString text = L"{\"VRExportId\":\"13\",\"port\":\"654\",\"offerId\":\"B&1\",\"tourOperator\":\"TUI\","
                         L"\"travellers\":\"25;25\",\"offerData\":{\"accommodation\":{\"iff\":\"4711\"}}}";
    ASSERT_TRUE(handOver.Parse(text));
    EXPECT_EQ(handOver.ExportType(), 13);
    EXPECT_EQ(handOver.Port(), CString(L"654"));
    EXPECT_TRUE(handOver.StartsExport());
    CBookingOfferData offer;
    ASSERT_TRUE(offer.FromSessionJson(text));
    // The port comes from the hand-over, the other pairs from the offer. Values are
    // percent-encoded, so B&1 becomes B%261 and cannot open a pair of its own.
    EXPECT_EQ(handOver.ExportParameters(offer),
        CString(L"&port=654&Buchungs_ID=B%261&veranstalter=TUI&IFF=4711&personen=25%3B25"));
    // An empty IFF or traveller list drops its whole pair instead of leaving a key without a
    // value.
    offer.accommodationIff.Empty();
    offer.travellers.Empty();
    EXPECT_EQ(handOver.ExportParameters(offer), CString(L"&port=654&Buchungs_ID=B%261&veranstalter=TUI"));

    // The third row has no port and follows rows that had one: a port left over from the earlier
    // parse would make it start.
    const std::pair<const wchar_t*, bool> exports[] = {
        {L"{\"VRExportId\":\"25\",\"port\":\"654\"}", false},  // the flight booking form instead
        {L"{\"VRExportId\":13,\"port\":\"654\"}", false},      // a number, not a text
        {L"{\"VRExportId\":\"13\"}", false},
        {L"{\"VRExportId\":\"-3\",\"port\":\"654\"}", false},
    };
    for (const auto& [json, starts] : exports) {
        ASSERT_TRUE(handOver.Parse(json));
        EXPECT_EQ(handOver.StartsExport(), starts) << CString(json).GetLength();
    }
}

TEST(ExternalSearchRequestTest, TakesEachLineByItsFirstKey)
{
    // Both line ends split the text. A value stops at a second equals sign (Sol=x gives Sol),
    // blanks around it go, a line without a key is dropped, and a repeated IFF is kept as a second
    // entry in its place.
    const auto lines = CExternalSearchRequest::Parse(
        L"IFF=4711\r\nHOTELNAME=Sol=x\nfoo\nIFF_ORT=Palma\nZIELFLUGHAFEN=PMI\nPORT=653\nDIST=  5 \nIFF=99");
    const std::vector<std::pair<Key, const wchar_t*>> expected = {{Key::Iff, L"4711"}, {Key::HotelName, L"Sol"},
        {Key::Place, L"Palma"}, {Key::DestinationAirports, L"PMI"}, {Key::Port, L"653"}, {Key::Distance, L"5"},
        {Key::Iff, L"99"}};
    ASSERT_EQ(lines.size(), expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].key, expected[i].first) << i;
        EXPECT_EQ(lines[i].value, CString(expected[i].second)) << i;
    }
}

TEST(ExternalSearchRequestTest, ALinkLineEndsTheRequest)
{
    // Unlike the other keys, a link keeps the equals signs inside its value, and the PORT and IFF
    // lines after it are not returned.
    const auto lines = CExternalSearchRequest::Parse(L"Link=https://x.test/?a=1\nPORT=653\nIFF=1");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].key, Key::Link);
    EXPECT_EQ(lines[0].value, CString(L"https://x.test/?a=1"));
    EXPECT_EQ(CExternalSearchRequest::RadioOfPort(L"653"), 2033);
    EXPECT_EQ(CExternalSearchRequest::RadioOfPort(L"654"), 2030);
    EXPECT_EQ(CExternalSearchRequest::RadioOfPort(L"651"), 0);
}

TEST(BookingStartRequestTest, ReadsTheBookingAndValidatesTheCustomerNumber)
{
    std::string login;
    Base64Encode("anna:pa:ss", login, false);
    // Base64 text is plain ASCII, so widening it character by character loses nothing.
    const CString credentials(std::wstring(login.begin(), login.end()));

    CBookingStartRequest request;
    // Decoded, the bars split this into D, the booking id, x, 123, the login and 654. The KID=9
    // belongs to the booking id: the customer number stays 123 and the id goes out with its
    // ampersand and equals sign encoded. The login splits at its first colon, so the password may
    // contain one.
    ASSERT_TRUE(request.Parse(L"velmora:D%7CB 1&KID=9%7Cx%7C123%7Ctolog=" + credentials + L"%7C654"));
    EXPECT_EQ(request.Kid(), 123u);
    EXPECT_TRUE(request.CarriesLogin());
    EXPECT_EQ(request.User(), CString(L"anna"));
    EXPECT_EQ(request.Password(), CString(L"pa:ss"));
    EXPECT_EQ(request.BookingParameters(), CString(L"&action=9&header=-1&Buchungs_ID=B%201%26KID%3D9&port=654"));

    // Bars that are not encoded split as well. A bad port only loses its pair, while the request
    // itself is still accepted.
    ASSERT_TRUE(request.Parse(L"velmora:D|B1||7||65x"));
    EXPECT_FALSE(request.CarriesLogin());
    EXPECT_EQ(request.BookingParameters(), CString(L"&action=9&header=-1&Buchungs_ID=B1")) << "a port must be a number";

    EXPECT_FALSE(request.Parse(L"velmora:X|B1"));
    EXPECT_FALSE(request.Parse(L"no colon"));
    // A customer number must be digits throughout and fit its range; 99999999999 exceeds 32 bits.
    // Either failure refuses the whole request.
    EXPECT_FALSE(request.Parse(L"velmora:D|B1||12a"));
    EXPECT_FALSE(request.Parse(L"velmora:D|B1||99999999999"));
}

}  // namespace
