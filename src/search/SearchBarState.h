#pragma once

// What a main search bar keeps besides the values of its controls: the travel-type code, the
// keys of the rows chosen in the grid chain, the hand-over identifiers waiting for the next
// search, the hotel filters and tag choices. The parameter builder and the chain read and
// change it; the bar copies it to and from a tab's ODDLGDATA.

#include <set>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ErwHotelSucheData.h"

// The chosen hotel and holiday-home attributes (the attribute dialogs, the feature checks).
struct SHotelAttributeWords
{
    DWORD nHotelBit = 0, nHotelBit2 = 0, nHotelBit3 = 0;
    DWORD nWellBit1 = 0, nWellBit2 = 0, nWellBit3 = 0, nWellBit4 = 0, nWellBit5 = 0;
    int nAktiveAttribs = 0;
    DWORD nObjektBit = 0;
    int nAktiveAttribsFewo = 0;

    friend bool operator==(const SHotelAttributeWords&, const SHotelAttributeWords&) = default;
};

struct SSearchBarState
{
    // Travel type: the number changes first, the text after ShowTravelType (the rules of a
    // travel-type change read the old text).
    int nPort = 654;
    CString strPort = L"654";

    // Grid chain.
    CString strSelectedRegion;  // key of the chosen region row
    CString strRegionName;
    CString strCountryRef;     // "Laender_Ref_ID" of the chosen region or hotel
    CString strSelectedHotel;  // key of the chosen hotel row
    CString strHotelCaption;
    CString strSelectedOffer;  // key of a chosen offer
    long long nOfferDate = 0;  // seconds since 1970; 0 none
    int nOfferDuration = 0;
    int nShowAll = 1;

    // Hand-overs and type-ahead choices waiting for the next search.
    CString strLastPersons;    // "personen=25;25;8;" of the last hotels or offers search
    int nPendingIffHotel = 0;  // the LC2IFF lookup's hotel
    CString strPendingIffHotelName;
    CString strPendingIffFilter;
    CString strPendingIffPlace;
    CString strPendingDestination;  // "&DLC=..." for the next regions search only
    CString strLastSetText;         // the text last put into (or asked for) a type-ahead field

    // Hotel filters.
    SHotelAttributeWords attributes;
    CErwHotelSucheData erwHotelSuche;
    std::set<DWORD> selectedHotelTags;
    DWORD selectedAgencyTag = 0;
};
