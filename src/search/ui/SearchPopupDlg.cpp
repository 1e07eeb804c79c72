/*
 * Shared base of the search popups: it builds the window and its button row, positions it and
 * turns input into the two virtual ends, OnOk and OnCancel. Buttons, keyboard and close box all
 * lead to these, so a derived dialog handles each end in one place. CreatePopup comes first, since
 * it makes the window and binds the handlers; PlaceAtAnchor needs the anchor and the final size.
 */
#include "search/ui/SearchPopupDlg.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

bool CSearchPopupDlg::SetOwner(HWND owner)
{
    m_owner = owner;
    return owner != nullptr;
}

bool CSearchPopupDlg::CreatePopup(wxWindow* parent, const wxString& title)
{
    if (!wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
            wxBORDER_SIMPLE | wxFRAME_FLOAT_ON_PARENT | wxTAB_TRAVERSAL))
        return false;
    SetBackgroundColour(ToWxColour(Background));
    Bind(wxEVT_CHAR_HOOK, &CSearchPopupDlg::OnCharHook, this);
    Bind(wxEVT_PAINT, &CSearchPopupDlg::OnPaint, this);
    // The window manager's close box (where there is one) cancels.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
    return true;
}

// Aligns the right edges, then clamps. With a button at x 100, 50 wide, and a popup 200 wide, x is
// 150 - 200 = -50, which a screen starting at 0 turns into 0.
void CSearchPopupDlg::PlaceAtAnchor()
{
    const wxSize size = GetSize();
    wxPoint place(m_anchor.GetRight() + 1 - size.x, m_anchor.GetBottom() + 1);
    // A button near the screen's edge would push the popup partly off the screen, out of the
    // agent's reach: it stays inside the screen of its button.
    const int display = wxDisplay::GetFromPoint(m_anchor.GetPosition());
    // A button position on no display falls back to the first one.
    const wxRect area = wxDisplay(display != wxNOT_FOUND ? unsigned(display) : 0u).GetClientArea();
    // The outer max wins when the popup is larger than the area, so its left and top edges stay
    // visible.
    place.x = std::max(area.x, std::min(place.x, area.GetRight() + 1 - size.x));
    place.y = std::max(area.y, std::min(place.y, area.GetBottom() + 1 - size.y));
    Move(place);
}

CVRColorButton* CSearchPopupDlg::MakeOkButton(wxWindow* parent, int id)
{
    auto* button = new CVRColorButton(parent, id, "OK");
    button->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), Background, RGB(183, 255, 183), 5,
        false, false);
    return button;
}

CVRColorButton* CSearchPopupDlg::MakeButton(wxWindow* parent, int id, const wxString& label)
{
    return new CVRColorButton(parent, id, label);
}

wxSizer* CSearchPopupDlg::MakeButtonRow(int clearId, int cancelId, std::function<void()> clear)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // wx takes the Tab order from the order of creation, so the buttons are created in the order
    // they are laid out.
    CVRColorButton* clearButton = MakeButton(this, clearId, ToWx(LoadAppText(IDS_CLEAR_INPUTS)));
    clearButton->Bind(wxEVT_BUTTON, [clear = std::move(clear)](wxCommandEvent&) { clear(); });
    CVRColorButton* cancel = MakeButton(this, cancelId, ToWx(LoadAppText(IDS_CANCEL)));
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
    CVRColorButton* ok = MakeOkButton(this, 1);
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    row->Add(clearButton, wxSizerFlags().Border(wxRIGHT, 8));
    row->AddStretchSpacer();
    row->Add(cancel, wxSizerFlags().Border(wxRIGHT, 8));
    row->Add(ok);
    return row;
}

// Posting returns before the owner reacts, so the popup is not destroyed while its own handler
// still runs.
void CSearchPopupDlg::PostToOwner(UINT message, WPARAM wParam)
{
    if (m_owner != nullptr)
        PostMessage(m_owner, message, wParam, 0);
}

bool CSearchPopupDlg::PressFocusedButton(wxWindow* focused)
{
    auto* button = dynamic_cast<CVRColorButton*>(focused);
    // The OK button (id 1) is left to OnCharHook, which then calls OnOk itself.
    if (button == nullptr || button->GetId() == 1)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

void CSearchPopupDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        OnCancel();
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (!PressFocusedButton(FindFocus()))
            OnOk();
        return;
    default:
        // Without Skip, Tab and typed characters would never reach the controls.
        event.Skip();
    }
}

void CSearchPopupDlg::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetPen(wxPen(ToWxColour(HeadingLine)));
    const int width = GetClientSize().x;
    for (wxWindow* heading : m_headings) {
        if (!heading->IsShown())
            continue;
        const wxRect box = heading->GetRect();
        // GetBottom is the heading's last pixel row: at y 10 and height 20 it is 29, so the line
        // lies at 32.
        const int y = box.GetBottom() + 1 + 2;
        dc.DrawLine(box.x, y, width - box.x, y);
    }
    PaintExtras(dc);
}
