#include "export/ui/MaskeView.h"

#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

CMaskeView::CMaskeView(wxWindow* parent, wxWindowID id, HWND frame)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE)
    , m_frame(frame)
{
    SetBackgroundColour(*wxWHITE);
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    // The terminal's screen; it takes the keyboard, so Escape reaches the mask.
    m_screen = new wxTextCtrl(
        this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_screen, 1, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            RequestClose();
        else
            event.Skip();
    });
}

void CMaskeView::SetTravelTypeText(const CString& text)
{
    m_travelType = text;
    m_screen->SetValue(ToWx(text));
}

void CMaskeView::SetFocus()
{
    m_screen->SetFocus();
}

void CMaskeView::Restart()
{
    ++m_restarts;
}

void CMaskeView::RequestClose()
{
    // Posted: the frame destroys this window, which must not happen inside its own key handler.
    if (m_frame != nullptr)
        PostMessage(m_frame, UM_CLOSEMASKREQUEST, 0, 0);
}

LRESULT CMaskeView::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == UM_REQUESTDATA)
        ++m_answers;
    return 0;
}
