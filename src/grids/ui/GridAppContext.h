#pragma once

// What the result grids read of the logged-in session and the application: the feature words,
// the market, the session of their page requests, and the message box.

#include <cwchar>

#include "grids/ResultPageRequest.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace GridApp {

// The application's feature word 0 (the account's features), 0 without an application.
DWORD FeatureWord0();
// The session's feature word 1, 0 without an application.
DWORD FeatureWord1();
// The session's market is `country` (case ignored).
bool IsMarket(const wchar_t* country);
// The session values of a result page's request for the travel type `travelTypeCode`.
SResultPageSession PageSession(const CString& travelTypeCode);
// A message box through the application's shell.
void ShowMessage(const CString& text, UINT icon);

}  // namespace GridApp

// The leading number of a cell text as wcstol reads it (0 for none).
inline int CellToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}
