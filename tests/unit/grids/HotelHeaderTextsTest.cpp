// The hotels grid's header row in the hotel and the object layout.

#include "grids/HotelHeaderTexts.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "grids/HotelColumns.h"
#include "platform/GridModel.h"

namespace {

TEST(HotelHeaderTexts, TheLayoutNamesItsColumnsAndThePriceItsCurrency)
{
    // Both the expected texts and the ones the header writer loads come from the source tree's
    // string files, so folder and language must be set before the first lookup.
    SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
    SetAppLanguage(AppLanguage::German);
    // Pairs with the same column and a different layout show that the flag picks the text: the
    // Name column is headed by the hotel text or by the object text.
    const struct
    {
        bool objects;
        int col;
        UINT text;
        UINT tip;
    } cases[] = {
        {false, HotelCol::Name, IDS_HOTEL_HEADER_HOTEL, IDS_HOTEL_TIP_HOTEL},
        {true, HotelCol::Name, IDS_HOTEL_HEADER_OBJECT, IDS_HOTEL_TIP_OBJECT},
        {false, HotelCol::TopOffer, IDS_HOTEL_HEADER_TOP_OFFER, IDS_HOTEL_TIP_TOP_OFFER},
        {true, HotelCol::TopOffer, IDS_HOTEL_HEADER_SERVICE, IDS_HOTEL_TIP_SERVICE},
        {false, HotelCol::Feature1, IDS_HOTEL_HEADER_CHILDREN, IDS_HOTEL_TIP_CHILDREN},
        {true, HotelCol::Feature4, IDS_HOTEL_HEADER_FIREPLACE, IDS_HOTEL_TIP_FIREPLACE},
    };
    for (const auto& c : cases) {
        // A fresh model for each case keeps a text written for the other layout from satisfying
        // the check.
        CGridModel model;
        model.SetColCount(HotelCol::Count - 1);
        WriteHotelHeaderTexts(model, c.objects, L"CHF");
        EXPECT_EQ(LoadAppText(c.text), model.GetValue(0, c.col)) << c.col << " " << c.objects;
        EXPECT_EQ(LoadAppText(c.tip), model.Cell(0, c.col).tooltip) << c.col << " " << c.objects;
        // Checked in every case, because the price column shows the currency passed in, whatever
        // the layout.
        EXPECT_EQ(L"CHF", model.GetValue(0, HotelCol::Price));
        EXPECT_EQ(EGridAlign::Right, model.Cell(0, HotelCol::Price).align);
    }
}

}  // namespace
