#pragma once

// The place drop-down of the hotels grid: the places of the region from the last complete
// answer, the place or the map selection the agent chose, the drop-down's entries and what the
// next hotels search sends of the choice.

#include <vector>

#include "grids/HotelsAnswer.h"
#include "platform/CString.h"

class CHotelPlaces
{
public:
    CHotelPlaces();

    // The place list of a complete answer.
    void TakePlaces(std::vector<SHotelPlace> places);
    // No place chosen, no map selection.
    void Clear();
    // The chosen name back to all places (the filter and a map selection stay).
    void ResetName();

    // The drop-down's entries: all places, the map selection while one is set, then the places.
    CString UpdateChoices();
    // The agent chose a drop-down entry.
    void Choose(const CString& text);
    // The agent chose places on the map (IFFs joined with ';'); returns the drop-down's entries.
    // A single place the list knows is sent by its name.
    CString ChooseOnMap(const CString& list);
    // The place part of the next hotels request ("" without a place filter).
    CString RequestPiece();
    // The IFF of the current row's place (`currentRowPlace`, null without a current row), else
    // of the chosen place; the only place when all are shown; 0 for none.
    int SelectedPlaceIff(const CString* currentRowPlace) const;

    const std::vector<SHotelPlace>& Places() const { return m_places; }
    const CString& Name() const { return m_name; }
    const CString& MapPlaces() const { return m_mapPlaces; }
    const CString& IffList() const { return m_iffList; }
    bool Filtered() const { return m_filtered; }
    // No place is chosen: the header shows its caption.
    bool ShowsAllPlaces() const;

private:
    std::vector<SHotelPlace> m_places;
    CString m_name;
    CString m_mapPlaces;
    CString m_iffList;
    bool m_filtered = false;
};
