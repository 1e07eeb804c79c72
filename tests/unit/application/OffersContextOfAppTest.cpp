// The offers windows' writes through their context: what each changes in the application and
// which notice it publishes.
#include "application/OffersContextOfApp.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/SearchContext.h"
#include "common/SwitchBits.h"
#include "net/LoginView.h"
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

TEST_F(OffersContextOfAppTest, TheVacancySourceIsKeptWithoutANotice)
{
    EXPECT_EQ(
        CountNoticesOf([](IOffersContext& context) { context.SetVacancySource(EVacancySource::Marketplace); }), 0);
    EXPECT_EQ(m_app.Switches().m_nVacancySource, 2);
}

// Every count the server tells is kept and told once, the unchanged count of a transfer refused
// at the limit too; the windows read the kept count when the notice arrives.
TEST_F(OffersContextOfAppTest, EveryToldServiceCenterCountIsKeptAndToldOnce)
{
    const struct
    {
        const char* name;
        std::function<void(COfferViewApp&)> tell;
        int count;
        bool reload;
    } cases[] = {
        {"offers taken", [](COfferViewApp& app) { app.OffersContext().MarkServiceCenterForReload(3); }, 3, true},
        {"limit reached", [](COfferViewApp& app) { app.OffersContext().AnnounceServiceCenterCount(3); }, 3, false},
        {"the same count again", [](COfferViewApp& app) { app.SetServiceCenterCount(3); }, 3, false},
        {"all removed", [](COfferViewApp& app) { app.OffersContext().MarkServiceCenterForReload(0); }, 0, true},
        {"a page's count", [](COfferViewApp& app) { app.SearchContext().SetServiceCenterCount(7); }, 7, false},
    };
    for (const auto& c : cases) {
        m_app.MutableSwitches().m_dwSwitches &= ~Switch0::ReloadServiceCenter;
        std::vector<int> seen;
        const CNoticeSubscription counted = m_app.Notices().Subscribe(
            EAppNotice::ServiceCenterCountChanged, [&] { seen.push_back(m_app.ServiceCenterCount()); });
        c.tell(m_app);
        CMessageRouter::Global().PumpPending();
        EXPECT_EQ(seen, std::vector<int>{c.count}) << c.name;
        EXPECT_EQ(m_app.OffersContext().ServiceCenterCount(), c.count) << c.name;
        EXPECT_EQ(m_app.SearchContext().ServiceCenterCount(), c.count) << c.name;
        EXPECT_EQ(ReloadBit(), c.reload) << c.name;
    }
}

// The login's count names the ServiceCenter tab as the tab is made: it is kept, and no count
// notice follows that would name the tab anew.
TEST_F(OffersContextOfAppTest, TheLoginsCountIsKeptWithoutACountNotice)
{
    m_app.SetServiceCenterCount(2);
    CMessageRouter::Global().PumpPending();
    int countNotices = 0;
    const CNoticeSubscription counted =
        m_app.Notices().Subscribe(EAppNotice::ServiceCenterCountChanged, [&] { ++countNotices; });
    SLoginResult result;
    result.serviceCenterCount = 9;
    m_app.HandelLogin(result);
    CMessageRouter::Global().PumpPending();
    EXPECT_EQ(m_app.ServiceCenterCount(), 9);
    EXPECT_EQ(countNotices, 0);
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
