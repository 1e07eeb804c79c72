/*
 * Builds the control tables of the flight-only bar and its sub tabs from hand-placed coordinates.
 * Def makes one entry, Group and Hidden set a flag on a copy of it, and AddDate and AddPersons
 * append a run of entries and hand back the x where the next may start. The rows are therefore
 * chained: widening one control moves what is placed from the returned x. FlightBarTemplate builds
 * the tables on its first call and afterwards only gives out views of them.
 */
#include "search/ui/FlightBarTemplates.h"

#include <vector>

#include "application/ApplicationStringIds.h"
#include "search/SearchStringIds.h"
#include "search/SearchBarIds.h"

namespace {

using K = EBarControl;

// Height of every control but a label. Rows start 30 apart (2 and 32 in the tabs), which leaves 6
// between them.
constexpr int kHeight = 24;

// A label is 16 high and set 4 lower, so it sits centred beside a control of the same row: with y
// = 2 an edit covers 2 to 26 and its label 6 to 22. Callers pass the row's y for both kinds.
SBarControlDef Def(int id, K kind, int x, int y, int width, UINT textId = 0, const wchar_t* text = L"")
{
    SBarControlDef def;
    def.id = id;
    def.kind = kind;
    def.rect = wxRect(x, y + (kind == K::Label ? 4 : 0), width, kind == K::Label ? 16 : kHeight);
    def.textId = textId;
    def.text = text;
    return def;
}

// Goes on the first radio of a run; the radios after it stay without the flag. It takes and
// returns a copy, so it can wrap Def inside push_back.
SBarControlDef Group(SBarControlDef def)
{
    def.groupStart = true;
    return def;
}

SBarControlDef Hidden(SBarControlDef def)
{
    def.hidden = true;
    return def;
}

// Label, edit, weekday static and calendar button of one date; returns the next free x.
int AddDate(
    std::vector<SBarControlDef>& t, int x, int y, int labelId, UINT labelText, int editId, int weekdayId, int buttonId)
{
    // Offsets from x: label 0 to 130, edit 132 to 202, weekday 206 to 228, button 228 to 260. The
    // returned 264 adds a gap of 4.
    t.push_back(Def(labelId, K::Label, x, y, 130, labelText));
    t.push_back(Def(editId, K::Edit, x + 132, y, 70));
    t.push_back(Def(weekdayId, K::Label, x + 206, y, 22));
    t.push_back(Def(buttonId, K::Button, x + 228, y, 32));
    return x + 264;
}

// Adults list and the four child-age edits; returns the next free x.
int AddPersons(std::vector<SBarControlDef>& t, int x, int y)
{
    t.push_back(Def(BarId::LabelAdults, K::Label, x, y, 90, IDS_FLIGHTBAR_ADULTS));
    t.push_back(Def(BarId::Adults, K::Combo, x + 92, y, 150));
    // 92 + 150 is the right edge of the list, and 10 more separate it from the ages.
    x += 252;
    t.push_back(Def(BarId::LabelChildAges, K::Label, x, y, 90, IDS_FLIGHTBAR_CHILD_AGES));
    x += 92;
    // Four edits of width 32 at a step of 34, each starting with the text "0". Called with x = 8,
    // they stand at 352, 386, 420 and 454, and the function returns 498.
    for (int id : {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4}) {
        t.push_back(Def(id, K::Edit, x, y, 32, 0, L"0"));
        x += 34;
    }
    return x + 10;
}

std::vector<SBarControlDef> BuildFlightBar()
{
    std::vector<SBarControlDef> t;
    // The ids, the x positions and the group starts of this row come from AppendTravelTypeRow; the
    // two callbacks only turn them into entries at y = 4.
    AppendTravelTypeRow(
        t,
        [](int id, int x, bool groupStart) {
            SBarControlDef radio = Def(id, K::Radio, x, 4, 18);
            radio.groupStart = groupStart;
            return radio;
        },
        [](int id, int x, int width, UINT textId) { return Def(id, K::Label, x, 4, width, textId); });
    t.push_back(Def(BarId::ClearInputs, K::Button, 910, 4, 120, IDS_BAR_CLEAR_INPUTS));
    // The sub-tab radios; the layout puts each under its travel-type radio.
    t.push_back(Group(Def(BarId::RadioFlightCharter, K::Radio, 8, 34, 18)));
    // The radios carry no text. Each caption is a label of its own that starts where its radio
    // ends, such as 8 + 18 = 26, so the two must be moved together.
    t.push_back(Def(BarId::LabelFlightCharter, K::Label, 26, 34, 120, IDS_FLIGHTBAR_TAB_CHARTER));
    t.push_back(Def(BarId::RadioFlightOneWay, K::Radio, 160, 34, 18));
    t.push_back(Def(BarId::LabelFlightOneWay, K::Label, 178, 34, 80, IDS_FLIGHTBAR_TAB_ONEWAY));
    t.push_back(Def(BarId::RadioFlightScheduled, K::Radio, 280, 34, 18));
    t.push_back(Def(BarId::LabelFlightScheduled, K::Label, 298, 34, 90, IDS_FLIGHTBAR_TAB_SCHEDULED));
    // As a label the placeholder gets top 64 and height 16 from Def, so its height is set
    // afterwards and it covers 64 to 126. The 62 must hold both tab rows, whose lowest control,
    // the image check, ends at 58.
    SBarControlDef placeholder = Hidden(Def(FlightBarId::TabPlaceholder, K::Label, 0, 60, 1280, 0));
    placeholder.rect.height = 62;
    t.push_back(placeholder);
    return t;
}

// Both charter variants come from this one function. The wide one inserts the duration-to pair and
// shifts everything after it by 74: the price label stands at 745 instead of 671.
std::vector<SBarControlDef> BuildCharterTab(bool wide)
{
    std::vector<SBarControlDef> t;
    // Row 1: airports and dates.
    constexpr int y1 = 2, y2 = 32;
    t.push_back(Def(BarId::LabelDepartureAirports, K::Label, 8, y1, 110, IDS_FLIGHTBAR_DEPARTURE_POSTCODE));
    t.push_back(Def(BarId::DepartureAirports, K::Edit, 120, y1, 130));
    t.push_back(Def(BarId::LabelDestAirports, K::Label, 262, y1, 100, IDS_FLIGHTBAR_DESTINATION_AIRPORT));
    // Held in a variable because Def has no parameter for notifyId.
    SBarControlDef destination = Def(BarId::DestAirports, K::KLEdit, 364, y1, 130);
    destination.notifyId = BarId::NotifyDestAirports;
    t.push_back(destination);
    int x = AddDate(t, 506, y1, BarId::LabelDateHin, IDS_FLIGHTBAR_EARLIEST_OUTBOUND, BarId::DateHin, BarId::WeekdayHin,
        BarId::CalendarHin);
    // Starts at the 770 returned for the first date (506 + 264); nothing follows in this row, so
    // its own result is dropped.
    AddDate(t, x, y1, BarId::LabelDateRue, IDS_FLIGHTBAR_LATEST_RETURN, BarId::DateRue, BarId::WeekdayRue,
        BarId::CalendarRue);
    // Row 2: persons, stay, price, operators.
    x = AddPersons(t, 8, y2);
    t.push_back(Def(FlightBarId::LabelStay, K::Label, x, y2, 125, IDS_FLIGHTBAR_STAY));
    t.push_back(Def(BarId::Duration, K::Edit, x + 127, y2, 40));
    x += 173;
    if (wide) {
        t.push_back(Def(FlightBarId::LabelStayTo, K::Label, x, y2, 24, IDS_FLIGHTBAR_DURATION_TO));
        t.push_back(Def(BarId::DurationTo, K::Edit, x + 26, y2, 40));
        x += 74;
    }
    t.push_back(Def(BarId::PriceLabel, K::Label, x, y2, 70, IDS_PRICE_LABEL));
    t.push_back(Def(BarId::Price, K::Edit, x + 72, y2, 60));
    x += 142;
    t.push_back(Def(BarId::LabelOperators, K::Label, x, y2, 80, IDS_FLIGHTBAR_OPERATORS));
    t.push_back(Def(BarId::TourOperators, K::Edit, x + 82, y2, 130));
    t.push_back(Def(BarId::ToggleVaMix, K::ImageCheck, x + 216, y2 + 2, 20));
    return t;
}

// The date, person and operator controls carry the same ids as in the charter tab, so an id alone
// does not tell which tab a control belongs to.
std::vector<SBarControlDef> BuildOneWayTab()
{
    std::vector<SBarControlDef> t;
    constexpr int y1 = 2, y2 = 32;
    // Row 1: the kind of trip and the four airports of the two legs.
    t.push_back(Def(FlightBarId::LabelType, K::Label, 8, y1, 34, IDS_ONEWAY_LABEL_TYPE));
    t.push_back(Group(Def(FlightBarId::RadioTwoLegs, K::Radio, 44, y1, 120, IDS_ONEWAY_TWO_LEGS)));
    t.push_back(Def(FlightBarId::RadioOneLeg, K::Radio, 166, y1, 110, IDS_ONEWAY_ONE_LEG));
    int x = 290;
    const struct
    {
        int label, edit;
        UINT textId;
        int labelWidth;
    } kAirports[] = {
        {FlightBarId::LabelOutboundFrom, FlightBarId::OutboundFrom, IDS_ONEWAY_LABEL_OUTBOUND_FROM, 90},
        {FlightBarId::LabelOutboundTo, FlightBarId::OutboundTo, IDS_ONEWAY_LABEL_OUTBOUND_TO, 40},
        {FlightBarId::LabelReturnFrom, FlightBarId::ReturnFrom, IDS_ONEWAY_LABEL_RETURN_FROM, 96},
        {FlightBarId::LabelReturnTo, FlightBarId::ReturnTo, IDS_ONEWAY_LABEL_RETURN_TO, 40},
    };
    // The step is the label width plus 64: a gap of 2, the edit of 50 and 12 to the next label.
    // From 290 the labels stand at 290, 444, 548 and 708, and x ends at 812.
    for (const auto& airport : kAirports) {
        t.push_back(Def(airport.label, K::Label, x, y1, airport.labelWidth, airport.textId));
        t.push_back(Def(airport.edit, K::Edit, x + airport.labelWidth + 2, y1, 50));
        x += airport.labelWidth + 64;
    }
    t.push_back(Def(BarId::LabelOperators, K::Label, x + 6, y1, 80, IDS_FLIGHTBAR_OPERATORS));
    t.push_back(Def(BarId::TourOperators, K::Edit, x + 88, y1, 130));
    // Row 2: dates and persons.
    x = AddDate(t, 8, y2, BarId::LabelDateHin, IDS_ONEWAY_LABEL_OUTBOUND_DATE, BarId::DateHin, BarId::WeekdayHin,
        BarId::CalendarHin);
    x = AddDate(t, x, y2, BarId::LabelDateRue, IDS_ONEWAY_LABEL_RETURN_DATE, BarId::DateRue, BarId::WeekdayRue,
        BarId::CalendarRue);
    AddPersons(t, x + 10, y2);
    return t;
}

}  // namespace

std::span<const SBarControlDef> FlightBarTemplate(int templateId)
{
    // All four tables are built on the first call, whichever id is asked for. They are static and
    // const, so the returned spans stay valid after the call and the caller frees nothing.
    static const std::vector<SBarControlDef> bar = BuildFlightBar();
    static const std::vector<SBarControlDef> charterNarrow = BuildCharterTab(false);
    static const std::vector<SBarControlDef> charterWide = BuildCharterTab(true);
    static const std::vector<SBarControlDef> oneWay = BuildOneWayTab();
    switch (templateId) {
    case kFlightBarTemplate:
        return bar;
    case kCharterTabNarrowTemplate:
        return charterNarrow;
    case kCharterTabWideTemplate:
        return charterWide;
    case kOneWayTabTemplate:
        return oneWay;
    default:
        return {};
    }
}
