/*
 * Checks the chain of searches from regions to hotels to offers, in which a choice in one grid
 * starts the search of the next. Fakes for the grids, views, frame and host write their calls into
 * one shared journal, so a test can compare the order across objects and not just the calls of
 * each. The chain asks the host for parameters, which may be a refusal, then fills a grid under
 * the selected key and updates the headers. The selected keys live in the bar state, which the
 * fixture fills with old values so that a missing reset shows.
 */
#include "search/SearchChain.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "search/SearchBarIds.h"
#include "support/TempHome.h"

namespace {

// Every call of the chain on grids, views and the bar, in one journal: "<who>.<call>(<args>)".
using Journal = std::vector<std::string>;

// Casts each character to one byte, which is enough for the ASCII texts of these tests; other
// characters would be garbled in the journal.
std::string Narrow(const CString& text)
{
    std::string narrow;
    for (const wchar_t ch : text.Std())
        narrow += static_cast<char>(ch);
    return narrow;
}

// Journals each call under the name of its grid. The journal is held by reference, so it has to
// outlive the grid.
class CFakeGrid : public ISearchResultGrid
{
public:
    CFakeGrid(std::string name, Journal& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    { }
    void SetData(const CString& key, const CString& params) override
    {
        m_journal.push_back(m_name + ".SetData(" + Narrow(key) + "," + Narrow(params) + ")");
    }
    void ClearGrid() override { m_journal.push_back(m_name + ".ClearGrid"); }
    void FocusGrid() override { m_journal.push_back(m_name + ".FocusGrid"); }
    void ResetFilters() override { m_journal.push_back(m_name + ".ResetFilters"); }
    void ClearRows() override { m_journal.push_back(m_name + ".ClearRows"); }
    bool SelectHotelByIff(int iff) override
    {
        m_journal.push_back(m_name + ".SelectHotelByIff(" + std::to_string(iff) + ")");
        // Plays a grid that lists a single hotel. The answer decides whether the chain stops at
        // the selection or goes on to fill the form.
        return iff == listedIff;
    }

    int listedIff = -1;

private:
    std::string m_name;
    Journal& m_journal;
};

class CFakeView : public ISearchGridView
{
public:
    CFakeView(std::string name, Journal& journal)
        : m_name(std::move(name))
        , m_journal(journal)
    { }
    void SetHeaderState(int mode, const CString& text) override
    {
        m_journal.push_back(m_name + "View.Header(" + std::to_string(mode) + "," + Narrow(text) + ")");
    }

private:
    std::string m_name;
    Journal& m_journal;
};

// Holds one grid and one view for each kind: 0 regions, 1 hotels, 2 offers. Tests change it in two
// ways: erasing a grid from the map imitates a tab without it, and classicLayout = false imitates
// the widget layout. The calls with empty bodies leave no trace in the journal.
class CFakeFrame : public ISearchBarFrame
{
public:
    explicit CFakeFrame(Journal& journal)
    {
        const char* names[] = {"regions", "hotels", "offers"};
        for (int kind = 0; kind < 3; ++kind) {
            grids[kind] = std::make_unique<CFakeGrid>(names[kind], journal);
            views[kind] = std::make_unique<CFakeView>(names[kind], journal);
        }
    }
    ISearchResultGrid* GetResultGrid(int kind) override
    {
        const auto found = grids.find(kind);
        return found != grids.end() ? found->second.get() : nullptr;
    }
    ISearchGridView* GetResultGridView(int kind, bool classicOnly) override
    {
        // Callers that ask for the classic layout only get null in a widget layout, whether or not
        // the view exists.
        if (classicOnly && !classicLayout)
            return nullptr;
        const auto found = views.find(kind);
        // A view counts only together with its grid, so erasing the grid also takes the view away.
        return found != views.end() && grids.count(kind) != 0 ? found->second.get() : nullptr;
    }
    void OnSearchPortChanged(int, int, int) override { }
    void SwitchSearchBarTo(int) override { }
    void HideCustomerTabBalloon() override { }
    void TriggerSearchOnEnter() override { }

