/*
 * Fills row 0 of the grid model with captions and tool tips, loading nearly all of them from the
 * application's string resources. A table supplies the columns whose texts can differ between the
 * hotel and the object layout; the remaining ones are written one by one after it. Fixed literals
 * head the columns that hold sort keys and helper values. The model is told of the change once, at
 * the end, for the whole row.
 */
#include "grids/HotelHeaderTexts.h"

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "grids/HotelColumns.h"
#include "platform/GridModel.h"

namespace {

constexpr int kLastCol = HotelCol::Count - 1;

// The caption and header tool tip of a column in the hotel and the object layout.
struct SHeaderText
{
    // The column is stored with its texts, so the table may skip columns and its order carries no
    // meaning.
    int col;
    UINT hotelText;
    UINT hotelTip;
    UINT objectText;
    UINT objectTip;
};

// Both layouts share the grid's columns, so one column can change its meaning: Feature1 is headed
// by children for hotels and by pool for objects. A column that means the same in both, such as
// Airport, repeats its ids, since each entry is read without a fallback.
const SHeaderText kHeaderTexts[] = {
    {HotelCol::OperatorCount, IDS_HOTEL_HEADER_OPERATORS, IDS_HOTEL_TIP_OPERATORS, IDS_HOTEL_HEADER_OPERATORS,
        IDS_HOTEL_TIP_OPERATORS},
    {HotelCol::Name, IDS_HOTEL_HEADER_HOTEL, IDS_HOTEL_TIP_HOTEL, IDS_HOTEL_HEADER_OBJECT, IDS_HOTEL_TIP_OBJECT},
    {HotelCol::Airport, IDS_HEADER_DEST_AIRPORT, IDS_TIP_DEST_AIRPORT, IDS_HEADER_DEST_AIRPORT, IDS_TIP_DEST_AIRPORT},
    {HotelCol::Place, IDS_HOTEL_HEADER_PLACE, IDS_HOTEL_TIP_PLACE, IDS_HOTEL_HEADER_PLACE, IDS_HOTEL_TIP_PLACE},
    {HotelCol::TopOffer, IDS_HOTEL_HEADER_TOP_OFFER, IDS_HOTEL_TIP_TOP_OFFER, IDS_HOTEL_HEADER_SERVICE,
        IDS_HOTEL_TIP_SERVICE},
    {HotelCol::Days, IDS_HOTEL_HEADER_DAYS, IDS_HOTEL_TIP_DAYS, IDS_HOTEL_HEADER_DAYS, IDS_HOTEL_TIP_DAYS},
    {HotelCol::Feature1, IDS_HOTEL_HEADER_CHILDREN, IDS_HOTEL_TIP_CHILDREN, IDS_HOTEL_HEADER_POOL, IDS_HOTEL_TIP_POOL},
    {HotelCol::Feature2, IDS_HOTEL_HEADER_BEACH, IDS_HOTEL_TIP_BEACH, IDS_HOTEL_HEADER_SAUNA, IDS_HOTEL_TIP_SAUNA},
    {HotelCol::Feature3, IDS_HOTEL_HEADER_SPORTS, IDS_HOTEL_TIP_SPORTS, IDS_HOTEL_HEADER_TV, IDS_HOTEL_TIP_TV},
    {HotelCol::Feature4, IDS_HOTEL_HEADER_WELLNESS, IDS_HOTEL_TIP_WELLNESS, IDS_HOTEL_HEADER_FIREPLACE,
        IDS_HOTEL_TIP_FIREPLACE},
    {HotelCol::Percent, IDS_HOTEL_HEADER_WISH, IDS_HOTEL_TIP_WISH, IDS_HOTEL_HEADER_WISH, IDS_HOTEL_TIP_WISH},
};

// "E." and "K.": the first letter of the tag captions.
CString Initial(UINT id)
{
    // A caption "Extras" gives "E.", and a text that loads empty still gives ".", so the header
    // cell is not blank.
    const CString text = LoadAppText(id);
    return text.IsEmpty() ? CString(L".") : text.Left(1) + L".";
}

}  // namespace

void WriteHotelHeaderTexts(CGridModel& model, bool objects, const CString& currencyCode)
{
    for (const SHeaderText& header : kHeaderTexts) {
        SGridCell* cell = model.MutableCell(0, header.col);
        cell->value = LoadAppText(objects ? header.objectText : header.hotelText);
        cell->tooltip = LoadAppText(objects ? header.objectTip : header.hotelTip);
    }
    model.SetValue(0, HotelCol::Key, LoadAppText(IDS_HOTEL_HEADER_IFF));
    SGridCell* hotelTags = model.MutableCell(0, HotelCol::HotelTags);
    hotelTags->value = Initial(IDS_GRIDVIEW_TAGS);
    hotelTags->tooltip = LoadAppText(IDS_GRIDVIEW_TAGS);
    SGridCell* agencyTags = model.MutableCell(0, HotelCol::AgencyTags);
    agencyTags->value = Initial(IDS_AGENCY_TAGS_CAPTION);
    agencyTags->tooltip = LoadAppText(IDS_AGENCY_TAGS_CAPTION);
    // Only the tool tip is set here; the value of this header cell is left as it was.
    model.MutableCell(0, HotelCol::Stars)->tooltip = LoadAppText(IDS_HOTEL_TIP_STARS);
    SGridCell* price = model.MutableCell(0, HotelCol::Price);
    price->value = currencyCode;
    price->tooltip = LoadAppText(IDS_HOTEL_TIP_PRICE);
    model.SetValue(0, HotelCol::Distance, L"Distanz");
    model.SetValue(0, HotelCol::RegionRef, L"Ref");
    model.SetValue(0, HotelCol::StarsKey, L"Sterne-sortieren");
    model.SetValue(0, HotelCol::PriceKey, L"Preis-sortieren");
    model.SetValue(0, HotelCol::Rating, L":o\u00DE");
    model.SetValue(0, HotelCol::RatingDetails, L"Bewertung");
    model.SetValue(0, HotelCol::StarsMinMaxOwn, L"* Min;Max;Velmo");
    model.SetValue(0, HotelCol::TopOfferOperator, L"VA-TopAngebot");
    model.SetValue(0, HotelCol::Number, L"#");
    model.SetAlign(0, HotelCol::Days, 0, HotelCol::Price, EGridAlign::Right);
    // Texts written through the MutableCell pointers are set after that call has returned, so the
    // row is reported here, once every cell has its final text. The range runs from column 0 to
    // column 25 and includes the hidden columns.
    model.CellsChanged(0, 0, 0, kLastCol);
}
