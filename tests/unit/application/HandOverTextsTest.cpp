// The texts the hand-overs write: the JSON of the web booking mask and the booking-mask XML of a
// rental-car call.
#include "application/RentalCarMaskXml.h"
#include "application/WebMaskJson.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include "common/TextHelpers.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"

namespace {

// Holds the parts of the mask in their default state, so a test sets just the fields it checks and
// the rest shows what unset data looks like.
struct WebMaskJsonTest : ::testing::Test
{
    CODR_Identification identification;
    CODR_Application application;
    CODR_MidOffice midOffice;
    CODR_OfferData offerData;
    CODR_MaskData maskData;

    CString Build(const CString& flightId = {}, const CString& sessionId = {})
    {
        // The braces match by position. The last two values are both CString, so swapping them
        // would still compile.
        return CWebMaskJson::Build({identification, application, midOffice, offerData, maskData, flightId, sessionId});
    }
};

TEST_F(WebMaskJsonTest, WritesTheFivePairsInOrderWithoutWhiteSpace)
{
    // Fields left unset in the identification and application still appear as empty elements,
    // whereas the last three parts collapse to empty texts.
    identification.m_strAgencyID = L"A1";
    application.m_strDomain = L"d";
    EXPECT_EQ(Build(),
        CString(L"{\"Identification\":\"<AgencyID>A1</AgencyID><OfficeID></OfficeID><ComputerID>"
                L"</ComputerID><TerminalID></TerminalID><TravelAgentID></TravelAgentID><KLKID></KLKID>"
                L"<KLCID></KLCID>\",\"Application\":\"<Domain>d</Domain><Target></Target>\","
                L"\"MidOffice\":\"\",\"OfferData\":\"\",\"MaskData\":\"\"}"))
        << "an offer without content is sent as an empty text; no flight pairs without a flight id";
}

TEST_F(WebMaskJsonTest, FlightPairsFollowTheMaskDataAndValuesAreEscaped)
{
    // Two escapes are stacked. The XML step turns the quote into an entity, which JSON can carry
    // as it is; the backslash means nothing to XML and is doubled by the JSON step, which also
    // writes the line feed as a backslash and n.
    midOffice.m_strCustomerID = L"K\"1\\";
    // The offer id alone makes the offer count as filled. Its source and type then go out with
    // defaults the test never set.
    offerData.m_strOfferID = L"O1";
    maskData.m_customer.m_strLastName = L"Müller\n";
    // An empty session id beside a flight id still writes both pairs.
    const CString json = Build(L"F1", L"");
    const CString tail = json.Mid(json.Find(L"\"MidOffice\""));
    EXPECT_EQ(tail.Std(),
        std::wstring(L"\"MidOffice\":\"<CustomerID>K&quot;1\\\\</CustomerID>\",\"OfferData\":\"<OfferSource>CACHE"
                     L"</OfferSource><OfferType>UNKNOWN</OfferType><OfferID>O1</OfferID><OfferDestination>"
                     L"</OfferDestination><Travellers></Travellers>\",\"MaskData\":\"<Customer><LastName>"
                     L"Müller\\n</LastName></Customer>\",\"FlightId\":\"F1\",\"SessionId\":\"\"}"));
    Json::Value root;
    std::string errors;
    // Reading the JSON back removes just the outer escape: the XML markup is intact and the line
    // feed is a real one again.
    ASSERT_TRUE(ParseJsonText(WideToUtf8(json.Std()), root, errors)) << errors;
    EXPECT_EQ(root["MaskData"].asString(), "<Customer><LastName>Müller\n</LastName></Customer>");
}

TEST(RentalCarMaskXmlTest, BuildsTheMaskTextWithEscapedFields)
{
    struct Case
    {
        const wchar_t* url;
        const wchar_t* accommodation;
        bool personBlock;
    };
    // The first row has encoded bars, a plus for a blank and a second equals sign that ends the
    // value. The second has four fields and still splits, with accommodation 1000 instead of 0925.
    // The third fills six fields yet gets no person block, so a name and address alone do not
    // bring one.
    const Case cases[] = {
        {L"velmora:mwxml=SCAR%7CM<1>%7C01.08.%7C15.08.%7CStr.+1%7CO'Neil&Co=ignored", L"0925", true},
        {L"velmora:mwxml=HOLI|X|a|b", L"1000", false},
        {L"velmora:mwxml=TUI|X|a|b|c|d", L"0925", false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a short row cannot show fields of the row before.
        CString fields[6];
        ASSERT_TRUE(CRentalCarMaskXml::SplitFields(c.url, fields));
        const CString xml = CRentalCarMaskXml::Build(fields);
        // The XML declaration is exactly 21 characters long.
        EXPECT_EQ(xml.Left(21), CString(L"<?xml version=\"1.0\"?>"));
        EXPECT_GE(xml.Find(CString(L"<Accomodation>") + c.accommodation + L"</Accomodation>"), 0);
        EXPECT_EQ(xml.Find(L"<PersonBlock>") >= 0, c.personBlock);
    }
    CString fields[6];
    CRentalCarMaskXml::SplitFields(cases[0].url, fields);
    // The whole text is compared because order matters here: fields two to four land in the first
    // service row, while the fifth and sixth become address and name in the person block. Str.+1
    // arrives as Str. 1, and the apostrophe and ampersand of the name are escaped.
    EXPECT_EQ(CRentalCarMaskXml::Build(fields),
        CString(L"<?xml version=\"1.0\"?><TourOperator>SCAR</TourOperator><TravelType></TravelType><Action>BA</Action>"
                L"<NumberOfPersons>1</NumberOfPersons><ServicesBlock mode='set'><Data><Row><Request>MW</Request>"
                L"<Service>M&lt;1&gt;</Service><Accomodation>0925</Accomodation><DateOfDeparture>01.08."
                L"</DateOfDeparture><DateOfReturn>15.08.</DateOfReturn></Row><Row><Request>T</Request>"
                L"<Service>APT XX000</Service></Row></Data></ServicesBlock><PersonBlock><Data><Row><Address>Str. 1"
                L"</Address><Name>O&#039;Neil&amp;Co</Name></Row></Data></PersonBlock>"));
    // Without an equals sign there is nothing to split, and the call reports failure.
    EXPECT_FALSE(CRentalCarMaskXml::SplitFields(L"velmora:mwxml", fields));
}

}  // namespace
