#pragma once

// The frame's workspaces as its other parts see them: the records of the customer tabs, which
// one is current, how many fixed tabs lead the strip, and the operations that make, show, switch
// and close them.

#include <vector>

#include "application/SPLITTER.h"
#include "application/WorkspaceRules.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CGridView;
class CStdGrid;
class COfferDlgBarBase;

class IFrameTabs
{
public:
    // ---- the records
    virtual std::vector<SPLITTER>& WorkspaceRecords() = 0;
    virtual int GetCurrentIndex() const = 0;
    virtual void SetCurrentIndex(int index) = 0;
    virtual int GetFixedTabs() const = 0;
    virtual void SetFixedTabs(int count) = 0;

    // ---- the current workspace and its grids
    virtual SPLITTER* GetCurrentWorkspace() = 0;
    virtual int GetCurrentCustomerTabId() = 0;
    virtual CGridView* GetGridView(int kind, BOOL skipWidgets) = 0;
    virtual CStdGrid* GetGrid(int kind) = 0;

    // ---- making, showing and switching
    // A new workspace record at the current index; a blank one while a workspace is being added.
    virtual BOOL OnCreateClient() = 0;
    virtual void HideWorkspace(int index, BOOL saveForm) = 0;
    virtual void ShowWorkspace(int index, BOOL applyForm) = 0;
    virtual void RaiseWindow(const SPLITTER& workspace, EWorkspaceWindow which) = 0;
    virtual void SaveSplitterPositions() = 0;
    virtual BOOL ActivateWorkspace(DWORD flags, const CString& url, const CString& formData, BOOL exact) = 0;
    virtual BOOL SwitchSearchBar(int port) = 0;
    virtual void NewCustomerTab(const CString& name, DWORD extraFlags = 0) = 0;
    virtual BOOL SelectTab(int index) = 0;
    virtual BOOL SelectCustomerTab(const CString& name) = 0;
    virtual bool SelectOrCreateCustomerTab(const CString& label) = 0;

    // ---- closing
    virtual void OnCloseCustomerTab() = 0;
    virtual void RemoveStaticTabs() = 0;
    virtual void CloseCustomerTabs() = 0;
    virtual bool UpdateTabCloseButton(int index, BOOL overlayCounts) = 0;

    // ---- support log
    virtual CString TabLabel(int index) const = 0;
    // Called after every change of the workspaces; logs only when another tab became current.
    virtual void LogSelectedTab() = 0;

protected:
    ~IFrameTabs() = default;
};
