// The offer command for the flight booking form as the booking-offer data fills it: the texts,
// the user's price display choices and the form's numbering of the booking kinds.
#include <gtest/gtest.h>

#include "offers/BookingOfferData.h"
#include "platform/Profile.h"
#include "shell/ViewCommandRecord.h"
#include "support/TempHome.h"

namespace {

// Gives each test a profile file in a home of its own, so price display choices written by one
// test cannot show up in another.
class FlightFormCommand : public ::testing::Test
{
protected:
    void SetUp() override { CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite"); }
    // The profile is shared by the whole process. It is closed here, before m_home is destroyed
    // and while the folder of its file still exists.
    void TearDown() override { CProfile::Close(); }

    // As the main frame prepares it.
    static CViewCommandRecord Prepared()
    {
        CViewCommandRecord command(BookingView::TransferOffer);
        // A kind is set beforehand, so the case without a kind shows that the fill overwrites it
        // with 0.
        command.SetXmlModus(1);
        return command;
    }

    vel::test::TempHome m_home;
};

TEST_F(FlightFormCommand, CarriesTheOfferAndTheKindInTheFormsNumbering)
{
    // The form has fewer kinds than the offer: SAIR becomes 2, no kind stays 0, and the other four
    // share 1.
    const struct
    {
        int kind;
        int selector;
    } cases[] = {
        {CBookingOfferData::XmlNone, 0},
        {CBookingOfferData::XmlSair, 2},
        {CBookingOfferData::XmlSe3Flight, 1},
        {CBookingOfferData::XmlSe3Family, 1},
        {CBookingOfferData::XmlAltFlight, 1},
        {CBookingOfferData::XmlOther, 1},
    };
    for (const auto& c : cases) {
        CBookingOfferData offer;
        offer.offerId = L"4711";
        offer.VakanzSessionId = L"vak-ä";
        offer.travellers = L"25;25;8;";
        offer.xmlModus = c.kind;
        CViewCommandRecord command = Prepared();
        EXPECT_TRUE(offer.FillFlightFormCommand(command, L"meier"));
        EXPECT_EQ(command.XmlModus(), c.selector) << "kind " << c.kind;
        EXPECT_EQ(command.TextA(), L"4711");
        EXPECT_EQ(command.TextB(), L"vak-ä");
        EXPECT_EQ(command.TextC(), L"25;25;8;");
        const ViewCommand* record = command.Get();
        EXPECT_EQ(record->id, BookingView::TransferOffer);
        // The record carries its texts as UTF-16, so "ä" has to be a single unit there.
        EXPECT_EQ(std::u16string(record->textB), u"vak-\u00e4");
    }
}

TEST_F(FlightFormCommand, ReadsThePriceDisplayOfTheUser)
{
    CBookingOfferData offer;
    CViewCommandRecord defaults = Prepared();
    offer.FillFlightFormCommand(defaults, L"meier");
    // Nothing is stored for the user yet, and both details are shown by default.
    EXPECT_EQ(defaults.ShowPriceDetails(), 1);
    EXPECT_EQ(defaults.ShowInvoicePriceDetails(), 1);

    CProfile::Instance().WriteInt(L"USERS\\meier", L"SAIR_BookingForm_PriceDisplay", 0);
    CProfile::Instance().WriteInt(L"USERS\\meier", L"SAIR_BookingForm_PriceInvoice", 0);
    // Another user's choice, set to the opposite value; the 0 expected below for meier shows that
    // it isn't picked up.
    CProfile::Instance().WriteInt(L"USERS\\schulz", L"SAIR_BookingForm_PriceInvoice", 1);
    CViewCommandRecord chosen = Prepared();
    offer.FillFlightFormCommand(chosen, L"meier");
    EXPECT_EQ(chosen.ShowPriceDetails(), 0);
    EXPECT_EQ(chosen.ShowInvoicePriceDetails(), 0);
}

TEST_F(FlightFormCommand, AnEmptyOfferSendsEmptyTextsNotNone)
{
    // After the vacancy session was consumed the form still gets texts, empty ones.
    CBookingOfferData offer;
    CViewCommandRecord command = Prepared();
    offer.FillFlightFormCommand(command, L"meier");
    const ViewCommand* record = command.Get();
    // Stops the test on a null pointer, which the next line would otherwise read through.
    ASSERT_NE(record->textA, nullptr);
    EXPECT_EQ(record->textA[0], u'\0');
    // The counterpart: a command that was never given texts keeps null, so a receiver can tell "no
    // text" from "empty text".
    CViewCommandRecord open(BookingView::OpenForm);
    EXPECT_EQ(open.Get()->textC, nullptr);
}

}  // namespace
