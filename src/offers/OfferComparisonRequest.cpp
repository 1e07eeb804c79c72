/*
 * Builds the query text of one price or product comparison. Build appends the parameters in a
 * fixed order, taking the marker from MarkerOf and the tour operators from OperatorsOf, which also
 * reports the set bits it used so that the caller gets them beside the text. ProductTail and
 * ProductCaption stand apart from Build and work on their arguments alone.
 */
#include "offers/OfferComparisonRequest.h"

#include "net/SessionIdParameter.h"
#include "offers/BoardBit.h"
#include "offers/RoomBit.h"
#include "search/TourOperatorEntry.h"
#include "search/VAModel.h"

CString COfferComparisonRequest::MarkerOf(int kind)
{
    switch (kind) {
    case 1:
        return L"PreisVG=1";
    case 2:
        return L"ProduktVG=1";
    case 4:
        return L"ProduktVG_DblClick=1";
    default:
        return {};
    }
}

std::vector<CString> COfferComparisonRequest::OperatorsOf(
    const SComparisonInputs& inputs, const CVAModel& model, int& setBits)
{
    std::vector<CTourOperatorEntry> entries;
    setBits = 0;
    // Operator sets count only for travel codes 653 and 654. Kind 1 goes by travel code even when
    // the set mode is on.
    const bool bySets = inputs.kind != 1 && !inputs.ignoreSets && inputs.operatorSetMode &&
        (inputs.travelCode == L"653" || inputs.travelCode == L"654");
    if (bySets) {
        setBits = inputs.checkedSets & 0x7;
        // With no box checked the list stays empty; there is no fallback to the travel code. A
        // setBits of 0 therefore fits both cases.
        if (setBits != 0)
            model.GetSetOperators(setBits, entries);
    } else {
        model.GetPortOperators(static_cast<int>(std::wcstol(inputs.travelCode.GetString(), nullptr, 10)), entries);
    }
    std::vector<CString> codes;
    codes.reserve(entries.size());
    for (const CTourOperatorEntry& entry : entries)
        codes.push_back(entry.strCode);
    return codes;
}

SComparisonText COfferComparisonRequest::Build(
    const SComparisonInputs& inputs, const COfferRecord& offer, const CVAModel& model)
{
    SComparisonText result;
    CString& text = result.text;
    text.Format(L"&KID=%u", static_cast<unsigned>(inputs.customerNumber));
    text += inputs.agentParam + L"&port=" + inputs.travelCode + L"&hardsearch=1&formatierung=3584&country=" +
        inputs.country + L"&velmora=1";
    AppendSessionId(text, inputs.sessionId);
    // Kinds with an empty marker still send a bare "&VRF_".
    text += L"&VRF_" + MarkerOf(inputs.kind);
    if (inputs.showAll)
        text += L"&showall=1";
    if (inputs.kind == 1)
        text += L"&dauer=6;100;" + offer.dauer;
    if (inputs.travelCode != L"652") {
        text += L"&IFF=" + inputs.hotelKey;
        CBoardBit board;
        // A meal plan the table does not know is sent as -1.
        const int boardBit = board.FromCode(offer.verpflegung, inputs.market) ? board.m_nValue : -1;
        // With a board bit of 4 this sends "4;100;4", otherwise "4;100".
        if (inputs.sameBoard || inputs.kind == 2)
            text.AppendFormat(L"&verpflegung_bit=%d;100;%d", boardBit, boardBit);
        else
            text.AppendFormat(L"&verpflegung_bit=%d;100", boardBit);
        CRoomBit room;
        // An unknown room code falls back to 1, so zfilter is present for each travel code but
        // 652.
        const DWORD roomBit = room.FromCode(offer.zimmer) ? room.m_dwValue : 1;
        text.AppendFormat(L"&zfilter=%u", static_cast<unsigned>(roomBit));
    } else {
        text += L"&IFF=" + inputs.regionKey;
    }
    CString operators;
    CString weights;
    for (const CString& code : OperatorsOf(inputs, model, result.operatorSetBits)) {
        if (!operators.IsEmpty())
            operators += L";";
        operators += code;
        // One weight per operator, joined without a separator.
        weights += L"3E8";
    }
    text += L"&veranstalter=" + operators + L"&vweights=" + weights;
    text.AppendFormat(L"&subagent=%d", inputs.subAgent);
    text += L"&personen=" + inputs.persons;
    return result;
}

CString COfferComparisonRequest::ProductTail(int transferItem, const CString& destinationAirport)
{
    CString tail = transferItem == 2 ? CString(L"&lcfilter=512") : CString();
    return tail + L"&DLC=" + destinationAirport;
}

CString COfferComparisonRequest::ProductCaption(const CString& title, const COfferRecord& offer)
{
    return title + L" - " + offer.hotelname + L", " + offer.sterne + L"* - " + offer.dauer + L" - " + offer.region;
}
