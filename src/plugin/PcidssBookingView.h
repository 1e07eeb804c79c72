#pragma once

// The booking view a plug-in hands to its host: a window in the host's window with the
// implementation filling it. In debug mode the implementation sits inside a red frame.

#include <wx/panel.h>

#include "shell/BookingViewAbi.h"

class IPcidssBookingViewImplementation;

class IPcidssBookingView : public wxPanel
{
public:
    // Takes the implementation, which becomes a child window once the view's window exists.
    explicit IPcidssBookingView(IPcidssBookingViewImplementation* implementation);
    ~IPcidssBookingView() override;

    // Creates the view's window and the implementation's inside it; false when either fails.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, std::uint32_t style);
    bool IsCreated() const { return m_created; }

    IPcidssBookingViewImplementation* Implementation() const { return m_implementation; }
    bool GetGUID(BookingViewGuid& guid) const;
    // Switches the implementation's debug mode on and frames it.
    void EnableDebugMode();

    static constexpr int kDebugTop = 18;
    static constexpr int kDebugEdge = 6;

private:
    void PlaceImplementation();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    IPcidssBookingViewImplementation* m_implementation;
    bool m_created = false;
    bool m_implementationCreated = false;
};
