#pragma once

// The texts of the vacancy list: its columns, the cell text of a row, the parameters a row hands
// to the booking mask, the CRS export and the hotel information, and the ServiceCenter request
// with its answer. Headless, so that the list window stays a thin layer over them.

#include "offers/VakanzData.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace vakanz {

enum EColumn : int
{
    ColHidden = 0,  // holds the item's data value only
    ColTime,
    ColOperator,
    ColHotel,  // drawn as a link
    ColWeekday,
    ColDate,
    ColDays,
    ColFrom,
    ColDestination,
    ColRoom,
    ColBoard,
    ColFullPrice,
    ColTotal,   // bold
    ColRemove,  // the remove icon
    ColumnCount
};

enum class EAlign
{
    Left,
    Centre,
};

struct SColumn
{
    UINT captionId;  // 0: no caption
    int width;
    EAlign align;
};

const SColumn& Column(int column);

// The text of a row's cell; the currency affixes go round the prices. Empty for the hidden and
// the icon column.
CString CellText(const CVakanzDataRow& row, int column, const CString& prefix, const CString& suffix);

// "&Buchungs_ID=..&veranstalter=..&port=..&IFF=..&personen=.." and, for an offer of a booking
// session, its flight, session and kind. Values from the offer are percent-encoded; the kind 5
// comes from vr.ini's "xml_modus=" ("UNKNOWN" without one).
CString BookingParams(const COfferRecord& offer);

// The request text of the hotel (653, 654) or holiday-home (655) information; empty for any other
// port. `features` is the application's first feature word (its rating bit adds the reviews).
CString HotelInfoParams(const COfferRecord& offer, DWORD features);

constexpr DWORD kFeatureHotelRating = 0x10000000;
constexpr DWORD kFeatureServiceCenter = 0x4;

// The path of the ServiceCenter job; `escapedOffer` is the transfer text already escaped.
CString ServiceCenterPath(DWORD kid, const CString& escapedOffer, const CString& sessionId);

struct SServiceCenterAnswer
{
    enum EKind
    {
        Count,  // "SC-COUNT:<n>": the ServiceCenter now holds n offers
        Limit,  // "ERROR:0002#<n>": no more than n offers may be marked
        Failed,
    };
    EKind kind = Failed;
    int count = 0;
    CString limit;
};
SServiceCenterAnswer ParseServiceCenterAnswer(const CString& answer);

}  // namespace vakanz
