/*
 * Turns hotel records into grid rows and reads those rows back to build page parameters and the
 * search bar's choice. FillRow is the writing side; the const methods take their data from the
 * cells, not from the record, so a row has to be filled before they are called. The two sides
 * therefore depend on the same cell formats: the ';' parts of the key, the blank after the top
 * offer's operator and the rating value "100". Airport names, prices and image clips come from the
 * lookups, which are held by reference, like the model, and must outlive this object.
 */
#include "grids/HotelRows.h"

#include <cwchar>

#include "grids/HotelColumns.h"
#include "grids/HotelRowLookups.h"
#include "platform/GridModel.h"

namespace {

constexpr int kLastCol = HotelCol::Count - 1;

// Text that does not start with a number gives 0.
int ToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}

}  // namespace

CHotelRows::CHotelRows(CGridModel& model, const IHotelRowLookups& lookups)
    : m_model(model)
    , m_lookups(lookups)
{ }

void CHotelRows::FillRow(int row, const SHotelRecord& record, const SHotelFillSettings& settings,
    const COwnOperatorCodes& ownOperators, SHotelCellTexts& texts, const DistanceOf& distanceOf)
{
    CGridModel& model = m_model;
    const bool objects = settings.objects;
    CString number;
    number.Format(L"%d", row);
    model.SetValue(row, HotelCol::Number, number);
    // For objects the key joins three parts, as in "12;ABC;34/5"; for hotels it is the bare IFF.
    // The methods below split it by these positions.
    HotelKey(record, objects, texts.key);
    model.SetValue(row, HotelCol::Key, texts.key);
    const CString& key = model.GetValue(row, HotelCol::Key);
    // This number leads the rating details: IFF 12 with the rating "a_b_87" gives "12_a_b_87".
    // Objects use -1 in its place.
    const int ratingNumber = objects ? -1 : ToInt(record.iff);

    model.SetValue(row, HotelCol::Distance, distanceOf(key));

    CountOperators(record.operators.Std(), ownOperators, texts.operators);
    model.SetValue(row, HotelCol::OperatorCount, texts.operators.text);
    SGridCell* operators = model.MutableCell(row, HotelCol::OperatorCount);
    operators->tooltip = texts.operators.tooltip;
    operators->interior = kInfoCell;

    model.SetValue(row, HotelCol::Name, record.name.Std());
    model.SetValue(row, HotelCol::Airport, record.airport.Std());
    model.MutableCell(row, HotelCol::Airport)->tooltip = m_lookups.AirportName(record.airport);
    model.SetValue(row, HotelCol::Place, record.place.Std());

    SetRatingCells(record.rating.Std(), row, ratingNumber, texts.rating);

    StarCells(record, texts.stars);
    model.SetValue(row, HotelCol::Stars, texts.stars.shown);
    model.MutableCell(row, HotelCol::Stars)->tooltip = texts.stars.tooltip;
    model.SetValue(row, HotelCol::StarsKey, texts.stars.sortKey);
    model.SetValue(row, HotelCol::StarsMinMaxOwn, texts.stars.minMaxOwn);
    model.SetValue(row, HotelCol::Smiley, std::wstring_view());

    // The operator also gets a hidden cell of its own, because the visible top offer cell joins it
    // with room and meal, and in the object layout shows the accommodation code instead.
    model.SetValue(row, HotelCol::TopOfferOperator, TopOfferOperator(record));
    model.SetValue(
        row, HotelCol::TopOffer, objects ? CString(record.accommodation) : TopOfferText(record, settings.country));
    model.SetValue(row, HotelCol::Days, record.days.Std());

    // The sort key gets the price after conversion but without the currency around it, so it
    // agrees with the amount shown and holds no currency text.
    CString price = record.price;
    if (m_lookups.ConvertsPrices())
        price = m_lookups.ConvertedPrice(record.price);
    model.SetValue(row, HotelCol::Price, settings.pricePrefix + price + settings.priceSuffix);
    model.SetValue(row, HotelCol::PriceKey, price);

    // Bit 0 belongs to Feature1 and bit 3 to Feature4, so the four columns must stay adjacent and
    // in this order. A value of 5 puts "+" into Feature1 and Feature3.
    for (int bit = 0; bit < 4; ++bit)
        model.SetValue(row, HotelCol::Feature1 + bit, (record.features & (1 << bit)) != 0 ? L"+" : L"");
    model.SetValue(row, HotelCol::Percent, record.wishPercent.Std());
    model.SetValue(row, HotelCol::RegionRef, record.regionRef.Std());

    // Colours every column but the key, the information cells included, so their grey has to be
    // set after this call.
    model.SetInterior(row, 1, row, kLastCol, record.marked ? kMarkedRow : kWhite);
    // The information cells keep their grey on marked rows too.
    for (int col : {HotelCol::OperatorCount, HotelCol::Airport, HotelCol::Stars})
        model.MutableCell(row, col)->interior = kInfoCell;
    model.SetAlign(row, HotelCol::Key, row, HotelCol::Key, EGridAlign::Right);
    // The range also takes in Price, which lies between these two columns.
    model.SetAlign(row, HotelCol::Days, row, HotelCol::Distance, EGridAlign::Right);
    model.SetAlign(row, HotelCol::Feature1, row, HotelCol::Feature4, EGridAlign::Centre);
    model.SetAlign(row, HotelCol::Percent, row, HotelCol::Percent, EGridAlign::Right);
    model.SetAlign(row, HotelCol::PriceKey, row, HotelCol::PriceKey, EGridAlign::Right);
}

