#pragma once

// The flag word of one widget of a widget workspace: where it sits, what it shows, how it
// navigates and what the agent did to it. The frame sets it from the widgets XML, the widget
// changes it, and the per-user profile keeps it whole ("GGCBit").

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace WidgetFlag {

inline constexpr DWORD Left = 0x1;
inline constexpr DWORD Right = 0x2;
inline constexpr DWORD Browser = 0x4;
inline constexpr DWORD DialogBar = 0x8;
inline constexpr DWORD Grid = 0x10;
inline constexpr DWORD TerminalMask = 0x20;
inline constexpr DWORD WebMask = 0x40;
inline constexpr DWORD Hidden = 0x100;
inline constexpr DWORD Collapsed = 0x200;
inline constexpr DWORD Wide = 0x400;
inline constexpr DWORD NoClose = 0x2000;
inline constexpr DWORD ResultCheck = 0x4000;
inline constexpr DWORD Stretch = 0x8000;
inline constexpr DWORD Created = 0x10000;  // kept in the stored word, no effect
inline constexpr DWORD NotNavigated = 0x20000;
inline constexpr DWORD InSideBar = 0x40000;
inline constexpr DWORD SideBarMark = 0x80000;  // kept in the stored word, no effect
inline constexpr DWORD Post = 0x100000;
inline constexpr DWORD Tabbed = 0x200000;
inline constexpr DWORD VacancyList = 0x400000;
inline constexpr DWORD FareWizard = 0x800000;
inline constexpr DWORD HighlightInactive = 0x1000000;

// The browser kinds whose URL the frame fills and navigates.
inline constexpr DWORD BrowserTypes = Browser | WebMask;
// What a widget adds to its word when its window is made, by kind.
inline constexpr DWORD SideBarBrowserAdds = Stretch | NoClose | Created | SideBarMark;  // 0x9A000
inline constexpr DWORD FareWizardAdds = Wide | Stretch | NoClose | Created;             // 0x1A400
inline constexpr DWORD GridAdds = Stretch | NoClose | Created;                          // 0x1A000
inline constexpr DWORD MaskAdds = SideBarBrowserAdds;                                   // 0x9A000
// The bits of a browser sub-tab that travel with the selected sub-tab.
inline constexpr DWORD SubTabBits = Browser | ResultCheck | NotNavigated | Post | VacancyList | HighlightInactive;
// The bits that describe a widget's place and state rather than its selected content.
inline constexpr DWORD LayoutBits =
    Left | Right | Hidden | Collapsed | Wide | NoClose | Stretch | Created | InSideBar | SideBarMark | Tabbed;

// The bits of a type name of the widgets XML (exact, case-sensitive); 0 for any other text.
DWORD TypeBits(const CString& type);
// The bits a widget of these flags adds when its window is made.
DWORD CreationBits(DWORD flags);

}  // namespace WidgetFlag
