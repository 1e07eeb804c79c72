#include "platform/wx/ListColumnFit.h"

#include <wx/listctrl.h>

#include <algorithm>

#include "platform/ColumnFit.h"

namespace {

// The list's values are measured on its first rows only: codes and numbers are short.
constexpr long kMeasuredRows = 60;
// What GTK's list header and cells add to the text (padding, the sort arrow's room).
constexpr int kHeaderPadding = 24;
constexpr int kCellPadding = 12;

}  // namespace

int FitListColumns(wxListCtrl& list, const std::vector<int>& asked, const std::vector<int>& textColumns)
{
    const int count = list.GetColumnCount();
    std::vector<SColumnFit> fits(static_cast<std::size_t>(count));
    const long rows = std::min<long>(list.GetItemCount(), kMeasuredRows);
    for (int col = 0; col < count; ++col) {
        SColumnFit& fit = fits[static_cast<std::size_t>(col)];
        fit.asked =
            col < static_cast<int>(asked.size()) ? asked[static_cast<std::size_t>(col)] : list.GetColumnWidth(col);
        fit.shown = fit.asked > 0;
        fit.text = std::find(textColumns.begin(), textColumns.end(), col) != textColumns.end();
        if (!fit.shown)
            continue;
        wxListItem header;
        header.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(col, header);
        fit.least = list.GetTextExtent(header.GetText()).x + kHeaderPadding;
        int widest = 0;
        for (long row = 0; row < rows; ++row) {
            const wxString value = list.GetItemText(row, col);
            if (!value.empty())
                widest = std::max(widest, list.GetTextExtent(value).x + kCellPadding);
        }
        fit.need = widest > 0 ? std::max(widest, fit.least) : 0;
        // A list's asked widths are its template's, made for German texts in another font: a
        // code, date or price is shown whole, so its values decide.
        if (!fit.text)
            fit.asked = std::max(fit.asked, fit.need);
    }
    const std::vector<int> widths = FitColumnWidths(fits, list.GetClientSize().x);
    int needed = 0;
    for (int col = 0; col < count; ++col) {
        const SColumnFit& fit = fits[static_cast<std::size_t>(col)];
        const int width = fit.shown ? widths[static_cast<std::size_t>(col)] : 0;
        if (list.GetColumnWidth(col) != width)
            list.SetColumnWidth(col, width);
        if (fit.shown)
            needed += std::max({fit.text && fit.need > 0 ? 0 : fit.asked, fit.least, fit.need});
    }
    return needed;
}
