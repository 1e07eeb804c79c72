#pragma once

// The three forms of the text in which one offer goes to the ServiceCenter, and the escaping of
// the pipe row.

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class ETransferForm
{
    GermanJson,   // keys are the offer record's field names
    PipeRow,      // the values alone, '|'-separated
    EnglishJson,  // the keys of the UK market
};

// vr.ini's "vr_scstring=json" (switch word 0) wins over the UK market (switch word 1); without
// either the pipe row.
ETransferForm TransferFormFor(DWORD switches0, DWORD switches1);

// One value of the pipe row. A '|' inside a value would split it in two and shift every later
// field, so '\' escapes: '\' is written "\\" and '|' is written "\|". A reader splits at every
// '|' that no '\' escapes and drops each escaping '\'.
CString EscapePipeField(const CString& value);
