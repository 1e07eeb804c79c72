// The offer-data records of the booking mask hand-overs as XML fragments, and the offer read from
// a booking page's query.
#include "net/ODR_MaskData.h"
#include "net/ODR_MidOffice.h"
#include "net/ODR_OfferData.h"

#include <gtest/gtest.h>

namespace {

CString Xml(const CXmlSequence& record)
{
    CString xml(L"left over");
    return record.ToXml(xml);
}

TEST(ODR_RecordsTest, NewOfferDataWritesFiveElementsAndHasNoContent)
{
    CODR_OfferData offer;
    EXPECT_EQ(Xml(offer),
        CString(L"<OfferSource>CACHE</OfferSource><OfferType>UNKNOWN</OfferType>"
                L"<OfferID></OfferID><OfferDestination></OfferDestination><Travellers></Travellers>"));
    EXPECT_FALSE(offer.HasContent());
    offer.m_nOfferSource = CODR_OfferData::MIDOFFICE;
    offer.m_nOfferType = CODR_OfferData::VILLAS;
    EXPECT_FALSE(offer.HasContent()) << "source and type alone are no content";
    offer.m_strTravellers = L"25;25";
    EXPECT_TRUE(offer.HasContent());
    EXPECT_EQ(Xml(offer),
        CString(L"<OfferSource>MIDOFFICE</OfferSource><OfferType>VILLAS</OfferType>"
                L"<OfferID></OfferID><OfferDestination></OfferDestination><Travellers>25;25</Travellers>"));
    offer.Clear();
    EXPECT_EQ(offer.m_nOfferSource, CODR_OfferData::CACHE);
    EXPECT_EQ(offer.m_nOfferType, CODR_OfferData::UNKNOWN);
}

TEST(ODR_RecordsTest, PersonBlockNumbersOnlyTheRowsItWrites)
{
    CODR_PersonBlock block;
    block.m_rows.resize(3);
    EXPECT_FALSE(block.HasContent());
    block.m_rows[0].m_strName = L"Anna";
    block.m_rows[2].m_strSalutation = L"Herr";
    block.m_rows[2].m_strAge = L"40";
    EXPECT_EQ(Xml(block),
        CString(L"<PersonRow travellerNo=\"0\"><Name>Anna</Name></PersonRow>"
                L"<PersonRow travellerNo=\"1\"><Salutation>Herr</Salutation><Age>40</Age></PersonRow>"));
}

TEST(ODR_RecordsTest, MaskDataNestsBlockAndCustomerWithoutEscapingThemTwice)
{
    CODR_MaskData mask;
    EXPECT_FALSE(mask.HasContent());
    mask.m_strReservationNo = L"R1";
    EXPECT_EQ(Xml(mask), CString(L"<ReservationNo>R1</ReservationNo>"));

    mask.m_customer.m_strLastName = L"O'Neil & Sons";
    mask.m_personBlock.m_rows.resize(1);
    mask.m_personBlock.m_rows[0].m_strPrice = L"<1>";
    mask.m_strTourOperator = L"TUI";
    EXPECT_EQ(Xml(mask),
        CString(L"<TourOperator>TUI</TourOperator><ReservationNo>R1</ReservationNo>"
                L"<PersonBlock><PersonRow travellerNo=\"0\"><Price>&lt;1&gt;</Price></PersonRow></PersonBlock>"
                L"<Customer><LastName>O&#039;Neil &amp; Sons</LastName></Customer>"));

    const CODR_MaskData copy = mask;  // a value: the rows are copied
    mask.Clear();
    EXPECT_FALSE(mask.HasContent());
    EXPECT_TRUE(copy.m_personBlock.HasContent());
    EXPECT_EQ(copy.m_customer.DisplayName(), CString(L"O'Neil & Sons, "));
}

TEST(ODR_RecordsTest, MidOfficeWritesFilledTextsAndComparesCustomersWithCase)
{
    CODR_MidOffice a;
    EXPECT_EQ(Xml(a), CString());
    EXPECT_FALSE(a.HasContent());
    a.m_strSystemName = L"MO";
    a.m_strCustomerID = L"c-1";
    EXPECT_EQ(Xml(a), CString(L"<SystemName>MO</SystemName><CustomerID>c-1</CustomerID>"));
    CODR_MidOffice b = a;
    EXPECT_TRUE(a.IsSameCustomer(b));
    b.m_strCustomerID = L"C-1";
    EXPECT_FALSE(a.IsSameCustomer(b));
    b = a;
    b.m_strOrderID = L"7";
    EXPECT_FALSE(a.IsSameCustomer(b));
}

struct QueryCase
{
    const wchar_t* text;
    bool asBookingParameters;  // ReadUrlQuery, else ParseUrlQuery
    int source;
    int type;
    const wchar_t* offerId;
    const wchar_t* travellers;
};

TEST(ODR_RecordsTest, ReadsTheOfferFromAQuery)
{
    const QueryCase cases[] = {
        {L"https://h/b?offerId=X1&OfferDestination=PMI&travellers=25;25&offerType=PACKAGE&offerSource=touroperator",
            false, CODR_OfferData::TOUROPERATOR, CODR_OfferData::PACKAGE, L"X1", L"25;25"},
        // Older words and key names are matched exactly by the page query.
        {L"x?offerType=hotel&offerSource=cache&OFFERID=X", false, 0, 0, L"", L""},
        {L"x?offerType=HOTEL&offerSource=TOMABAUKASTEN&offerId=a=b", false, 1, 2, L"a=b", L""},
        {L"no query offerId=X", false, 0, 0, L"", L""},
        {L"x?offerType=villas&offerType=nonsense", false, 0, 4, L"", L""},
        // Booking parameters ignore case throughout.
        {L"?x=1&OFFERID=Z9&Travellers=30&offertype=hotel&OfferSource=Cache", true, 0, 2, L"Z9", L"30"},
        {L"&offerId=&travellers", true, 0, 0, L"", L""},
    };
    for (const QueryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CODR_OfferData offer;
        offer.m_strOfferDestination = L"stale";
        if (c.asBookingParameters) {
            offer.Clear();
            offer.ReadUrlQuery(c.text);
        } else {
            offer.ParseUrlQuery(c.text);
        }
        EXPECT_EQ(offer.m_nOfferSource, c.source);
        EXPECT_EQ(offer.m_nOfferType, c.type);
        EXPECT_EQ(offer.m_strOfferID, CString(c.offerId));
        EXPECT_EQ(offer.m_strTravellers, CString(c.travellers));
    }
}

}  // namespace
