#pragma once

// Kind flags of a workspace (SPLITTER::nFlags). Several bits combine; the comments say what
// carries each bit and what it changes.

#include "platform/WinTypes.h"

namespace WorkspaceFlags {

// Classic customer workspace: search bar and splitter grid views.
inline constexpr DWORD Classic = 0x1;
// No search form is saved; exactly 2 is the session-information tab; ORed into static web tabs.
inline constexpr DWORD NoForm = 0x2;
// Exactly 4: the terminal booking-mask tab; a close request closes the whole tab.
inline constexpr DWORD BookingMaskTab = 0x4;
inline constexpr DWORD StartPage = 0x8;
// Web page that keeps showing the workspace's search bar (scheduled flights: 0x110).
inline constexpr DWORD ShowsBar = 0x10;
inline constexpr DWORD ServiceCenter = 0x40;
// An overlay web view covers the workspace.
inline constexpr DWORD Overlay = 0x80;
// Page of the program's own servers; closed directly by CloseWorkspaceByFlags.
inline constexpr DWORD OwnWebPage = 0x100;
inline constexpr DWORD RentalCar = 0x200;
inline constexpr DWORD RequestedWebTab = 0x400;
inline constexpr DWORD WebTab = 0x800;
inline constexpr DWORD HtmlWidgets = 0x1000;
inline constexpr DWORD WebNoForm = 0x2000;
// Widget workspace with the result grids "Grid1" to "Grid5": a customer workspace.
inline constexpr DWORD GridWidgets = 0x4000;
inline constexpr DWORD WebBookingMask = 0x8000;
inline constexpr DWORD Settings = 0x10000;
inline constexpr DWORD AuthorizedWebPage = 0x20000;
inline constexpr DWORD RefreshWidgets = 0x80000;
inline constexpr DWORD WebResultsShown = 0x100000;
inline constexpr DWORD CityTrip = 0x200000;
inline constexpr DWORD WebResultsHidden = 0x400000;
inline constexpr DWORD PluginHost = 0x1000000;
inline constexpr DWORD FlightForm = 0x2000000;
inline constexpr DWORD FormDataInUrl = 0x10000000;
inline constexpr DWORD Marketplace = 0x20000000;

// The compositions the program creates.
inline constexpr DWORD SettingsTab = Settings | NoForm;                   // 0x10002
inline constexpr DWORD WebBookingMaskTab = WebBookingMask | HtmlWidgets;  // 0x9000
inline constexpr DWORD CityTripPage = CityTrip | OwnWebPage;              // 0x200100
inline constexpr DWORD ScheduledFlightPage = ShowsBar | OwnWebPage;       // 0x110
inline constexpr DWORD FlightFormTab = FlightForm | BookingMaskTab;       // 0x2000004

}  // namespace WorkspaceFlags
