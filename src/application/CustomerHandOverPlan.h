#pragma once

// The customer hand-over of a booking page (a customer with mask and mid-office data): which
// customer tab already shows that customer, which tab is the web booking mask and to which
// customer tab it belongs, the choices the agent gets in the customer-data dialog, and what each
// choice changes. Headless: the frame gathers the workspaces and carries the outcome out.

#include <functional>
#include <vector>

#include "net/ODR_MidOffice.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CCustomerHandOverPlan
{
public:
    // What the plan needs of one workspace.
    struct Workspace
    {
        DWORD flags = 0;
        int tabId = 0;
        CODR_MidOffice midOffice;
        CString customerName;  // display name of its mask data's customer
        CString tabLabel;
    };
    struct Choice
    {
        CString label;
        int value;  // -1 the web booking mask only; -2 a new customer tab; else a workspace index
    };
    static constexpr int MaskOnly = -1;
    static constexpr int NewTab = -2;

    // What a choice changes; -1 where nothing.
    struct Outcome
    {
        bool openNewTab = false;       // a new customer tab labelled `label` gets the data
        int target = -1;               // this workspace gets the pending mask data ...
        bool targetMidOffice = false;  // ... and the mid-office texts
        int rename = -1;               // this workspace's tab becomes `label`
        CString label;
        bool maskGetsData = false;        // the web booking mask gets the pending mask data ...
        bool maskMidOffice = false;       // ... and the mid-office texts
        bool maskLeavesCustomer = false;  // its tab id becomes 0
        bool transfer = false;            // then the data goes to the mask page
        int select = -1;                  // the tab to select
    };

    using TextLoader = std::function<CString(UINT id)>;

    // `from` the first index scanned (the fixed-tab count); `end` one behind the last (the smaller
    // of tab count and workspace count). `maskWorkspace` is the web booking mask (-1 none), found
    // by the one lookup that every hand-over uses, so data and page never go to two masks.
    CCustomerHandOverPlan(const std::vector<Workspace>& workspaces, int from, int end, int current, int maskWorkspace,
        const CODR_MidOffice& pending, const CString& pendingName, const TextLoader& text);

    int Match() const { return m_match; }
    int MaskWorkspace() const { return m_mask; }
    int MaskTabId() const { return m_maskTabId; }
    DWORD CurrentKind() const { return m_currentKind; }
    int Linked() const { return m_linked; }
    const std::vector<Choice>& Choices() const { return m_choices; }

    Outcome Decide(int choice) const;

private:
    void BuildChoices(const std::vector<Workspace>& workspaces, int from, int end, const TextLoader& text);

    int m_match = -1;
    int m_mask = -1;
    int m_maskTabId = 0;
    DWORD m_currentKind = 0;
    int m_linked = -1;
    CString m_pendingName;
    std::vector<int> m_tabIds;
    std::vector<Choice> m_choices;
};
