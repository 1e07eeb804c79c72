#pragma once

// A browser view for pages that stand in for a dialog: the page looks like a dialog of the
// desktop (its message font, its window colour, no margins, no scroll bars), sends the same
// User-Agent as every browser view, and its window.external is the owner given here (none
// without one).

#include "shell/ui/KLHtmlView.h"

class CWebView : public CKLHtmlView
{
public:
    CWebView(wxWindow* parent, wxWindowID id, IExternalDispatch* owner);

    // The dialog style sheet of the desktop's current font and colours.
    static CString DialogCss();
};
