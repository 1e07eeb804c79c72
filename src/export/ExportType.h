#pragma once

// The vocabulary of the hand-over targets of an offer (the "export type"): the name the server
// and the logs know a target by, the target and action the export request asks for, and the
// channel that carries the server's record to the agent's local client.

#include <string>

#include "platform/CString.h"

namespace exporttype {

// Export types the program itself refers to.
inline constexpr int kMerlinOffice = 0;
inline constexpr int kMerlinWeb = 1;
inline constexpr int kSellingPlatform = 3;
inline constexpr int kBuma = 9;
inline constexpr int kSellingPlatformIris = 10;
inline constexpr int kMerlinPl = 11;
inline constexpr int kAirob = 12;
inline constexpr int kCets = 13;
inline constexpr int kSabreIris = 14;
inline constexpr int kJackPlus = 15;
inline constexpr int kTaq = 16;
inline constexpr int kJackPlusIris = 17;
inline constexpr int kBosys = 20;
inline constexpr int kBosysIris = 21;
inline constexpr int kSynccessIris = 22;
inline constexpr int kSabreShopHoliday = 23;
inline constexpr int kSabreShopHolidayIris = 24;
inline constexpr int kServiceCenter = 26;
inline constexpr int kCetsIris = 27;
inline constexpr int kOwnBookingMask = 100;

}  // namespace exporttype

// How the server's record reaches the target.
enum class EExportChannel
{
    None,             // no channel: the program cannot deliver to this target
    TcpSabre,         // TCP, port from sabre_port.ini
    TcpSabreHoliday,  // TCP, port from sabreholidays_port.ini
    TcpBosys,         // TCP, "Bosys_Port=" of bosys_control.ini
    TcpSynccess,      // TCP, port 9020
    SellingPlatform,  // automation client
    Cets,             // automation client
    Dde,              // BUMA over DDE
    AirobPage,        // the Airob page in the desktop's browser
    JackPlus,         // the local HTTP client service
    TaqMask,          // the web booking mask in the main window
    OwnBookingMask,   // the program's own booking mask
};

// Appends `prefix` and the name of `exportType` ("unbekannt<n>" for a type without one).
void AppendExportTypeName(std::wstring& out, int exportType, const wchar_t* prefix);
CString ExportTypeName(int exportType);

EExportChannel ExportChannelOf(int exportType);
// True for the TCP channels.
bool IsTcpChannel(EExportChannel channel);

// The market PL sends the Merlin targets (0, 1 and 11) as MerlinPl, which arrives as type 11.
bool IsPolishMerlinTarget(int exportType, const CString& country);
// The type an export of `exportType` is handled as in `country`.
int EffectiveExportType(int exportType, const CString& country);
// Whether the program can deliver an export of `exportType` in `country` at all.
bool CanDeliverExport(int exportType, const CString& country);
