#include "search/MainBarForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/AppStrings.h"
#include "platform/Profile.h"
#include "search/SearchBarIds.h"
#include "support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// The controls of the wide template (the narrow one lacks 2335, 2386, 2361-2365).
const std::vector<int> kWideControls = {2030, 2031, 2032, 2033, 2034, 2036, 2037, 2015, 2016, 2017, 2018, 2104, 2105,
    1078, 2335, 1001, 2009, 2010, 2011, 2012, 1000, 2244, 2245, 2246, 2247, 2248, 2249, 1089, 2021, 2156, 2022, 2020,
    2161, 1084, 2250, 2024, 2025, 2026, 2027, 1043, 1044, 2401, 2386, 2361, 2362, 2363, 2364, 2365, 2393, 2202, 1012,
    2053, 2054, 2158, 2159, 2160, 2251, 1087, 2056};

// The bar's side of the form: the profile section "UI" of a real profile file, the rest recorded.
class CRecordingHost : public IMainBarFormHost
{
public:
    explicit CRecordingHost(CProfile& profile)
        : m_profile(profile)
    { }

    int GetProfileInt(const wchar_t* name, int defaultValue) override
    {
        return m_profile.GetInt(L"UI", name, defaultValue);
    }
    void WriteProfileInt(const wchar_t* name, int value) override { m_profile.WriteInt(L"UI", name, value); }
    // Returns the member itself, so a test may still edit the defaults after SetUp has built the
    // bar.
    const SUserDefaults& GetUserDefaults() override { return defaults; }
    DWORD GetPendingRequests() override { return pendingRequests; }
    void ClearPendingRequests() override { pendingRequests = 0; }
    bool AgencyTagsHaveTaggings() override { return agencyTaggings; }
    void PostHotelOnlyClick() override { ++hotelOnlyClicks; }
    void RefreshTagChecks() override { }
    void ReloadCurrentWebView() override { ++webViewReloads; }
    void ShowNews(const CString&) override { ++newsShown; }
    // Notes the trigger first and then runs the hook inside the call, so the hook sees the form
    // exactly as it stands at the moment of publishing.
    void PublishSearchContext(int trigger) override
    {
        contexts.push_back(trigger);
        if (onPublish)
            onPublish();
    }
    void DestroyBookingRequestFrame() override { }

    SUserDefaults defaults;
    DWORD pendingRequests = 0;
    bool agencyTaggings = false;
    int hotelOnlyClicks = 0;
    int webViewReloads = 0;
    int newsShown = 0;
    std::vector<int> contexts;
    // What the bar does when it publishes (it reads the form's controls).
    std::function<void()> onPublish;

private:
    // Not owned: the profile has to outlive the host.
    CProfile& m_profile;
};

// Grids and views that note what the reset does to them.
class CNotingGrid : public ISearchResultGrid
{
public:
    void SetData(const CString&, const CString&) override { }
    void ClearGrid() override { ++clears; }
    int clears = 0;
};

// Keeps each header mode in order of arrival, so comparing the whole vector also shows that no
// further call was made.
class CNotingView : public ISearchGridView
{
public:
    void SetHeaderState(int mode, const CString&) override { modes.push_back(mode); }
    std::vector<int> modes;
};

// Hands out pointers into its own arrays, indexed by kind without a check, so kind must be 0 to 2.
// Assigning a fresh CNotingFrame clears the notes but leaves the addresses as they were, and the
// bar's pointer to the frame stays valid.
class CNotingFrame : public ISearchBarFrame
{
public:
    ISearchResultGrid* GetResultGrid(int kind) override { return &grids[kind]; }
    ISearchGridView* GetResultGridView(int kind, bool) override { return &views[kind]; }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }
    CNotingGrid grids[3];
    CNotingView views[3];
};

