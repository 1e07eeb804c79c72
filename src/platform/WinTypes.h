#pragma once

// The Windows scalar types, handles and small macros that the application's code is written
// against. Widths follow the Windows ABI (LONG and DWORD stay 32-bit although `long` is 64-bit
// here); the pointer-sized message parameters follow the pointer width.

#include <cstddef>
#include <cstdint>

using DWORD = std::uint32_t;
using BOOL = int;
using UINT = unsigned int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Texts are wide throughout; wchar_t holds a whole code point here (32-bit), not a UTF-16 unit.
using TCHAR = wchar_t;
using LPCTSTR = const wchar_t*;
using LPCWSTR = const wchar_t*;
using LPTSTR = wchar_t*;
using LPWSTR = wchar_t*;
using LPCSTR = const char*;

#ifndef _T
#define _T(x) L##x
#endif

// An opaque window identity; the window layer maps it to its own window objects.
struct HWND__;
using HWND = HWND__*;

#ifndef WM_USER
#define WM_USER 0x0400
#endif
// The few system messages that windows of the program send each other: a command (wParam =
// command id) and a close request.
inline constexpr unsigned int WM_COMMAND = 0x0111;
inline constexpr unsigned int WM_CLOSE = 0x0010;

// Screen geometry in pixels, as window placements are kept in the profile (a RECT is stored as
// four little-endian 32-bit values). right and bottom lie outside the rectangle.
struct POINT
{
    LONG x = 0;
    LONG y = 0;
};
struct SIZE
{
    LONG cx = 0;
    LONG cy = 0;
};
struct RECT
{
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// Results of modal dialogs and message boxes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Colours are stored 0x00BBGGRR, as in saved settings and the server's colour values.
#define RGB(r, g, b)                                                                                                   \
    (static_cast<COLORREF>(static_cast<BYTE>(r) | (static_cast<COLORREF>(static_cast<BYTE>(g)) << 8) |                 \
        (static_cast<COLORREF>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (static_cast<BYTE>((rgb)&0xFF))
#define GetGValue(rgb) (static_cast<BYTE>(((rgb) >> 8) & 0xFF))
#define GetBValue(rgb) (static_cast<BYTE>(((rgb) >> 16) & 0xFF))

#define MAKELONG(low, high)                                                                                            \
    (static_cast<LONG>(                                                                                                \
        static_cast<DWORD>(static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16)))
#define LOWORD(value) (static_cast<WORD>(static_cast<DWORD>(value) & 0xFFFF))
#define HIWORD(value) (static_cast<WORD>((static_cast<DWORD>(value) >> 16) & 0xFFFF))
#define MAKEWPARAM(low, high) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high))))
#define MAKELPARAM(low, high) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high))))
