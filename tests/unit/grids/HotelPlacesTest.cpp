// The hotels grid's place choice: the drop-down's entries, a place or a map selection, and what
// the next hotels search sends of it.

#include "grids/HotelPlaces.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"

namespace {

// Each test starts with two known places, 501 and 502, and nothing chosen. Other numbers used
// below, such as 777 and 999, are places the list does not know.
class HotelPlacesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        m_places.Clear();
        m_places.TakePlaces({{501, L"Playa de Palma"}, {502, L"Cala d'Or"}});
    }

    CHotelPlaces m_places;
    const CString m_all = LoadAppText(IDS_HOTEL_ALL_PLACES);
    const CString m_map = LoadAppText(IDS_HOTEL_MAP_SELECTION);
};

TEST_F(HotelPlacesTest, AChosenPlaceFiltersByItsNameUntilAllAreChosenAgain)
{
    // The entries come as one text separated by line feeds: the entry for all places first, then
    // the places in the order they were taken.
    EXPECT_EQ(m_all + L"\nPlaya de Palma\nCala d'Or", m_places.UpdateChoices());
    EXPECT_EQ(L"501;502", m_places.IffList());
    EXPECT_TRUE(m_places.ShowsAllPlaces());
    EXPECT_EQ(L"", m_places.RequestPiece());
    EXPECT_EQ(0, m_places.SelectedPlaceIff(nullptr)) << "two places, none chosen";

    m_places.Choose(L"Cala d'Or");
    EXPECT_TRUE(m_places.Filtered());
    EXPECT_FALSE(m_places.ShowsAllPlaces());
    EXPECT_EQ(PlaceNamePiece(L"Cala d'Or"), m_places.RequestPiece());
    EXPECT_EQ(502, m_places.SelectedPlaceIff(nullptr));
    const CString rowPlace = L"Playa de Palma";
    // The row's place wins over the chosen one: Cala d'Or is still chosen here, yet the answer is
    // 501.
    EXPECT_EQ(501, m_places.SelectedPlaceIff(&rowPlace)) << "the current row's place first";

    m_places.Choose(m_all);
    EXPECT_FALSE(m_places.Filtered());
    EXPECT_EQ(L"", m_places.RequestPiece());

    m_places.TakePlaces({{501, L"Playa de Palma"}});
    EXPECT_EQ(501, m_places.SelectedPlaceIff(nullptr)) << "the only place";
}

TEST_F(HotelPlacesTest, AMapSelectionIsSentByItsIffsAndASingleKnownPlaceByItsName)
{
    // Two numbers make a real map selection, which is sent as they were passed in, the unknown 777
    // included. The returned entries leave out the single places until UpdateChoices lists them
    // again.
    EXPECT_EQ(m_all + L"\n" + m_map, m_places.ChooseOnMap(L"501;777"));
    EXPECT_EQ(m_map, m_places.Name());
    EXPECT_TRUE(m_places.Filtered());
    EXPECT_EQ(L"&IFFOrt=501;777", m_places.RequestPiece());
    EXPECT_EQ(m_all + L"\n" + m_map + L"\nPlaya de Palma\nCala d'Or", m_places.UpdateChoices());

    // One known number is turned into an ordinary choice of that place: its name is selected, the
    // map list becomes empty and the request filters by name. The returned entries contain the
    // places this time, so the selected name is among them.
    EXPECT_EQ(m_all + L"\n" + m_map + L"\nPlaya de Palma\nCala d'Or", m_places.ChooseOnMap(L"502"));
    EXPECT_EQ(L"Cala d'Or", m_places.Name());
    EXPECT_EQ(L"", m_places.MapPlaces());
    EXPECT_EQ(PlaceNamePiece(L"Cala d'Or"), m_places.RequestPiece());

    m_places.ChooseOnMap(L"999");  // a single place the list does not know
    EXPECT_EQ(m_map, m_places.Name());
    EXPECT_EQ(L"&IFFOrt=999", m_places.RequestPiece());

    // Clearing must also drop the map selection left by the unknown 999, or the next search would
    // still be filtered.
    m_places.Clear();
    EXPECT_FALSE(m_places.Filtered());
    EXPECT_TRUE(m_places.ShowsAllPlaces());
    EXPECT_EQ(L"", m_places.MapPlaces());
}

}  // namespace
