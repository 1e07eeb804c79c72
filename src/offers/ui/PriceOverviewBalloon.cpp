/*
 * Lays out and paints a balloon with one line per traveller price, an optional difference and the
 * total. ShowPrices stores the sorted figures and pops the balloon up, CalcLayout measures the
 * texts, and Render draws them with the widths and row height measured there. Both take their
 * traveller lines from Rows and go through the lines in the same order, so a line added to one
 * must be added to the other. When the window is hidden, the owner gets a posted message.
 */
#include "offers/ui/PriceOverviewBalloon.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <algorithm>
#include <functional>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

namespace korvell::balloons {

namespace {

constexpr int kRowGap = 4;
constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kColumnGap = 8;  // between the label and the amount column

// The format must hold exactly one integer placeholder, which takes the traveller's number.
CString Formatted(const CString& format, int number)
{
    CString text;
    text.Format(format.GetString(), number);
    return text;
}

}  // namespace

CPriceOverviewBalloon::CPriceOverviewBalloon(wxWindow* parent, HWND ownerTarget)
    : CAutoFadeOutBalloonDlg(TemplateId, parent, DefaultBackground, RGB(0, 0, 0))
    , m_owner(ownerTarget)
{
    m_notSpecified = LoadAppText(IDS_PRICE_BALLOON_NOT_SPECIFIED);
    m_fullPayerLabel = LoadAppText(IDS_PRICE_BALLOON_FULL_PAYER);
    m_childLabel = LoadAppText(IDS_PRICE_BALLOON_CHILD);
    m_totalLabel = LoadAppText(IDS_PRICE_BALLOON_TOTAL);
    m_differenceLabel = LoadAppText(IDS_PRICE_BALLOON_DIFFERENCE);
}

CPriceOverviewBalloon::~CPriceOverviewBalloon() = default;

void CPriceOverviewBalloon::OnInitDialog()
{
    m_normalFont = Content()->GetFont();
    m_boldFont = m_normalFont.Bold();
    // wxAutoBufferedPaintDC requires this style; the handler then has to clear the background
    // itself.
    Content()->SetBackgroundStyle(wxBG_STYLE_PAINT);
    Content()->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc(Content());
        dc.SetBackground(wxBrush(ToWxColour(BackgroundColor())));
        dc.Clear();
        Render(dc);
    });
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        // Skip lets the other handlers of the show event run too. The message is posted, not sent,
        // so the owner reacts only after this event has been handled.
        event.Skip();
        if (!event.IsShown() && m_owner != nullptr)
            PostMessage(m_owner, UM_BALLOONHIDDEN, 0, 0);
    });
}

void CPriceOverviewBalloon::SetCurrency(const wchar_t* prefix, const wchar_t* suffix)
{
    m_prefix = prefix != nullptr ? prefix : L"";
    m_suffix = suffix != nullptr ? suffix : L"";
}

CString CPriceOverviewBalloon::Amount(int amount) const
{
    CString text;
    text.Format(L"%s%d%s", m_prefix.GetString(), amount, m_suffix.GetString());
    return text;
}

// Works on the prices in their sorted order, so the highest ones are taken as full payers. Prices
// 900, 800, 300 with two full payers give full payer 1, full payer 2, child 1. A price below 1
// shows the "not specified" text instead of an amount.
std::vector<CPriceOverviewBalloon::SRow> CPriceOverviewBalloon::Rows() const
{
    std::vector<SRow> rows;
    int number = 0;
    int fullPayers = m_fullPayers;
    for (const int price : m_prices) {
        SRow row;
        row.amount = price < 1 ? m_notSpecified : Amount(price);
        row.label = Formatted(fullPayers > 0 ? m_fullPayerLabel : m_childLabel, number + 1);
        // The children count from 1 again after the last full payer.
        number = fullPayers == 1 ? 0 : number + 1;
        --fullPayers;
        rows.push_back(row);
    }
    return rows;
}

