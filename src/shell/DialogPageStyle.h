#pragma once

// The style sheet that makes a page look like a dialog of the desktop: the desktop's message
// font, no margins, 10 pt text and the window colour as background.

#include "platform/CString.h"

class CDialogPageStyle
{
public:
    static CString Build(const CString& fontFace, unsigned char red, unsigned char green, unsigned char blue);
};
