/*
 * Refits the pane widths whenever a pane's text or the bar's size changes: FitPanes asks WidthFor
 * about each pane and sets the widths only if one differs.
 */
#include "platform/wx/TextFittedStatusBar.h"

#include <algorithm>
#include <utility>

#include "platform/wx/TextScale.h"

namespace {

// What a pane keeps beside its text: the bar's margin on either side of it and the pane's
// border.
constexpr int kDesignTextMargins = 12;

}  // namespace

CTextFittedStatusBar::CTextFittedStatusBar(wxWindow* parent, std::vector<int> designWidths)
    : wxStatusBar(parent, wxID_ANY)
    , m_designWidths(std::move(designWidths))
{
    // The panes must exist before FitPanes reads their texts and widths by index.
    SetFieldsCount(static_cast<int>(m_designWidths.size()));
    FitPanes();
    // Half the bar depends on its width.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        FitPanes();
    });
}

void CTextFittedStatusBar::DoUpdateStatusText(int number)
{
    // Fitted first, so that the base class updates the pane at its new width.
    FitPanes();
    wxStatusBar::DoUpdateStatusText(number);
}

int CTextFittedStatusBar::WidthFor(int pane) const
{
    const int design = m_designWidths[pane];
    if (design < 0)
        return design;
    const wxString text = GetStatusText(pane);
    const int need = text.empty() ? 0 : GetTextExtent(text).x + ScaleForText(kDesignTextMargins);
    const int widest = GetClientSize().x / 2;
    const int least = ScaleForText(design);
    // With unscaled text, design 100 and a bar 800 wide, a need of 150 gives 150 and a need of 500
    // gives 400. In a bar 180 wide, half is 90, below 100, so the cap is dropped: std::clamp needs
    // its bounds in order.
    return widest > least ? std::clamp(need, least, widest) : std::max(least, need);
}

void CTextFittedStatusBar::FitPanes()
{
    std::vector<int> widths(m_designWidths.size());
    bool changed = false;
    for (std::size_t pane = 0; pane < widths.size(); ++pane) {
        widths[pane] = WidthFor(static_cast<int>(pane));
        changed = changed || GetStatusWidth(static_cast<int>(pane)) != widths[pane];
    }
    if (changed)
        SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}
