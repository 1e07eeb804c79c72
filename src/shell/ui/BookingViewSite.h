#pragma once

// The window a booking-view plug-in makes its view in, in the process that loaded the plug-in:
// it binds the plug-in's exports, lets it create its view as a child, keeps that view sized and
// shown with itself, offers it the keys first and passes commands to it. The booking-view host
// (main/velmora-plugin-host.cpp) runs one in a process of its own for velmain's placeholder
// (shell/ui/BookingViewPlaceholder.h), which never loads a plug-in into velmain. Without a view
// it says that the installation is incomplete and opens the product page on a click.

#include <wx/panel.h>

#include "platform/CString.h"
#include "shell/BookingViewPluginCache.h"
#include "shell/ViewCommandRecord.h"

class CBookingViewSite : public wxPanel
{
public:
    CBookingViewSite(wxWindow* parent, wxWindowID id);

    // Binds the plug-in's exports and creates its view (child id 101) over the client area;
    // true when a view exists afterwards. Once, after the window exists.
    bool CreatePluginView(const CString& name);
    // The same with exports bound already.
    bool CreatePluginView(const BookingViewExports& exports);
    // The plug-in's answer to the command; BookingView::NoView when it has no command entry.
    int SendViewCommand(CViewCommandRecord& command);
    void EnableDebugMode();

    bool HasView() const { return m_view != nullptr; }
    // How loading the plug-in ended (NotFound before CreatePluginView).
    const CBookingViewPluginCache::SLoadResult& LoadResult() const { return m_load; }
    wxWindow* PluginWindow() const;
    void SetProductPage(const CString& url) { m_productPage = url; }

    // The key as the plug-in sees it; true when the plug-in took it.
    bool OfferKey(wxWindow* focus, std::uint32_t message, int keyCode, int modifiers);

private:
    void OnSize(wxSizeEvent& event);
    void OnShow(wxShowEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void PlacePluginWindow();

    void* m_view = nullptr;
    BookingViewExports m_exports;
    CBookingViewPluginCache::SLoadResult m_load;
    CString m_productPage;
};
