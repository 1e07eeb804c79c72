#pragma once

// The one place where the windows turn the headless layer's texts and colours into wx's and
// back: CString holds wide text, wxString wide text too (wchar_t is 32-bit here, so characters
// beyond the BMP stay one character), COLORREF is 0x00BBGGRR.

#include <wx/colour.h>
#include <wx/string.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

wxString ToWx(const CString& text);
CString FromWx(const wxString& text);

// The high byte of a COLORREF is not a colour channel and is ignored.
wxColour ToWxColour(COLORREF colour);
// An invalid wxColour (wxNullColour) gives black, as wx itself answers for its channels.
COLORREF FromWxColour(const wxColour& colour);
