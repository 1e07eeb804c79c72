#pragma once

// The main frame's workspaces: one per tab of the customer tab strip, made, shown, hidden,
// switched and closed here, with the grids of the current one and the search bar that belongs to
// it. It owns the workspace records, which one is current and how many fixed tabs lead the strip;
// the frame hands it the strip's tab changes and close requests.

#include <vector>

#include "application/WorkspaceRules.h"
#include "application/ui/FramePart.h"
#include "application/ui/FrameTabs.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridView;
class CStdGrid;
class wxWindow;

class CFrameWorkspaces final : public IFrameTabs, private CFramePart
{
public:
    explicit CFrameWorkspaces(IFrameWindow& frame);

    // ---- the records
    std::vector<SPLITTER>& WorkspaceRecords() override { return m_workspaces; }
    int GetWorkspaceCount() const { return static_cast<int>(m_workspaces.size()); }
    const SPLITTER& GetWorkspace(int index) const { return m_workspaces.at(index); }
    int GetCurrentIndex() const override { return m_current; }
    void SetCurrentIndex(int index) override { m_current = index; }
    int GetFixedTabs() const override { return m_fixedTabs; }
    void SetFixedTabs(int count) override { m_fixedTabs = count; }
    // The tab the support log names as selected is the current one from now on.
    void RememberLoggedTab() { m_loggedTabId = GetCurrentCustomerTabId(); }

    // ---- the current workspace and its grids
    SPLITTER* GetCurrentWorkspace() override;
    int GetCurrentCustomerTabId() override;
    CGridView* GetGridView(int kind, BOOL skipWidgets) override;
    CStdGrid* GetGrid(int kind) override;
    BOOL IsMarketplaceWorkspace();
    BOOL IsCustomerWorkspace();
    // "<tab id>: <label>"
    void GetCustomerTabCaption(CString& out);
    CString CurrentCustomerTabCaption();

    // ---- making, showing and switching workspaces
    // A new workspace record at the current index; a blank one while a workspace is being added.
    BOOL OnCreateClient() override;
    void LayoutWorkspace(BOOL flightLayout, BOOL hotels);
    void OnSearchPortChanged(BOOL flightLayout, BOOL hotels, BOOL showSplitter);
    // A travel-type radio of a bar: the bar of the port's kind takes over, the workspace follows.
    void OnBarPortChanged(int port);
    BOOL SwitchSearchBar(int port) override;
    void SaveSplitterPositions() override;
    void HideWorkspace(int index, BOOL saveForm) override;
    void ShowWorkspace(int index, BOOL applyForm) override;
    void RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which) override;
    // Selects the first workspace whose flags equal `flags` (exact) or share a bit with them; a
    // page of our own servers takes a non-empty `url` and `formData` and loads again when shown.
    // FALSE when there is none.
    BOOL ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact) override;
    COfferDlgBarBase* ActivateWorkspaceWindow(DWORD flags);
    LRESULT OnTabChanged();

    // ---- customer tabs
    void NewCustomerTab(const CString& name, DWORD extraFlags = 0) override;
    BOOL NewCustomerTabNamed(const CString& name);
    BOOL SelectTab(int index) override;
    BOOL SelectCustomerTab(const CString& name) override;
    bool SelectOrCreateCustomerTab(const CString& label) override;
    void OpenSearchInCustomerTab(int port, int option, const CString& record);
    bool CanRenameCurrentWorkspace();
    void OnTabRenamed(int index);

    // ---- closing
    void OnCloseCustomerTab() override;
    int CloseWorkspaceByFlags(DWORD mask, int from);
    SPLITTER* CloseSettingsTab();
    void RemoveStaticTabs() override;
    void CloseCustomerTabs() override;
    bool UpdateTabCloseButton(int index, BOOL overlayCounts) override;
    bool CanCloseTab(int index, bool overlayCounts);
    LRESULT OnCloseTabRequest();
    LRESULT OnCloseMaskRequest();

    // ---- support log
    CString TabLabel(int index) const override;
    // Called after every change of the workspaces; logs only when another tab became current.
    void LogSelectedTab() override;

private:
    std::vector<SWorkspaceShape> Shapes() const;
    CGridView* PaneView(const SPLITTER& workspace, EGridPane pane) const;
    void NavigateWorkspaceView(SPLITTER& workspace);
    wxWindow* WindowOf(const SPLITTER& workspace, EWorkspaceWindow which) const;
    void CheckWorkspaceKid();
    void DestroyWorkspaceWindows(SPLITTER& workspace);
    void RemoveWorkspaceDirectly(int index);

    std::vector<SPLITTER> m_workspaces;
    int m_current = 0;
    int m_fixedTabs = 0;
    int m_loggedTabId = 0;  // the tab the log last named as selected
    int m_insertPosition = -1;
};
