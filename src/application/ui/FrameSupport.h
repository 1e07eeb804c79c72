#pragma once

// What the main frame and its parts (workspaces, web content, commands) share of small helpers:
// the support log, the profile's numbers, the switch word of the session.

#include <wx/defs.h>

#include "common/SwitchBits.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace FrameSupport {

// The window that fills a workspace. Windows numbered it 0xE900; wx ids stay below 32768.
constexpr int kFirstPaneId = wxID_ANY;
// Both set: the user's search defaults apply to a new form.
constexpr DWORD kSwitchUserDefaults = Switch0::UserDefaultsOnNewCustomer | Switch0::UserDefaultsSet;

void Log(const CString& text);
// The support log of what the agent did with the tabs: "<what>: '<label>'".
void LogTab(const wchar_t* what, const CString& paddedLabel);
int ProfileInt(const wchar_t* section, const wchar_t* name, int fallback);
void WriteProfileInt(const wchar_t* section, const wchar_t* name, int value);
DWORD SwitchWord();
void SetSwitchBits(DWORD bits, bool on);
int SessionKid();
int PrimaryScreenWidth();

}  // namespace FrameSupport
