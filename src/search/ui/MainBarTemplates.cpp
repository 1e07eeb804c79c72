#include "search/ui/MainBarTemplates.h"

#include <vector>

#include "app/StringIds.h"
#include "search/SearchBarIds.h"

namespace {

using K = EBarControl;

// Six rows: travel types; departure, destination and dates; travellers, duration and price;
// operators and transfer; hotel, place, lists; the filters of the hotel.
constexpr int kRow[] = {4, 32, 62, 92, 122, 152};
constexpr int kHeight = 26;

SBarControlDef Def(int id, K kind, int x, int row, int width, UINT textId = 0, const wchar_t* text = L"")
{
    SBarControlDef def;
    def.id = id;
    def.kind = kind;
    def.rect = wxRect(x, kRow[row] + (kind == K::Label ? 3 : 0), width, kind == K::Label ? 16 : kHeight);
    def.textId = textId;
    def.text = text;
    return def;
}

SBarControlDef Edit(int id, int x, int row, int width, int notifyId = -1)
{
    SBarControlDef def = Def(id, notifyId >= 0 ? K::KLEdit : K::Edit, x, row, width);
    def.notifyId = notifyId;
    return def;
}

SBarControlDef Radio(int id, int x, bool first = false)
{
    SBarControlDef def = Def(id, K::Radio, x, 0, 18);
    def.groupStart = first;
    return def;
}

SBarControlDef Hidden(SBarControlDef def)
{
    def.hidden = true;
    return def;
}

std::vector<SBarControlDef> BuildTemplate(bool wide)
{
    std::vector<SBarControlDef> t;
    // Travel-type radios with their labels (a click on a label clicks the radio).
    const struct
    {
        int radio, label, width;
        UINT textId;
    } kTravelTypes[] = {
        {BarId::RadioPackage, BarId::LabelPackage, 115, IDS_TRAVELTYPE_PACKAGE_LASTMINUTE},
        {BarId::RadioCharter, BarId::LabelCharter, 50, IDS_TRAVELTYPE_FLIGHT},
        {BarId::RadioHotelOnly, BarId::LabelHotelOnly, 50, IDS_TRAVELTYPE_HOTEL},
        {BarId::RadioHolidayHomes, BarId::LabelHolidayHomes, 115, IDS_TRAVELTYPE_HOLIDAY_HOME},
        {BarId::RadioCruise, BarId::LabelCruise, 80, IDS_MAINBAR_CRUISE},
        {BarId::RadioCityTrips, BarId::LabelCityTrips, 105, IDS_TRAVELTYPE_CITY_TRIPS},
        {BarId::RadioFamily, BarId::LabelFamily, 70, IDS_TRAVELTYPE_FAMILY},
    };
    int x = 8;
    for (const auto& type : kTravelTypes) {
        t.push_back(Radio(type.radio, x, type.radio == BarId::RadioPackage));
        t.push_back(Def(type.label, K::Label, x + 20, 0, type.width, type.textId));
        x += 20 + type.width + 8;
    }
    t.push_back(Def(BarId::FullTextSearch, K::LinkButton, 790, 0, 110, IDS_MAINBAR_FULL_TEXT_SEARCH));
    t.push_back(Def(BarId::ClearInputs, K::Button, 910, 0, 120, IDS_MAINBAR_CLEAR_INPUTS));

    // Departure and destination, dates.
    t.push_back(Def(BarId::LabelDepartureAirports, K::Label, 8, 1, 92, IDS_MAINBAR_LABEL_DEPARTURE));
    t.push_back(Edit(BarId::DepartureAirports, 100, 1, 150, BarId::NotifyDepartureAirports));
    t.push_back(Def(BarId::LabelDestAirports, K::Label, 262, 1, 100, IDS_MAINBAR_LABEL_DEST_AIRPORTS));
    t.push_back(Edit(BarId::DestAirports, 362, 1, 130, BarId::NotifyDestAirports));
    t.push_back(Hidden(Def(BarId::Region, K::Combo, 262, 1, 230)));
    t.push_back(Def(BarId::LabelDateHin, K::Label, 504, 1, 106, IDS_MAINBAR_LABEL_DATES));
    t.push_back(Edit(BarId::DateHin, 612, 1, 80));
    t.push_back(Def(BarId::CalendarHin, K::Button, 694, 1, 30, 0, L"..."));
    t.push_back(Edit(BarId::DateRue, 730, 1, 80));
    t.push_back(Def(BarId::CalendarRue, K::Button, 812, 1, 30, 0, L"..."));

    // Travellers, duration and price.
    t.push_back(Def(BarId::Adults, K::Combo, 100, 2, 150));
    t.push_back(Def(BarId::LabelChildAges, K::Label, 262, 2, 100, IDS_MAINBAR_LABEL_CHILD_AGES));
    const int ages[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
    for (int i = 0; i < 4; ++i)
        t.push_back(Edit(ages[i], 362 + i * 33, 2, 30));
    t.push_back(Def(BarId::LabelDuration, K::Label, 504, 2, 96, IDS_MAINBAR_LABEL_DURATION));
    t.push_back(Edit(BarId::Duration, 612, 2, 40));
    if (wide)
        t.push_back(Edit(BarId::DurationTo, 656, 2, 40));
    t.push_back(Def(BarId::PriceLabel, K::Label, 710, 2, 70, IDS_MAINBAR_LABEL_PRICE));
    t.push_back(Edit(BarId::Price, 780, 2, 60));
    t.push_back(Def(BarId::LabelStars, K::Label, 850, 2, 50, IDS_MAINBAR_LABEL_STARS));
    t.push_back(Def(BarId::Stars, K::Combo, 900, 2, 150));

    // Operators: the free text and its toggles, or the three sets; transfer.
    t.push_back(Def(BarId::LabelOperators, K::Label, 8, 3, 92, IDS_MAINBAR_LABEL_OPERATORS));
    t.push_back(Edit(BarId::TourOperators, 100, 3, 98, BarId::NotifyTourOperators));
    const int sets[] = {BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3};
    const wchar_t* setNames[] = {L"1", L"2", L"3"};
    for (int i = 0; i < 3; ++i)
        t.push_back(Hidden(Def(sets[i], K::Check, 100 + i * 32, 3, 32, 0, setNames[i])));
    t.push_back(Def(BarId::OperatorModeButton, K::Button, 204, 3, 32, 0, L"W"));
    t.push_back(Def(BarId::ToggleXva, K::ImageCheck, 262, 3, 22, 0, L"xva"));
    t.push_back(Def(BarId::ToggleVaMix, K::ImageCheck, 286, 3, 22, 0, L"va-mix"));
    t.push_back(Def(BarId::LabelTransfer, K::Label, 504, 3, 96, IDS_MAINBAR_LABEL_TRANSFER));
    t.push_back(Def(BarId::Transfer, K::Transfer, 612, 3, 180));
    if (wide)
        t.push_back(Def(BarId::TrainToFlight, K::Check, 800, 3, 130, IDS_TRANSFER_TRAIN_TO_FLIGHT));

    // Hotel, place and the lists.
    t.push_back(Def(BarId::LabelHotelName, K::Label, 8, 4, 92, IDS_MAINBAR_LABEL_HOTEL_NAME));
    t.push_back(Edit(BarId::HotelName, 100, 4, 150, BarId::NotifyHotelName));
    t.push_back(Def(BarId::LabelPlace, K::Label, 262, 4, 100, IDS_MAINBAR_LABEL_PLACE));
    t.push_back(Edit(BarId::Place, 362, 4, 130, BarId::NotifyPlace));
    t.push_back(Def(BarId::LabelBoard, K::Label, 504, 4, 96, IDS_OFFER_INFO_BOARD));
    t.push_back(Def(BarId::Board, K::Combo, 612, 4, 130));
    t.push_back(Def(BarId::LabelRoom, K::Label, 750, 4, 60, IDS_MAINBAR_LABEL_ROOM));
    t.push_back(Def(BarId::Room, K::Combo, 810, 4, 140));

    // Hotel filters: feature checks (captions set by the bar), attributes, ratings, tags.
    const int features[] = {BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness};
    const int featureWidths[] = {90, 160, 100, 90};
    x = 8;
    for (int i = 0; i < 4; ++i) {
        t.push_back(Def(features[i], K::Check, x, 5, featureWidths[i]));
        x += featureWidths[i] + 6;
    }
    t.push_back(Hidden(Def(BarId::AttributesActive, K::HiddenCheck, 0, 0, 1)));
    t.push_back(Def(BarId::AttributesButton, K::ColorButton, 462, 5, 130, IDS_MAINBAR_HOTEL_ATTRIBUTES));
    t.push_back(Def(BarId::ExtendedHotelSearch, K::ColorButton, 600, 5, 130, IDS_MAINBAR_HOTEL_RATING));
    if (wide) {
        t.push_back(Def(BarId::HotelTagButton, K::ColorButton, 740, 5, 130, IDS_GRIDVIEW_TAGS));
        const int tags[] = {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4};
        for (int i = 0; i < 4; ++i)
            t.push_back(Hidden(Def(tags[i], K::Check, 876 + i * 74, 5, 72)));
    }
    t.push_back(Hidden(Def(BarId::AgencyTags, K::Combo, wide ? 1176 : 740, 5, 100)));
    return t;
}

}  // namespace

std::span<const SBarControlDef> MainBarTemplate(int templateId)
{
    static const std::vector<SBarControlDef> narrow = BuildTemplate(false);
    static const std::vector<SBarControlDef> wide = BuildTemplate(true);
    return templateId == kMainBarWideTemplate ? std::span<const SBarControlDef>(wide)
                                              : std::span<const SBarControlDef>(narrow);
}

int MainBarTemplateHeight()
{
    return kRow[5] + kHeight + 6;
}
