#pragma once

// The whole state of one search form as a plain value. Search bars read their controls into it
// and fill them from it, the main frame carries it across bar switches and customer tabs, the
// hand-overs from the market place and the desk build one, and copy and paste move it through
// the clipboard in its JSON form (toJSON / fromJSON).
//
// Fixed-width texts keep at most their width minus one characters (see FixedText). Travel-type
// codes in `strVRort`: 650 last minute, 651 package, 654 both (the default), 652 charter flight,
// 653 hotel only, 655 holiday homes, 657 cruise, 658 family, 666 one-way flight, 667 scheduled
// flight, 777 city trips; an empty code marks a record that carries no form.

#include <json/json.h>

#include <set>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/ErwHotelSucheData.h"
#include "search/FixedText.h"

class ODDLGDATA
{
public:
    int nStars = 0;                                              // 0 any, 1 three stars, 2 four, 3 five and more
    int nZimmer = 0;                                             // index of the room or bedroom list
    int nVerpf = 0;                                              // index of the board or holiday-home type list
    int nErw = 0;                                                // number of adults minus 1
    int nKinder0 = 0, nKinder1 = 0, nKinder2 = 0, nKinder3 = 0;  // child ages, 0 = no child
    int nFlags = 0;  // the four feature boxes of the hotel form, bits 0x1 to 0x8
    int nHotelBit = 0;
    int nWellBit1 = 0, nWellBit2 = 0, nWellBit3 = 0, nWellBit4 = 0, nWellBit5 = 0;
    int nAktiveAttribs = 0;
    int nObjektBit = 0;
    int nAktiveAttribsFewo = 0;
    int nHotelBit2 = 0, nHotelBit3 = 0;
    int nWAttribute = 0;   // the main bar's attribute check box
    int nWKorbCount = 0;   // carried between form and record; no control shows it
    int nOWTyp = 2;        // one-way search: 1 two legs, 2 one leg
    int nSelTransfer = 0;  // bit of the chosen transfer entry; 0x8 = "Zug zum Flug"
    int nVABit = 0;        // 0x1-0x4 VA sets, 0x8 set mode, 0x10 va-mix, 0x20 xva
    FixedText<16> strDateHin;
    FixedText<16> strDateRue;
    FixedText<64> strVA;
    FixedText<8> strPreis;
    FixedText<4> strDLC2;
    FixedText<4> strDLC3;
    FixedText<4> strDLC4;
    int nDate = 0;  // chosen offer's date, low 32 bits of seconds since 1970; 0 none
    int nDauer = 0;
    int nDauerTo = 0;
    int nMemberDauer = 0;
    CString strIndex1;  // key of the chosen region
    CString strIndex2;  // key of the chosen hotel
    CString strRef;     // country reference id of the chosen region
    CString strDLC;     // main bar: offer key of the chosen row; one-way: outbound departure airports
    CString strVRort;   // travel-type code as decimal text
    CString strHBSuche;
    CString strAb;
    CString strZiel;
    CString strHot;
    CString strOrt;
    CErwHotelSucheData erwHotelSuche;

    // What the tab's searches chose or were handed besides the controls: the captions of the
    // chosen region and hotel, the persons of the listed offers, the hotel filters a hand-over
    // left for the next search and the chosen tags. They belong to the tab like its form, so a
    // tab never searches with or shows another tab's. Not part of the clipboard form.
    CString strRegionName;
    CString strHotelCaption;
    CString strLastPersons;
    int nPendingIffHotel = 0;
    CString strPendingIffHotelName;
    CString strPendingIffFilter;
    CString strPendingIffPlace;
    CString strPendingDestination;
    std::set<DWORD> selectedHotelTags;
    DWORD selectedAgencyTag = 0;

    void Clear();

    void SetDateHin(const CString& text) { strDateHin = text; }
    void SetDateRue(const CString& text) { strDateRue = text; }
    void SetVA(const CString& text) { strVA = text; }
    void SetDauer(int days);
    void SetErw(int persons);
    void SetStars(int stars);

    // Makes `value` an object holding the record (without the extended hotel search settings)
    // and the marker "isODDLGDATA".
    Json::Value& toJSON(Json::Value& value) const;
    // Reads a record written by toJSON. False (logged, record unchanged) when `value` is no
    // object or lacks the marker. `erwHotelSuche` is never read.
    bool fromJSON(const Json::Value& value);

    friend bool operator==(const ODDLGDATA&, const ODDLGDATA&) = default;
};
