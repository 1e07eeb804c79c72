// The offers grid's header row: captions that follow the travel type, the price column headed by
// the currency, and the columns the result bits and the market show.

#include "grids/OfferHeaderTexts.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/OfferColumns.h"
#include "grids/OffersAnswer.h"
#include "platform/GridModel.h"

namespace {

using namespace OfferCol;

// The captions and tooltips come from the string files, so folder and language are set before each
// test, and the expected texts are the German ones.
class OfferHeaderTextsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(OfferHeaderTextsTest, CaptionsFollowTheTravelType)
{
    // The same column changes its caption with the travel type: Room reads Zimmer for a package
    // and Objektart for a holiday home. With the same bits, Status reads F for a charter flight
    // and F H for a package.
    const struct
    {
        int col;
        int travelType;
        int bits;
        const wchar_t* caption;
    } cases[] = {
        {Status, TravelType::Charter, 0x2, L"F"}, {Status, TravelType::Package, 0x2, L"F H"},
        {Status, TravelType::HotelOnly, 0, L"H"}, {Status, TravelType::HolidayHome, 0, L"O"},
        {Date, TravelType::Charter, 0, L"Datum-Hin"}, {Date, TravelType::Package, 0, L"Datum"},
        {Room, TravelType::Package, 0, L"Zimmer"}, {Room, TravelType::HolidayHome, 0, L"Objektart"},
        {To, TravelType::Package, 0, L"Ziel"},
        {Price, TravelType::Package, 0, L""},  // the currency, written with the others
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.caption, OfferHeaderCaption(c.col, c.travelType, c.bits)) << c.col << " " << c.travelType;
}

TEST_F(OfferHeaderTextsTest, TheHeaderRowHoldsCaptionsTooltipsAndTheCurrency)
{
    CGridModel model;
    // Last is itself a column that is read below, so the count passed here is the index of the
    // last column and not one more.
    model.SetColCount(Last);
    WriteOfferHeaderTexts(model, TravelType::HolidayHome, 0, L"\u00A3");
    // The caption function leaves Price empty; its header is the currency passed in, while its
    // tooltip still follows the travel type.
    EXPECT_EQ(L"\u00A3", model.GetValue(0, Price));
    EXPECT_EQ(L"Preis pro Objekt (sortieren)", model.Cell(0, Price).tooltip);
    EXPECT_EQ(L"O", model.GetValue(0, Status));
    EXPECT_EQ(L"Objektart", model.GetValue(0, Room));
    EXPECT_EQ(L"Objektart (sortieren)", model.Cell(0, Room).tooltip);
    EXPECT_EQ(L"TS", model.GetValue(0, DepartureSeconds));
    EXPECT_EQ(L"zfilter", model.GetValue(0, Last));
    // A column can have no tooltip, which reads as an empty text.
    EXPECT_EQ(L"", model.Cell(0, Promotion).tooltip);
}

TEST_F(OfferHeaderTextsTest, ResultBitsAndTheMarketDecideTheColumnsShown)
{
    // Looks up the column's entry in the list of column and hidden flag. A column without an entry
    // fails the test, and the result is then false; the check before the access keeps the end
    // iterator from being read.
    auto hidden = [](int bits, const wchar_t* market, bool bookedOut, int col) {
        const auto columns = OfferColumnsHidden(bits, market, bookedOut);
        const auto found =
            std::find_if(columns.begin(), columns.end(), [col](const auto& entry) { return entry.first == col; });
        EXPECT_NE(columns.end(), found) << col;
        return found != columns.end() && found->second;
    };
    // Most columns depend on a result bit alone. Transfer needs its bit and the right market: 0x20
    // shows it for DE but not for FR or GB. Promotion ignores the bits here and is shown for FR
    // only.
    const struct
    {
        int bits;
        const wchar_t* market;
        int col;
        bool hidden;
    } cases[] = {
        {0x3E2, L"DE", From, false},
        {0x0, L"DE", From, true},
        {0x0, L"DE", To, true},
        {0x40, L"DE", SeaView, false},
        {0x80, L"DE", Room, false},
        {0x0, L"DE", Board, true},
        {0x200, L"DE", ReturnDate, false},
        {0x0, L"DE", OfferKind, true},
        {0x20, L"DE", Transfer, false},
        {0x20, L"FR", Transfer, true},
        {0x20, L"GB", Transfer, true},
        {0x0, L"FR", Promotion, false},
        {0x0, L"DE", Promotion, true},
        {0x0, L"GB", Promotion, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.hidden, hidden(c.bits, c.market, true, c.col)) << c.bits << " " << c.market << " " << c.col;
    // With no result bits set, the Status column is decided by the booked-out flag alone, which is
    // why the loop above passes the same flag for every case.
    EXPECT_TRUE(hidden(0, L"DE", false, Status));
    EXPECT_FALSE(hidden(0, L"DE", true, Status));
}

}  // namespace
