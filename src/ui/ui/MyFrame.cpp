/*
 * Fills a frame with one CKLHtmlView and forwards addresses and command settings to it. The view
 * gets its command target at construction, and SetCommandTarget later changes the frame's copy and
 * the view's together. The placement and the transfer flag are only stored in the frame.
 */
#include "ui/ui/MyFrame.h"

#include <wx/sizer.h>

#include "ui/ui/KLHtmlView.h"

CMyFrame::CMyFrame(
    int kind, HWND commandTarget, const wxString& title, const wxRect& rect, wxWindow* parent, long style)
    : wxFrame(parent, wxID_ANY, title, rect.GetPosition(), rect.GetSize(), style)
    , m_kind(kind)
    , m_commandTarget(commandTarget)
{
    SetName(wxS("KLHTMLVIEW"));
    m_view = new CKLHtmlView(this, wxID_ANY, commandTarget);
    m_view->SetSilent(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}

CMyFrame::~CMyFrame()
{
    // Clears the owner's pointer only if it still refers to this frame, so a newer frame kept
    // there survives. The pointer variable itself must outlive the frame.
    if (m_owner != nullptr && *m_owner == this)
        *m_owner = nullptr;
}

void CMyFrame::Navigate(const CString& url)
{
    m_view->Navigate(url);
}

void CMyFrame::SetCommandTarget(HWND target, int context)
{
    m_commandTarget = target;
    m_view->SetOwner(target);
    m_view->EnableTitleCommands(context);
    m_view->EnableResultCallback(context);
}

// ---- placeholder bodies of the offer frame's operations (the frame's bridge comes next)

void CMyFrame::SetCommandContext(int context)
{
    m_commandContext = context;
    m_view->EnableTitleCommands(context);
    m_view->EnableResultCallback(context);
}

void CMyFrame::SetPlacement(CPopupPlacement* placement)
{
    m_placement = placement;
}

void CMyFrame::ResizeToContent(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    // Sets the client area, so borders and caption come on top of the page's size.
    SetClientSize(width, height);
}

void CMyFrame::EnableTransferButton(BOOL enable)
{
    m_transferEnabled = enable;
}
