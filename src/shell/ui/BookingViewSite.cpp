/*
 * Hosts one plug-in view inside a panel: the name goes to the plug-in cache, the table of entries
 * that comes back is kept, and its creation entry makes the view with this panel as parent. The
 * view pointer left by that step is the shared state: painting, clicks and the placing of the
 * child window depend on whether it is null. An entry may be missing, so each is tested before it
 * is called. Creation comes first; size, show and key events then find a view to act on.
 */
#include "shell/ui/BookingViewSite.h"

#include <wx/dcclient.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ShellExecute.h"
#include "shell/ShellStringIds.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr std::uint32_t kChildId = 101;

}  // namespace

CBookingViewSite::CBookingViewSite(wxWindow* parent, wxWindowID id)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxCLIP_CHILDREN)
{
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_SIZE, &CBookingViewSite::OnSize, this);
    Bind(wxEVT_SHOW, &CBookingViewSite::OnShow, this);
    Bind(wxEVT_CHAR_HOOK, &CBookingViewSite::OnCharHook, this);
    Bind(wxEVT_PAINT, &CBookingViewSite::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CBookingViewSite::OnLeftUp, this);
}

bool CBookingViewSite::CreatePluginView(const CString& name)
{
    m_load = CBookingViewPluginCache::Instance().Load(name);
    if (!CreatePluginView(m_load.exports)) {
        // Logged only when the library loaded and has a creation entry, so this line means that
        // the plug-in itself made no view. Other failures are told apart by m_load.status.
        if (m_load.status == CBookingViewPluginCache::EStatus::Loaded && m_load.exports.NewBookingView != nullptr)
            WriteApplicationLog(L"Plug-in \"" + name + L"\": die View wurde nicht erstellt.");
        return false;
    }
    return true;
}

bool CBookingViewSite::CreatePluginView(const BookingViewExports& exports)
{
    m_exports = exports;
    if (m_exports.NewBookingView == nullptr)
        return false;
    const wxSize size = GetClientSize();
    const BookingViewRect rect{0, 0, size.x, size.y};
    // The view starts visible only if the panel is shown already; otherwise OnShow shows it
    // together with the panel.
    std::uint32_t style = BookingView::StyleChild | BookingView::StyleClipChildren;
    if (IsShown())
        style |= BookingView::StyleVisible;
    // An exception out of the plug-in counts as no view, so the caller gets false and the panel
    // paints the installation text.
    try {
        m_view = m_exports.NewBookingView(nullptr, nullptr, style, &rect, static_cast<wxWindow*>(this), kChildId);
    } catch (...) {
        m_view = nullptr;
    }
    if (m_view == nullptr) {
        Refresh();
        return false;
    }
    // Fits the new window to the client area at once instead of waiting for the next size event.
    PlacePluginWindow();
    Refresh();
    return true;
}

wxWindow* CBookingViewSite::PluginWindow() const
{
    if (m_view == nullptr || m_exports.GetViewHandle == nullptr)
        return nullptr;
    return static_cast<wxWindow*>(m_exports.GetViewHandle(m_view));
}

int CBookingViewSite::SendViewCommand(CViewCommandRecord& command)
{
    if (m_exports.SendPcidssViewCommand == nullptr)
        return BookingView::NoView;
    // A throwing command becomes CommandFailed, which the caller can tell from NoView above.
    try {
        return m_exports.SendPcidssViewCommand(m_view, command.Get());
    } catch (...) {
        return BookingView::CommandFailed;
    }
}

void CBookingViewSite::EnableDebugMode()
{
    if (m_exports.EnableDebugMode != nullptr && m_view != nullptr)
        m_exports.EnableDebugMode(m_view);
}

void CBookingViewSite::PlacePluginWindow()
{
    // Without a view PluginWindow() is null and nothing happens, so size events before creation do
    // no harm.
    if (wxWindow* window = PluginWindow()) {
        const wxSize size = GetClientSize();
        window->SetSize(0, 0, size.x, size.y);
        window->Refresh();
    }
}

void CBookingViewSite::OnSize(wxSizeEvent& event)
{
    event.Skip();
    PlacePluginWindow();
}

void CBookingViewSite::OnShow(wxShowEvent& event)
{
    event.Skip();
    if (wxWindow* window = PluginWindow())
        window->Show(event.IsShown());
}

bool CBookingViewSite::OfferKey(wxWindow* focus, std::uint32_t message, int keyCode, int modifiers)
{
    if (m_exports.HandleKeyStrokes == nullptr)
        return false;
    const BookingViewKeyMessage key{
        focus, message, static_cast<std::uint32_t>(keyCode), static_cast<std::uint32_t>(modifiers)};
    // Only KeyTaken counts as taken; another result or an exception leaves the key to the program.
    try {
        return m_exports.HandleKeyStrokes(m_view, &key) == BookingView::KeyTaken;
    } catch (...) {
        return false;
    }
}

void CBookingViewSite::OnCharHook(wxKeyEvent& event)
{
    // The cast gives null when the event does not come from a window, and that null goes into the
    // key message.
    auto* focus = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!OfferKey(focus, BookingView::KeyDown, event.GetKeyCode(), event.GetModifiers())) {
        event.Skip();
        return;
    }
    // The page takes the key: it goes on to the page's own window, not up to the main window.
    event.DoAllowNextEvent();
}

void CBookingViewSite::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const wxRect area(0, 8, size.x, size.y - 8);
    if (m_view != nullptr) {
        dc.DrawLabel(ToWx(LoadAppText(IDS_PLUGIN_LOADED)), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
        return;
    }
    dc.SetTextForeground(GetForegroundColour());
    CString text = LoadAppText(IDS_PLUGIN_VIEW_MISSING);
    ReplaceApplicationName(text);
    dc.DrawLabel(ToWx(text), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    // The address stands in the blank line of the text.
    wxFont link = GetFont();
    link.SetUnderlined(true);
    dc.SetFont(link);
    dc.SetTextForeground(wxColour(0, 0, 196));
    // Three leading line breaks put the address on the fourth line of the same area, so the text
    // drawn above must keep that line empty.
    dc.DrawLabel(wxString::Format("\n\n\n%s\n", ToWx(m_productPage)), area, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
}

void CBookingViewSite::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    // Without a view the whole panel acts as the link, not just the underlined address.
    if (m_view == nullptr && !m_productPage.IsEmpty())
        ShellExecuteAndLog(nullptr, L"open", m_productPage, CString(), CString(), 1);
}
