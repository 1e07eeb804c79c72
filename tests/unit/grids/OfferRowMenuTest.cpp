// The offers grid's row menu: which entries a right click shows for the selection, the travel
// type, the agency and its switches, and which of them are disabled.

#include "grids/OfferRowMenu.h"

#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "common/SwitchBits.h"
#include "grids/OfferColumns.h"
#include "grids/OffersAnswer.h"
#include "net/SessionContext.h"

namespace {

using M = SOfferMenuCommands;

// SetUp describes one selected package offer of the German market, with no features or switches
// set. Each test changes only the parts of m_state it is about, and the menu is built anew from
// that state at every call, so changes within a test add up.
class OfferRowMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The state only points to the session, so both are members of the fixture and live
        // equally long.
        m_state.session = &m_session;
        m_state.market = L"DE";
        m_state.travelType = TravelType::Package;
        m_state.selectedRows = 1;
        m_state.col = OfferCol::Operator;
        m_state.shownOperator = L"TUI";
        m_state.sentOperator = L"TUI";
        m_state.bookingId = L"4001";
        m_state.cellValue = L"TUI";
    }

    // The commands in their order, 0 for a separator.
    std::vector<int> Commands() const
    {
        std::vector<int> commands;
        for (const SOfferMenuEntry& entry : OfferRowMenuEntries(m_state))
            commands.push_back(entry.command);
        return commands;
    }

    // A missing entry is reported as a failure of its own; otherwise the false returned for it
    // would satisfy a check that expects a disabled entry.
    bool Enabled(int command) const
    {
        for (const SOfferMenuEntry& entry : OfferRowMenuEntries(m_state))
            if (entry.command == command)
                return entry.enabled;
        ADD_FAILURE() << "no entry " << command;
        return false;
    }

    CSessionContext m_session;
    SOfferMenuState m_state;
};

TEST_F(OfferRowMenuTest, OneRowOffersItsCatalogueAndAirportInfoByTravelType)
{
    // The catalogue brings a separator with it, the airport information does not. A charter offer
    // has only the airport information, hotel and holiday home only the catalogue, and a package
    // has both.
    const struct
    {
        int travelType;
        std::vector<int> commands;
    } cases[] = {
        {TravelType::Package, {0, M::MenuCatalogue, M::MenuAirportInfo}},
        {TravelType::Charter, {M::MenuAirportInfo}},
        {TravelType::HotelOnly, {0, M::MenuCatalogue}},
        {TravelType::HolidayHome, {0, M::MenuCatalogue}},
    };
    for (const auto& c : cases) {
        m_state.travelType = c.travelType;
        EXPECT_EQ(c.commands, Commands()) << c.travelType;
    }
    // The travel type is still that of the loop's last case; with two rows its catalogue entry
    // goes, and the separator with it.
    m_state.selectedRows = 2;
    EXPECT_EQ(std::vector<int>{}, Commands()) << "nothing of a single offer for two rows";
}

TEST_F(OfferRowMenuTest, TheServiceCenterEntriesFollowTheMarksAndTheSelection)
{
    m_state.features = Feature0::ServiceCenter;
    // Three rows keep the entries for a single offer out of the expected list.
    m_state.selectedRows = 3;
    EXPECT_EQ(
        (std::vector<int>{M::MenuServiceCenter, M::MenuServiceCenterMark, M::MenuServiceCenterUnmark}), Commands());
    EXPECT_TRUE(Enabled(M::MenuServiceCenterMark));
    EXPECT_FALSE(Enabled(M::MenuServiceCenterUnmark)) << "nothing marked";
    // Removing marks is in the menu either way; the switch only decides whether it is enabled.
    m_state.switches = Switch0::ServiceCenterMarks;
    EXPECT_TRUE(Enabled(M::MenuServiceCenterUnmark));

    m_state.selectedRows = 6;
    EXPECT_FALSE(Enabled(M::MenuServiceCenterMark)) << "at most five";
    const std::vector<SOfferMenuEntry> entries = OfferRowMenuEntries(m_state);
    // Beyond five rows the mark entry stays in its place, disabled, and its text gives the limit
    // as the reason.
    EXPECT_EQ(LoadAppText(IDS_MENU_SC_MAX5), entries[1].text);

    // The UK market has the ServiceCenter without the feature, and no removal of marks.
    m_state.features = 0;
    // The market switch takes the place of the feature just cleared, and the entry for removing
    // marks is absent here, not merely disabled.
    m_state.switches2 = Switch1::MarketUk;
    m_state.selectedRows = 2;
    EXPECT_EQ((std::vector<int>{M::MenuServiceCenter, M::MenuServiceCenterMark}), Commands());
}

