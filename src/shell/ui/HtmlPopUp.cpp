#include "shell/ui/HtmlPopUp.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/webview.h>

#include "shell/ui/KLHtmlView.h"

CHtmlPopUp::CHtmlPopUp(wxWindow* parent, const wxString& title, CHtmlPopUp** owner, bool silent)
    : wxFrame(parent, wxID_ANY, title, wxPoint(0, 0), wxSize(400, 300))
    , m_owner(owner)
{
    if (m_owner != nullptr)
        *m_owner = this;
    // wx takes no window id above 32767, so the view's pane id is its name.
    m_view = new CKLHtmlView(this, wxID_ANY);
    m_view->SetName(wxString::Format("%d", IDC_VIEW));
    m_view->SetSilent(silent);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    // Maximised, the frame covers the work area of its monitor and leaves the panels free;
    // the window manager does that for a maximised frame already, the limit keeps it so.
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect workArea = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    if (!workArea.IsEmpty())
        SetMaxSize(workArea.GetSize());
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_view->SetFocus(); });
    // Escape closes the window a page opened, as it closes the program's other page frames.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            Close(true);
            return;
        }
        event.Skip();
    });
    Bind(wxEVT_WEBVIEW_TITLE_CHANGED, [this](wxWebViewEvent& event) {
        if (!event.GetString().empty())
            SetTitle(event.GetString());
    });
}

CHtmlPopUp::~CHtmlPopUp()
{
    if (m_owner != nullptr && *m_owner == this)
        *m_owner = nullptr;
}
