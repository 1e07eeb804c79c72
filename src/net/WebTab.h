#pragma once

// One web tab that the main frame opens at the front of its tab strip; the login answer's
// ".static_websites" brings a list of them.

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct WEBTAB
{
    CString title;
    CString url;
    DWORD flags = 0;  // workspace kind flags of the main frame
};
