/*
 * Answers questions about workspaces and their tabs without touching a window: what may be closed,
 * where a result grid sits, which window is shown and which tabs go. The rules read snapshots made
 * by SWorkspaceShape::Of, which hold the flag word and whether each window exists. They return
 * answers or plans, and carrying them out is left to the caller. Where several tests could match,
 * their order is the priority. Some tests compare the whole flag word and others look for bits, so
 * a combined word can be treated differently from its parts.
 */
#include "application/WorkspaceRules.h"

#include "application/WorkspaceFlags.h"

using namespace WorkspaceFlags;

namespace {

// True when at least one of the bits is set, not when all of them are.
bool Has(DWORD flags, DWORD bits)
{
    return (flags & bits) != 0;
}

bool IsCustomerWorkspace(DWORD flags)
{
    return Has(flags, Classic | GridWidgets | CityTrip);
}

}  // namespace

SWorkspaceShape SWorkspaceShape::Of(const SPLITTER& workspace)
{
    SWorkspaceShape shape;
    shape.flags = workspace.nFlags;
    shape.splitter = workspace.pSplitter != nullptr;
    shape.nestedSplitter = workspace.pNestedSplitter != nullptr;
    shape.maskView = workspace.pMaskView != nullptr;
    shape.overlay = workspace.pOverlayView != nullptr;
    shape.webView = workspace.pWebView != nullptr;
    shape.gadgets = workspace.pGadgetsFrame != nullptr;
    shape.plugin = workspace.pPluginView != nullptr;
    return shape;
}

bool CWorkspaceRules::CanCloseTab(std::span<const SWorkspaceShape> workspaces, int current, int index,
    bool overlayCounts, const STabStripCounts& strip)
{
    if (current < 0 || current >= static_cast<int>(workspaces.size()))
        return false;
    const SWorkspaceShape& shape = workspaces[current];
    const DWORD flags = shape.flags;
    if (overlayCounts && (shape.maskView || shape.overlay))
        return true;
    // The first three are compared as whole words: the settings tab (0x10002) contains NoForm but
    // is not held back here. This refusal comes before the permission below, so a web booking mask
    // stays open whatever other bits it carries.
    if (flags == WebNoForm || flags == StartPage || flags == NoForm || Has(flags, WebBookingMask))
        return false;
    // These may be closed whatever the tab counts say. The settings tab passes through 0x10000 and
    // the flight form tab (0x2000004) through 0x2000000, both part of 0x2910600.
    if (flags == BookingMaskTab || flags == 0x20 || Has(flags, 0x2910600) || Has(flags, 0x20800000))
        return true;

    if (index < 0)
        index = strip.selection;
    const int tabs = strip.tabCount - (strip.hasAddTab ? 1 : 0);
    int customerWorkspaces = 0;
    for (const SWorkspaceShape& workspace : workspaces)
        customerWorkspaces += IsCustomerWorkspace(workspace.flags) ? 1 : 0;
    // Keeps at least one tab after the fixed ones and one customer workspace. With 5 tabs
    // including the add tab and 2 fixed ones, tabs is 4 and 4 - 2 = 2 lets a tab from index 2 on
    // go, provided two customer workspaces exist.
    return index >= strip.fixedTabs && tabs - strip.fixedTabs > 1 && customerWorkspaces > 1;
}

SGridPlace CWorkspaceRules::GridPlace(
    const SWorkspaceShape& workspace, int kind, bool skipWidgets, const CString& barPortText)
{
    if (Has(workspace.flags, GridWidgets)) {
        if (!skipWidgets) {
            switch (kind) {
            case 0:
                return {EGridPane::Widget, L"Grid1"};
            case 1:
                return {EGridPane::Widget, barPortText == L"652" ? L"Grid3" : L"Grid2"};
            case 2:
            case -1:
                return {EGridPane::Widget, L"Grid3"};
            case 3:
                return {EGridPane::Widget, L"Grid4"};
            case 4:
                return {EGridPane::Widget, L"Grid5"};
            default:
                return {};
            }
        }
    }
    // A workspace that is exactly Classic gets a place even without a splitter; any other word
    // needs one. Widget workspaces come here when skipWidgets is set.
    if (workspace.flags != Classic && !workspace.splitter)
        return {};
    // Without a nested splitter there are two panes to share: kinds 0 and 3 use the left one, 1, 4
    // and -1 the right one, and 2 has no place. With it, 0 and 2 move into the nested panes and 3
    // and 4 have none.
    const bool nested = workspace.nestedSplitter;
    switch (kind) {
    case 0:
        return {nested ? EGridPane::NestedTop : EGridPane::MainLeft};
    case 1:
        return {EGridPane::MainRight};
    case 2:
        return {nested ? EGridPane::NestedBottom : EGridPane::None};
    case 3:
        return {nested ? EGridPane::None : EGridPane::MainLeft};
    case 4:
        return {nested ? EGridPane::None : EGridPane::MainRight};
    case -1:
        return {nested ? EGridPane::NestedBottom : EGridPane::MainRight};
    default:
        return {};
    }
}

