#pragma once

// A status bar whose fixed panes are as wide as their texts need: the design's widths are pixels
// at 96 dots per inch and too narrow for the same text drawn larger (the desktop's larger text)
// or longer (another language, a long customer name). A pane never becomes narrower than its
// design width at the desktop's text size, and never wider than half the bar, so the variable
// pane (-1) keeps room for the program's messages.

#include <vector>

#include <wx/statusbr.h>

class CTextFittedStatusBar : public wxStatusBar
{
public:
    // `designWidths`: one per pane, as SetStatusWidths takes them (-1: the pane that takes the
    // rest).
    CTextFittedStatusBar(wxWindow* parent, std::vector<int> designWidths);

protected:
    // Every new text of a pane, whoever sets it (the frame, the lock keys, a page).
    void DoUpdateStatusText(int number) override;

private:
    void FitPanes();
    int WidthFor(int pane) const;

    std::vector<int> m_designWidths;
};
