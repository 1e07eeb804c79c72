#pragma once

// What a booking view's implementation offers the exported view (IPcidssBookingView): its
// commands, debug mode, identity and key handling. A window of its own inside the view.

#include <wx/panel.h>

#include <cstdint>

#include "shell/BookingViewAbi.h"

class IPcidssBookingViewImplementation : public wxPanel
{
public:
    // Makes the implementation's window (and what lives in it) inside the view.
    virtual bool CreateView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style) = 0;
    virtual bool IsDebugMode() const = 0;
    // BookingView::Done, UnknownCommand or CommandFailed.
    virtual std::int32_t HandleCommand(const ViewCommand& command) = 0;
    // Switches the debug mode on for good; the new flag.
    virtual bool EnableDebugMode() = 0;
    virtual const char16_t* GetTitle() const = 0;
    virtual bool GetGUID(BookingViewGuid& guid) const = 0;
    virtual void* GetIconHandle() const = 0;
    virtual void SetActive() = 0;
    // BookingView::KeyTaken when the page takes the key, else KeyNotTaken.
    virtual std::int32_t HandleKeyStrokes(const BookingViewKeyMessage& message) = 0;
};
