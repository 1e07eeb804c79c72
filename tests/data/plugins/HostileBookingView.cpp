// A booking-view plug-in that ends or stops the process that runs it, for the host's tests: the
// build names where it fails (HOSTILE_ABORT_ON_LOAD: a constructor aborts; HOSTILE_HANG_ON_LOAD: a
// constructor never returns; HOSTILE_CRASH_IN_GUID: GetViewGUID crashes; HOSTILE_CRASH_IN_VIEW:
// NewBookingView crashes; HOSTILE_CRASH_OUTSIDE_PROBE: NewBookingView crashes in every program
// but the plug-in probe; HOSTILE_CRASH_IN_COMMAND: SendPcidssViewCommand crashes;
// HOSTILE_CRASH_IN_KEYS: HandleKeyStrokes crashes). With HOSTILE_WITH_VIEW it makes a real view
// (a panel with a text field) that takes every key; else it makes none. Every other export behaves.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "shell/BookingViewAbi.h"

#ifdef HOSTILE_WITH_VIEW
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#endif

#define HOSTILE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

[[maybe_unused]] void Crash()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

#ifdef HOSTILE_ABORT_ON_LOAD
struct AbortOnLoad
{
    AbortOnLoad() { std::abort(); }
} abortOnLoad;
#endif

#ifdef HOSTILE_HANG_ON_LOAD
struct HangOnLoad
{
    HangOnLoad()
    {
        for (;;)
            pause();
    }
} hangOnLoad;
#endif

[[maybe_unused]] bool InTheProbe()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).filename() == "velmora-plugin-probe";
}

}  // namespace

HOSTILE_EXPORT const char16_t* GetViewTitle()
{
    return u"Hostile";
}

HOSTILE_EXPORT void GetViewGUID(BookingViewGuid* guid)
{
#ifdef HOSTILE_CRASH_IN_GUID
    Crash();
#endif
    if (guid != nullptr)
        *guid = BookingView::ViewType;
}

HOSTILE_EXPORT void* NewBookingView(
    const char16_t*, const char16_t*, std::uint32_t, const BookingViewRect* rect, void* parent, std::uint32_t id)
{
#ifdef HOSTILE_CRASH_IN_VIEW
    Crash();
#endif
#ifdef HOSTILE_CRASH_OUTSIDE_PROBE
    if (!InTheProbe())
        Crash();
#endif
#ifdef HOSTILE_WITH_VIEW
    auto* view = new wxPanel(static_cast<wxWindow*>(parent), static_cast<int>(id), wxPoint(rect->left, rect->top),
        wxSize(rect->right - rect->left, rect->bottom - rect->top));
    view->SetBackgroundColour(wxColour(255, 240, 200));
    auto* field = new wxTextCtrl(view, wxID_ANY, "Hostile", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(field, 1, wxEXPAND | wxALL, 20);
    view->SetSizer(sizer);
    return view;
#else
    (void)rect;
    (void)parent;
    (void)id;
    return nullptr;
#endif
}

HOSTILE_EXPORT std::int32_t SendPcidssViewCommand(void* view, const ViewCommand*)
{
#ifdef HOSTILE_CRASH_IN_COMMAND
    Crash();
#endif
    return view != nullptr ? BookingView::Done : BookingView::NoView;
}

HOSTILE_EXPORT void* GetViewHandle(void* view)
{
    return view;
}

HOSTILE_EXPORT std::int32_t HandleKeyStrokes(void* view, const BookingViewKeyMessage*)
{
#ifdef HOSTILE_CRASH_IN_KEYS
    Crash();
#endif
    return view != nullptr ? BookingView::KeyTaken : BookingView::KeyNotTaken;
}