// Works apart from FillRow, so the rating of a row can be replaced without touching its other
// cells. An empty rating, or one without a third '_' field, stores "100" and clears the details.
void CHotelRows::SetRatingCells(std::wstring_view rating, int row, int number, SRatingCells& cells)
{
    RatingCells(rating, number, cells);
    m_model.SetValue(row, HotelCol::Rating, cells.value);
    m_model.SetValue(row, HotelCol::RatingDetails, cells.details);
}

// Code 655 takes the key apart: "12;ABC;34/5" gives accommodation 34_5 and tourOperator ABC. Other
// codes send the key whole as the IFF, and a code not named here adds no type. The region ends the
// text in both cases.
CString CHotelRows::RowInfoParams(int row, const CString& travelTypeCode) const
{
    const CGridModel& model = m_model;
    const CString key = model.GetValue(row, HotelCol::Key);
    const CString& code = travelTypeCode;
    CString params;
    if (code == L"655") {
        CString accommodation = SemicolonField(key, 2);
        accommodation.Replace(L"/", L"_");
        params = L"&typ=holidayhome&accommodation=" + accommodation + L"&tourOperator=" + SemicolonField(key, 1);
    } else {
        if (code == L"653")
            params = L"&type=hotel";
        else if (code == L"650" || code == L"651" || code == L"654")
            params = L"&type=package";
        params += L"&iff=" + key;
    }
    params += L"&region=" + model.GetValue(row, HotelCol::RegionRef);
    return params;
}

// Only the part that identifies the hotel or object is built here; the rest comes from
// HotelDetailParams, which can also be called alone when the page is already identified.
CString CHotelRows::HotelPageParams(int row, bool objects, bool fullRating) const
{
    const CGridModel& model = m_model;
    const CString key = model.GetValue(row, HotelCol::Key);
    CString params;
    if (objects) {
        CString code = SemicolonField(key, 2);
        code.Replace(L"/", L"_");
        params = L"&engine=fewo&CRS_CODE=" + code + L"&Laender_Ref_ID=" + model.GetValue(row, HotelCol::RegionRef);
    } else {
        params = L"&IFF=" + key + L"&Laender_Ref_ID=" + model.GetValue(row, HotelCol::RegionRef);
    }
    return params + HotelDetailParams(row, objects, fullRating);
}

CString CHotelRows::HotelDetailParams(int row, bool objects, bool fullRating) const
{
    const CGridModel& model = m_model;
    const CString key = model.GetValue(row, HotelCol::Key);
    CString params;
    if (objects) {
        params = L"&VA=" + SemicolonField(key, 1);
    } else {
        params = L"&KAT=" + model.GetValue(row, HotelCol::Stars) + L"&ZF=" + model.GetValue(row, HotelCol::Airport);
        // Hotels only: the lookup takes the hotel key, and 0 means there is no clip, so the
        // parameter is left out.
        const int clip = m_lookups.ImageClipId(key);
        if (clip > 0)
            params.AppendFormat(L"&GImageClipID=%d", clip);
    }
    params += L"&RequestArt=hotel";
    CString topOffer = model.GetValue(row, HotelCol::TopOffer);
    topOffer.TrimLeft();
    // Takes the first word of the top offer cell; a text without a blank adds no startva at all.
    if (const int blank = topOffer.Find(L' '); blank >= 0)
        params += L"&startva=" + topOffer.Left(blank);
    const CString rating = model.GetValue(row, HotelCol::Rating);
    // "100" is what RatingCells stores when there is no rating, so such rows do not ask for the
    // rating part of the page; "0" is treated alike.
    if (rating != L"100" && rating != L"0" && fullRating)
        params += L"&showHotelbewertung=1";
    return params;
}

// Appends to the caller's text and keeps what is already there. A giataId above 0 is used as
// given, 0 triggers the lookup, and a negative one skips both the lookup and the parameter.
void CHotelRows::AppendGiataParams(int row, CString& out, int giataId) const
{
    const CString key = m_model.GetValue(row, HotelCol::Key);
    out += L"&iff=" + key;
    if (giataId == 0)
        giataId = m_lookups.ImageClipId(key);
    if (giataId > 0)
        out.AppendFormat(L"&GiataID=%d", giataId);
    const CString topOffer = m_model.GetValue(row, HotelCol::TopOffer);
    const int blank = topOffer.Find(L' ');
    // Unlike startva above, a top offer without a blank is sent whole.
    out += L"&va=" + (blank >= 0 ? topOffer.Left(blank) : topOffer);
}

SHotelChoice CHotelRows::ChoiceOf(int row, const CString& travelTypeCode) const
{
    const CGridModel& model = m_model;
    SHotelChoice choice;
    choice.key = model.GetValue(row, HotelCol::Key);
    // Under code 655 the key holds three parts, and the choice takes only the IFF: "12;ABC;34/5"
    // becomes "12".
    if (travelTypeCode == L"655")
        choice.key = SemicolonField(choice.key, 0);
    choice.caption = model.GetValue(row, HotelCol::Name);
    choice.countryRef = model.GetValue(row, HotelCol::RegionRef);
    choice.airport = model.GetValue(row, HotelCol::Airport);
    return choice;
}
