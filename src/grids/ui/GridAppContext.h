#pragma once

// What the result grids derive from the logged-in session of their context: the feature words,
// the market, the session of their page requests, and the message box.

#include <cwchar>

#include "grids/ResultPageRequest.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class IGridsContext;

namespace GridApp {

// The application's feature word 0 (the account's features).
DWORD FeatureWord0(const IGridsContext& context);
// The session's feature word 1.
DWORD FeatureWord1(const IGridsContext& context);
// The session's market is `country` (case ignored).
bool IsMarket(const IGridsContext& context, const wchar_t* country);
// The session values of a result page's request for the travel type `travelTypeCode`.
SResultPageSession PageSession(const IGridsContext& context, const CString& travelTypeCode);
// A message box through the application's shell (none in headless use).
void ShowMessage(const IGridsContext& context, const CString& text, UINT icon);

}  // namespace GridApp

// The leading number of a cell text as wcstol reads it (0 for none).
inline int CellToInt(const CString& text)
{
    return static_cast<int>(std::wcstol(text.GetString(), nullptr, 10));
}
