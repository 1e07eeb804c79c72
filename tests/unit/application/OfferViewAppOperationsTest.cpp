// The main window's named changes of the application: the full-hits toggle flips only its own
// bit and tells the new state; saved operator sets reach the model and the agency-sets switch,
// where the windows read them when they next show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "common/SwitchBits.h"
#include "platform/MessageRouter.h"
#include "support/TempHome.h"

namespace {

class OfferViewAppOperationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMessageRouter::Global().AttachToCurrentThread();
        CMessageRouter::Global().PumpPending();
    }
    void TearDown() override { CMessageRouter::Global().PumpPending(); }

    // The model knows ABC and DEF; neither is in a set.
    void LoadOperators()
    {
        std::wstring xml = L"<?xml version=\"1.0\"?><tourOperatorData><filterString>"
                           L"ABC,1,1,4;DEF,1,1,4;</filterString><list>";
        for (const wchar_t* code : {L"ABC", L"DEF"}) {
            xml += std::wstring(L"<tourOperatorSet><tourOperatorShort>") + code +
                L"</tourOperatorShort><tourOperatorLong>Name</tourOperatorLong></tourOperatorSet>";
        }
        ASSERT_TRUE(m_app.MutableReferenceData().m_vaModel.FromXml(CString(xml + L"</list></tourOperatorData>")));
    }

    int SetBitsOf(const wchar_t* code) const
    {
        const CTourOperatorEntry* entry = m_app.ReferenceData().m_vaModel.FindEntry(code);
        return entry != nullptr ? entry->nSetBits : -1;
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
};

TEST_F(OfferViewAppOperationsTest, TheFullHitsToggleFlipsOnlyItsOwnBitAndTellsTheNewState)
{
    // Its neighbours and the development switch, which the menu's status text reads.
    const DWORD others = Switch0::DevelopmentServers | Switch0::CarRental | Switch0::OneHotelSearch | Switch0::ExOffers;
    m_app.MutableSwitches().m_dwSwitches = others;
    m_app.MutableSwitches().m_dwSwitches2 = 0;
    EXPECT_TRUE(m_app.ToggleFullHitsOnly());
    EXPECT_EQ(m_app.Switches().m_dwSwitches, others | Switch0::FullHitsOnly);
    EXPECT_FALSE(m_app.ToggleFullHitsOnly());
    EXPECT_EQ(m_app.Switches().m_dwSwitches, others);
    EXPECT_EQ(m_app.Switches().m_dwSwitches2, 0u);
}

TEST_F(OfferViewAppOperationsTest, SavedOperatorSetsReachTheModelTheSwitchAndTheWindowsOnce)
{
    LoadOperators();
    const struct
    {
        const char* name;
        bool switchBefore;
        std::vector<CTourOperatorEntry> edited;
        bool switchAfter;
        int abcSets;
        int defSets;
    } cases[] = {
        {"first operator put in a set", false, {{L"ABC", {}, {}, {}, 0, 1}, {L"DEF", {}, {}, {}, 0, 0}}, true, 1, 0},
        {"sets changed, one still set", true, {{L"ABC", {}, {}, {}, 0, 0}, {L"DEF", {}, {}, {}, 0, 6}}, true, 0, 6},
        {"every operator taken out", true, {{L"ABC", {}, {}, {}, 0, 0}, {L"DEF", {}, {}, {}, 0, 0}}, false, 0, 0},
        {"nothing edited", true, {}, false, 0, 0},
    };
    // Bits on both sides of the agency-sets bit stay as they are.
    const DWORD neighbours = Switch1::OperatorSetMode | Switch1::AlternativeOffersOnce;
    for (const auto& c : cases) {
        DWORD& switches2 = m_app.MutableSwitches().m_dwSwitches2;
        switches2 = neighbours | (c.switchBefore ? Switch1::AgencyOperatorSets : 0);
        m_app.ApplyOperatorSets(c.edited);
        EXPECT_EQ(SetBitsOf(L"ABC"), c.abcSets) << c.name;
        EXPECT_EQ(SetBitsOf(L"DEF"), c.defSets) << c.name;
        EXPECT_EQ(m_app.Switches().m_dwSwitches2, neighbours | (c.switchAfter ? Switch1::AgencyOperatorSets : 0))
            << c.name;
    }
}

}  // namespace
