// The plug-in's exported functions, bound by name by velmain's plug-in host. They are called on
// the host's UI thread. Nothing thrown inside leaves them: a failure becomes the function's
// answer for "no view" or "failed".

#include <new>

#include "plugin/AerofolioImpl.h"
#include "plugin/PcidssBookingView.h"
#include "shell/BookingViewAbi.h"

#define AEROFOLIO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

IPcidssBookingView* ViewOf(void* view)
{
    return static_cast<IPcidssBookingView*>(view);
}

}  // namespace

AEROFOLIO_EXPORT const char16_t* GetViewTitle()
{
    return u"Buchungsmaske";
}

AEROFOLIO_EXPORT void GetViewGUID(BookingViewGuid* guid)
{
    if (guid != nullptr)
        *guid = BookingView::ViewType;
}

AEROFOLIO_EXPORT void* OpenViewIconHandle()
{
    return nullptr;
}

AEROFOLIO_EXPORT void CloseViewIconHandle(void*) { }

AEROFOLIO_EXPORT void* NewBookingView(const char16_t*, const char16_t*, std::uint32_t style,
    const BookingViewRect* rect, void* parent, std::uint32_t childId)
{
    try {
        auto* implementation = new (std::nothrow) CAerofolioImpl();
        if (implementation == nullptr)
            return nullptr;
        auto* view = new (std::nothrow) IPcidssBookingView(implementation);
        if (view == nullptr) {
            delete implementation;
            return nullptr;
        }
        const BookingViewRect area = rect != nullptr ? *rect : BookingViewRect{0, 0, 0, 0};
        view->Create(static_cast<wxWindow*>(parent), static_cast<wxWindowID>(childId), wxPoint(area.left, area.top),
            wxSize(area.right - area.left, area.bottom - area.top), style);
        // A view whose window was made belongs to its parent window, which destroys it; one
        // without a window would belong to nobody, so there is no view. A window whose form
        // could not be made stays: it takes no command and goes with its parent.
        if (!view->IsCreated()) {
            delete view;
            return nullptr;
        }
        return view;
    } catch (...) {
        return nullptr;
    }
}

AEROFOLIO_EXPORT std::int32_t SendPcidssViewCommand(void* view, const ViewCommand* command)
{
    IPcidssBookingView* bookingView = ViewOf(view);
    if (bookingView == nullptr)
        return BookingView::NoView;
    if (bookingView->Implementation() == nullptr || !bookingView->IsCreated())
        return BookingView::NoImplementation;
    if (command == nullptr)
        return BookingView::CommandFailed;
    try {
        return bookingView->Implementation()->HandleCommand(*command);
    } catch (...) {
        return BookingView::CommandFailed;
    }
}

AEROFOLIO_EXPORT void* GetViewHandle(void* view)
{
    IPcidssBookingView* bookingView = ViewOf(view);
    return bookingView != nullptr && bookingView->IsCreated() ? static_cast<wxWindow*>(bookingView) : nullptr;
}

AEROFOLIO_EXPORT void SetViewActiv(void* view)
{
    if (IPcidssBookingView* bookingView = ViewOf(view); bookingView != nullptr && bookingView->Implementation())
        bookingView->Implementation()->SetActive();
}

AEROFOLIO_EXPORT void EnableDebugMode(void* view)
{
    IPcidssBookingView* bookingView = ViewOf(view);
    if (bookingView == nullptr || !bookingView->IsCreated())
        return;
    try {
        bookingView->EnableDebugMode();
    } catch (...) {
    }
}

AEROFOLIO_EXPORT std::int32_t HandleKeyStrokes(void* view, const BookingViewKeyMessage* message)
{
    IPcidssBookingView* bookingView = ViewOf(view);
    if (bookingView == nullptr || bookingView->Implementation() == nullptr || !bookingView->IsCreated() ||
        message == nullptr)
        return BookingView::KeyNotTaken;
    try {
        return bookingView->Implementation()->HandleKeyStrokes(*message);
    } catch (...) {
        return BookingView::KeyNotTaken;
    }
}
