#pragma once

// The agent's settings: one modal sheet with OK, Cancel and Apply, its pages in this order —
// reservation systems, frequent search criteria, double click, tour-operator sets (unless the
// account has no operator sets), the tag pages (added with AddPage), scheduled flights, further
// settings. Applying saves every page that was shown; what the server keeps in its session goes
// into the option pusher, which the opener sends after the sheet has closed.

#include <functional>
#include <vector>

#include <wx/propdlg.h>

#include "platform/WinTypes.h"

class CPushOptionsToSession;
class CSettingsPage;

class CSheetSettings : public wxPropertySheetDialog
{
public:
    enum EPage
    {
        CrsPage,
        DefaultSearchPage,
        DoubleClickPage,
        OperatorSetPage,
        ScheduledAirPage,
        MorePage,
    };

    // `pusher` may be null; `startPage` is selected first (the first page when it is not there).
    CSheetSettings(wxWindow* parent, CPushOptionsToSession* pusher, EPage startPage = CrsPage);

    // Adds a page of another part of the program before the scheduled-flight page. `apply`
    // saves it (false keeps the sheet open on it); it is asked only when the page was shown.
    void AddPage(wxWindow* page, const wxString& caption, std::function<bool()> apply);

    // Saves every shown page; false when one refused (that page is then selected).
    bool ApplyPages();
    wxWindow* FindPage(EPage page) const;

private:
    struct SPage
    {
        wxWindow* window = nullptr;
        std::function<bool()> apply;
        int kind = -1;  // EPage, -1 for an added page
        bool shown = false;
    };

    void AddOwnPage(CSettingsPage* page, UINT caption, EPage kind);
    void AppendPage(SPage page, const wxString& caption);
    void OnPageChanged();
    void OnOk(wxCommandEvent& event);
    void OnApplyButton(wxCommandEvent& event);
    void EnableApply(bool enable);

    CPushOptionsToSession* m_pusher;
    std::vector<SPage> m_pages;
    int m_insertBefore = -1;  // the position AddPage inserts at
};
