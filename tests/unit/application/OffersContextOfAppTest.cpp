// The offers windows' writes through their context: what each changes in the application and
// which notice it publishes.
#include "application/OffersContextOfApp.h"

#include <gtest/gtest.h>

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"
#include "offers/OfferRecord.h"
#include "platform/MessageRouter.h"
#include "support/TempHome.h"

namespace {

class OffersContextOfAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMessageRouter::Global().AttachToCurrentThread();
        CMessageRouter::Global().PumpPending();
    }
    void TearDown() override { CMessageRouter::Global().PumpPending(); }

    int CountNoticesOf(const std::function<void(IOffersContext&)>& write)
    {
        int notices = 0;
        const CNoticeSubscription counted =
            m_app.Notices().Subscribe(EAppNotice::ServiceCenterCountChanged, [&notices] { ++notices; });
        write(m_app.OffersContext());
        CMessageRouter::Global().PumpPending();
        return notices;
    }

    bool ReloadBit() const { return (m_app.Switches().m_dwSwitches & Switch0::ReloadServiceCenter) != 0; }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
};

TEST_F(OffersContextOfAppTest, OnlyAChangeOfTheServiceCentersOffersReloadsItsPageButEveryCountIsTold)
{
    EXPECT_EQ(CountNoticesOf([](IOffersContext& context) { context.AnnounceServiceCenterCount(); }), 1);
    EXPECT_FALSE(ReloadBit());
    EXPECT_EQ(CountNoticesOf([](IOffersContext& context) { context.MarkServiceCenterForReload(); }), 1);
    EXPECT_TRUE(ReloadBit());
    EXPECT_EQ(CountNoticesOf([](IOffersContext& context) { context.SetVacancySource(EVacancySource::Marketplace); }),
        0);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 2);
}

TEST_F(OffersContextOfAppTest, TheOfferOnItsWayToBookingKeepsNoVacancySessionOfAnEarlierOne)
{
    CBookingOfferData& booking = m_app.GetBookingOfferData();
    booking.SetFlightId(L"0f8fad5b-d9cb-469f-a165-70867728950e");
    booking.tourOperator = L"FTI";
    m_app.OffersContext().TakeOfferForFlightForm(L"VS-1", L"5001", L"25;25", CBookingOfferData::XmlSair);
    EXPECT_TRUE(booking.FlightId.IsEmpty());
    EXPECT_EQ(booking.VakanzSessionId, CString(L"VS-1"));
    EXPECT_EQ(booking.offerId, CString(L"5001"));
    EXPECT_EQ(booking.travellers, CString(L"25;25"));
    EXPECT_EQ(booking.xmlModus, CBookingOfferData::XmlSair);
    EXPECT_EQ(booking.tourOperator, CString(L"FTI")) << "the rest stays for a later export";

    COfferRecord offer;
    offer.vera = L"TUI";
    m_app.OffersContext().PrepareTripPageForComparedOffer(offer);
    EXPECT_EQ(booking.tourOperator, CString(L"TUI"));
    EXPECT_EQ(booking.createPaginar, 1);
    EXPECT_TRUE(booking.VakanzSessionId.IsEmpty());
}

}  // namespace
