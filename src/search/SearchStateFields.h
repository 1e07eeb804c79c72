#pragma once

// What a search form keeps of the main bar's state, field by field, in both directions: the
// bar's state (SSearchBarState) into a customer tab's ODDLGDATA when the tab is left, and back
// when it is selected again. One table, so that a field added to one side cannot be forgotten
// on the way back.

#include <type_traits>

#include "search/ODDLGDATA.h"
#include "search/SearchBarState.h"

// Calls `link(dataField, stateField)` for every field the two keep alike; either side may be
// const. The form's controls and the travel-type code are not here: they go through the form.
template <class Data, class State, class Link> void ForEachSearchStateField(Data& data, State& state, Link&& link)
{
    static_assert(std::is_same_v<std::remove_const_t<Data>, ODDLGDATA>);
    static_assert(std::is_same_v<std::remove_const_t<State>, SSearchBarState>);
    link(data.strIndex1, state.strSelectedRegion);
    link(data.strIndex2, state.strSelectedHotel);
    link(data.strRef, state.strCountryRef);
    link(data.strDLC, state.strSelectedOffer);
    link(data.nDate, state.nOfferDate);
    link(data.nMemberDauer, state.nOfferDuration);
    link(data.strVRort, state.strPort);
    link(data.erwHotelSuche, state.erwHotelSuche);
    link(data.strRegionName, state.strRegionName);
    link(data.strHotelCaption, state.strHotelCaption);
    link(data.strLastPersons, state.strLastPersons);
    link(data.nPendingIffHotel, state.nPendingIffHotel);
    link(data.strPendingIffHotelName, state.strPendingIffHotelName);
    link(data.strPendingIffFilter, state.strPendingIffFilter);
    link(data.strPendingIffPlace, state.strPendingIffPlace);
    link(data.strPendingDestination, state.strPendingDestination);
    link(data.selectedHotelTags, state.selectedHotelTags);
    link(data.selectedAgencyTag, state.selectedAgencyTag);
    link(data.nHotelBit, state.attributes.nHotelBit);
    link(data.nHotelBit2, state.attributes.nHotelBit2);
    link(data.nHotelBit3, state.attributes.nHotelBit3);
    link(data.nWellBit1, state.attributes.nWellBit1);
    link(data.nWellBit2, state.attributes.nWellBit2);
    link(data.nWellBit3, state.attributes.nWellBit3);
    link(data.nWellBit4, state.attributes.nWellBit4);
    link(data.nWellBit5, state.attributes.nWellBit5);
    link(data.nAktiveAttribs, state.attributes.nAktiveAttribs);
    link(data.nObjektBit, state.attributes.nObjektBit);
    link(data.nAktiveAttribsFewo, state.attributes.nAktiveAttribsFewo);
}

// The state into the data.
inline void CopySearchStateTo(ODDLGDATA& data, const SSearchBarState& state)
{
    ForEachSearchStateField(
        data, state, [](auto& to, const auto& from) { to = static_cast<std::remove_reference_t<decltype(to)>>(from); });
}

// The data into the state.
inline void CopySearchStateFrom(const ODDLGDATA& data, SSearchBarState& state)
{
    ForEachSearchStateField(
        data, state, [](const auto& from, auto& to) { to = static_cast<std::remove_reference_t<decltype(to)>>(from); });
}
