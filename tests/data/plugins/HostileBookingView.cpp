// A booking-view plug-in that ends the process that loads it, for the host's probe tests: the
// build names where it fails (HOSTILE_ABORT_ON_LOAD: a constructor aborts; HOSTILE_CRASH_IN_GUID:
// GetViewGUID crashes; HOSTILE_CRASH_IN_VIEW: NewBookingView crashes). Every other export behaves.
#include <cstdlib>

#include "shell/BookingViewAbi.h"

#define HOSTILE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

#if defined(HOSTILE_CRASH_IN_GUID) || defined(HOSTILE_CRASH_IN_VIEW)
void Crash()
{
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}
#endif

#ifdef HOSTILE_ABORT_ON_LOAD
struct AbortOnLoad
{
    AbortOnLoad() { std::abort(); }
} abortOnLoad;
#endif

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
    const char16_t*, const char16_t*, std::uint32_t, const BookingViewRect*, void*, std::uint32_t)
{
#ifdef HOSTILE_CRASH_IN_VIEW
    Crash();
#endif
    return nullptr;
}

HOSTILE_EXPORT std::int32_t SendPcidssViewCommand(void*, const ViewCommand*)
{
    return BookingView::NoView;
}

HOSTILE_EXPORT void* GetViewHandle(void*)
{
    return nullptr;
}
