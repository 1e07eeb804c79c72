/*
 * Puts the implementation's window inside the view's own and keeps it fitted to the client area.
 * Create has to run before layout does anything; m_implementationCreated records that it went
 * through and also decides who frees the implementation. Resizing, painting and switching on debug
 * mode all lead to PlaceImplementation, which leaves room for the frame in debug mode.
 */
#include "plugin/PcidssBookingView.h"

#include <wx/dcclient.h>

#include <algorithm>

#include "plugin/PcidssBookingViewImplementation.h"

IPcidssBookingView::IPcidssBookingView(IPcidssBookingViewImplementation* implementation)
    : m_implementation(implementation)
{ }

IPcidssBookingView::~IPcidssBookingView()
{
    // A window made with the view goes with it as its child; one never made is ours to free.
    if (!m_implementationCreated)
        delete m_implementation;
}

bool IPcidssBookingView::Create(
    wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, std::uint32_t style)
{
    if (parent == nullptr || m_implementation == nullptr)
        return false;
    if (!wxPanel::Create(parent, id, pos, size, wxBORDER_NONE | wxCLIP_CHILDREN))
        return false;
    // Set before the implementation is made, so IsCreated() stays true even if the next step fails
    // and Create returns false.
    m_created = true;
    Bind(wxEVT_SIZE, &IPcidssBookingView::OnSize, this);
    Bind(wxEVT_PAINT, &IPcidssBookingView::OnPaint, this);
    // On failure the flag stays false and the destructor deletes the implementation. That also
    // holds if its window was already a child, since a deleted wxWindow removes itself from its
    // parent.
    if (!m_implementation->CreateView(this, 100, wxPoint(0, 0), size, wxCLIP_CHILDREN))
        return false;
    m_implementationCreated = true;
    if ((style & BookingView::StyleVisible) == 0)
        Hide();
    return true;
}

bool IPcidssBookingView::GetGUID(BookingViewGuid& guid) const
{
    return m_implementation != nullptr && m_implementation->GetGUID(guid);
}

void IPcidssBookingView::EnableDebugMode()
{
    if (m_implementation == nullptr)
        return;
    m_implementation->EnableDebugMode();
    // Switching the mode sends no size event, so the frame's room is made here.
    PlaceImplementation();
    Refresh();
}

void IPcidssBookingView::PlaceImplementation()
{
    if (!m_implementationCreated)
        return;
    const wxSize size = GetClientSize();
    if (m_implementation->IsDebugMode()) {
        // A client area of 400 by 300 gives 388 by 276 at (6, 18). The clamp keeps a tiny view
        // from passing negative sizes, where -1 has a special meaning in wxWidgets.
        m_implementation->SetSize(
            kDebugEdge, kDebugTop, std::max(0, size.x - 2 * kDebugEdge), std::max(0, size.y - kDebugTop - kDebugEdge));
    } else {
        m_implementation->SetSize(0, 0, size.x, size.y);
    }
}

void IPcidssBookingView::OnSize(wxSizeEvent& event)
{
    event.Skip();
    PlaceImplementation();
}

void IPcidssBookingView::OnPaint(wxPaintEvent&)
{
    // A paint handler must create the paint DC even when it draws nothing, so this stands before
    // the early return.
    wxPaintDC dc(this);
    if (m_implementation == nullptr || !m_implementation->IsDebugMode())
        return;
    PlaceImplementation();
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
    dc.DrawRectangle(0, 0, size.x, kDebugTop);
    dc.DrawRectangle(0, size.y - kDebugEdge, size.x, kDebugEdge);
    // The side bars fill only the height between top and bottom bar: 276 of 300, starting at 18.
    dc.DrawRectangle(0, kDebugTop, kDebugEdge, size.y - kDebugTop - kDebugEdge);
    dc.DrawRectangle(size.x - kDebugEdge, kDebugTop, kDebugEdge, size.y - kDebugTop - kDebugEdge);
}