// Gives each test its own temporary home and profile, so stored selections never leak from one
// test into another.
class MainBarFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // List texts are compared in German, so folder and language are set before LoadForm fills
        // the lists.
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        // The folder must exist before the profile creates its file in it.
        fs::create_directories(home.Home());
        profile = std::make_unique<CProfile>(home.Home() / "profile.sqlite");
        host = std::make_unique<CRecordingHost>(*profile);
        env.dwFeatures2 = 0x1;  // an account with operator sets
        env.strCountry = L"DE";
        // Controls are added before LoadForm, as the bar works on those it finds; tests that
        // remove some call LoadForm again or check how the bar copes.
        for (int id : kWideControls)
            form.Add(id);
        bar = std::make_unique<CMainBarForm>(form, state, env, *host);
        bar->SetFrame(&frame);
        bar->LoadForm();
    }

    // Applies a travel-type change as the radios do: the layout first, the code after.
    void SwitchTo(int code)
    {
        // While ShowTravelType runs, the state still holds the code being left. Setting the new
        // code first would hide from it which type the form was showing.
        bar->ShowTravelType(CMainBarForm::KindOfCode(code), true);
        state.nPort = code;
        state.strPort.Format(L"%d", code);
    }

    // at() throws for an index past the end, so a list that is too short fails the test instead of
    // reading foreign memory. The control itself must exist in the form.
    std::wstring Item(int id, int index) const { return form.Find(id)->items.at(static_cast<size_t>(index)).Std(); }

    // Members are destroyed in reverse order, so the bar goes before the objects it refers to, the
    // host before the profile, and the profile before the folder holding its file. Keep this order
    // when adding members.
    vel::test::TempHome home;
    std::unique_ptr<CProfile> profile;
    std::unique_ptr<CRecordingHost> host;
    CSearchForm form;
    SSearchBarState state;
    SSearchEnvironment env;
    CNotingFrame frame;
    std::unique_ptr<CMainBarForm> bar;
};

TEST_F(MainBarFormTest, EachTravelTypeShowsItsControls)
{
    // The position in the string is the kind: "00111" means hidden for kinds 0 and 1 and shown for
    // 2, 3 and 4.
    struct Case
    {
        int id;
        const char* shownByKind;  // '1' shown for kinds 0..4
    };
    const Case cases[] = {
        {BarId::Region, "00111"}, {BarId::DestAirports, "11100"}, {BarId::LabelDestAirports, "11100"},
        {BarId::DepartureAirports, "11000"}, {BarId::TrainToFlight, "10000"}, {BarId::FeatureWellness, "10111"},
        {BarId::Board, "10111"}, {BarId::HotelName, "10111"}, {BarId::LabelPlace, "10111"}, {BarId::Stars, "10101"},
        {BarId::LabelStars, "10101"}, {BarId::ChildAge4, "11101"}, {BarId::LabelChildAges, "11101"},
        {BarId::Transfer, "10100"}, {BarId::AttributesButton, "10111"},
        {BarId::HotelTagButton, "00000"},  // without the hotel-tag feature
    };
    // The kinds run one after another on the same form, so a control must also be hidden again
    // when the next kind lacks it, not just shown when needed.
    for (int kind = 0; kind <= 4; ++kind) {
        ASSERT_EQ(bar->ShowTravelType(kind, false), 1);
        for (const Case& c : cases)
            EXPECT_EQ(form.IsShown(c.id), c.shownByKind[kind] == '1') << "control " << c.id << ", kind " << kind;
    }
}

TEST_F(MainBarFormTest, KindAboveFourChangesNothing)
{
    // This is a copy, not a reference, so it keeps the visibility from before the call.
    const auto before = form.Controls();
    EXPECT_EQ(bar->ShowTravelType(5, true), 0);
    EXPECT_EQ(form.Controls().size(), before.size());
    EXPECT_EQ(form.IsShown(BarId::DepartureAirports), before.at(BarId::DepartureAirports).shown);
}

TEST_F(MainBarFormTest, HolidayHomesAndPackageKeepTheirListSelectionsApart)
{
    // These values belong to the package type. Entering holiday homes must put them aside, because
    // the same three controls are then refilled with other items.
    form.SetSelection(BarId::Board, 3);
    form.SetSelection(BarId::Room, 2);
    form.SetSelection(BarId::Adults, 3);

    SwitchTo(TravelCode::HolidayHomes);
    EXPECT_EQ(form.Find(BarId::Adults)->items.size(), 8u);  // 1 to 8 persons
    EXPECT_EQ(Item(BarId::Adults, 0), L"1 Person");
    EXPECT_EQ(Item(BarId::Room, 5), L"5");
    EXPECT_EQ(Item(BarId::Board, 1), L"Haus");
    // Different from the package values 3 and 3, so a mix-up of the two stores would show below.
    form.SetSelection(BarId::Board, 2);
    form.SetSelection(BarId::Adults, 6);

    SwitchTo(TravelCode::PackageAndLastMinute);
    EXPECT_EQ(form.GetSelection(BarId::Board), 3);
    EXPECT_EQ(form.GetSelection(BarId::Room), 2);
    EXPECT_EQ(form.GetSelection(BarId::Adults), 3);
    EXPECT_EQ(Item(BarId::Adults, 0), L"1 Erwachsener");
    EXPECT_EQ(Item(BarId::Board, 1), L"Übernachtung");

    // Entering holiday homes a second time proves that storing works in both directions: 2 and 6
    // return although the package type was shown in between.
    SwitchTo(TravelCode::HolidayHomes);
    EXPECT_EQ(form.GetSelection(BarId::Board), 2);
    EXPECT_EQ(form.GetSelection(BarId::Adults), 6);
}

