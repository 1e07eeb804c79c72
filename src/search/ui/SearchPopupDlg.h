#pragma once

// The frame of the search bar's filter popups (attribute dialogs, extended hotel search, tag
// search): a bordered window without a title bar, placed with its right edge at the right edge
// of the bar's button and its top under it. It tells its owner (the bar's message target) of
// its end by a posted message and is destroyed by the owner.
//
// Keyboard: Tab moves between the controls, Enter confirms (or presses the focused button),
// Escape cancels.

#include <wx/dialog.h>

#include <functional>
#include <vector>

#include "platform/WinTypes.h"

class CVRColorButton;
class wxDC;

class CSearchPopupDlg : public wxDialog
{
public:
    static constexpr COLORREF Background = RGB(229, 232, 239);
    static constexpr COLORREF HeadingLine = RGB(0, 0, 153);

    // Screen rectangle of the bar's button.
    void SetAnchorRect(const wxRect& anchor) { m_anchor = anchor; }
    const wxRect& GetAnchorRect() const { return m_anchor; }
    // Receiver of the result messages; false for a null handle.
    bool SetOwner(HWND owner);
    HWND GetOwner() const { return m_owner; }

    // Puts the window under its anchor (size unchanged), inside the anchor's screen.
    void PlaceAtAnchor();

protected:
    // Makes the window; `title` names it for the window manager and for tools.
    bool CreatePopup(wxWindow* parent, const wxString& title);
    // OK, Cancel and clear as the dialogs colour them: OK green, the others the default blue.
    CVRColorButton* MakeOkButton(wxWindow* parent, int id);
    CVRColorButton* MakeButton(wxWindow* parent, int id, const wxString& label);
    // The bottom row: "Eingaben leeren" (`clearId`, runs `clear`) on the left, Cancel
    // (`cancelId`) and OK (id 1) on the right, in this order for Tab.
    wxSizer* MakeButtonRow(int clearId, int cancelId, std::function<void()> clear);
    // Headings get a one-pixel line 2 pixels under them, to the client width minus their left
    // offset.
    void AddHeadingLine(wxWindow* heading) { m_headings.push_back(heading); }
    void PostToOwner(UINT message, WPARAM wParam);

    virtual void OnOk() = 0;
    virtual void OnCancel() = 0;
    // The focused button when Enter is pressed; false to let Enter confirm.
    virtual bool PressFocusedButton(wxWindow* focused);
    // What a popup draws besides the heading lines.
    virtual void PaintExtras(wxDC& dc) { (void)dc; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxRect m_anchor;
    HWND m_owner = nullptr;
    std::vector<wxWindow*> m_headings;
};