    std::map<int, std::unique_ptr<CFakeGrid>> grids;
    std::map<int, std::unique_ptr<CFakeView>> views;
    bool classicLayout = true;
};

// Stands in for the search bar. Its public fields steer the chain: params is the answer of each
// build, features the rights, and hasFrame whether there is a frame at all.
class CRecordingChainHost : public ISearchChainHost
{
public:
    explicit CRecordingChainHost(Journal& journal)
        : m_journal(journal)
        , frame(journal)
    { }
    CString BuildParams(int kind, int flag, const CString& operatorText) override
    {
        m_journal.push_back(
            "bar.BuildParams(" + std::to_string(kind) + "," + std::to_string(flag) + "," + Narrow(operatorText) + ")");
        // The same text is returned for each kind. The chain reads "-1" and "-2" as refusals and
        // passes other texts on to the grid.
        return params;
    }
    void ClearUspPanel() override { m_journal.push_back("bar.ClearUspPanel"); }
    void ClosePopups(int flags) override { m_journal.push_back("bar.ClosePopups(" + std::to_string(flags) + ")"); }
    void ShowInformation(UINT stringId) override { m_journal.push_back("bar.Info(" + std::to_string(stringId) + ")"); }
    void ShowMessage(UINT stringId) override { m_journal.push_back("bar.Message(" + std::to_string(stringId) + ")"); }
    void StopDelayedSearch() override { m_journal.push_back("bar.StopDelayedSearch"); }
    void DestroyBookingRequestFrame() override { m_journal.push_back("bar.DestroyBookingRequestFrame"); }
    void PushForm() override { m_journal.push_back("bar.PushForm"); }
    LRESULT SendStartSearch(int kind, int popupFlags) override
    {
        m_journal.push_back("bar.StartSearch(" + std::to_string(kind) + "," + std::to_string(popupFlags) + ")");
        return 0;
    }
    void ChangeSwitches(DWORD set, DWORD clear) override
    {
        m_journal.push_back("bar.Switches(+" + std::to_string(set) + ",-" + std::to_string(clear) + ")");
    }
    DWORD GetFeatures() override { return features; }
    ISearchBarFrame* GetFrame() override { return hasFrame ? &frame : nullptr; }

    CString params = L"&p=1";
    DWORD features = 0;
    bool hasFrame = true;

private:
    Journal& m_journal;

public:
    CFakeFrame frame;
};

class SearchChainTest : public ::testing::Test
{
protected:
    SearchChainTest()
    {
        // Old keys, a name and a date, so that the tests can tell a cleared field from one that
        // was never set.
        state.strSelectedRegion = L"R0";
        state.strSelectedHotel = L"H0";
        state.strSelectedOffer = L"O0";
        state.strCountryRef = L"C0";
        state.strRegionName = L"Mallorca";
        state.nOfferDate = 77;
    }

