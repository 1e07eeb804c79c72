/*
 * Builds the header row of the offers grid and decides which columns are hidden.
 * WriteOfferHeaderTexts fills row 0 from a table of columns and takes the captions that vary with
 * the travel type from OfferHeaderCaption, which also works alone for a single column.
 * OfferColumnsHidden touches no model: it returns pairs for the caller to apply. Nothing is kept
 * between calls, so a changed travel type, bit set or market needs new calls.
 */
#include "grids/OfferHeaderTexts.h"

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "grids/OfferColumns.h"
#include "grids/OffersAnswer.h"
#include "platform/GridModel.h"

using namespace OfferCol;

CString OfferHeaderCaption(int col, int travelType, int resultColumnBits)
{
    const int type = travelType;
    switch (col) {
    case Status:
        // Charter is tested before the airports bit, so it keeps the flight caption even with bit
        // 0x2 set. Any other type with that bit gets the flight and hotel caption, a holiday home
        // included.
        if (type == TravelType::Charter)
            return LoadAppText(IDS_OFFER_HEADER_FLIGHT);
        if ((resultColumnBits & OfferResultColumns::Airports) != 0)
            return LoadAppText(IDS_OFFER_HEADER_FLIGHT_HOTEL);
        return LoadAppText(type == TravelType::HolidayHome ? IDS_OFFER_HEADER_OBJECT : IDS_OFFER_HEADER_HOTEL);
    case Operator:
        return LoadAppText(IDS_OFFER_HEADER_OPERATOR);
    case Date:
        return LoadAppText(type == TravelType::Charter ? IDS_OFFER_HEADER_DATE_OUT : IDS_OFFER_HEADER_DATE);
    case Days:
        return LoadAppText(IDS_OFFER_HEADER_DAYS);
    case From:
        return LoadAppText(IDS_OFFER_HEADER_FROM);
    case To:
        return LoadAppText(IDS_HEADER_DEST_AIRPORT);
    case Room:
        return LoadAppText(type == TravelType::HolidayHome ? IDS_OFFER_HEADER_OBJECT_KIND : IDS_OFFER_HEADER_ROOM);
    case Board:
        return LoadAppText(IDS_OFFER_HEADER_BOARD);
    default:
        return {};
    }
}