TEST_F(MainBarFormTest, StoredAdultsOutsideTheListFallBackToTwo)
{
    // An index of 7 does not fit the list of adults, so the selection falls back to index 1.
    // Holiday homes have their own longer list, where an index of 7 is still within its eight
    // entries.
    profile->WriteInt(L"UI", L"ERW", 7);
    bar->ShowTravelType(0, false);
    EXPECT_EQ(form.GetSelection(BarId::Adults), 1);
}

TEST_F(MainBarFormTest, HotelOnlyListsTheHolidayHomeRooms)
{
    // The longer list has indexes 0 to 10, with "Ferienwohnung" last. Going back to kind 0 must
    // shorten it to nine, otherwise a selection could point to a room type the package search does
    // not list.
    bar->ShowTravelType(2, false);
    EXPECT_EQ(form.Find(BarId::Room)->items.size(), 11u);
    EXPECT_EQ(Item(BarId::Room, 10), L"Ferienwohnung");
    bar->ShowTravelType(0, false);
    EXPECT_EQ(form.Find(BarId::Room)->items.size(), 9u);
}

TEST_F(MainBarFormTest, ListsWithoutTheirLabelsCarryTheCaption)
{
    // Without a label beside it, a list has to explain itself, so its entry 0 carries the caption.
    // The second LoadForm is needed because the lists were filled while the labels still existed.
    for (int label : {BarId::LabelBoard, BarId::LabelRoom, BarId::LabelStars})
        form.Remove(label);
    bar->LoadForm();
    EXPECT_EQ(Item(BarId::Board, 0), L"Verpflegung");
    EXPECT_EQ(Item(BarId::Room, 0), L"Zimmer");
    EXPECT_EQ(Item(BarId::Stars, 0), L"Sterne");
    EXPECT_EQ(Item(BarId::Stars, 1), L"mindestens 3 Sterne");
    // The caption follows the travel type: entry 0 of the board list changes from "Verpflegung" to
    // "Objektart".
    bar->ShowTravelType(3, false);
    EXPECT_EQ(Item(BarId::Board, 0), L"Objektart");
    EXPECT_EQ(Item(BarId::Room, 0), L"Schlafzimmer");
}

TEST_F(MainBarFormTest, HolidayHomesClickWithoutTheProductTurnsToHotelOnly)
{
    struct Case
    {
        DWORD features;
        bool clicked;
        int expectedClicks;
    };
    // Bit 0x100 stands for the holiday-home product. With features 0, a click is turned into one
    // hotel-only click, while the same call without a click leaves the radios alone.
    for (const Case c : {Case{0, true, 1}, Case{0x100, true, 0}, Case{0, false, 0}}) {
        host->hotelOnlyClicks = 0;
        env.dwFeatures = c.features;
        // Sets the radios as a click on holiday homes leaves them, so a change to hotel only must
        // come from ShowTravelType. They are set anew for each case because the previous one may
        // have swapped them.
        form.SetChecked(BarId::RadioHolidayHomes, true);
        form.SetChecked(BarId::RadioHotelOnly, false);
        bar->ShowTravelType(3, c.clicked);
        EXPECT_EQ(host->hotelOnlyClicks, c.expectedClicks) << c.features << " " << c.clicked;
        EXPECT_EQ(form.IsChecked(BarId::RadioHotelOnly), c.expectedClicks == 1);
        EXPECT_EQ(form.IsChecked(BarId::RadioHolidayHomes), c.expectedClicks == 0);
    }
}

TEST_F(MainBarFormTest, OperatorFieldsFollowTheModeAndTheFeatures)
{
    // Operator-set mode: sets shown for package, hotel only and cruise; free text otherwise.
    env.dwSwitches2 |= CMainBarForm::kSwitch2OperatorSetMode;
    // Kind 1 shows the free text even though the mode is on, so the mode bit alone does not decide
    // which operator controls appear.
    bar->ShowTravelType(1, false);
    EXPECT_FALSE(form.IsShown(BarId::OperatorSet1));
    EXPECT_TRUE(form.IsShown(BarId::TourOperators));
    bar->ShowTravelType(2, false);
    EXPECT_TRUE(form.IsShown(BarId::OperatorSet1));
    EXPECT_FALSE(form.IsShown(BarId::TourOperators));

    // The first set always queried.
    env.dwFeatures2 |= CMainBarForm::kFeature1FirstSetAlways;
    // Unchecked on purpose, so that the check found afterwards comes from the bar. The control is
    // disabled as well, which keeps the agent from clearing a set that is always queried.
    form.SetChecked(BarId::OperatorSet1, false);
    bar->ShowTravelType(0, false);
    EXPECT_TRUE(form.IsChecked(BarId::OperatorSet1));
    EXPECT_FALSE(form.Find(BarId::OperatorSet1)->enabled);
}