    vel::test::TempHome home;
    // The order of these members matters: the host keeps a reference to the journal, and the chain
    // is built from the form, the state and the host, so each must be declared before its user.
    Journal journal;
    CSearchForm form;
    SSearchBarState state;
    CRecordingChainHost host{journal};
    CSearchChain chain{form, state, host};
};

TEST_F(SearchChainTest, RegionsSearchStartsTheChainAfresh)
{
    // The second argument arrives as the flags of ClosePopups. The later grids are cleared before
    // the regions get their data, so no hotels or offers of the previous search remain beside the
    // new regions.
    EXPECT_EQ(chain.OnButtonR(0, 1), 0);
    EXPECT_EQ(journal,
        (Journal{"bar.BuildParams(0,0,)", "bar.ClearUspPanel", "bar.ClosePopups(1)", "hotels.ClearGrid",
            "offers.ClearGrid", "offersView.Header(0,)", "regions.SetData(,&p=1)", "regionsView.Header(1,)",
            "hotelsView.Header(0,)"}));
    // A new regions search makes the older choices meaningless, so the keys of all three levels
    // and the country are dropped.
    for (const CString* key :
        {&state.strSelectedRegion, &state.strSelectedHotel, &state.strSelectedOffer, &state.strCountryRef})
        EXPECT_TRUE(key->IsEmpty());

    // Holiday homes enable the map; a widget layout keeps its hotels.
    journal.clear();
    state.strPort = L"655";
    host.frame.classicLayout = false;
    chain.OnButtonR(0, 0);
    // Without hotels.ClearGrid the later calls move up by one: offers.ClearGrid stands at 3
    // instead of 4, and the header of the regions at 6 instead of 7, now with mode 3 instead of 1.
    EXPECT_EQ(journal[3], "offers.ClearGrid");
    EXPECT_EQ(journal[6], "regionsView.Header(3,)");
}

TEST_F(SearchChainTest, TriggerRefusalsAndMissingChoices)
{
    struct Case
    {
        const char* what;
        int kind;
        const wchar_t* params;
        const wchar_t* region;
        const wchar_t* hotel;
        bool frame;
        LRESULT result;
        Journal tail;  // after BuildParams, ClearUspPanel, ClosePopups
    };
    // Two kinds of "no search" differ in their result. Refused parameters or a missing frame give
    // -1, with a message for "-1" and for the frame but none for "-2". A missing region or hotel
    // key gives 0 and stays silent, since there is simply nothing to search yet.
    const std::vector<Case> cases = {
        {"no offers possible", 0, L"-1", L"R", L"H", true, -1, {"bar.Info(4412)"}},
        {"agent told already", 1, L"-2", L"R", L"H", true, -1, {}},
        {"no frame", 0, L"&p", L"R", L"H", false, -1, {"bar.Message(9731)"}},
        {"hotels without a region", 1, L"&p", L"", L"H", true, 0, {}},
        {"hotels", 1, L"&p", L"R", L"H", true, 0,
            {"offers.ClearGrid", "offersView.Header(0,)", "hotels.SetData(R,&p)"}},
        {"offers without a hotel", 2, L"&p", L"R", L"", true, 0, {}},
        {"offers", 2, L"&p", L"R", L"H", true, 0, {"offers.SetData(H,&p)"}},
    };
    for (const Case& test : cases) {
        journal.clear();
        host.params = test.params;
        host.hasFrame = test.frame;
        state.strSelectedRegion = test.region;
        state.strSelectedHotel = test.hotel;
        EXPECT_EQ(chain.OnButtonR(test.kind, 0), test.result) << test.what;
        // These three calls come first in each case, even when the build is refused or no frame
        // exists.
        Journal expected = {
            "bar.BuildParams(" + std::to_string(test.kind) + ",0,)", "bar.ClearUspPanel", "bar.ClosePopups(0)"};
        expected.insert(expected.end(), test.tail.begin(), test.tail.end());
        EXPECT_EQ(journal, expected) << test.what;
    }
    journal.clear();
    // An unknown kind returns before the parameters are built, so not even the popups are closed.
    EXPECT_EQ(chain.OnButtonR(3, 0), 0);
    EXPECT_TRUE(journal.empty()) << "other kinds do nothing";
}

TEST_F(SearchChainTest, OffersInATabWithoutOffersGridGoToTheHotelsGrid)
{
    // Without an offers grid the request goes to the hotels grid under the region key R0, not the
    // hotel key H0, and the selected hotel stays.
    host.frame.grids.erase(2);
    EXPECT_EQ(chain.OnButtonR(2, 0), 0);
    EXPECT_EQ(journal.back(), "hotels.SetData(R0,&p=1)");
    EXPECT_EQ(state.strSelectedHotel.Std(), L"H0");
}

TEST_F(SearchChainTest, RegionChoiceSearchesItsHotels)
{
    // The choice arrives as one text, "key;name;country". The later grids are emptied before the
    // parameters are built, and the hotels are then searched under the new key R7. The name Ibiza
    // becomes the header text of the hotels.
    chain.OnRegionChosen(L"R7;Ibiza;C9");
    EXPECT_EQ(journal,
        (Journal{"bar.StopDelayedSearch", "offers.ClearGrid", "offersView.Header(0,)", "hotels.ClearGrid",
            "hotelsView.Header(0,)", "bar.BuildParams(1,0,)", "hotels.SetData(R7,&p=1)", "regionsView.Header(3,)",
            "hotelsView.Header(3,Ibiza)", "regions.FocusGrid", "bar.DestroyBookingRequestFrame"}));
    EXPECT_EQ(state.strSelectedRegion.Std(), L"R7");
    EXPECT_EQ(state.strRegionName.Std(), L"Ibiza");
    EXPECT_EQ(state.strCountryRef.Std(), L"C9");
    EXPECT_TRUE(state.strSelectedHotel.IsEmpty());
    EXPECT_TRUE(state.strSelectedOffer.IsEmpty());
    EXPECT_EQ(state.nOfferDate, 0);

    // Refused: the keys are set all the same, no grid is searched.
    state.strSelectedHotel = L"H1";
    state.strSelectedOffer = L"O1";
    journal.clear();
    host.params = L"-1";
    // The new key is stored before the parameters are built, so a refusal does not bring the old
    // region back. This text has no second or third part, and the country becomes empty instead of
    // keeping C9.
    chain.OnRegionChosen(L"R8");
    EXPECT_EQ(journal,
        (Journal{"bar.StopDelayedSearch", "offers.ClearGrid", "offersView.Header(0,)", "hotels.ClearGrid",
            "hotelsView.Header(0,)", "bar.BuildParams(1,0,)", "bar.Info(4412)", "bar.DestroyBookingRequestFrame"}));
    EXPECT_EQ(state.strSelectedRegion.Std(), L"R8");
    EXPECT_TRUE(state.strCountryRef.IsEmpty());
    EXPECT_TRUE(state.strSelectedHotel.IsEmpty());
    EXPECT_TRUE(state.strSelectedOffer.IsEmpty());

    // Charter with the grid filters clears the hotels once more before the search.
    journal.clear();
    host.params = L"&p";
    host.features = 0x80000;
    state.strPort = L"652";
    // Both conditions are set here, the feature bit and port 652. The extra clearing takes
    // position 6, directly before SetData, and the regions header gets mode 1 instead of 3.
    chain.OnRegionChosen(L"R9;X;");
    EXPECT_EQ(journal[6], "hotels.ClearGrid");
    EXPECT_EQ(journal[7], "hotels.SetData(R9,&p)");
    EXPECT_EQ(journal[8], "regionsView.Header(1,)");
}

TEST_F(SearchChainTest, HotelChoiceSearchesItsOffers)
{
    // Unlike a region, a hotel comes as separate fields. Its operator text goes into the build,
    // and its caption into the header of the offers, while the hotels header shows the region
    // name, here still Mallorca from the fixture.
    chain.OnHotelChosen({L"H7", L"Hotel Sol", L"C2", L"ABC DEF", {}});
    EXPECT_EQ(journal,
        (Journal{"bar.StopDelayedSearch", "offers.ResetFilters", "bar.BuildParams(2,0,ABC DEF)",
            "offers.SetData(H7,&p=1)", "hotelsView.Header(3,Mallorca)", "offersView.Header(1,Hotel Sol)",
            "bar.DestroyBookingRequestFrame"}));
    EXPECT_EQ(state.strSelectedHotel.Std(), L"H7");
    EXPECT_EQ(state.strHotelCaption.Std(), L"Hotel Sol");
    EXPECT_EQ(state.strCountryRef.Std(), L"C2");
    EXPECT_TRUE(state.strSelectedOffer.IsEmpty());
    EXPECT_EQ(state.nOfferDate, 0);

    journal.clear();
    host.features = 0x80000;
    chain.OnHotelChosen({L"H8", L"Sol", L"C3", {}, {}});
    EXPECT_EQ(journal[2], "bar.BuildParams(2,0,)") << "no operator text";
    // With the feature bit the rows are cleared after SetData and both headers.
    EXPECT_EQ(journal[6], "offers.ClearRows");

    journal.clear();
    host.params = L"-2";
    chain.OnHotelChosen({L"H9", L"Y", L"Z", {}, {}});
    // A hotel is stored only after its build has succeeded, the opposite order to a region: H9 is
    // refused and H8 remains. The booking-request frame is closed all the same.
    EXPECT_EQ(state.strSelectedHotel.Std(), L"H8") << "a refused build keeps the old choice";
    EXPECT_EQ(journal.back(), "bar.DestroyBookingRequestFrame");

    // A tab without offers grid only closes the booking-request frame.
    journal.clear();
    // With no grid to fill, the chain does not even build parameters.
    host.frame.grids.erase(2);
    chain.OnHotelChosen({L"H10", L"Y", L"Z", {}, {}});
    EXPECT_EQ(journal, (Journal{"bar.StopDelayedSearch", "bar.DestroyBookingRequestFrame"}));
}

// A hotel name may hold ';': it stays the caption and shifts nothing.
TEST_F(SearchChainTest, AHotelNameWithSemicolonsStaysOneField)
{
    chain.OnHotelChosen({L"H7", L"Casa; Sol;y Mar", L"C2", {}, {}});
    EXPECT_EQ(state.strSelectedHotel.Std(), L"H7");
    EXPECT_EQ(state.strHotelCaption.Std(), L"Casa; Sol;y Mar");
    EXPECT_EQ(state.strCountryRef.Std(), L"C2");
    EXPECT_EQ(journal[2], "bar.BuildParams(2,0,)");
}

TEST_F(SearchChainTest, ResetSelectionKeepsNamesAndCountry)
{
    // Drops the three selected keys, while the region name and the country must survive.
    chain.ResetSelection();
    EXPECT_TRUE(state.strSelectedRegion.IsEmpty());
    EXPECT_TRUE(state.strSelectedHotel.IsEmpty());
    EXPECT_TRUE(state.strSelectedOffer.IsEmpty());
    EXPECT_EQ(state.strCountryRef.Std(), L"C0");
    EXPECT_EQ(state.strRegionName.Std(), L"Mallorca");
}

TEST_F(SearchChainTest, HotelSuggestionSelectsTheRowOrFillsTheForm)
{
    // The controls are added before their texts, checks and selections are set. They then get
    // values other than the defaults, so that a reset is visible.
    for (const int id : {BarId::TourOperators, BarId::HotelName, BarId::DestAirports, BarId::AttributesActive,
             BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness, BarId::Board})
        form.Add(id);
    form.SetText(BarId::DestAirports, L"PMI");
    form.SetChecked(BarId::FeatureSeaView, true);
    form.SetChecked(BarId::AttributesActive, true);
    form.SetItems(BarId::Board, {L"egal", L"F"});
    form.SetSelection(BarId::Board, 1);

    // The hotel is listed, so selecting its row is the whole job: no grid is cleared, no search
    // starts, and the name field stays empty.
    host.frame.grids[1]->listedIff = 4711;
    chain.SetHotelSelection(4711, L"ABC", L"Sol", L"Fallback");
    EXPECT_EQ(journal, (Journal{"hotels.SelectHotelByIff(4711)"}));
    EXPECT_TRUE(form.GetText(BarId::HotelName).IsEmpty());

    journal.clear();
    // Hotel 12 is not listed, so the form is filled instead. The name is empty and the fourth
    // argument takes its place. Destination, attribute choices and board are reset, since
    // leftovers would narrow the search for this hotel.
    chain.SetHotelSelection(12, L"ABC", L"", L"Fallback");
    EXPECT_EQ(form.GetText(BarId::TourOperators).Std(), L"ABC");
    EXPECT_EQ(form.GetText(BarId::HotelName).Std(), L"Fallback");
    EXPECT_TRUE(form.GetText(BarId::DestAirports).IsEmpty());
    EXPECT_FALSE(form.IsChecked(BarId::FeatureSeaView));
    EXPECT_FALSE(form.IsChecked(BarId::AttributesActive));
    EXPECT_EQ(form.GetSelection(BarId::Board), 0);
    // The form is pushed before the search starts, so that the search can use the new values. It
    // begins at kind 0, the regions, with the three grids cleared beforehand, and the switch is
    // set last.
    EXPECT_EQ(journal,
        (Journal{"hotels.SelectHotelByIff(12)", "bar.PushForm", "regions.ClearGrid", "hotels.ClearGrid",
            "offers.ClearGrid", "bar.StartSearch(0,0)", "bar.Switches(+2,-0)"}));
}

}  // namespace
