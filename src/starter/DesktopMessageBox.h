#pragma once

// A warning box for the starter, which has no window toolkit of its own: the first of zenity,
// kdialog and xmessage that PATH holds shows the text, started with an argument vector (never
// through a shell, so the text is never interpreted), and Show waits until the agent closes
// the box, as a modal box would. Without a display, or without any of these tools, nothing is
// shown; the text always goes to stderr as well.

#include "platform/CString.h"

class CDesktopMessageBox
{
public:
    // True when a box was shown.
    static bool Show(const CString& title, const CString& text);
};
