/*
 * Checks the rules for workspace tabs on plain descriptions, without creating a window: closing,
 * placing grids, choosing the visible window, inserting customer tabs and removing fixed ones.
 * Small builders make shapes from flags and a few switches, and the tests pass lists of them, in
 * tab order, to the static functions of CWorkspaceRules. Those functions answer with a value or a
 * plan and leave the list as it is, so a removal plan has to be played back on a copy of the flags
 * to see its result. The last test covers the tab id counter, which keeps its state between calls.
 */
#include "application/WorkspaceRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application/TabIdCounter.h"
#include "application/WorkspaceFlags.h"

namespace {

using namespace WorkspaceFlags;

// Has both splitters, so each of the four panes exists. Tests that need the flat layout switch
// nestedSplitter off again.
SWorkspaceShape Classic2()
{
    SWorkspaceShape shape;
    shape.flags = Classic;
    shape.splitter = true;
    shape.nestedSplitter = true;
    return shape;
}

SWorkspaceShape Web(DWORD flags)
{
    SWorkspaceShape shape;
    shape.flags = flags;
    shape.webView = true;
    return shape;
}

// Sets nothing but the flags and leaves every window switch at its default. A rule that gives the
// right answer for such a shape decides by flags, not by an existing window.
SWorkspaceShape Bare(DWORD flags)
{
    SWorkspaceShape shape;
    shape.flags = flags;
    return shape;
}

// Keeps the order, so that the flags stand for the tabs when a test compares what is left after a
// removal.
std::vector<DWORD> FlagsOf(const std::vector<SWorkspaceShape>& workspaces)
{
    std::vector<DWORD> flags;
    for (const SWorkspaceShape& workspace : workspaces)
        flags.push_back(workspace.flags);
    return flags;
}

// ---------------------------------------------------------------- close button

struct CloseCase
{
    const char* name;
    std::vector<SWorkspaceShape> workspaces;
    int current;
    int fixedTabs;
    bool overlayCounts;
    bool closable;
};

TEST(WorkspaceRules, CloseButtonFollowsTheKindOfTheCurrentWorkspace)
{
    SWorkspaceShape classicWithMask = Classic2();
    classicWithMask.maskView = true;
    // Ordinary customer tabs can be closed only while another one remains: index 1 of two can, but
    // the single one behind a fixed tab cannot. Settings, rental car, plug-in and similar tabs do
    // not need a second customer. Start page, session tab and web pages without a form stay open
    // although two customers are there. The last two rows differ only in overlayCounts, which
    // decides whether an open mask makes the last customer closable.
    const std::vector<CloseCase> cases = {
        {"second of two customer tabs", {Classic2(), Classic2()}, 1, 0, true, true},
        {"last customer tab", {Web(0x108), Classic2()}, 1, 1, true, false},
        {"fixed tab among two customer tabs", {Web(0x108), Classic2(), Classic2()}, 0, 1, true, false},
        {"customer tab behind a fixed tab", {Web(0x108), Classic2(), Classic2()}, 2, 1, true, true},
        {"start page", {Bare(StartPage), Classic2(), Classic2()}, 0, 0, true, false},
        {"session tab", {Classic2(), Web(NoForm), Classic2()}, 1, 0, true, false},
        {"web page without form", {Classic2(), Web(WebNoForm), Classic2()}, 1, 0, true, false},
        {"web booking mask", {Classic2(), Bare(WebBookingMaskTab), Classic2()}, 1, 0, true, false},
        {"settings", {Classic2(), Web(SettingsTab)}, 1, 0, true, true},
        {"online-booking tab", {Bare(BookingMaskTab), Classic2()}, 0, 1, true, true},
        {"rental car", {Classic2(), Web(RentalCar | OwnWebPage)}, 1, 0, true, true},
        {"requested web tab", {Classic2(), Web(0xC00)}, 1, 0, true, true},
        {"plug-in", {Classic2(), Bare(FlightFormTab)}, 1, 0, true, true},
        {"marketplace", {Classic2(), Web(Marketplace | OwnWebPage)}, 1, 0, true, true},
        {"open mask counts with overlays", {classicWithMask}, 0, 0, true, true},
        {"open mask ignored without overlays", {classicWithMask}, 0, 0, false, false},
    };
    for (const CloseCase& test : cases) {
        SCOPED_TRACE(test.name);
        STabStripCounts strip;
        strip.selection = test.current;
        // The strip counts the add tab as well, so two workspaces make a count of 3.
        strip.tabCount = static_cast<int>(test.workspaces.size()) + 1;
        strip.fixedTabs = test.fixedTabs;
        EXPECT_EQ(
            CWorkspaceRules::CanCloseTab(test.workspaces, test.current, -1, test.overlayCounts, strip), test.closable);
    }
}

TEST(WorkspaceRules, CloseButtonCountsCityTripAndWidgetWorkspacesAsCustomers)
{
    const std::vector<SWorkspaceShape> workspaces = {Classic2(), Bare(GridWidgets)};
    // Three tabs less the add tab leave two customers, so the first may be closed. Below, a count
    // of 2 without an add tab gives the same answer, while 2 with an add tab leaves one customer
    // and the answer turns to false.
    STabStripCounts strip{0, 3, true, 0};
    EXPECT_TRUE(CWorkspaceRules::CanCloseTab(workspaces, 0, -1, false, strip));
    // Without the add tab the strip's count is the number of tabs itself.
    strip = STabStripCounts{0, 2, false, 0};
    EXPECT_TRUE(CWorkspaceRules::CanCloseTab(workspaces, 0, -1, false, strip));
    strip = STabStripCounts{0, 2, true, 0};
    EXPECT_FALSE(CWorkspaceRules::CanCloseTab(workspaces, 0, -1, false, strip));
    // Index 5 lies behind the two workspaces; the answer for it is false.
    EXPECT_FALSE(CWorkspaceRules::CanCloseTab(workspaces, 5, -1, false, strip));
}

// ---------------------------------------------------------------- grid panes

struct GridCase
{
    int kind;
    EGridPane withNested;
    EGridPane withoutNested;
};

TEST(WorkspaceRules, GridKindsLiveInTheirSplitterPanes)
{
    // With the nested splitter the left side is split in two, so kind 0 gets its upper and kind 2
    // its lower half. Without it kind 0 takes the whole left pane and kind 2 has no place. Kinds 3
    // and 4 are the opposite and exist only in the flat layout. Kind -1 is a valid request with a
    // pane in both layouts, whereas 7 has none.
    const GridCase cases[] = {
        {0, EGridPane::NestedTop, EGridPane::MainLeft},
        {1, EGridPane::MainRight, EGridPane::MainRight},
        {2, EGridPane::NestedBottom, EGridPane::None},
        {3, EGridPane::None, EGridPane::MainLeft},
        {4, EGridPane::None, EGridPane::MainRight},
        {-1, EGridPane::NestedBottom, EGridPane::MainRight},
        {7, EGridPane::None, EGridPane::None},
    };
    SWorkspaceShape nested = Classic2();
    SWorkspaceShape flat = Classic2();
    flat.nestedSplitter = false;
    for (const GridCase& test : cases) {
        SCOPED_TRACE(test.kind);
        EXPECT_EQ(CWorkspaceRules::GridPlace(nested, test.kind, false, L"654").pane, test.withNested);
        EXPECT_EQ(CWorkspaceRules::GridPlace(flat, test.kind, false, L"652").pane, test.withoutNested);
    }
    // A web workspace has no grids; flags exactly 1 count as classic even before the splitter.
    EXPECT_EQ(CWorkspaceRules::GridPlace(Web(0x108), 0, false, L"654").pane, EGridPane::None);
    EXPECT_EQ(CWorkspaceRules::GridPlace(Bare(Classic), 1, false, L"654").pane, EGridPane::MainRight);
}

TEST(WorkspaceRules, WidgetWorkspacesNameTheirGridWidgets)
{
    const SWorkspaceShape widgets = Bare(GridWidgets);
    // Names run one ahead of the kind, so kind 0 is Grid1. Kind -1 shares Grid3 with kind 2, just
    // as both share the lower nested pane in the test above.
    const std::vector<std::pair<int, std::wstring>> cases = {
        {0, L"Grid1"}, {1, L"Grid2"}, {2, L"Grid3"}, {-1, L"Grid3"}, {3, L"Grid4"}, {4, L"Grid5"}};
    for (const auto& [kind, name] : cases) {
        SCOPED_TRACE(kind);
        const SGridPlace place = CWorkspaceRules::GridPlace(widgets, kind, false, L"654");
        // Fatal, because the widget name is read next and has a meaning only when the place is a
        // widget.
        ASSERT_EQ(place.pane, EGridPane::Widget);
        EXPECT_EQ(std::wstring(place.widget), name);
    }
    // The last argument changes the name as well: kind 1 is Grid2 with "654" but Grid3 with "652".
    EXPECT_EQ(std::wstring(CWorkspaceRules::GridPlace(widgets, 1, false, L"652").widget), L"Grid3");
    // Skipping widgets leaves a widget workspace without a splitter empty-handed.
    EXPECT_EQ(CWorkspaceRules::GridPlace(widgets, 0, true, L"654").pane, EGridPane::None);
}

// ---------------------------------------------------------------- the window a workspace shows

TEST(WorkspaceRules, TheWindowThatFillsAWorkspace)
{
    SWorkspaceShape all = Classic2();
    // Starts with every window present and then takes away the one in front, so each check shows
    // the next in rank. A new kind of window needs its place in both orders, on a tab change and
    // after a close.
    all.overlay = all.maskView = all.webView = all.gadgets = all.plugin = true;
    EXPECT_EQ(CWorkspaceRules::WindowOnTabChange(all), EWorkspaceWindow::Overlay);
    EXPECT_EQ(CWorkspaceRules::WindowAfterClose(all), EWorkspaceWindow::Overlay);
    all.overlay = false;
    EXPECT_EQ(CWorkspaceRules::WindowOnTabChange(all), EWorkspaceWindow::MaskView);
    all.maskView = false;
    // A classic workspace ignores its web view on a tab change, not after a close.
    EXPECT_EQ(CWorkspaceRules::WindowOnTabChange(all), EWorkspaceWindow::Gadgets);
    EXPECT_EQ(CWorkspaceRules::WindowAfterClose(all), EWorkspaceWindow::WebView);
    all.webView = false;
    // After a close the widget frame counts only for widget and web booking-mask workspaces.
    EXPECT_EQ(CWorkspaceRules::WindowAfterClose(all), EWorkspaceWindow::Plugin);
    // Only the flags change here. The widget frame was there all along, but as a classic workspace
    // the shape answered with the plug-in.
    all.flags = GridWidgets;
    EXPECT_EQ(CWorkspaceRules::WindowAfterClose(all), EWorkspaceWindow::Gadgets);
    // The splitter comes last, when no other window is there, and a shape with neither gives None.
    EXPECT_EQ(CWorkspaceRules::WindowOnTabChange(Classic2()), EWorkspaceWindow::Splitter);
    EXPECT_EQ(CWorkspaceRules::WindowOnTabChange(Bare(0)), EWorkspaceWindow::None);
}

// ---------------------------------------------------------------- new customer tab

TEST(WorkspaceRules, NewCustomerTabsGoAfterTheClassicRun)
{
    // One fixed tab is skipped, then the classic tabs at 1 and 2 form the run, which ends at the
    // web tab at 3. The classic tab at 4 does not count, so a new customer joins the first group
    // instead of going to the end.
    EXPECT_EQ(CWorkspaceRules::CustomerTabInsertPosition(
                  std::vector<SWorkspaceShape>{Web(0x108), Classic2(), Classic2(), Web(0xC00), Classic2()}, 1),
        3);
    EXPECT_EQ(CWorkspaceRules::CustomerTabInsertPosition(std::vector<SWorkspaceShape>{Classic2(), Classic2()}, 0), 2);
    // The fixed tabs are skipped even when they carry the classic flag.
    EXPECT_EQ(CWorkspaceRules::CustomerTabInsertPosition(std::vector<SWorkspaceShape>{Web(0x108), Web(0xC00)}, 1), 1);
}

// ---------------------------------------------------------------- close by flags

TEST(WorkspaceRules, CloseByFlagsFindsTheFirstMatchFromTheIndex)
{
    // The positions matter: settings are at 2 and 4, the web booking mask at 3.
    const std::vector<SWorkspaceShape> workspaces = {
        Web(0x108), Classic2(), Web(SettingsTab), Bare(WebBookingMaskTab), Web(SettingsTab)};
    // No web booking mask before index 4, no terminal mask at all.
    EXPECT_EQ(CWorkspaceRules::CloseByFlags(workspaces, BookingMaskTab, 0, 1).index, -1);
    // The mask at 3 lies before the start index, and the search does not wrap round to the
    // beginning.
    EXPECT_EQ(CWorkspaceRules::CloseByFlags(workspaces, WebBookingMask, 4, 1).index, -1);

    SCloseByFlags settings = CWorkspaceRules::CloseByFlags(workspaces, Settings, 0, 1);
    EXPECT_EQ(settings.index, 2);
    EXPECT_FALSE(settings.selectFirstCustomerTab);
    EXPECT_FALSE(settings.throughCloseCommand);
    // Starting at 3 skips the settings tab at 2 and finds the one at 4. This equals the last
    // argument, so the first customer tab has to be selected; in the call before, 2 was found
    // against 1 and the selection could stay.
    settings = CWorkspaceRules::CloseByFlags(workspaces, Settings, 3, 4);
    EXPECT_EQ(settings.index, 4);
    EXPECT_TRUE(settings.selectFirstCustomerTab);

    // A workspace that is no own page, web tab or settings goes through the close command.
    const SCloseByFlags mask = CWorkspaceRules::CloseByFlags(workspaces, WebBookingMask, 0, 0);
    EXPECT_EQ(mask.index, 3);
    EXPECT_TRUE(mask.throughCloseCommand);
}

// ---------------------------------------------------------------- static tabs

TEST(WorkspaceRules, StaticTabRemovalKeepsTheBookingMaskTab)
{
    // InfoCenter, ServiceCenter and the booking-mask tab lead; two customers follow.
    const std::vector<SWorkspaceShape> workspaces = {
        Web(0x10A), Web(0x10000142), Bare(BookingMaskTab), Classic2(), Classic2()};
    // The first tab is current and three tabs are fixed. Because the current tab is about to go,
    // the plan first selects the booking-mask tab at 2, so that no removal hits the selected tab.
    const SStaticTabRemoval plan = CWorkspaceRules::PlanStaticTabRemoval(workspaces, 0, 3);
    ASSERT_EQ(plan.steps.size(), 3u);
    EXPECT_EQ(plan.steps[0].kind, STabRemovalStep::EKind::Select);
    EXPECT_EQ(plan.steps[0].index, 2);
    EXPECT_EQ(plan.steps[1].kind, STabRemovalStep::EKind::Remove);
    EXPECT_EQ(plan.steps[1].index, 0);
    // Index 0 once more, because the first removal has moved the second tab there. After both, the
    // booking-mask tab has gone from 2 to 0, which is why one fixed tab remains and the current
    // index is 0.
    EXPECT_EQ(plan.steps[2].index, 0);
    EXPECT_EQ(plan.fixedTabs, 1);
    EXPECT_EQ(plan.currentIndex, 0);
}

// Plays a plan back on the flags alone. Each index refers to the list as the steps before have
// left it, so the steps must be applied in order and one at a time. Select steps change no tab and
// are passed over.
std::vector<DWORD> Apply(const std::vector<SWorkspaceShape>& workspaces, const SStaticTabRemoval& plan)
{
    std::vector<DWORD> flags = FlagsOf(workspaces);
    for (const STabRemovalStep& step : plan.steps) {
        if (step.kind == STabRemovalStep::EKind::Remove)
            flags.erase(flags.begin() + step.index);
    }
    return flags;
}

TEST(WorkspaceRules, StaticTabRemovalTakesRentalCarsAnywhereAndALastSessionTab)
{
    const DWORD rental = RentalCar | OwnWebPage;
    // The tabs at 0, 2, 4 and 5 go, and the two customers stay. Tab 3 was current and is the
    // second customer, so it ends up at index 1. The fixed count falls from 1 to 0 with the first
    // tab.
    const std::vector<SWorkspaceShape> workspaces = {
        Web(0x10A), Classic2(), Web(rental), Classic2(), Web(rental), Web(NoForm)};
    SStaticTabRemoval plan = CWorkspaceRules::PlanStaticTabRemoval(workspaces, 3, 1);
    EXPECT_EQ(Apply(workspaces, plan), (std::vector<DWORD>{Classic, Classic}));
    EXPECT_EQ(plan.fixedTabs, 0);
    // The customer tab that was current stays current.
    EXPECT_EQ(plan.currentIndex, 1);

    // A session tab that is the only workspace left stays.
    const std::vector<SWorkspaceShape> lone = {Web(rental), Web(NoForm)};
    plan = CWorkspaceRules::PlanStaticTabRemoval(lone, 0, 0);
    EXPECT_EQ(Apply(lone, plan), (std::vector<DWORD>{NoForm}));
    EXPECT_EQ(plan.currentIndex, 0);
}

// ---------------------------------------------------------------- tab ids

TEST(TabIdCounter, IdsGrowAndAreNeverHandedOutTwice)
{
    // The counter belongs to the process, and other code may have drawn ids before. So the test
    // compares two ids with each other and expects no exact value except the lower bound of 1.
    const int first = CTabIdCounter::Next();
    const int second = CTabIdCounter::Next();
    EXPECT_GE(first, 1);
    EXPECT_GT(second, first);
}

}  // namespace
