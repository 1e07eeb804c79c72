#pragma once

// The commands that web pages in the bar's browser views send back (UM_TITLECOMMAND with the
// page's command context): which page spoke, the '#'-separated fields, one action per command
// word.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class COfferDlgBarBase;

class CPageCommandDispatcher
{
public:
    explicit CPageCommandDispatcher(COfferDlgBarBase& bar);

    // -1 for a null text, 0 after a failure the command reports, else 1.
    LRESULT Dispatch(int context, const wchar_t* text);

private:
    COfferDlgBarBase& m_bar;
};
