#pragma once

// The request text of a price or product comparison of one offer (the comparison dialogs send
// it to the search service): the session's items, the comparison's marker, the offer's hotel,
// meal plan and room, the tour operators to compare with and the travellers.
//
//   &KID=<n><agent>&port=<code>&hardsearch=1&formatierung=3584&country=<cc>&velmora=1&SID=<sid>
//   &VRF_<marker>[&showall=1][&dauer=6;100;<duration>]
//   [&IFF=<hotel key>&verpflegung_bit=<b>;100[;<b>]&zfilter=<room>]  (travel types but 652)
//   [&IFF=<region key>]                                               (652)
//   &veranstalter=A;B&vweights=3E83E8&subagent=<n>&personen=<ages>
//
// The product comparison adds "[&lcfilter=512]&DLC=<destination airport>" (ProductTail).

#include <vector>

#include "offers/OfferRecord.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CVAModel;

struct SComparisonInputs
{
    int kind = 0;        // 1 price, 2 product, 3 product without marker, 4 product from a double click
    CString travelCode;  // "654"
    DWORD customerNumber = 0;
    CString agentParam;  // "&agent=..."
    CString country;
    CString sessionId;
    bool showAll = false;          // the offers row is marked "X"
    CString hotelKey;              // the selected hotel key
    CString regionKey;             // the selected region key
    CString market;                // the session's country, for the meal-plan codes
    bool sameBoard = false;        // feature word 0 bit 0x10000: compare with the same meal plan
    bool ignoreSets = false;       // feature word 1 bit 0x1000: product comparisons ignore the operator sets
    bool operatorSetMode = false;  // switch word 1 bit 0x20
    int checkedSets = 0;           // 1, 2, 4 for the checked operator-set boxes
    int subAgent = 0;
    CString persons;  // the bar's persons parameter ("25;25;")
};

struct SComparisonText
{
    CString text;
    int operatorSetBits = 0;  // the set bits the operators came from (0: by travel type or none)
};

class COfferComparisonRequest
{
public:
    // "PreisVG=1", "ProduktVG=1", "" or "ProduktVG_DblClick=1"; "" for an unknown kind.
    static CString MarkerOf(int kind);
    static SComparisonText Build(const SComparisonInputs& inputs, const COfferRecord& offer, const CVAModel& model);
    // The operator codes of the comparison, and the set bits they came from.
    static std::vector<CString> OperatorsOf(const SComparisonInputs& inputs, const CVAModel& model, int& setBits);
    // Transfer choice item data 2 asks for "&lcfilter=512"; then "&DLC=" + destination airport.
    static CString ProductTail(int transferItem, const CString& destinationAirport);
    // "<title> - <hotel>, <stars>* - <duration> - <region>"
    static CString ProductCaption(const CString& title, const COfferRecord& offer);
};
