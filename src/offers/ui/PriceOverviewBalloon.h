#pragma once

// The price of an offer broken down per traveller, shown when the cursor rests on the total of a
// vacancy list line: one row per traveller (full payers first, then children, each numbered from
// 1), the difference to the base offer when there is one, a rule and the total in bold. It fades
// out like every balloon of the program and tells its owner when it is hidden
// (UM_BALLOONHIDDEN), so that the owner may show it again.

#include <wx/font.h>

#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/ui/AutoFadeOutBalloonDlg.h"

class wxDC;

namespace korvell::balloons {

class CPriceOverviewBalloon : public CAutoFadeOutBalloonDlg
{
public:
    static constexpr int TemplateId = 251;
    static constexpr COLORREF PositiveDifference = RGB(196, 0, 0);
    static constexpr COLORREF NegativeDifference = RGB(0, 128, 0);
    static constexpr COLORREF RuleColour = RGB(143, 148, 158);

    struct SRow
    {
        CString label;
        CString amount;
    };

    // `ownerTarget` hears UM_BALLOONHIDDEN; `parent` is the window the balloon belongs to.
    CPriceOverviewBalloon(wxWindow* parent, HWND ownerTarget);
    ~CPriceOverviewBalloon() override;

    // The texts around every amount; null means empty.
    void SetCurrency(const wchar_t* prefix, const wchar_t* suffix);
    // Shows the prices (sorted from the highest) with the pointer at the centre of `anchor`
    // (screen coordinates); the balloon stays while the cursor is inside it.
    void ShowPrices(const std::vector<int>& prices, int difference, int total, int fullPayers, const RECT& anchor);

    // The traveller rows as shown.
    std::vector<SRow> Rows() const;
    int Difference() const { return m_difference; }
    CString DifferenceText() const { return Amount(m_difference); }
    CString TotalText() const { return Amount(m_total); }
    SIZE ContentSize() const { return m_contentSize; }

    void CalcLayout() override;
    // The content as the balloon paints it.
    void Render(wxDC& dc) const;

protected:
    void OnInitDialog() override;

private:
    CString Amount(int amount) const;

    CString m_notSpecified;
    CString m_fullPayerLabel;
    CString m_childLabel;
    CString m_totalLabel;
    CString m_differenceLabel;
    CString m_prefix;
    CString m_suffix;
    wxFont m_normalFont;
    wxFont m_boldFont;
    std::vector<int> m_prices;
    int m_difference = 0;
    int m_total = 0;
    int m_fullPayers = 0;
    int m_priceWidth = 40;
    int m_labelWidth = 40;
    int m_rowHeight = 20;
    SIZE m_contentSize{0, 0};
    HWND m_owner;
};

}  // namespace korvell::balloons
