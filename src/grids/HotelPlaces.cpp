/*
 * Keeps the state behind the place drop-down: the known places, the chosen name, the map selection
 * and a filter flag. The chosen name doubles as the mode, since it is compared with the captions
 * for all places and for the map selection. Choose and ChooseOnMap set this state, and
 * RequestPiece turns it into a piece of the search request.
 */
#include "grids/HotelPlaces.h"

#include <cwchar>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"

// The name starts empty; Clear or ResetName puts the caption for all places into it.
CHotelPlaces::CHotelPlaces() = default;

void CHotelPlaces::TakePlaces(std::vector<SHotelPlace> places)
{
    m_places = std::move(places);
}

// The places and their IFF list stay, so the drop-down can still offer them.
void CHotelPlaces::Clear()
{
    ResetName();
    m_filtered = false;
    m_mapPlaces.Empty();
}

void CHotelPlaces::ResetName()
{
    m_name = LoadAppText(IDS_HOTEL_ALL_PLACES);
}

bool CHotelPlaces::ShowsAllPlaces() const
{
    return m_name == LoadAppText(IDS_HOTEL_ALL_PLACES);
}

CString CHotelPlaces::UpdateChoices()
{
    CString choices = LoadAppText(IDS_HOTEL_ALL_PLACES);
    if (!m_mapPlaces.IsEmpty())
        choices += L"\n" + LoadAppText(IDS_HOTEL_MAP_SELECTION);
    for (const SHotelPlace& place : m_places)
        choices += L"\n" + place.strName;
    // The IFF list is rebuilt only here, so it follows a new place list once the entries are
    // updated. IFFs 12 and 34 give "12;34".
    m_iffList = PlaceIffList(m_places);
    return choices;
}

void CHotelPlaces::Choose(const CString& text)
{
    m_filtered = text != LoadAppText(IDS_HOTEL_ALL_PLACES);
    m_name = text;
}

CString CHotelPlaces::ChooseOnMap(const CString& list)
{
    const bool single = list.Find(L';') < 0;
    const CString mapSelection = LoadAppText(IDS_HOTEL_MAP_SELECTION);
    m_mapPlaces.Empty();
    CString choices = LoadAppText(IDS_HOTEL_ALL_PLACES) + L"\n" + mapSelection;
    m_name = mapSelection;
    if (single && !m_places.empty()) {
        const int wanted = static_cast<int>(std::wcstol(list.GetString(), nullptr, 10));
        for (const SHotelPlace& place : m_places) {
            if (place.nIff == wanted) {
                m_filtered = true;
                m_name = place.strName;
                // A marker for "found in the list" that does not outlive this call: the check
                // below empties it again. The loop runs on after a match because it also collects
                // the entries.
                m_mapPlaces = L"-1";
            }
            choices += L"\n" + place.strName;
        }
    }
    if (!m_mapPlaces.IsEmpty()) {
        // One known place: the search sends it by its name.
        m_mapPlaces.Empty();
    } else {
        m_mapPlaces = list;
        m_filtered = true;
    }
    return choices;
}

// Not const: sending a place by name drops a map selection left from before, and with it the
// drop-down's map entry at the next update.
CString CHotelPlaces::RequestPiece()
{
    if (!m_filtered)
        return {};
    if (m_name == LoadAppText(IDS_HOTEL_MAP_SELECTION))
        return L"&IFFOrt=" + m_mapPlaces;
    m_mapPlaces.Empty();
    return PlaceNamePiece(m_name);
}

int CHotelPlaces::SelectedPlaceIff(const CString* currentRowPlace) const
{
    CString name;
    if (currentRowPlace != nullptr) {
        name = *currentRowPlace;
    } else {
        name = m_name;
        if (ShowsAllPlaces())
            return m_places.size() == 1 ? m_places.front().nIff : 0;
    }
    // A map selection's caption normally matches no place and so ends in 0. Of two places with the
    // same name the first one counts.
    for (const SHotelPlace& place : m_places) {
        if (place.strName == name)
            return place.nIff;
    }
    return 0;
}
