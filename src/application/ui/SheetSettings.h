#pragma once

// The agent's settings: one modal sheet with OK, Cancel and Apply, its pages in this order —
// reservation systems, frequent search criteria, double click, tour-operator sets (unless the
// account has no operator sets), the tag pages (hotel tags, agency tags: where the account has
// them; pages of other parts go there too, through AddPage), scheduled flights, further settings.
// Applying saves every page that was shown; what the server keeps in its session goes into the
// option pusher, which the opener sends after the sheet has closed. Cancel undoes what the shown
// pages hold unsaved; closing by Escape or the close box with such edits asks first whether to
// save them.

#include <functional>
#include <vector>

#include <wx/propdlg.h>

#include "platform/WinTypes.h"

class CPushOptionsToSession;
class CSettingsPage;

namespace korvell::basetags {
class CTagSettingsPage;
}

class CSheetSettings : public wxPropertySheetDialog
{
public:
    enum EPage
    {
        CrsPage,
        DefaultSearchPage,
        DoubleClickPage,
        OperatorSetPage,
        HotelTagsPage,
        AgencyTagsPage,
        ScheduledAirPage,
        MorePage,
    };

    // What the sheet asks of a page of another part of the program.
    struct SPageHooks
    {
        // Saves the page; false keeps the sheet open on it (the page has told the agent).
        std::function<bool()> apply;
        // The sheet was cancelled: the page undoes what it did not save.
        std::function<void()> cancel;
        // Whether the page holds edits not saved; closing the sheet other than by its buttons
        // then asks first.
        std::function<bool()> hasUnsavedEdits;
        // Whether Escape belongs to the page just now (an open drop-down of one of its fields).
        std::function<bool()> takesEscape;
    };

    // `pusher` may be null; `startPage` is selected first (the first page when it is not there).
    CSheetSettings(wxWindow* parent, CPushOptionsToSession* pusher, EPage startPage = CrsPage);
    ~CSheetSettings() override;

    // Adds a page of another part of the program before the scheduled-flight page. Its hooks are
    // asked only when the page was shown. The page reports its edits with PageModified.
    void AddPage(wxWindow* page, const wxString& caption, SPageHooks hooks);
    // Apply is offered while some page has edits.
    void PageModified(bool modified);

    // Saves every shown page; false when one refused (that page is then selected).
    bool ApplyPages();
    wxWindow* FindPage(EPage page) const;

    // The buttons' commands (what a click runs) and the close request (Escape, the close box).
    void OnOk();
    void OnCancelButton();
    void OnCloseRequest();

private:
    struct SPage
    {
        wxWindow* window = nullptr;
        SPageHooks hooks;
        CSettingsPage* own = nullptr;  // a page of the sheet's own
        int kind = -1;                 // EPage, -1 for an added page
        bool shown = false;
    };

    void AddOwnPage(CSettingsPage* page, UINT caption, EPage kind);
    void AddTagPage(korvell::basetags::CTagSettingsPage* page, EPage kind);
    void AppendPage(SPage page, const wxString& caption);
    void OnPageChanged();
    void OnButton(wxCommandEvent& event);
    void EnableApply(bool enable);
    bool HasUnsavedEdits() const;
    // Wide enough for every tab to show, as far as the screen allows.
    void SizeForTabs();
    // Every page laid out at the sheet's page size before the sheet is first shown.
    void LayOutEveryPage();

    CPushOptionsToSession* m_pusher;
    std::vector<SPage> m_pages;
    int m_insertBefore = -1;  // the position AddPage inserts at
    // Apply offered without an edit: the reservation-system page repaired its export choice.
    bool m_applyOffered = false;
};