void WriteOfferHeaderTexts(CGridModel& model, int travelType, int resultColumnBits, const CString& currency)
{
    const int type = travelType;
    const bool holidayHome = type == TravelType::HolidayHome;
    struct SHeader
    {
        int col;
        UINT text;
        UINT tip;
    };
    // Follows the same order of tests as the Status case of OfferHeaderCaption; change both
    // together, or caption and tooltip disagree.
    UINT statusTip = IDS_OFFER_TIP_HOTEL;
    if (type == TravelType::Charter)
        statusTip = IDS_OFFER_TIP_FLIGHT;
    else if ((resultColumnBits & OfferResultColumns::Airports) != 0)
        statusTip = IDS_OFFER_TIP_FLIGHT_HOTEL;
    else if (holidayHome)
        statusTip = IDS_OFFER_TIP_OBJECT;
    // A text of 0 marks a caption that OfferHeaderCaption supplies, except for Price, whose
    // caption is the currency written after the loop. A tip of 0 clears the tooltip, as for
    // Promotion.
    for (const SHeader& header :
        {SHeader{Status, 0, statusTip}, SHeader{Operator, 0, IDS_OFFER_TIP_OPERATOR},
            SHeader{OfferKind, IDS_OFFER_HEADER_TRAVEL_TYPE, IDS_OFFER_TIP_TRAVEL_TYPE},
            SHeader{Weekday, IDS_OFFER_HEADER_WEEKDAY, IDS_OFFER_TIP_WEEKDAY}, SHeader{Date, 0, IDS_OFFER_TIP_DATE},
            SHeader{ReturnDate, IDS_OFFER_HEADER_RETURN, IDS_OFFER_TIP_RETURN}, SHeader{Days, 0, IDS_OFFER_TIP_DAYS},
            SHeader{From, 0, IDS_OFFER_TIP_FROM}, SHeader{To, 0, IDS_TIP_DEST_AIRPORT},
            SHeader{Room, 0, holidayHome ? IDS_OFFER_TIP_OBJECT_KIND : IDS_OFFER_TIP_ROOM},
            SHeader{Board, 0, IDS_OFFER_TIP_BOARD}, SHeader{SeaView, IDS_OFFER_HEADER_SEA_VIEW, IDS_OFFER_TIP_SEA_VIEW},
            SHeader{Remarks, IDS_OFFER_HEADER_REMARK, IDS_OFFER_TIP_REMARK},
            SHeader{Price, 0, holidayHome ? IDS_OFFER_TIP_PRICE_OBJECT : IDS_OFFER_TIP_PRICE_PERSON},
            SHeader{OfferType, IDS_OFFER_HEADER_OFFER_TYPE, IDS_OFFER_TIP_OFFER_TYPE},
            SHeader{Transfer, IDS_OFFER_HEADER_TRANSFER, IDS_OFFER_TIP_TRANSFER},
            SHeader{Promotion, IDS_OFFER_HEADER_PROMOTION, 0},
            SHeader{Percent, IDS_OFFER_HEADER_PERCENT, IDS_OFFER_TIP_PERCENT}}) {
        SGridCell* cell = model.MutableCell(0, header.col);
        if (header.text != 0)
            cell->value = LoadAppText(header.text);
        else if (header.col != Price)
            cell->value = OfferHeaderCaption(header.col, type, resultColumnBits);
        cell->tooltip = header.tip != 0 ? LoadAppText(header.tip) : CString();
    }
    model.SetValue(0, Price, currency);
    // One name per column from DepartureSeconds to Last, in column order. The loop indexes by the
    // distance from DepartureSeconds, so a column added in that range needs its name at the same
    // place here, or the loop reads past the end.
    const wchar_t* hidden[] = {L"TS", L"U", L"ZL", L"LCODE", L"RART", L"PART", L"BCODE", L"P", L"lcfilter", L"VAori",
        L"#", L"ExOffer", L"zfilter"};
    for (int col = DepartureSeconds; col <= Last; ++col)
        model.SetValue(0, col, hidden[col - DepartureSeconds]);
    // Some cells were changed through pointers, so the whole row is reported once, after the last
    // write.
    model.CellsChanged(0, 0, 0, Last);
}

std::vector<std::pair<int, bool>> OfferColumnsHidden(int resultColumnBits, const CString& market, bool bookedOutShown)
{
    namespace R = OfferResultColumns;
    const int bits = resultColumnBits;
    // A missing bit hides its column. With bits 0x82 (Airports and Room), From, To and Room show,
    // while SeaView, Board, ReturnDate and OfferKind are hidden. The R prefix keeps the bits apart
    // from the columns of the same name.
    std::vector<std::pair<int, bool>> hidden = {
        {From, (bits & R::Airports) == 0},
        {To, (bits & R::Airports) == 0},
        {SeaView, (bits & R::SeaView) == 0},
        {Room, (bits & R::Room) == 0},
        {Board, (bits & R::Board) == 0},
        {ReturnDate, (bits & R::ReturnDate) == 0},
        {OfferKind, (bits & R::TravelType) == 0},
    };
    // Transfer follows its bit only outside FR and GB; Promotion shows in FR alone.
    if (market == L"FR") {
        hidden.insert(hidden.end(), {{Transfer, true}, {Promotion, false}});
    } else if (market == L"GB") {
        hidden.insert(hidden.end(), {{Transfer, true}, {Promotion, true}});
    } else {
        hidden.insert(hidden.end(), {{Transfer, (bits & R::Transfer) == 0}, {Promotion, true}});
    }
    hidden.emplace_back(Status, !bookedOutShown);
    return hidden;
}
