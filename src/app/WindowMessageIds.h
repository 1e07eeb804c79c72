#pragma once

// The program's window messages, grouped by the window that receives them. Every message number
// is defined here and nowhere else, so two receivers never come to share one by accident.

#include "platform/WinTypes.h"

// ---- Any window that starts a request of the global request service (app/RequestService.h).
inline constexpr UINT UM_REQUESTDATA = WM_USER + 3;
inline constexpr UINT UM_REQUESTDONE = WM_USER + 5;

// ---- The main window.
// Brings the running instance's main window to the front (single instance).
inline constexpr UINT UM_ACTIVATE_MAIN_WINDOW = WM_USER + 1;
// Hand-over of a protocol URL (app/ProtocolUrl.h): lParam carries the URL as an owned CString.
inline constexpr UINT WM_VRWEBSTART = WM_USER + 13;
inline constexpr UINT WM_WEBSTART = WM_USER + 15;
inline constexpr UINT WM_WEBMW = WM_USER + 16;
// Texts of the update download for the status bar and the message box.
inline constexpr UINT UM_UPDATE_STATUSTEXT = WM_USER + 0x300;
inline constexpr UINT UM_UPDATE_MESSAGE = WM_USER + 0x301;

// ---- Private targets of headless services (never sent to a window).
// The request service's worker hands its outcome to the UI thread.
inline constexpr UINT UM_REQUEST_OUTCOME = WM_USER + 0x7F03;
// The application's notices travel to the UI thread.
inline constexpr UINT UM_APPNOTICE = WM_USER + 0x7F10;