TEST_F(OfferRowMenuTest, TheCopyEntriesNameTheirValueWithItsAmpersandsShown)
{
    m_state.selectedRows = 3;
    m_state.col = OfferCol::BookingId;
    m_state.bookingId = L"A&B";
    // The first entry is the separator, so the copy entry is at index 1.
    const std::vector<SOfferMenuEntry> entries = OfferRowMenuEntries(m_state);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(M::MenuCopyBookingId, entries[1].command);
    // A single ampersand in a Windows menu text underlines the next character; doubled, it is
    // shown as one.
    EXPECT_EQ(L"BuchungsID 'A&&B' in die Zwischenablage kopieren", entries[1].text);

    // Another column's value only for the KL agency, and only when it has one.
    m_state.col = OfferCol::Operator;
    EXPECT_EQ(std::vector<int>{}, Commands());
    m_state.agencyName = L"KL";
    EXPECT_EQ((std::vector<int>{0, M::MenuCopyValue}), Commands());
    m_state.cellValue.Empty();
    EXPECT_EQ(std::vector<int>{}, Commands());

    // The agency is still KL and the cell still empty, so both entries come from the switches
    // alone, and without a separator.
    m_state.switches = Switch0::GridToClipboard | Switch0::CopyOfferParams;
    EXPECT_EQ((std::vector<int>{M::MenuCopyGrid, M::MenuCopyOffer}), Commands()) << "for any selection";
}

TEST_F(OfferRowMenuTest, OperatorsAndFeaturesAddTheirEntries)
{
    // A shown operator that differs from the sent one adds the alternatives only for KL; the
    // marketplace takes the price comparison away. The rental car comes with its own separator.
    const struct
    {
        const wchar_t* shown;
        const wchar_t* sent;
        const wchar_t* agency;
        DWORD features;
        DWORD switches;
        DWORD switches2;
        bool marketplace;
        std::vector<int> before;  // the entries before the catalogue's separator
    } cases[] = {
        {L"BUY", L"BUY", L"", 0, 0, 0, false, {M::MenuBuy}},
        {L"SPT", L"SPT", L"", 0, 0, 0, false, {M::MenuSpecialTours}},
        {L"TUI", L"TUI-X", L"KL", 0, 0, 0, false, {M::MenuAlternatives}},
        {L"TUI", L"TUI-X", L"", 0, 0, 0, false, {}},
        {L"TUI", L"TUI", L"", Feature0::PriceComparison, 0, 0, false, {M::MenuPriceComparison}},
        {L"TUI", L"TUI", L"", Feature0::PriceComparison, 0, 0, true, {}},
        {L"TUI", L"TUI", L"", 0, Switch0::CarRental, 0, false, {0, M::MenuRentalCar}},
    };
    for (const auto& c : cases) {
        m_state.shownOperator = c.shown;
        m_state.sentOperator = c.sent;
        m_state.agencyName = c.agency;
        m_state.features = c.features;
        m_state.switches = c.switches;
        m_state.switches2 = c.switches2;
        m_state.marketplace = c.marketplace;
        // With a value in the cell, the KL case would also get the entry for copying it.
        m_state.cellValue.Empty();
        std::vector<int> expected = c.before;
        // One package offer always ends with these three here, so a case lists only what comes
        // before them.
        for (int command : {0, int(M::MenuCatalogue), int(M::MenuAirportInfo)})
            expected.push_back(command);
        EXPECT_EQ(expected, Commands()) << c.shown << " " << c.sent << " " << c.features;
    }

    m_state.features = Feature0::OfferAdmin;
    // The last case left the car rental switch set, which would add its entry here.
    m_state.switches = 0;
    m_state.switches2 = Switch1::RevealPricing;
    // Administration and price calculation follow the catalogue and airport entries, each after a
    // separator of its own.
    EXPECT_EQ((std::vector<int>{0, M::MenuCatalogue, M::MenuAirportInfo, 0, M::MenuAdmin, 0, M::MenuPriceCalculation}),
        Commands());
}

}  // namespace
