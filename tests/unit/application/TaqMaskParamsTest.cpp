// What the TAQ booking mask is told of the agent's search: the chosen region, hotel and offer rows.
#include "application/TaqMaskParams.h"

#include <gtest/gtest.h>

namespace {

STaqGridCells AllGrids()
{
    STaqGridCells cells;
    cells.hasRegions = true;
    cells.region = L"Mallorca";
    cells.travelDestination = L"Playa de Palma";
    cells.hasHotels = true;
    cells.hotelName = L"Hotel Sol & Mar";
    cells.productCode = L"PMI123";
    cells.hasOffers = true;
    cells.serviceFlags = L"128";
    cells.exclusive = L"X1";
    return cells;
}

TEST(TaqMaskParams, TheChosenRowsFollowTheMaskAddress)
{
    const std::wstring regions = L"&Region=Mallorca&TravelDestination=Playa+de+Palma";
    const struct
    {
        const char* what;
        STaqGridCells cells;
        int port;
        bool france;
        std::wstring expected;
    } cases[] = {
        {"package in Germany", AllGrids(), 654, false, regions + L"&hotelName=Hotel+Sol+%26+Mar"},
        {"package in France: promotion and exclusive mark", AllGrids(), 654, true,
            regions + L"&hotelName=Hotel+Sol+%26+Mar&PromotionCode=1&exclu=X1"},
        {"holiday homes name their product first", AllGrids(), 655, false,
            regions + L"&productCodeVEQ=PMI123&hotelName=Hotel+Sol+%26+Mar"},
        {"charter has no hotel", AllGrids(), 652, false, regions},
        {"no grids, nothing", STaqGridCells{}, 654, true, L""},
        {"a France offer without promotion bit or mark",
            [] {
                STaqGridCells cells = AllGrids();
                cells.serviceFlags = L"127";
                cells.exclusive.Empty();
                return cells;
            }(),
            654, true, regions + L"&hotelName=Hotel+Sol+%26+Mar"},
        {"an exclusive mark is escaped like every other value",
            [] {
                STaqGridCells cells = AllGrids();
                cells.serviceFlags.Empty();
                cells.exclusive = L"a&b=c";
                return cells;
            }(),
            654, true, regions + L"&hotelName=Hotel+Sol+%26+Mar&exclu=a%26b%3Dc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTaqMaskParams::Build(c.cells, c.port, c.france).Std(), c.expected) << c.what;
}

}  // namespace
