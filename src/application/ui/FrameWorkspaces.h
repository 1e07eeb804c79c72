#pragma once

// The main frame's workspaces: one per tab of the customer tab strip, made, shown, hidden,
// switched and closed here, with the grids of the current one and the search bar that belongs to
// it. The frame owns one and forwards its workspace operations, the strip's tab changes and close
// requests to it.

#include <vector>

#include "application/WorkspaceRules.h"
#include "application/ui/FramePart.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridView;
class CStdGrid;
class wxWindow;

class CFrameWorkspaces : private CFramePart
{
public:
    explicit CFrameWorkspaces(CMainFrame& frame);

    // ---- the current workspace and its grids
    SPLITTER* GetCurrentWorkspace();
    int GetCurrentCustomerTabId();
    CGridView* GetGridView(int kind, BOOL skipWidgets);
    CStdGrid* GetGrid(int kind);
    BOOL IsMarketplaceWorkspace();
    BOOL IsCustomerWorkspace();
    // "<tab id>: <label>"
    void GetCustomerTabCaption(CString& out);
    CString CurrentCustomerTabCaption();

    // ---- making, showing and switching workspaces
    // A new workspace record at the current index; a blank one while a workspace is being added.
    BOOL OnCreateClient();
    void LayoutWorkspace(BOOL flightLayout, BOOL hotels);
    void OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter);
    // A travel-type radio of a bar: the bar of the port's kind takes over, the workspace follows.
    void OnBarPortChanged(int port);
    BOOL SwitchSearchBar(int port);
    void SaveSplitterPositions();
    void HideWorkspace(int index, BOOL saveForm);
    void ShowWorkspace(int index, BOOL applyForm);
    void RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which);
    // Selects the first workspace whose flags equal `flags` (exact) or share a bit with them; a
    // page of our own servers takes a non-empty `url` and `formData` and loads again when shown.
    // FALSE when there is none.
    BOOL ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact);
    COfferDlgBarBase* ActivateWorkspaceWindow(DWORD flags);
    LRESULT OnTabChanged();

    // ---- customer tabs
    void NewCustomerTab(const CString& name, DWORD extraFlags = 0);
    BOOL NewCustomerTabNamed(const CString& name);
    BOOL SelectTab(int index);
    BOOL SelectCustomerTab(const CString& name);
    bool SelectOrCreateCustomerTab(const CString& label);
    void OpenSearchInCustomerTab(int port, int option, const CString& record);
    bool CanRenameCurrentWorkspace();
    void OnTabRenamed(int index);

    // ---- closing
    void OnCloseCustomerTab();
    int CloseWorkspaceByFlags(DWORD mask, int from);
    SPLITTER* CloseSettingsTab();
    void RemoveStaticTabs();
    void CloseCustomerTabs();
    bool UpdateTabCloseButton(int index, BOOL overlayCounts);
    bool CanCloseTab(int index, bool overlayCounts);
    LRESULT OnCloseTabRequest();
    LRESULT OnCloseMaskRequest();

    // ---- support log
    CString TabLabel(int index) const;
    // Called after every change of the workspaces; logs only when another tab became current.
    void LogSelectedTab();

private:
    std::vector<SWorkspaceShape> Shapes() const;
    CGridView* PaneView(const SPLITTER& workspace, EGridPane pane) const;
    void NavigateWorkspaceView(SPLITTER& workspace);
    wxWindow* WindowOf(const SPLITTER& workspace, EWorkspaceWindow which) const;
    void CheckWorkspaceKid();
    void DestroyWorkspaceWindows(SPLITTER& workspace);
    void RemoveWorkspaceDirectly(int index);

    int m_insertPosition = -1;
};
