#pragma once

// What the customer tab strip asks of the window that owns the workspaces behind its tabs: the
// strip manages the visible tabs, the owner decides what a tab may do.

class ICustomerTabHost
{
public:
    virtual ~ICustomerTabHost() = default;
    // The current workspace may take a new name (a classic customer workspace or a widget
    // workspace with grids).
    virtual bool CanRenameCurrentWorkspace() = 0;
    // The tab at `index` (-1: the selected one) may be closed; with `overlayCounts` an open
    // overlay of the current workspace makes it closable.
    virtual bool CanCloseTab(int index, bool overlayCounts) = 0;
    // The agent gave the tab at `index` a new name.
    virtual void OnTabRenamed(int /*index*/) { }
    // The current workspace holds a customer that a mid-office system handed over.
    virtual bool HasCustomerData() { return false; }
    // Shows that customer.
    virtual void ShowCustomerData() { }
};
