// The main window's rules for the search bars' controls: the travel type decides which hotel
// and operator choices can be used, the two rating rights together open "Hotelbewertung" for
// every travel type, a one-leg flight has no return calendar; and where Enter sends the search.
#include "search/SearchBarFrameRules.h"

#include <gtest/gtest.h>

#include <optional>

#include "search/SearchBarIds.h"

namespace {

using Rules = CSearchBarFrameRules;
using Target = CSearchBarFrameRules::EEnterTarget;

// Two separate feature bits. ExtendedHotelSearch opens only when both are set, so a test for "any
// of them" would be wrong.
constexpr DWORD kRatingA = 0x8000000;
constexpr DWORD kRatingB = 0x10000000;

// Asks the rules for one control. The result has three states: true, false, or nullopt when the
// rules have no say and the bar's own state stands. Comparing with a plain false therefore also
// proves that a rule exists.
std::optional<bool> Enabled(int id, int code, DWORD features = 0, bool oneLeg = false)
{
    return Rules::IsEnabled(id, Rules::SState{code, features, oneLeg});
}

TEST(SearchBarFrameRules, TravelTypeDecidesTheHotelAndOperatorChoices)
{
    constexpr int kPackage = 654, kCharter = 652, kHolidayHomes = 655, kHotelOnly = 653, kLastMinute = 650;
    // Each row gives one control and its state for the five travel types, in the order of the
    // constants above. Charter loses the hotel fields but keeps the operator choices; holiday
    // homes are the reverse. Hotel only and last minute agree in all rows.
    const struct
    {
        int id;
        bool package, charter, holidayHomes, hotelOnly, lastMinute;
    } cases[] = {
        {BarId::ToggleXva, true, false, false, false, false},  // a package choice only
        {2019, true, true, false, true, true},
        {BarId::OperatorModeButton, true, true, false, true, true},
        {BarId::ToggleVaMix, true, true, true, true, true},
        {BarId::AttributesActive, true, false, true, true, true},
        {BarId::AttributesButton, true, false, true, true, true},
        {BarId::Room, true, false, true, true, true},
        {BarId::HotelName, true, false, true, true, true},
        {BarId::Board, true, false, true, true, true},
        {2023, true, false, true, true, true},
        {BarId::FeatureFamily, true, false, true, true, true},
        {BarId::FeatureWellness, true, false, true, true, true},
        {BarId::Place, true, false, true, true, true},
        {BarId::HotelTagButton, true, false, true, true, true},
        {BarId::ClearInputs, true, true, true, true, true},
        {BarId::CmdReturnToMainFrame, true, true, true, true, true},
        {BarId::FullTextSearch, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Enabled(c.id, kPackage), c.package) << c.id;
        EXPECT_EQ(Enabled(c.id, kCharter), c.charter) << c.id;
        EXPECT_EQ(Enabled(c.id, kHolidayHomes), c.holidayHomes) << c.id;
        EXPECT_EQ(Enabled(c.id, kHotelOnly), c.hotelOnly) << c.id;
        EXPECT_EQ(Enabled(c.id, kLastMinute), c.lastMinute) << c.id;
    }
    // Controls without a rule keep what the bar gives them.
    for (int id : {BarId::Duration, BarId::Price, BarId::OperatorSet1, BarId::DateHin, BarId::Stars, 2028, 2018})
        EXPECT_EQ(Enabled(id, kCharter), std::nullopt) << id;
}

TEST(SearchBarFrameRules, HotelRatingsNeedBothRightsWhateverTheTravelType)
{
    const struct
    {
        DWORD features;
        bool enabled;
    } cases[] = {
        {0, false},
        {kRatingA, false},
        {kRatingB, false},
        {kRatingA | kRatingB, true},
        {0xFFFFFFFF, true},
        {~(kRatingA | kRatingB), false},
    };
    for (const auto& c : cases) {
        for (int code : {654, 652, 655, 653, 777})
            EXPECT_EQ(Enabled(BarId::ExtendedHotelSearch, code, c.features), c.enabled)
                << std::hex << c.features << " code " << std::dec << code;
    }
}

TEST(SearchBarFrameRules, OneLegFlightHasNoReturnCalendar)
{
    // The rule looks at the one-leg flag and not at the travel type, so even 654 loses the return
    // calendar. The outward calendar stays enabled in both cases.
    for (int code : {652, 666, 654}) {
        EXPECT_EQ(Enabled(BarId::CalendarRue, code, 0, true), false) << code;
        EXPECT_EQ(Enabled(BarId::CalendarRue, code, 0, false), true) << code;
        EXPECT_EQ(Enabled(BarId::CalendarHin, code, 0, true), true) << code;
    }
}

TEST(SearchBarFrameRules, EnterSearchesFromTheBarOrTabStripOnly)
{
    const struct
    {
        bool maskShown, focusInBar, activeViewCanSearch;
        Target target;
    } cases[] = {
        {false, true, true, Target::ActiveView},
        {false, true, false, Target::RegionsView},
        {false, false, true, Target::Nothing},
        {false, false, false, Target::Nothing},
        {true, true, true, Target::Nothing},
        {true, true, false, Target::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::EnterTarget(c.maskShown, c.focusInBar, c.activeViewCanSearch), c.target)
            << c.maskShown << c.focusInBar << c.activeViewCanSearch;
}

}  // namespace
