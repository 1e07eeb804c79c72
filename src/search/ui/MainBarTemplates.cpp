/*
 * Describes the main bar's controls as data. Small helpers each return one SBarControlDef,
 * BuildTemplate puts them together row by row for the narrow or the wide bar, and MainBarTemplate
 * hands out views of the two finished lists. Positions are plain numbers before any text scaling,
 * with x mostly taken from the column constants and y from a row index. Several hidden controls
 * share their place with visible ones, so a change to one position has to be checked against its
 * counterparts.
 */
#include "search/ui/MainBarTemplates.h"

#include <vector>

#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "search/SearchBarIds.h"
#include "platform/wx/TextScale.h"

namespace {

using K = EBarControl;

// Six rows: travel types; departure, destination and dates; travellers, duration and price;
// operators and transfer; hotel, place, lists; the filters of the hotel.
constexpr int kRow[] = {4, 32, 62, 92, 122, 152};
// Row tops are 28 apart after the first row and 30 after that, so a field leaves a gap of 2 or 4
// below it.
constexpr int kHeight = 26;
// The three columns: label left edges and field left edges (the labels take the space between).
constexpr int kLabel1 = 8, kField1 = 114;
constexpr int kLabel2 = 266, kField2 = 364;
// A column's label is as wide as the distance between its two edges: 106, 98 and 124. Fields must
// end before the next column's label: 114 + 144 = 258 stays below 266, 364 + 130 = 494 below 504.
constexpr int kLabel3 = 504, kField3 = 628;

// `row` indexes kRow without a check, so it has to be 0 to 5. A label sits 3 lower and is 16 high
// to line up with the field beside it: in row 1 the label is at y = 35, the field at y = 32. A
// textId of 0 with no text leaves the caption empty.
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

// A notification id makes the field a KLEdit; the default of -1 gives a plain edit.
SBarControlDef Edit(int id, int x, int row, int width, int notifyId = -1)
{
    SBarControlDef def = Def(id, notifyId >= 0 ? K::KLEdit : K::Edit, x, row, width);
    def.notifyId = notifyId;
    return def;
}

// Placed in row 0. `first` opens a new radio group, and buttons are exclusive within their group.
SBarControlDef Radio(int id, int x, bool first = false)
{
    SBarControlDef def = Def(id, K::Radio, x, 0, 18);
    def.groupStart = first;
    return def;
}

// Takes and returns the definition by value, so it can wrap any of the helpers above. The control
// stays in the list and can be shown later.
SBarControlDef Hidden(SBarControlDef def)
{
    def.hidden = true;
    return def;
}

// The wide list has everything the narrow one has. Apart from the additions, just the kid
// manipulation fields and the agency tags sit elsewhere, because wide controls take their narrow
// place.
std::vector<SBarControlDef> BuildTemplate(bool wide)
{
    std::vector<SBarControlDef> t;
    // Travel-type radios with their labels (a click on a label clicks the radio).
    AppendTravelTypeRow(
        t, [](int id, int x, bool groupStart) { return Radio(id, x, groupStart); },
        [](int id, int x, int width, UINT textId) { return Def(id, K::Label, x, 0, width, textId); });
    t.push_back(Def(BarId::FullTextSearch, K::LinkButton, 790, 0, 110, IDS_MAINBAR_FULL_TEXT_SEARCH));
    t.push_back(Def(BarId::ClearInputs, K::Button, 910, 0, 120, IDS_MAINBAR_CLEAR_INPUTS));

    // Departure and destination, dates.
    t.push_back(
        Def(BarId::LabelDepartureAirports, K::Label, kLabel1, 1, kField1 - kLabel1, IDS_MAINBAR_LABEL_DEPARTURE));
    t.push_back(Edit(BarId::DepartureAirports, kField1, 1, 144, BarId::NotifyDepartureAirports));
    t.push_back(
        Def(BarId::LabelDestAirports, K::Label, kLabel2, 1, kField2 - kLabel2, IDS_MAINBAR_LABEL_DEST_AIRPORTS));
    t.push_back(Edit(BarId::DestAirports, kField2, 1, 130, BarId::NotifyDestAirports));
    // Covers the destination label and field together, from 266 to 494, a width of 228. It is
    // therefore hidden at first, and showing it means hiding those two.
    t.push_back(Hidden(Def(BarId::Region, K::Combo, kLabel2, 1, kField2 + 130 - kLabel2)));
    t.push_back(Def(BarId::LabelDateHin, K::Label, kLabel3, 1, kField3 - kLabel3, IDS_MAINBAR_LABEL_DATES));
    t.push_back(Edit(BarId::DateHin, kField3, 1, 80));
    // The dates run on as 628-708, calendar 710-742, then 748-828 and calendar 830-862: 2 between
    // a field and its button, 6 between the pairs.
    t.push_back(Def(BarId::CalendarHin, K::Button, kField3 + 82, 1, 32));
    t.push_back(Edit(BarId::DateRue, kField3 + 120, 1, 80));
    t.push_back(Def(BarId::CalendarRue, K::Button, kField3 + 202, 1, 32));

    // Travellers, duration and price.
    t.push_back(Def(BarId::Adults, K::Combo, kField1, 2, 144));
    t.push_back(Def(BarId::LabelChildAges, K::Label, kLabel2, 2, kField2 - kLabel2, IDS_MAINBAR_LABEL_CHILD_AGES));
    const int ages[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
    // Steps of 33 for fields of 30: they start at 364, 397, 430 and 463, and the last one ends at
    // 493, inside the column's 494.
    for (int i = 0; i < 4; ++i)
        t.push_back(Edit(ages[i], kField2 + i * 33, 2, 30));
    t.push_back(Def(BarId::LabelDuration, K::Label, kLabel3, 2, kField3 - kLabel3, IDS_MAINBAR_LABEL_DURATION));
    t.push_back(Edit(BarId::Duration, kField3, 2, 40));
    // Lies at 672-712, in front of the price label at 722. The narrow bar leaves this gap empty
    // instead of moving the price.
    if (wide)
        t.push_back(Edit(BarId::DurationTo, kField3 + 44, 2, 40));
    t.push_back(Def(BarId::PriceLabel, K::Label, kField3 + 94, 2, 72, IDS_MAINBAR_LABEL_PRICE));
    t.push_back(Edit(BarId::Price, kField3 + 168, 2, 60));
    t.push_back(Def(BarId::LabelStars, K::Label, kField3 + 238, 2, 54, IDS_MAINBAR_LABEL_STARS));
    t.push_back(Def(BarId::Stars, K::Combo, kField3 + 292, 2, 130));

    // Operators: the free text and its toggles, or the three sets; transfer; the fields of a
    // development instance (shown by the form rules only there).
    t.push_back(Def(BarId::LabelOperators, K::Label, kLabel1, 3, kField1 - kLabel1, IDS_MAINBAR_LABEL_OPERATORS));
    t.push_back(Edit(BarId::TourOperators, kField1, 3, 98, BarId::NotifyTourOperators));
    const int sets[] = {BarId::OperatorSet1, BarId::OperatorSet2, BarId::OperatorSet3};
    const wchar_t* setNames[] = {L"1", L"2", L"3"};
    // The checks start at 114, 146 and 178 and end at 210, on top of the free text field
    // (114-212). Only one of the two forms can be visible at a time.
    for (int i = 0; i < 3; ++i)
        t.push_back(Hidden(Def(sets[i], K::Check, kField1 + i * 32, 3, 32, 0, setNames[i])));
    t.push_back(Def(BarId::OperatorModeButton, K::Button, kField1 + 100, 3, 40, 0, L"W"));
    t.push_back(Def(BarId::ToggleXva, K::ImageCheck, kLabel2, 3, 22, 0, L"xva"));
    t.push_back(Def(BarId::ToggleVaMix, K::ImageCheck, kLabel2 + 24, 3, 22, 0, L"va-mix"));
    t.push_back(Hidden(Def(BarId::LabelFreestyle, K::Label, kLabel2 + 54, 3, 72, IDS_MAINBAR_LABEL_FREESTYLE)));
    // Starts at 394, and the width comes to 100, so that it ends at 494 like the other fields of
    // the middle column.
    t.push_back(Hidden(Edit(BarId::Freestyle, kLabel2 + 128, 3, kField2 + 130 - kLabel2 - 128)));
    t.push_back(Def(BarId::LabelTransfer, K::Label, kLabel3, 3, kField3 - kLabel3, IDS_MAINBAR_LABEL_TRANSFER));
    t.push_back(Def(BarId::Transfer, K::Transfer, kField3, 3, 180));
    if (wide)
        t.push_back(Def(BarId::TrainToFlight, K::Check, kField3 + 188, 3, 130, IDS_TRANSFER_TRAIN_TO_FLIGHT));
    // Behind the train check in the wide bar (628 + 328 = 956), in its place in the narrow one
    // (628 + 188 = 816).
    const int kidX = wide ? kField3 + 328 : kField3 + 188;
    t.push_back(Hidden(Def(BarId::LabelKidManipulation, K::Label, kidX, 3, 100, IDS_MAINBAR_LABEL_KID_MANIPULATION)));
    t.push_back(Hidden(Edit(BarId::KidManipulation, kidX + 102, 3, 100)));

    // Hotel, place and the lists.
    t.push_back(Def(BarId::LabelHotelName, K::Label, kLabel1, 4, kField1 - kLabel1, IDS_MAINBAR_LABEL_HOTEL_NAME));
    t.push_back(Edit(BarId::HotelName, kField1, 4, 144, BarId::NotifyHotelName));
    t.push_back(Def(BarId::LabelPlace, K::Label, kLabel2, 4, kField2 - kLabel2, IDS_MAINBAR_LABEL_PLACE));
    t.push_back(Edit(BarId::Place, kField2, 4, 130, BarId::NotifyPlace));
    t.push_back(Def(BarId::LabelBoard, K::Label, kLabel3, 4, kField3 - kLabel3, IDS_OFFER_INFO_BOARD));
    t.push_back(Def(BarId::Board, K::Combo, kField3, 4, 130));
    t.push_back(Def(BarId::LabelRoom, K::Label, kField3 + 138, 4, 62, IDS_MAINBAR_LABEL_ROOM));
    t.push_back(Def(BarId::Room, K::Combo, kField3 + 200, 4, 140));

    // Hotel filters: feature checks (captions set by the bar), attributes, ratings, tags.
    const int features[] = {BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness};
    const int featureWidths[] = {90, 160, 100, 90};
    int x = 8;
    // Each check begins 6 after the end of the one before: x is 8, 104, 270 and 376. A changed
    // width moves the checks that follow, but not the buttons, which have fixed positions.
    for (int i = 0; i < 4; ++i) {
        t.push_back(Def(features[i], K::Check, x, 5, featureWidths[i]));
        x += featureWidths[i] + 6;
    }
    // Not meant to be seen: position and width are there only because a definition needs a
    // rectangle.
    t.push_back(Hidden(Def(BarId::AttributesActive, K::HiddenCheck, 0, 0, 1)));
    t.push_back(Def(BarId::AttributesButton, K::ColorButton, 462, 5, 130, IDS_MAINBAR_HOTEL_ATTRIBUTES));
    t.push_back(Def(BarId::ExtendedHotelSearch, K::ColorButton, 600, 5, 130, IDS_MAINBAR_HOTEL_RATING));
    if (wide) {
        t.push_back(Def(BarId::HotelTagButton, K::ColorButton, 740, 5, 130, IDS_GRIDVIEW_TAGS));
        const int tags[] = {BarId::HotelTag1, BarId::HotelTag2, BarId::HotelTag3, BarId::HotelTag4};
        // Four checks of 72 in steps of 74, at 876, 950, 1024 and 1098; the last ends at 1170.
        for (int i = 0; i < 4; ++i)
            t.push_back(Hidden(Def(tags[i], K::TagCheck, 876 + i * 74, 5, 72)));
    }
    // In the wide bar it follows the tag checks with a gap of 6; in the narrow bar it stands at
    // 740, where the wide one has its tag button.
    t.push_back(Hidden(Def(BarId::AgencyTags, K::TagCombo, wide ? 1176 : 740, 5, 100, IDS_AGENCY_TAGS_CAPTION)));
    return t;
}

}  // namespace

std::span<const SBarControlDef> MainBarTemplate(int templateId)
{
    // Both lists are built on the first call, whichever is asked for, and then stay unchanged
    // until the program ends, so a returned span remains valid.
    static const std::vector<SBarControlDef> narrow = BuildTemplate(false);
    static const std::vector<SBarControlDef> wide = BuildTemplate(true);
    return templateId == kMainBarWideTemplate ? std::span<const SBarControlDef>(wide)
                                              : std::span<const SBarControlDef>(narrow);
}

int MainBarTemplateHeight()
{
    // The controls are placed at the desktop's text size (CreateBarControls): so is the bar.
    return ScaleForText(kRow[5] + kHeight + 6);
}