TEST_F(MainBarFormTest, OperatorModeToggleSwitchesTheControlsAndTheMode)
{
    // Replaces the feature bits from SetUp and starts with the mode off, so the first toggle turns
    // the sets on and the second brings the free text back.
    env.dwFeatures2 = CMainBarForm::kFeature1Xva;
    env.dwSwitches2 = 0;
    bar->ToggleOperatorMode();
    EXPECT_NE(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_FALSE(form.IsShown(BarId::TourOperators));
    EXPECT_FALSE(form.IsShown(BarId::ToggleVaMix));
    EXPECT_FALSE(form.IsShown(BarId::ToggleXva));
    EXPECT_TRUE(form.IsShown(BarId::OperatorSet3));

    bar->ToggleOperatorMode();
    EXPECT_EQ(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_TRUE(form.IsShown(BarId::TourOperators));
    EXPECT_TRUE(form.IsShown(BarId::ToggleXva));
    EXPECT_FALSE(form.IsShown(BarId::OperatorSet1));

    // Hotel only has no xva toggle.
    state.strPort = L"653";
    bar->ToggleOperatorMode();
    bar->ToggleOperatorMode();
    EXPECT_FALSE(form.IsShown(BarId::ToggleXva));
}

TEST_F(MainBarFormTest, DefaultOperatorSetsSetChecksAndMode)
{
    struct Case
    {
        const wchar_t* port;
        int useOperatorSet;
        bool modeAfter;
    };
    const Case cases[] = {
        {L"654", 1, true}, {L"654", 0, false}, {L"652", 1, false},  // charter: the checks only
    };
    // The bits stand for the sets in order: 0x5 is binary 101, so sets 1 and 3 are checked and set
    // 2 is not.
    host->defaults.operatorSetBits = 0x5;
    for (const Case& c : cases) {
        state.strPort = c.port;
        // Cleared for each case, so a mode that is on afterwards was turned on by this call and
        // not left over from the case before.
        env.dwSwitches2 = 0;
        host->defaults.useOperatorSet = c.useOperatorSet;
        bar->ApplyDefaultOperatorSets();
        EXPECT_TRUE(form.IsChecked(BarId::OperatorSet1)) << c.port;
        EXPECT_FALSE(form.IsChecked(BarId::OperatorSet2)) << c.port;
        EXPECT_TRUE(form.IsChecked(BarId::OperatorSet3)) << c.port;
        EXPECT_EQ((env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode) != 0, c.modeAfter) << c.port;
        // For 652 the call touches just the checks, so the visibility left by the previous case
        // says nothing about it.
        if (std::wstring(c.port) != L"652") {
            EXPECT_EQ(form.IsShown(BarId::OperatorSet1), c.modeAfter) << c.port;
        }
    }

    // Without the controls to turn over, the mode still ends as the defaults say.
    form.Remove(BarId::ToggleVaMix);
    state.strPort = L"654";
    env.dwSwitches2 = 0;
    host->defaults.useOperatorSet = 1;
    bar->ApplyDefaultOperatorSets();
    EXPECT_NE(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
}

TEST_F(MainBarFormTest, LayoutWithoutOperatorSetsShowsTheFreeText)
{
    // The mode bit is on although the account has no operator sets. LayoutControls has to clear it
    // along with showing the free text, or the environment would contradict the form.
    env.dwFeatures2 = CMainBarForm::kFeature1NoOperatorSets | CMainBarForm::kFeature1Xva;
    env.dwSwitches2 = CMainBarForm::kSwitch2OperatorSetMode;
    EXPECT_EQ(bar->LayoutControls(), CMainBarForm::EOperatorLayout::FreeText);
    EXPECT_EQ(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_TRUE(form.IsShown(BarId::TourOperators));
    EXPECT_TRUE(form.IsShown(BarId::ToggleXva));
    EXPECT_FALSE(form.IsShown(BarId::OperatorModeButton));
    EXPECT_FALSE(form.IsShown(BarId::OperatorSet2));

    // With sets available, the same call turns the mode on again: it writes the environment as
    // well as the visibility.
    env.dwFeatures2 = 0x1;
    EXPECT_EQ(bar->LayoutControls(), CMainBarForm::EOperatorLayout::Sets);
    EXPECT_NE(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_FALSE(form.IsShown(BarId::TourOperators));
    EXPECT_TRUE(form.IsShown(BarId::OperatorSet2));

    // Without the mode button there is nothing to lay out, and the caller learns this from the
    // return value.
    form.Remove(BarId::OperatorModeButton);
    EXPECT_EQ(bar->LayoutControls(), CMainBarForm::EOperatorLayout::Unchanged);
}

TEST_F(MainBarFormTest, ResetEmptiesTheFormAndTheChain)
{
    // Gives each kind of field a value that differs from its reset value, so a field the reset
    // forgets shows up below.
    form.SetText(BarId::HotelName, L"Sol");
    form.SetText(BarId::ChildAge1, L"7");
    form.SetText(BarId::Price, L"900");
    form.SetSelection(BarId::Adults, 3);
    form.SetChecked(BarId::FeatureBeach, true);
    state.strSelectedRegion = L"R1";
    state.strSelectedHotel = L"H1";
    state.strCountryRef = L"12";
    state.attributes.nAktiveAttribs = 2;
    state.nPendingIffHotel = 42;
    // An assignment, not an OR: the bits for a stored default search are off, so this reset ends
    // with empty fields.
    env.dwSwitches = CMainBarForm::kSwitchFollowThrough;
    // Drops whatever SetUp has already caused in the grids and views, so that the counts below
    // belong to the reset alone. The recorded contexts are cleared for the same reason.
    frame = CNotingFrame{};
    host->contexts.clear();

    ASSERT_TRUE(bar->ResetForm());

    EXPECT_EQ(form.GetText(BarId::HotelName), L"");
    EXPECT_EQ(form.GetNumber(BarId::ChildAge1), 0);
    EXPECT_EQ(form.GetText(BarId::Price), L"");
    // Two adults is the reset value, and it must also reach the profile; otherwise the next change
    // of travel type would bring back the old selection.
    EXPECT_EQ(form.GetSelection(BarId::Adults), 1);
    EXPECT_EQ(profile->GetInt(L"UI", L"ERW", -1), 1);
    EXPECT_FALSE(form.IsChecked(BarId::FeatureBeach));
    EXPECT_TRUE(state.strSelectedRegion.IsEmpty());
    EXPECT_TRUE(state.strSelectedHotel.IsEmpty());
    EXPECT_TRUE(state.strCountryRef.IsEmpty());
    EXPECT_EQ(state.attributes, SHotelAttributeWords{});
    EXPECT_EQ(state.nPendingIffHotel, 0);
    EXPECT_EQ(env.dwSwitches & CMainBarForm::kSwitchFollowThrough, 0u);
    EXPECT_FALSE(bar->ButtonColours().at(BarId::AttributesButton));
    for (const auto& grid : frame.grids)
        EXPECT_EQ(grid.clears, 1);
    EXPECT_EQ(frame.views[0].modes, std::vector<int>{1});
    EXPECT_EQ(frame.views[1].modes, std::vector<int>{0});
    // Comparing the whole vector checks two things: the trigger is 1, and the search context is
    // published just once per reset.
    EXPECT_EQ(host->contexts, std::vector<int>{1});
}

// The same control is stored under "FWREI" here instead of "ERW", and the first view gets header
// mode 3 instead of 1.
TEST_F(MainBarFormTest, ResetOfHolidayHomesStoresThePersons)
{
    SwitchTo(TravelCode::HolidayHomes);
    form.SetSelection(BarId::Adults, 5);
    frame = CNotingFrame{};
    bar->ResetForm();
    EXPECT_EQ(form.GetSelection(BarId::Adults), 1);
    EXPECT_EQ(profile->GetInt(L"UI", L"FWREI", -1), 1);
    EXPECT_EQ(frame.views[0].modes, std::vector<int>{3});
}

TEST_F(MainBarFormTest, ResetKeepsAPendingHotelWhileItsRequestRuns)
{
    state.nPendingIffHotel = 42;
    // The counterpart to the ordinary reset, which sets the pending hotel to 0: while this bit is
    // set, the hotel must survive, and so must the bit itself, because the running request still
    // needs both.
    host->pendingRequests = CMainBarForm::kPendingKeepIffHotel;
    bar->ResetForm();
    EXPECT_EQ(state.nPendingIffHotel, 42);
    EXPECT_EQ(host->pendingRequests, CMainBarForm::kPendingKeepIffHotel);
}

TEST_F(MainBarFormTest, ResetOfCityTripsOnlyReloadsTheWebView)
{
    // For 777 the return value is false and the form stays as it was, so a caller can tell that
    // nothing was reset.
    state.strPort = L"777";
    form.SetText(BarId::HotelName, L"Sol");
    EXPECT_FALSE(bar->ResetForm());
    EXPECT_EQ(host->webViewReloads, 1);
    EXPECT_EQ(form.GetText(BarId::HotelName), L"Sol");
}

TEST_F(MainBarFormTest, ResetWithTheDefaultSearchFillsItsValues)
{
    host->defaults.departureAirport = L"MUC";
    host->defaults.price = 1200;
    host->defaults.duration = 7;
    host->defaults.tourOperator = L"TUI";
    host->defaults.transferType = 1;  // "nur mit Transfer"
    // Bit 0x2 is the second set alone, so the first must end unchecked.
    host->defaults.operatorSetBits = 0x2;
    host->defaults.useOperatorSet = 1;
    host->defaults.zzf = true;
    // Both bits are set: one says that defaults are stored, the other that a reset uses them.
    env.dwSwitches = CMainBarForm::kSwitchDefaultsStored | CMainBarForm::kSwitchDefaultsOnReset;
    // A value other than the default, so "MUC" afterwards shows that it was really replaced.
    form.SetText(BarId::DepartureAirports, L"HAM");
    // The search context of the new customer is read when the form already holds the defaults.
    std::vector<std::wstring> published;
    // The hook copies the texts at the moment of publishing. Checking the form after the reset
    // would not notice defaults filled in too late. It captures a local by reference, so nothing
    // may be published once this test body has ended.
    host->onPublish = [&] {
        published = {form.GetText(BarId::DepartureAirports).Std(), form.GetText(BarId::Price).Std()};
    };

    bar->ResetForm();

    EXPECT_EQ(published, (std::vector<std::wstring>{L"MUC", L"1200"}));
    EXPECT_EQ(form.GetText(BarId::DepartureAirports), L"MUC");
    EXPECT_EQ(form.GetText(BarId::Price), L"1200");
    EXPECT_EQ(form.GetText(BarId::Duration), L"7");
    EXPECT_EQ(form.GetText(BarId::DurationTo), L"");
    EXPECT_EQ(form.GetText(BarId::TourOperators), L"TUI");
    // Compares the value attached to the selected entry, not its index, so the order of the list
    // does not matter.
    EXPECT_EQ(form.GetSelectedData(BarId::Transfer), 1);
    EXPECT_TRUE(form.IsChecked(BarId::TrainToFlight));
    EXPECT_TRUE(form.IsChecked(BarId::OperatorSet2));
    EXPECT_FALSE(form.IsChecked(BarId::OperatorSet1));
    EXPECT_NE(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_TRUE(form.IsShown(BarId::OperatorSet2));
}

// A form as an agent leaves it, read into a record and applied to the form of another tab.
TEST_F(MainBarFormTest, SearchDataRoundTripReproducesTheForm)
{
    SwitchTo(TravelCode::HotelOnly);
    form.SetText(BarId::HotelName, L"Sol Palace");
    form.SetText(BarId::Place, L"Palma");
    form.SetText(BarId::DateHin, L"01.08.26");
    form.SetText(BarId::DateRue, L"20.08.26");
    form.SetText(BarId::Duration, L"7");
    form.SetText(BarId::ChildAge2, L"9");
    form.SetSelection(BarId::Stars, 2);
    form.SetSelection(BarId::Room, 10);
    form.SetSelection(BarId::Transfer, 2);
    form.SetChecked(BarId::FeatureSeaView, true);
    form.SetChecked(BarId::OperatorSet3, true);
    state.strSelectedRegion = L"R7";
    state.attributes.nHotelBit2 = 0x40;
    state.attributes.nAktiveAttribs = 1;
    env.dwSwitches2 |= CMainBarForm::kSwitch2OperatorSetMode;

    ODDLGDATA copied;
    // GetSearchData leaves a record without a travel type untouched, so any text has to stand here
    // first; the call then replaces "x" with "653".
    copied.strVRort = L"x";
    bar->GetSearchData(copied);
    EXPECT_EQ(copied.strVRort, L"653");
    // The third set is bit 0x4, following the numbering of the default sets.
    EXPECT_EQ(copied.nVABit, 0x4 | 0x8);
    EXPECT_EQ(copied.nFlags, 0x4);
    // Reading the form leaves the operator mode alone.
    EXPECT_NE(env.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);

    CSearchForm otherForm;
    for (int id : kWideControls)
        otherForm.Add(id);
    SSearchBarState otherState;
    SSearchEnvironment otherEnv = env;
    // The second bar starts with the mode off, so finding it on after ApplySearchData proves that
    // the record carries it. The environment is a copy, which keeps the first bar's switches out
    // of the comparison.
    otherEnv.dwSwitches2 = 0;
    // This bar never gets a frame, so loading the form and applying a record must work without
    // one. It shares the host, and with it the profile, with the first bar.
    CMainBarForm other(otherForm, otherState, otherEnv, *host);
    other.LoadForm();
    other.ApplySearchData(copied);

    ODDLGDATA again;
    again.strVRort = L"x";
    other.GetSearchData(again);
    // Comparing whole records covers each field that takes part in the record's equality,
    // including ones not named above.
    EXPECT_EQ(again, copied);
    EXPECT_TRUE(otherForm.IsChecked(BarId::RadioHotelOnly));
    EXPECT_FALSE(otherForm.IsChecked(BarId::RadioPackage));
    EXPECT_NE(otherEnv.dwSwitches2 & CMainBarForm::kSwitch2OperatorSetMode, 0u);
    EXPECT_TRUE(other.ButtonColours().at(BarId::AttributesButton));
}

// One bar serves every customer tab: what one tab's searches chose or were handed (captions,
// hand-over filters, tags) leaves with its record and must not stay behind for the next tab.
TEST_F(MainBarFormTest, TabsKeepTheirOwnSearchChoices)
{
    state.strRegionName = L"Griechenland";
    state.strHotelCaption = L"Hotel Sol";
    state.strLastPersons = L"personen=25;25;";
    state.nPendingIffHotel = 4711;
    state.strPendingIffHotelName = L"Sol";
    state.strPendingIffFilter = L"12;13";
    state.strPendingIffPlace = L"99";
    state.strPendingDestination = L"&DLC=PMI";
    state.selectedHotelTags = {3, 5};
    state.selectedAgencyTag = 7;
    form.SetSelection(BarId::AgencyTags, 2);
    ODDLGDATA first;
    // Without a travel type in the record, GetSearchData would copy nothing.
    first.strVRort = state.strPort;
    bar->GetSearchData(first);

    // Stands for a newly opened tab. Its empty values must overwrite the state; merely skipping
    // empty fields would leave the first tab's region and filters in place.
    ODDLGDATA fresh;
    bar->InitSearchData(fresh);
    bar->ApplySearchData(fresh);
    EXPECT_TRUE(state.strRegionName.IsEmpty());
    EXPECT_TRUE(state.strHotelCaption.IsEmpty());
    EXPECT_TRUE(state.strLastPersons.IsEmpty());
    EXPECT_EQ(state.nPendingIffHotel, 0);
    EXPECT_TRUE(state.strPendingIffFilter.IsEmpty());
    EXPECT_TRUE(state.strPendingIffPlace.IsEmpty());
    EXPECT_TRUE(state.strPendingDestination.IsEmpty());
    EXPECT_TRUE(state.selectedHotelTags.empty());
    EXPECT_EQ(state.selectedAgencyTag, 0u);
    EXPECT_EQ(form.GetSelection(BarId::AgencyTags), 0);

    // Going back to the first tab: the choices can come only from its record, since the state was
    // emptied in between.
    bar->ApplySearchData(first);
    EXPECT_EQ(state.strRegionName, L"Griechenland");
    EXPECT_EQ(state.strHotelCaption, L"Hotel Sol");
    EXPECT_EQ(state.strLastPersons, L"personen=25;25;");
    EXPECT_EQ(state.nPendingIffHotel, 4711);
    EXPECT_EQ(state.strPendingIffHotelName, L"Sol");
    EXPECT_EQ(state.strPendingIffFilter, L"12;13");
    EXPECT_EQ(state.strPendingIffPlace, L"99");
    EXPECT_EQ(state.strPendingDestination, L"&DLC=PMI");
    EXPECT_EQ(state.selectedHotelTags, (std::set<DWORD>{3, 5}));
    EXPECT_EQ(state.selectedAgencyTag, 7u);

    // The clipboard form carries none of them.
    Json::Value json;
    first.toJSON(json);
    // The tab's record and its JSON form differ on purpose: a pasted search must not bring along
    // hand-over filters or tags of the tab it was copied from.
    ODDLGDATA pasted;
    ASSERT_TRUE(pasted.fromJSON(json));
    EXPECT_TRUE(pasted.strPendingIffFilter.IsEmpty());
    EXPECT_EQ(pasted.selectedAgencyTag, 0u);
}

TEST_F(MainBarFormTest, SearchDataNeedsATravelType)
{
    ODDLGDATA data;
    // A marker value: still finding 5 afterwards shows that the record was not written, as its
    // travel type is empty.
    data.nStars = 5;
    bar->GetSearchData(data);
    EXPECT_EQ(data.nStars, 5);

    form.SetText(BarId::HotelName, L"kept");
    // The other direction follows the same rule: the record's empty hotel name must not erase
    // "kept".
    bar->ApplySearchData(data);
    EXPECT_EQ(form.GetText(BarId::HotelName), L"kept");
}

TEST_F(MainBarFormTest, CruiseRecordKeepsTheLayoutAndChecksPackage)
{
    bar->ShowTravelType(2, false);  // hotel-only layout
    ODDLGDATA data;
    // Fills the record with the values of a new tab before the code is changed, so just the travel
    // type differs from a plain record.
    bar->InitSearchData(data);
    data.strVRort = L"657";
    bar->ApplySearchData(data);
    // DepartureAirports is shown for kinds 0 and 1 but not for 2. If the checked package radio had
    // also switched the layout, the control would now be visible.
    EXPECT_FALSE(form.IsShown(BarId::DepartureAirports));  // still the hotel-only layout
    EXPECT_TRUE(form.IsChecked(BarId::RadioPackage));
    EXPECT_EQ(state.nPort, 657);
}

TEST_F(MainBarFormTest, DlgDataOfHolidayHomesReportsTheStoredAdults)
{
    form.SetSelection(BarId::Adults, 2);  // kept as "ERW" when holiday homes are entered
    SwitchTo(TravelCode::HolidayHomes);
    form.SetSelection(BarId::Adults, 6);
    form.SetText(BarId::DateHin, L"01.08.26");
    ODDLGDATA data;
    bar->GetDlgData(data);
    // The form shows index 6, but that counts persons in a holiday home. The record gets the
    // adults stored under "ERW", here 2, while the 6 is saved under "FWREI" by the same call.
    EXPECT_EQ(data.nErw, 2);
    EXPECT_EQ(profile->GetInt(L"UI", L"FWREI", -1), 6);
    EXPECT_EQ(data.strDateHin.Str(), L"01.08.26");

    // Back to the main bar: durations of 0 read as empty, the operator field stays.
    form.SetText(BarId::TourOperators, L"TUI");
    // A duration of 0 stands for "not given" and must appear as an empty field, not as "0"; 14 is
    // written as it is.
    data.nDauer = 0;
    data.nDauerTo = 14;
    bar->SetDlgData(data);
    EXPECT_EQ(form.GetText(BarId::Duration), L"");
    EXPECT_EQ(form.GetText(BarId::DurationTo), L"14");
    EXPECT_EQ(form.GetText(BarId::TourOperators), L"TUI");
}

TEST_F(MainBarFormTest, NewTabRecordChecksTheFirstSetWhenSetsAreDefined)
{
    // Bit 0x40 means that operator sets are defined. With it the new record starts with bit 0x1,
    // the first set; without it no set is chosen.
    for (DWORD switches2 : {0u, 0x40u}) {
        env.dwSwitches2 = switches2;
        ODDLGDATA data;
        // An old value in the record, to show that InitSearchData clears what was there instead of
        // just filling gaps.
        data.strHot = L"old";
        bar->InitSearchData(data);
        EXPECT_EQ(data.strVRort, L"654");
        EXPECT_EQ(data.nErw, 1);
        EXPECT_TRUE(data.strHot.IsEmpty());
        EXPECT_EQ(data.nVABit, switches2 != 0 ? 0x1 : 0);
    }
}

TEST_F(MainBarFormTest, FrenchMarketHidesRoomsAndFeaturesOfHolidayHomes)
{
    // Changed after LoadForm, so the country has to be read at each layout and not just once at
    // loading.
    env.strCountry = L"FR";
    bar->ShowTravelType(3, false);
    EXPECT_FALSE(form.IsShown(BarId::Room));
    EXPECT_FALSE(form.IsShown(BarId::FeatureFamily));
    // The restriction holds for holiday homes alone: the hotel-only layout must show the rooms
    // again in the same market.
    bar->ShowTravelType(2, false);
    EXPECT_TRUE(form.IsShown(BarId::Room));
}

}  // namespace
