// A booking-view plug-in with only some of the ten exports, for the host's binding tests: no
// HandleKeyStrokes, SetViewActiv or icon functions, and GetViewGUID only in the build that
// names another view type (PARTIAL_OTHER_VIEW_TYPE). Its command answers 42 without a view.
#include "shell/BookingViewAbi.h"

#define PARTIAL_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef PARTIAL_OTHER_VIEW_TYPE
PARTIAL_EXPORT void GetViewGUID(BookingViewGuid* guid)
{
    if (guid != nullptr)
        *guid = BookingViewGuid{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
}
#endif

PARTIAL_EXPORT const char16_t* GetViewTitle()
{
    return u"Partial";
}

PARTIAL_EXPORT void* NewBookingView(
    const char16_t*, const char16_t*, std::uint32_t, const BookingViewRect*, void*, std::uint32_t)
{
    return nullptr;
}

PARTIAL_EXPORT std::int32_t SendPcidssViewCommand(void*, const ViewCommand* command)
{
    return command != nullptr ? 42 : -1;
}

PARTIAL_EXPORT void* GetViewHandle(void*)
{
    return nullptr;
}

PARTIAL_EXPORT void EnableDebugMode(void*) { }
