#pragma once

// The decisions the main frame takes on its workspaces, worked out on their shapes alone: which
// tab may be closed, which pane holds a result grid, which window fills a workspace, where a
// new customer tab goes, what a close by flags and the removal of the static tabs do. The frame
// carries the answers out on its windows.

#include <span>
#include <vector>

#include "application/SPLITTER.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// What the rules need to know of one workspace: its flags and which of its windows exist.
struct SWorkspaceShape
{
    DWORD flags = 0;
    bool splitter = false;
    bool nestedSplitter = false;
    bool maskView = false;
    bool overlay = false;
    bool webView = false;
    bool gadgets = false;
    bool plugin = false;

    static SWorkspaceShape Of(const SPLITTER& workspace);
};

// The customer tab strip as the close rule sees it.
struct STabStripCounts
{
    int selection = 0;
    int tabCount = 0;  // the add tab included when there is one
    bool hasAddTab = true;
    int fixedTabs = 0;
};

// The window that fills a workspace's client area.
enum class EWorkspaceWindow
{
    None,
    Overlay,
    MaskView,
    WebView,
    Gadgets,
    Plugin,
    Splitter
};

// Where a result grid lives in a workspace.
enum class EGridPane
{
    None,
    MainLeft,      // main splitter (0,0)
    MainRight,     // main splitter (0,1)
    NestedTop,     // nested splitter (0,0)
    NestedBottom,  // nested splitter (1,0)
    Widget         // the grid widget `widget` of the widget frame
};

struct SGridPlace
{
    EGridPane pane = EGridPane::None;
    const wchar_t* widget = nullptr;
};

// What CloseWorkspaceByFlags does; index -1: no workspace meets the mask, nothing changes.
struct SCloseByFlags
{
    int index = -1;
    bool selectFirstCustomerTab = false;  // select the tab at the fixed-tab count first
    bool throughCloseCommand = false;     // select the tab and run the close command
};

// One step of the removal of the static tabs, carried out in order.
struct STabRemovalStep
{
    enum class EKind
    {
        Remove,  // delete tab and workspace `index` (index into the list as it stands then)
        Select   // select tab `index` with the change notice
    };
    EKind kind = EKind::Remove;
    int index = 0;
};

struct SStaticTabRemoval
{
    std::vector<STabRemovalStep> steps;
    int currentIndex = 0;
    int fixedTabs = 0;
};

class CWorkspaceRules
{
public:
    // Whether the tab `index` (negative: the strip's selection) may be closed; the flags of the
    // current workspace decide first, then the number of customer tabs.
    static bool CanCloseTab(std::span<const SWorkspaceShape> workspaces, int current, int index, bool overlayCounts,
        const STabStripCounts& strip);
    // Grid kinds: 0 regions, 1 hotels, 2 offers, 3 outbound and 4 return flights, -1 the offer
    // grid of the layout. skipWidgets: only splitter panes count. barPortText: the current
    // bar's travel-type code ("652" moves the hotels widget to "Grid3").
    static SGridPlace GridPlace(
        const SWorkspaceShape& workspace, int kind, bool skipWidgets, const CString& barPortText);
    // The window raised when the workspace's tab is selected.
    static EWorkspaceWindow WindowOnTabChange(const SWorkspaceShape& workspace);
    // The window raised when the workspace becomes current after another tab was closed.
    static EWorkspaceWindow WindowAfterClose(const SWorkspaceShape& workspace);
    // Where a new customer tab goes: after the run of classic workspaces that follows the fixed
    // tabs (the list's size when that run reaches the end).
    static int CustomerTabInsertPosition(std::span<const SWorkspaceShape> workspaces, int fixedTabs);
    static SCloseByFlags CloseByFlags(std::span<const SWorkspaceShape> workspaces, DWORD mask, int from, int current);
    // Rental-car tabs wherever they stand, the leading fixed tabs except a booking-mask tab at
    // their end, and a trailing session tab when another workspace is left.
    static SStaticTabRemoval PlanStaticTabRemoval(
        std::span<const SWorkspaceShape> workspaces, int current, int fixedTabs);
};
