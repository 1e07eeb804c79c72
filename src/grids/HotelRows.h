#pragma once

// The rows of the hotels grid in its grid model: a hotel (or holiday-home object) record of the
// hotels answer becomes a row of cells (HotelCol::), and a row gives the parameters of its
// information pages, of the GIATA services and the choice the search bar takes. Headless: what
// it looks up of the session comes through IHotelRowLookups.

#include <functional>

#include "grids/HotelsAnswer.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "search/SearchChain.h"

class CGridModel;
class IHotelRowLookups;

// What a fill of the rows depends on besides the records.
struct SHotelFillSettings
{
    bool objects = false;  // the holiday-home layout (travel types 655, 657)
    CString country;       // the session's market, which names the top offer
    CString pricePrefix;   // the currency around a price
    CString priceSuffix;
};

class CHotelRows
{
public:
    static constexpr COLORREF kMarkedRow = 0xE0E0FF;
    static constexpr COLORREF kInfoCell = 0xDCDCDC;
    static constexpr COLORREF kWhite = 0xFFFFFF;

    // The distance of a hotel key in a row, asked once its key is written.
    using DistanceOf = std::function<CString(const CString& key)>;

    CHotelRows(CGridModel& model, const IHotelRowLookups& lookups);

    // Writes row `row` from a record; `texts` are the derived texts a fill reuses row by row.
    void FillRow(int row, const SHotelRecord& record, const SHotelFillSettings& settings,
        const COwnOperatorCodes& ownOperators, SHotelCellTexts& texts, const DistanceOf& distanceOf);
    // Columns 21-22 of a row from a rating field.
    void SetRatingCells(std::wstring_view rating, int row, int number, SRatingCells& cells);

    // The information page's parameters of a row for the travel type's code.
    CString RowInfoParams(int row, const CString& travelTypeCode) const;
    // The hotel page's parameters of a row (IFF or object code, country, details).
    CString HotelPageParams(int row, bool objects, bool fullRating) const;
    // The details a hotel page of the row adds: category, airport, image clip, top offer and rating.
    CString HotelDetailParams(int row, bool objects, bool fullRating) const;
    // The GIATA parameters of a row; `giataId` 0 asks for the hotel's image clip.
    void AppendGiataParams(int row, CString& out, int giataId) const;
    // What the search bar takes of a chosen row.
    SHotelChoice ChoiceOf(int row, const CString& travelTypeCode) const;

private:
    CGridModel& m_model;
    const IHotelRowLookups& m_lookups;
};
