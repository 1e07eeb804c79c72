#pragma once

// The binary interface between velmain and a booking-view plug-in (plugins/BookingView/<name>.so).
// Both sides are built against the same wx toolkit, so the window handles that cross it are the
// wxWindow pointers of that toolkit: the host passes its window as the parent of the plug-in's view
// and gets the view's window back. Texts cross as zero-terminated UTF-16 (`char16_t`), owned by the
// caller and valid during the call only; every field has a fixed width.

#include <cstdint>

extern "C" {

// A command for the plug-in's view.
struct ViewCommand
{
    std::int32_t id;  // BookingViewCommand
    const char16_t* textA;
    const char16_t* textB;
    const char16_t* textC;
    std::int32_t showPriceDetails;
    std::int32_t showInvoicePriceDetails;
    std::int32_t xmlModus;  // 1 "SE3FLIGHT", 2 "SAIR", other "UNKNOWN"
};

struct BookingViewGuid
{
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    std::uint8_t data4[8];
};

struct BookingViewRect
{
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// A key as the host's window saw it, offered to the plug-in before the host's own key handling.
struct BookingViewKeyMessage
{
    void* window;             // the wxWindow that has the keyboard focus
    std::uint32_t message;    // BookingViewKeyDown or BookingViewKeyUp
    std::uint32_t keyCode;    // wx key code (WXK_... or the character)
    std::uint32_t modifiers;  // wxMOD_... bits
};

using PFN_GetViewTitle = const char16_t* (*)();
using PFN_GetViewGUID = void (*)(BookingViewGuid* guid);
using PFN_OpenViewIconHandle = void* (*)();
using PFN_CloseViewIconHandle = void (*)(void* icon);
using PFN_NewBookingView = void* (*)(const char16_t* className, const char16_t* windowName, std::uint32_t style,
    const BookingViewRect* rect, void* parent, std::uint32_t childId);
using PFN_SendPcidssViewCommand = std::int32_t (*)(void* view, const ViewCommand* command);
using PFN_GetViewHandle = void* (*)(void* view);
using PFN_SetViewActiv = void (*)(void* view);
using PFN_EnableDebugMode = void (*)(void* view);
using PFN_HandleKeyStrokes = std::int32_t (*)(void* view, const BookingViewKeyMessage* message);

}  // extern "C"

namespace BookingView {

inline constexpr std::int32_t OpenForm = 0x801;       // textA form URL (empty: built-in), textB session token
inline constexpr std::int32_t TransferOffer = 0x802;  // textA offer id, textB vacancy session, textC travellers

// Results of SendPcidssViewCommand.
inline constexpr std::int32_t Done = 0;
inline constexpr std::int32_t NoView = 1000;
inline constexpr std::int32_t NoImplementation = 1001;
inline constexpr std::int32_t UnknownCommand = 1002;
inline constexpr std::int32_t CommandFailed = 1003;

// HandleKeyStrokes: 0 the plug-in took the key, 1 the host handles it.
inline constexpr std::int32_t KeyTaken = 0;
inline constexpr std::int32_t KeyNotTaken = 1;
inline constexpr std::uint32_t KeyDown = 0x100;
inline constexpr std::uint32_t KeyUp = 0x101;
inline constexpr std::uint32_t FirstKeyMessage = 0x100;
inline constexpr std::uint32_t LastKeyMessage = 0x109;

// Window styles the host passes to NewBookingView.
inline constexpr std::uint32_t StyleChild = 0x40000000;
inline constexpr std::uint32_t StyleVisible = 0x10000000;
inline constexpr std::uint32_t StyleClipChildren = 0x02000000;

// The view type of booking-form plug-ins that speak this interface ({9399CB61-C5CC-44D2-8232-165CD83CD905}).
inline constexpr BookingViewGuid ViewType = {
    0x9399CB61, 0xC5CC, 0x44D2, {0x82, 0x32, 0x16, 0x5C, 0xD8, 0x3C, 0xD9, 0x05}};

inline bool SameGuid(const BookingViewGuid& a, const BookingViewGuid& b)
{
    if (a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3)
        return false;
    for (int i = 0; i < 8; ++i) {
        if (a.data4[i] != b.data4[i])
            return false;
    }
    return true;
}

// The exports in the order the host binds them.
inline constexpr const char* ExportNames[10] = {"GetViewTitle", "GetViewGUID", "OpenViewIconHandle",
    "CloseViewIconHandle", "NewBookingView", "SendPcidssViewCommand", "GetViewHandle", "SetViewActiv",
    "EnableDebugMode", "HandleKeyStrokes"};

}  // namespace BookingView
