#pragma once

// The title bar of the offer dialogs that check offers one after the other (the price
// comparison, the ServiceCenter transfer): the title in bold Verdana, dark blue on the dialogs'
// light blue-grey, ruled off by a dark-blue line two pixels below it. The line ends where the
// title ends, or below the end of a control beside the title (the close icon).

#include "platform/WinTypes.h"

class wxDC;
class wxStaticText;
class wxWindow;

class CTitleBarPainter
{
public:
    // The dialogs' background and the colour of the title and its rule.
    static constexpr COLORREF Background = RGB(229, 232, 239);
    static constexpr COLORREF TitleColour = RGB(0, 0, 153);

    // Gives `title` the title's font of `pointSize` and colour; the rule follows it from now on,
    // as far as `ruleEnd` reaches (null: the title's own end).
    void Attach(wxStaticText* title, int pointSize, const wxWindow* ruleEnd = nullptr);
    // Draws the rule; the dialog's paint handler calls it.
    void Paint(wxDC& dc) const;

private:
    wxStaticText* m_title = nullptr;
    const wxWindow* m_ruleEnd = nullptr;
};