void CPriceOverviewBalloon::ShowPrices(
    const std::vector<int>& prices, int difference, int total, int fullPayers, const RECT& anchor)
{
    // A balloon still open is hidden before its figures change.
    if (HasWindow())
        Hide();
    m_prices = prices;
    std::sort(m_prices.begin(), m_prices.end(), std::greater<int>());
    m_difference = difference;
    m_total = total;
    m_fullPayers = fullPayers;
    // Start sizes, which CalcLayout keeps as they are while there is no window or no valid font to
    // measure with.
    m_priceWidth = 40;
    m_labelWidth = 40;
    m_rowHeight = 20;
    const POINT centre{(anchor.left + anchor.right) / 2, (anchor.top + anchor.bottom) / 2};
    PopUpKeepVisible(&centre, &anchor);
}

void CPriceOverviewBalloon::CalcLayout()
{
    if (HasWindow() && m_normalFont.IsOk()) {
        wxClientDC dc(Content());
        m_priceWidth = m_labelWidth = m_rowHeight = 0;
        const auto measure = [&](const CString& label, const CString& amount, const wxFont& font) {
            dc.SetFont(font);
            const wxSize labelSize = dc.GetTextExtent(ToWx(label));
            const wxSize amountSize = dc.GetTextExtent(ToWx(amount));
            m_labelWidth = std::max(m_labelWidth, labelSize.x);
            m_priceWidth = std::max(m_priceWidth, amountSize.x);
            m_rowHeight = std::max({m_rowHeight, labelSize.y, amountSize.y});
        };
        for (const SRow& row : Rows())
            measure(row.label, row.amount, m_normalFont);
        if (m_difference != 0)
            measure(m_differenceLabel, Amount(m_difference), m_normalFont);
        // The total is measured in bold because Render draws it in bold, which may be wider.
        measure(m_totalLabel, Amount(m_total), m_boldFont);
    }
    const int rows = static_cast<int>(m_prices.size()) + (m_difference != 0 ? 1 : 0) + 1;
    // The 28 is the left margin 10, the column gap 8 and 10 on the right. The 11 is the top margin
    // 10 plus the 5 pixels the total is lowered below the rule, less the row gap 4 that the last
    // row does not need. Columns of 60 and 50, a row height of 16 and five rows give 138 x 111.
    m_contentSize = {m_labelWidth + m_priceWidth + 28, rows * (m_rowHeight + kRowGap) + 11};
    MutableGeometry().SetSize(m_contentSize.cx, m_contentSize.cy);
}

void CPriceOverviewBalloon::Render(wxDC& dc) const
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const int amountLeft = m_labelWidth + kLeft + kColumnGap;
    const auto drawRow = [&](const CString& label, const CString& amount, int y) {
        // Labels and amounts are right-aligned in their columns.
        dc.DrawLabel(ToWx(label), wxRect(kLeft, y, m_labelWidth, m_rowHeight), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        dc.DrawLabel(
            ToWx(amount), wxRect(amountLeft, y, m_priceWidth, m_rowHeight), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    };
    if (m_normalFont.IsOk())
        dc.SetFont(m_normalFont);
    int y = kTop;
    for (const SRow& row : Rows()) {
        drawRow(row.label, row.amount, y);
        y += m_rowHeight + kRowGap;
    }
    if (m_difference != 0) {
        // A surcharge is red and a saving green; black is restored for the total.
        dc.SetTextForeground(ToWxColour(m_difference > 0 ? PositiveDifference : NegativeDifference));
        drawRow(m_differenceLabel, Amount(m_difference), y);
        dc.SetTextForeground(*wxBLACK);
        y += m_rowHeight + kRowGap;
    }
    dc.SetPen(wxPen(ToWxColour(RuleColour), 1));
    dc.DrawLine(kLeft, y, m_labelWidth + m_priceWidth + kLeft + kColumnGap, y);
    if (m_boldFont.IsOk())
        dc.SetFont(m_boldFont);
    drawRow(m_totalLabel, Amount(m_total), y + 5);
}

}  // namespace korvell::balloons
