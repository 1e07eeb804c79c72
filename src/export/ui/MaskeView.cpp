#include "export/ui/MaskeView.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

CMaskeView::CMaskeView(wxWindow* parent, wxWindowID id, HWND frame)
    : wxPanel(parent, id, wxDefaultPosition, wxSize(100, 100), wxBORDER_SIMPLE)
    , m_frame(frame)
{
    SetBackgroundColour(*wxWHITE);
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    m_label = new wxStaticText(this, wxID_ANY, wxString());
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_label, 0, wxALL, 8);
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
    m_label->SetLabel(ToWx(text));
}

void CMaskeView::Restart()
{
    ++m_restarts;
}

void CMaskeView::RequestClose()
{
    if (m_frame != nullptr)
        SendMessage(m_frame, UM_CLOSEMASKREQUEST, 0, 0);
}

LRESULT CMaskeView::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == UM_REQUESTDATA)
        ++m_answers;
    return 0;
}
