#pragma once

// The tab control of the customer tab strip, drawn by itself: flat, slightly shaded tabs with
// bold text in one row, a small close button on the selected tab, and an optional trailing add
// tab (a plus sign) that stands for "new customer". When the tabs do not fit, two small arrow
// buttons at the right end scroll the row.
//
// The owner hears of the user's choices through events: EVT_COLORTAB_SELCHANGED (a click or an
// arrow key selected another tab; GetInt() the new index), EVT_COLORTAB_ACTIVATE (Enter; GetInt()
// the selected tab) and wxEVT_CONTEXT_MENU (right click, the menu key or Shift+F10; the
// keyboard's has no position). A click on the close button posts UM_TABCLOSEBUTTON to the
// message target given at construction.

#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "common/AppNotices.h"
#include "platform/WinTypes.h"

class CAccessibleTabStrip;
class CVRLinkButton;
class IShellContext;
class wxDC;

wxDECLARE_EVENT(EVT_COLORTAB_SELCHANGED, wxCommandEvent);
wxDECLARE_EVENT(EVT_COLORTAB_ACTIVATE, wxCommandEvent);

class CColorTabCtrl : public wxControl
{
public:
    static constexpr wxWindowID CloseButtonId = 100;
    // Switch word 0: the selected tab is filled in the widget caption colour.
    static constexpr DWORD CaptionFillSwitch = 0x40000;
    // Width of the two scroll arrows together.
    static constexpr int ArrowsWidth = 34;

    // The selected tab's fill follows the switches: the control repaints on AgentChanged.
    CColorTabCtrl(wxWindow* parent, IShellContext& context, wxWindowID id, HWND notifyTarget);
    ~CColorTabCtrl() override;

    // Tabs, add tab included. Changing them never notifies.
    int InsertItem(int index, const wxString& label);
    bool DeleteItem(int index);
    bool SetItemText(int index, const wxString& label);
    wxString GetItemText(int index) const;
    int GetItemCount() const { return static_cast<int>(m_tabs.size()); }
    int GetCurSel() const { return m_curSel; }
    // Selects without notification and brings the tab into view; returns the previous selection.
    int SetCurSel(int index);
    // The tab's rectangle in client coordinates, where it is drawn now (scrolled tabs lie left of
    // the client area); empty for an index outside the control.
    wxRect GetItemRect(int index) const;
    // The tab under a client point, or -1.
    int HitTest(const wxPoint& point) const;

    void CreateCloseButton();
    void DestroyCloseButton();
    CVRLinkButton* GetCloseButton() const { return m_closeButton; }
    // Adds or removes the trailing add tab (a label of two blanks).
    void ShowAddTab(bool show);
    bool IsAddTabShown() const { return m_addTabShown; }
    // Moves the close button onto the selected tab and shows it, or hides it; returns whether it
    // is shown afterwards. On a selected add tab the button is left as it is.
    bool PlaceCloseButton(bool show);
    virtual void OnCloseButtonClicked();

    // Scrolling when the tabs do not fit.
    bool HasScrollArrows() const;
    int GetFirstVisible() const { return m_firstVisible; }
    void ScrollTabs(int delta);
    wxRect GetArrowRect(bool right) const;

    bool IsAddTabHovered() const { return m_addTabHovered; }
    bool IsSelectedTabHovered() const { return m_selectedHovered; }
    // What the mouse over a client point does to the hover states (also called by the tests).
    void TrackHover(const wxPoint& point);

    void Render(wxDC& dc) const;
    static wxFont TabFont();

protected:
    wxSize DoGetBestSize() const override;

private:
    struct Tab
    {
        wxString label;
        int width = 0;
    };

    int MeasureWidth(const wxString& label) const;
    int RowOffset() const;
    int ItemTop() const;
    int ItemBottom() const;
    bool SelectedFillIsCaption() const;
    void EnsureVisible(int index);
    void SelectByUser(int index);
    void UpdateCloseIcon();

    void DrawTab(wxDC& dc, const wxRect& item, const wxString& label, bool selected, int textRight) const;
    void DrawAddTab(wxDC& dc, const wxRect& item) const;
    void DrawArrows(wxDC& dc) const;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnAddTabTimer(wxTimerEvent& event);
    void OnSelectedTabTimer(wxTimerEvent& event);

    const IShellContext& m_context;
    CNoticeSubscription m_switchesNotice;
    HWND m_notifyTarget;
    bool m_addTabShown = false;
    bool m_addTabHovered = false;
    bool m_selectedHovered = false;
    CVRLinkButton* m_closeButton = nullptr;
    wxBitmap m_addImages[2];
    wxBitmap m_closeIcon;
    wxBitmap m_closeHoverIcon;

    std::vector<Tab> m_tabs;
    int m_curSel = -1;
    int m_firstVisible = 0;
    int m_minTabWidth = 0;
    wxTimer m_addTabTimer;
    wxTimer m_selectedTabTimer;
    std::unique_ptr<CAccessibleTabStrip> m_accessible;
};