EWorkspaceWindow CWorkspaceRules::WindowOnTabChange(const SWorkspaceShape& workspace)
{
    if (workspace.overlay)
        return EWorkspaceWindow::Overlay;
    if (workspace.maskView)
        return EWorkspaceWindow::MaskView;
    if (workspace.webView && workspace.flags != Classic)
        return EWorkspaceWindow::WebView;
    if (workspace.gadgets)
        return EWorkspaceWindow::Gadgets;
    if (workspace.splitter)
        return EWorkspaceWindow::Splitter;
    return EWorkspaceWindow::None;
}

// Differs from WindowOnTabChange in three tests: the web view also counts for a Classic workspace,
// the gadgets need a GridWidgets or WebBookingMask bit, and a plugin is considered. A Classic
// workspace with a web view and a splitter thus shows the web view here, but the splitter on a tab
// change if it has no gadgets.
EWorkspaceWindow CWorkspaceRules::WindowAfterClose(const SWorkspaceShape& workspace)
{
    if (workspace.overlay)
        return EWorkspaceWindow::Overlay;
    if (workspace.maskView)
        return EWorkspaceWindow::MaskView;
    if (workspace.webView)
        return EWorkspaceWindow::WebView;
    if (workspace.gadgets && Has(workspace.flags, GridWidgets | WebBookingMask))
        return EWorkspaceWindow::Gadgets;
    if (workspace.plugin)
        return EWorkspaceWindow::Plugin;
    if (workspace.splitter)
        return EWorkspaceWindow::Splitter;
    return EWorkspaceWindow::None;
}

// Gives the place behind the unbroken run of Classic workspaces that follows the fixed tabs. With
// one fixed tab and the flags 0x8, 0x1, 0x1, 0x800 the result is 3. If fixedTabs is not below the
// number of workspaces, it comes back unchanged.
int CWorkspaceRules::CustomerTabInsertPosition(std::span<const SWorkspaceShape> workspaces, int fixedTabs)
{
    int position = fixedTabs < 0 ? 0 : fixedTabs;
    while (position < static_cast<int>(workspaces.size()) && Has(workspaces[position].flags, Classic))
        ++position;
    return position;
}

SCloseByFlags CWorkspaceRules::CloseByFlags(
    std::span<const SWorkspaceShape> workspaces, DWORD mask, int from, int current)
{
    SCloseByFlags close;
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(workspaces.size()); ++i) {
        if (Has(workspaces[i].flags, mask)) {
            close.index = i;
            break;
        }
    }
    if (close.index < 0)
        return close;
    // With a match at 3, a current index of 3 or 5 asks for the selection and 2 does not; a match
    // at 0 never does.
    close.selectFirstCustomerTab = close.index >= 1 && current >= close.index;
    close.throughCloseCommand = !Has(workspaces[close.index].flags, OwnWebPage | RequestedWebTab | Settings);
    return close;
}

// Plays the removals through on a copy of the flags and records them as steps. Each index refers
// to the strip as the earlier steps left it, so the steps have to be carried out in order.
SStaticTabRemoval CWorkspaceRules::PlanStaticTabRemoval(
    std::span<const SWorkspaceShape> workspaces, int current, int fixedTabs)
{
    std::vector<DWORD> flags;
    for (const SWorkspaceShape& workspace : workspaces)
        flags.push_back(workspace.flags);
    SStaticTabRemoval plan;
    int& cur = plan.currentIndex;
    int& fixed = plan.fixedTabs;
    cur = current;
    fixed = fixedTabs;

    // Removing a tab before the current one keeps the same workspace current; removing a fixed
    // tab lowers the fixed-tab count, so both stay in step with the strip.
    auto remove = [&](int index) {
        plan.steps.push_back({STabRemovalStep::EKind::Remove, index});
        flags.erase(flags.begin() + index);
        if (index < cur)
            --cur;
        if (index < fixed)
            --fixed;
        if (cur >= static_cast<int>(flags.size()))
            cur = static_cast<int>(flags.size()) - 1;
        if (cur < 0)
            cur = 0;
    };

    // Runs backwards, because a removal moves the later tabs down and a forward loop would skip
    // the one that slides into the gap.
    for (int i = static_cast<int>(flags.size()) - 1; i >= 0; --i) {
        if (Has(flags[i], RentalCar))
            remove(i);
    }

    // Read after the rental car tabs are gone, since removing them may have lowered fixed. A
    // booking-mask tab in the last fixed place is kept.
    int leading = fixed;
    if (leading >= 1 && leading <= static_cast<int>(flags.size()) && flags[leading - 1] == BookingMaskTab)
        --leading;
    // The selection moves before the removals, so the current tab is not one of those taken away.
    // With flags 0x8, 0x2, 0x4, 0x1, three fixed tabs and current 0, the steps are Select 2,
    // Remove 0, Remove 0; the 0x4 tab ends up as current index 0 and fixed is 1.
    if (cur < leading && leading < static_cast<int>(flags.size())) {
        plan.steps.push_back({STabRemovalStep::EKind::Select, leading});
        cur = leading;
    }
    // Index 0 is removed each time because the rest moves up; the test for empty covers a fixed
    // count larger than the strip.
    for (int i = 0; i < leading && !flags.empty(); ++i)
        remove(0);

    // The session-information tab goes if it is last, but not when it is the only tab left.
    if (flags.size() > 1 && flags.back() == NoForm)
        remove(static_cast<int>(flags.size()) - 1);
    return plan;
}
