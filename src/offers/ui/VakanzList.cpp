/*
 * Runs a self-painted grid whose entries in m_items stand index for index beside the rows of the
 * view's document and hold their formatted texts. Changes arrive through OnUpdate, which inserts
 * or deletes entries and asks for a repaint; OnPaint then measures, fits the columns and draws,
 * and mouse hits use the widths of that last paint. Removing goes the other way round: RemoveRow
 * changes the document alone, and the entry goes when the matching hint reaches OnUpdate. Menu
 * commands leave as window messages to the search bar or main window, or as a ServiceCenter
 * request, whose answer comes back through m_target into OnMessage.
 */
#include "offers/ui/VakanzList.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "grids/GridsStringIds.h"
#include "offers/OffersStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "export/ExportTargetTable.h"
#include "export/ExportTracker.h"
#include "net/SslConnection.h"
#include "net/UrlEscaping.h"
#include "offers/BookingOfferData.h"
#include "offers/SCOfferBackuper.h"
#include "offers/SCTransferItems.h"
#include "offers/ui/PriceOverviewBalloon.h"
#include "offers/ui/VakanzListView.h"
#include "platform/WindowMessages.h"
#include "platform/ColumnFit.h"
#include "platform/wx/WxConversions.h"

using korvell::balloons::CPriceOverviewBalloon;

namespace {

constexpr UINT kExclamationIcon = 0x30;
constexpr COLORREF kGridLineColour = RGB(220, 220, 220);
constexpr COLORREF kHeaderColour = RGB(240, 240, 240);
constexpr COLORREF kIconColour = RGB(200, 40, 40);
constexpr int kFontPointSize = 8;

wxColour Colour(COLORREF colour)
{
    return ToWxColour(colour);
}

}  // namespace

CVakanzList::CVakanzList(IOffersContext& context, CVakanzListView* view, wxWindow* parent)
    : wxControl(parent, ControlId, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxWANTS_CHARS)
    , m_context(context)
    , m_view(view)
{
    // wxAutoBufferedPaintDC in OnPaint requires this style. It also stops the system from erasing
    // the background before each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(Colour(EvenRowColour));
    // The column widths are those of the program's small dialog font.
    wxFont font = GetFont();
    // The font is only ever made smaller: a default of 9 points becomes 8, one of 7 stays.
    if (font.GetPointSize() > kFontPointSize)
        font.SetPointSize(kFontPointSize);
    // Must come before the link and bold fonts, which are derived from GetFont().
    SetFont(font);
    m_linkFont = GetFont().Underlined();
    m_boldFont = GetFont().Bold();
    {
        wxClientDC dc(this);
        dc.SetFont(m_boldFont);
        // The bold font sets the height of every line: a character height of 13 gives 17 and is
        // raised to 18, one of 16 gives 20. HeaderHeight() adds 4 to this, so all vertical
        // geometry depends on it.
        m_rowHeight = std::max(18, dc.GetCharHeight() + 4);
    }
    InitColumns();
    m_balloonTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnBalloonTimer(); });
    Bind(wxEVT_PAINT, &CVakanzList::OnPaint, this);
    Bind(wxEVT_MOTION, &CVakanzList::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CVakanzList::OnLeftDown, this);
    Bind(wxEVT_CONTEXT_MENU, &CVakanzList::OnContextMenu, this);
    Bind(wxEVT_KEY_DOWN, &CVakanzList::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    // The column widths are fitted to the client width while painting, so a new size needs the
    // whole control redrawn, not just the strip uncovered.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Refresh();
        event.Skip();
    });
    m_tip = std::make_unique<CSpotTip>(*this);
    // The target's handle is what GetSafeHwnd() returns, and so the address given to the balloon
    // and to the request thread. The callback captures this, which is why the destructor destroys
    // the target explicitly.
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
}

CVakanzList::~CVakanzList()
{
    // The timer and the message target go first, so that neither can call into the list while the
    // rest is torn down. The balloon belongs to the list: once it has a window it must go through
    // wx's Destroy(), before that a plain delete is enough.
    m_balloonTimer.Stop();
    m_target.Destroy();
    if (m_balloon != nullptr) {
        if (m_balloon->HasWindow())
            m_balloon->Destroy();
        else
            delete m_balloon;
    }
}

wxSize CVakanzList::DoGetBestSize() const
{
    // Wide enough for every column's header and values: the hotel names whole.
    return wxSize(std::max(ColumnLeft(vakanz::ColumnCount), NeededWidth()),
        HeaderHeight() + CVakanzData::kMaxRows * m_rowHeight);
}

void CVakanzList::InitColumns()
{
    // A column with caption id 0 gets an empty caption, which MeasureColumns takes as no minimum
    // width.
    for (int column = 0; column < vakanz::ColumnCount; ++column) {
        const UINT id = vakanz::Column(column).captionId;
        m_captions[column] = id != 0 ? LoadAppText(id) : CString();
    }
    // The constructor calls this before it makes m_tip, hence the test. A tip still showing would
    // keep its text in the former language.
    if (m_tip != nullptr)
        m_tip->Hide();
    Refresh();
}

// ---- items ---------------------------------------------------------------------------------

void CVakanzList::OnUpdate(EVakanzHint hint, int index)
{
    const CVakanzData* data = m_view != nullptr ? m_view->GetDocument() : nullptr;
    if (data == nullptr)
        return;
    switch (hint) {
    // A new offer is row 0 of the document and goes in at the top; the other lines move down by
    // one.
    case EVakanzHint::RowAdded:
        if (const CVakanzDataRow* row = data->GetRow(0))
            InsertRow(0, *row);
        break;
    case EVakanzHint::Rebuild:
        // Starting from empty keeps list and document indexes equal. The selection and a pending
        // balloon are dropped as well.
        DeleteAllItems();
        for (int i = 0; i < data->GetRowCount(); ++i)
            InsertRow(i, *data->GetRow(i));
        break;
    // As new lines enter at the top, the oldest is the last one. With an empty list the index is
    // -1, which DeleteItem ignores.
    case EVakanzHint::OldestRemoved:
        DeleteItem(GetItemCount() - 1);
        break;
    case EVakanzHint::AllRemoved:
        DeleteAllItems();
        break;
    case EVakanzHint::RowRemoved:
        DeleteItem(index);
        break;
    }
    Refresh();
}

void CVakanzList::InsertRow(int item, const CVakanzDataRow& row)
{
    // An index equal to the count is valid and appends; Rebuild relies on that for each row.
    if (item < 0 || item > GetItemCount())
        return;
    CString prefix;
    CString suffix;
    // The currency affixes are built into the texts here, once. A later change of currency reaches
    // existing lines only when they are inserted again, as Rebuild does.
    m_context.GetCurrencyAffixes(prefix, suffix);
    SItem entry;
    // Columns outside this range keep an empty text.
    for (int column = vakanz::ColTime; column <= vakanz::ColTotal; ++column)
        entry.texts[column] = vakanz::CellText(row, column, prefix, suffix);
    m_items.insert(m_items.begin() + item, entry);
    if (m_selection >= item)
        ++m_selection;
    // The line whose balloon is pending moved one down with the others.
    if (m_hoveredRow >= item)
        ++m_hoveredRow;
}

void CVakanzList::DeleteItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    m_items.erase(m_items.begin() + item);
    if (m_selection == item)
        m_selection = -1;
    else if (m_selection > item)
        --m_selection;
    // A balloon still pending for the line that went must not show another line's prices.
    if (m_hoveredRow == item) {
        m_balloonTimer.Stop();
        m_hoveredRow = -1;
    } else if (m_hoveredRow > item) {
        --m_hoveredRow;
    }
}

void CVakanzList::DeleteAllItems()
{
    m_items.clear();
    m_selection = -1;
    m_balloonTimer.Stop();
    m_hoveredRow = -1;
}

CString CVakanzList::GetItemText(int item, int column) const
{
    if (item < 0 || item >= GetItemCount() || column < 0 || column >= vakanz::ColumnCount)
        return CString();
    return m_items[item].texts[column];
}

void CVakanzList::SelectItem(int item)
{
    // Any index out of range clears the selection, so -1 can be passed to deselect.
    m_selection = item >= 0 && item < GetItemCount() ? item : -1;
    Refresh();
}

const CVakanzDataRow* CVakanzList::GetRow(int item) const
{
    // The index must be valid in the list before the document is asked for it. The returned
    // pointer leads into the document, so fetch it again after anything that may have removed
    // rows, as ShowContextMenu does.
    if (item < 0 || item >= GetItemCount() || m_view == nullptr || m_view->GetDocument() == nullptr)
        return nullptr;
    return m_view->GetDocument()->GetRow(item);
}

void CVakanzList::RemoveRow(int item)
{
    if (item < 0 || item >= GetItemCount() || m_view == nullptr || m_view->GetDocument() == nullptr)
        return;
    // m_items is left alone here; erasing the entry as well would remove a second line once
    // OnUpdate reports the removal.
    m_view->GetDocument()->RemoveRow(item);
}

// ---- geometry ------------------------------------------------------------------------------

int CVakanzList::ColumnLeft(int column) const
{
    int x = 0;
    // Passing ColumnCount gives the right end of the last column, that is the total width.
    for (int i = 0; i < column && i < vakanz::ColumnCount; ++i)
        x += ColumnWidth(i);
    return x;
}

wxRect CVakanzList::CellRect(int item, int column) const
{
    return wxRect(ColumnLeft(column), HeaderHeight() + item * m_rowHeight, ColumnWidth(column), m_rowHeight);
}

wxRect CVakanzList::LinkRect(int item) const
{
    if (item < 0 || item >= GetItemCount())
        return wxRect();
    const wxRect cell = CellRect(item, vakanz::ColHotel);
    // The link ends with its text or with the cell, whichever comes first: a name of 120 in a cell
    // of 100 gives 95. An unmeasured name has width 0, so no point can hit it.
    const int width = std::min(m_items[item].linkWidth, cell.width - kTextInset);
    return wxRect(cell.x + kTextInset, cell.y, std::max(width, 0), cell.height);
}

wxRect CVakanzList::RemoveIconRect(int item) const
{
    const wxRect cell = CellRect(item, vakanz::ColRemove);
    // As high as the whole line, not just the icon; the offset of 2 matches where DrawCell places
    // the icon.
    return wxRect(cell.x + 2, cell.y, kIconSize, cell.height);
}

int CVakanzList::ItemAt(const wxPoint& point) const
{
    if (point.y < HeaderHeight())
        return -1;
    // Only the height counts, so a point to the right of the last column still belongs to its
    // line.
    const int item = (point.y - HeaderHeight()) / m_rowHeight;
    return item < GetItemCount() ? item : -1;
}

int CVakanzList::ColumnAt(int x) const
{
    for (int column = 0; column < vakanz::ColumnCount; ++column) {
        const int left = ColumnLeft(column);
        // The right edge belongs to the next column, and a column of width 0 is never hit.
        if (x >= left && x < left + ColumnWidth(column))
            return column;
    }
    return -1;
}

// ---- drawing -------------------------------------------------------------------------------

void CVakanzList::OnPaint(wxPaintEvent&)
{
    // The order matters: Render is const and draws with the widths FitColumns has just stored.
    // MeasureLinks fills in the link widths that LinkRect uses for the mouse afterwards.
    wxAutoBufferedPaintDC dc(this);
    MeasureLinks(dc);
    FitColumns(dc);
    Render(dc);
}

int CVakanzList::ColumnWidth(int column) const
{
    // Until the first paint m_widths is empty and the table's width stands in, so geometry can be
    // asked for at any time.
    return column < static_cast<int>(m_widths.size()) ? m_widths[static_cast<std::size_t>(column)]
                                                      : vakanz::Column(column).width;
}

std::vector<SColumnFit> CVakanzList::MeasureColumns(wxDC& dc) const
{
    // The grids' rule (platform/ColumnFit.h): no column narrower than its header, the codes,
    // dates and prices as wide as they need, the hotel's name takes what is left.
    std::vector<SColumnFit> fits(vakanz::ColumnCount);
    for (int column = 0; column < vakanz::ColumnCount; ++column) {
        SColumnFit& fit = fits[static_cast<std::size_t>(column)];
        fit.asked = vakanz::Column(column).width;
        fit.shown = fit.asked > 0;
        fit.text = column == vakanz::ColHotel;
        // The remove column has no text to measure and keeps its asked width; a column asked at 0
        // stays hidden.
        if (!fit.shown || column == vakanz::ColRemove)
            continue;
        // DrawCell and DrawHeader leave the text the cell width less kTextInset + 1, so 8 here
        // gives 2 spare pixels. A text of 60 needs 68 and is drawn in 62, hence without an
        // ellipsis.
        const int margins = kTextInset + 1 + 2;
        dc.SetFont(GetFont());
        fit.least = m_captions[column].IsEmpty() ? 0 : dc.GetTextExtent(ToWx(m_captions[column])).x + margins;
        // Totals are drawn bold and must be measured bold, or they would come out too narrow.
        dc.SetFont(column == vakanz::ColTotal ? m_boldFont : GetFont());
        int widest = 0;
        for (const SItem& item : m_items)
            if (!item.texts[column].IsEmpty())
                widest = std::max(widest, dc.GetTextExtent(ToWx(item.texts[column])).x + margins);
        // 0 means that the column has no values at all; otherwise the need is never below the
        // header's width. NeededWidth depends on that difference for the hotel column.
        fit.need = widest > 0 ? std::max(widest, fit.least) : 0;
        // The table's widths were made for German texts in another font: a code, date or price
        // is shown whole, so its values decide.
        if (!fit.text)
            fit.asked = std::max(fit.asked, fit.need);
    }
    return fits;
}

void CVakanzList::FitColumns(wxDC& dc)
{
    // Stored for drawing and for hit testing, so that both agree until the next paint.
    m_widths = FitColumnWidths(MeasureColumns(dc), GetClientSize().x);
}

int CVakanzList::NeededWidth() const
{
    // wxClientDC wants a non-const window; nothing in the list is changed by measuring.
    wxClientDC dc(const_cast<CVakanzList*>(this));
    int width = 0;
    for (const SColumnFit& fit : MeasureColumns(dc)) {
        if (!fit.shown)
            continue;
        // A text column with values needs those; the others keep at least their asked width.
        const int asked = fit.text && fit.need > 0 ? 0 : fit.asked;
        // A hotel column asked at 200 whose names need 150 under a header of 60 counts 150;
        // without any names it counts 200. A date column asked at 70 that needs 82 counts 82.
        width += std::max({asked, fit.least, fit.need});
    }
    return width;
}

void CVakanzList::MeasureLinks(wxDC& dc)
{
    // The measured text marks the link's extent, once per line.
    dc.SetFont(m_linkFont);
    for (SItem& item : m_items) {
        // Width 0 stands for not yet measured. A line's text never changes after InsertRow, so the
        // cached width holds for as long as the line exists.
        if (item.linkWidth == 0 && !item.texts[vakanz::ColHotel].IsEmpty())
            item.linkWidth = dc.GetTextExtent(ToWx(item.texts[vakanz::ColHotel])).x;
    }
}

void CVakanzList::Render(wxDC& dc) const
{
    dc.SetBackground(wxBrush(Colour(EvenRowColour)));
    dc.Clear();
    DrawHeader(dc);
    for (int item = 0; item < GetItemCount(); ++item) {
        // Column 0 is not drawn, neither here nor in the header, though its width still counts in
        // ColumnLeft.
        for (int column = 1; column < vakanz::ColumnCount; ++column)
            DrawCell(dc, item, column);
    }
}

void CVakanzList::DrawHeader(wxDC& dc) const
{
    const int height = HeaderHeight();
    dc.SetPen(wxPen(Colour(kGridLineColour)));
    dc.SetBrush(wxBrush(Colour(kHeaderColour)));
    // The header band reaches across the client area even where the columns end earlier.
    dc.DrawRectangle(0, 0, std::max(GetClientSize().x, ColumnLeft(vakanz::ColumnCount)), height);
    dc.SetFont(GetFont());
    dc.SetTextForeground(*wxBLACK);
    for (int column = 1; column < vakanz::ColumnCount; ++column) {
        const wxRect cell(ColumnLeft(column), 0, ColumnWidth(column), height);
        dc.DrawLine(cell.GetRight(), 0, cell.GetRight(), height);
        const wxRect text(cell.x + kTextInset, 0, std::max(cell.width - kTextInset - 1, 0), height);
        wxDCClipper clip(dc, text);
        dc.DrawLabel(ToWx(m_captions[column]), text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
}

void CVakanzList::DrawCell(wxDC& dc, int item, int column) const
{
    const wxRect cell = CellRect(item, column);
    if (cell.width <= 0)
        return;
    const bool odd = (item % 2) != 0;
    COLORREF background = odd ? OddRowColour : EvenRowColour;
    // The selection colour wins over the total column's colour, and that one over the alternating
    // line colours.
    if (item == m_selection)
        background = SelectedRowColour;
    else if (column == vakanz::ColTotal)
        background = odd ? OddTotalColour : EvenTotalColour;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(background)));
    dc.DrawRectangle(cell);
    dc.SetPen(wxPen(Colour(kGridLineColour)));
    // DrawLine leaves out its end point, so one pixel is added to close the corner of the grid.
    dc.DrawLine(cell.GetLeft(), cell.GetBottom(), cell.GetRight() + 1, cell.GetBottom());
    dc.DrawLine(cell.GetRight(), cell.GetTop(), cell.GetRight(), cell.GetBottom() + 1);

    if (column == vakanz::ColRemove) {
        // Centred in height: a line of 20 puts the 16-pixel icon 2 pixels down. A line lower than
        // the icon starts it at the top edge.
        DrawRemoveIcon(dc, wxPoint(cell.x + 2, cell.y + std::max((cell.height - kIconSize) / 2, 0)));
        return;
    }
    dc.SetFont(column == vakanz::ColHotel ? m_linkFont : column == vakanz::ColTotal ? m_boldFont : GetFont());
    dc.SetTextForeground(column == vakanz::ColHotel ? Colour(LinkColour) : *wxBLACK);
    const wxRect text(cell.x + kTextInset, cell.y, std::max(cell.width - kTextInset - 1, 0), cell.height);
    const int align = vakanz::Column(column).align == vakanz::EAlign::Centre ? wxALIGN_CENTER_HORIZONTAL : wxALIGN_LEFT;
    // Ellipsize measures with the font set in the dc, so the font has to be chosen before this
    // call.
    const wxString shown = wxControl::Ellipsize(
        ToWx(m_items[item].texts[column]), dc, wxELLIPSIZE_END, text.width, wxELLIPSIZE_FLAGS_NONE);
    wxDCClipper clip(dc, text);
    dc.DrawLabel(shown, text, align | wxALIGN_CENTER_VERTICAL);
}

void CVakanzList::DrawRemoveIcon(wxDC& dc, const wxPoint& topLeft)
{
    // A red disc with a white cross.
    dc.SetPen(wxPen(Colour(kIconColour)));
    dc.SetBrush(wxBrush(Colour(kIconColour)));
    dc.DrawEllipse(topLeft.x + 1, topLeft.y + 1, kIconSize - 2, kIconSize - 2);
    dc.SetPen(wxPen(*wxWHITE, 2));
    dc.DrawLine(topLeft.x + 5, topLeft.y + 5, topLeft.x + 11, topLeft.y + 11);
    dc.DrawLine(topLeft.x + 11, topLeft.y + 5, topLeft.x + 5, topLeft.y + 11);
}

// ---- mouse and keyboard --------------------------------------------------------------------

void CVakanzList::OnMouseMove(wxMouseEvent& event)
{
    TrackMouse(event.GetPosition());
    event.Skip();
}

void CVakanzList::TrackMouse(const wxPoint& point)
{
    // Every movement cancels the pending balloon, and resting on a total starts the delay afresh.
    // The balloon thus appears only once the mouse has kept still for kBalloonDelayMs.
    m_balloonTimer.Stop();
    bool overLink = false;
    for (int item = 0; item < GetItemCount(); ++item) {
        if (LinkRect(item).Contains(point)) {
            overLink = true;
            break;
        }
        // The list is disarmed from the moment a balloon is shown until UM_BALLOONHIDDEN arrives,
        // so moving over the totals meanwhile starts no second one.
        if (m_balloonArmed && CellRect(item, vakanz::ColTotal).Contains(point)) {
            m_priceCell = CellRect(item, vakanz::ColTotal);
            m_hoveredRow = item;
            m_balloonTimer.StartOnce(kBalloonDelayMs);
            break;
        }
    }
    // The cursor is set only on entering or leaving a link, not at each movement.
    if (overLink != m_handCursor) {
        m_handCursor = overLink;
        SetCursor(overLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
    // Only the remove icon has a tooltip.
    const int item = ItemAt(point);
    // The tip covers the whole width of the remove column, while a click must hit the icon itself.
    // Elsewhere an empty text is set.
    const CString tip =
        item >= 0 && ColumnAt(point.x) == vakanz::ColRemove ? LoadAppText(IDS_VAKANZ_REMOVE) : CString();
    m_tip->Set(ToWx(tip));
}

void CVakanzList::OnBalloonTimer()
{
    m_balloonTimer.Stop();
    // Null when the line has gone since the timer was started: DeleteItem and DeleteAllItems set
    // m_hoveredRow to -1.
    const CVakanzDataRow* row = GetRow(m_hoveredRow);
    if (row == nullptr)
        return;
    const wxPoint topLeft = ClientToScreen(m_priceCell.GetTopLeft());
    const RECT anchor{topLeft.x, topLeft.y, topLeft.x + m_priceCell.width, topLeft.y + m_priceCell.height};
    // Made once and then used again for every line. It gets the message target's handle, where
    // OnMessage handles UM_BALLOONHIDDEN.
    if (m_balloon == nullptr)
        m_balloon = new CPriceOverviewBalloon(nullptr, GetSafeHwnd());
    CString prefix;
    CString suffix;
    m_context.GetCurrencyAffixes(prefix, suffix);
    // Set before each showing, as the currency may have changed since the last one.
    m_balloon->SetCurrency(prefix.GetString(), suffix.GetString());
    const COfferPrices& prices = row->offer.prices;
    m_balloon->ShowPrices(prices.unitPrices, prices.totalAboveBase, prices.total, row->offer.CountAdults(), anchor);
    m_balloonArmed = false;
}

void CVakanzList::HideBalloon()
{
    // Also cancels a balloon that is still waiting for its delay. m_balloonArmed is not touched
    // here; OnMessage sets it again.
    m_balloonTimer.Stop();
    if (m_balloon != nullptr && m_balloon->HasWindow() && m_balloon->IsShown())
        m_balloon->Hide();
}

void CVakanzList::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const wxPoint point = event.GetPosition();
    const int hit = ItemAt(point);
    if (hit >= 0)
        SelectItem(hit);
    // A click below the last line keeps the old selection, but hit is then -1 and differs from it,
    // so no action runs for a line that was not clicked.
    const int item = m_selection;
    if (item < 0 || item != hit)
        return;
    if (LinkRect(item).Contains(point)) {
        OpenHotelInfo(item);
        return;
    }
    const wxRect cell = CellRect(item, vakanz::ColRemove);
    // Only the icon's 16 pixels count, not the rest of the column: with the cell at x = 600 these
    // are 602 to 617.
    if (cell.Contains(point) && point.x >= cell.x + 2 && point.x < cell.x + 2 + kIconSize)
        RemoveRow(item);
}

void CVakanzList::OnKeyDown(wxKeyEvent& event)
{
    const int code = event.GetKeyCode();
    if (code == WXK_MENU || code == WXK_WINDOWS_MENU || (code == WXK_F10 && event.ShiftDown())) {
        // Without a selection the key is still consumed and no menu opens.
        if (m_selection >= 0)
            ShowContextMenu(CellRect(m_selection, vakanz::ColHotel).GetBottomLeft());
        return;
    }
    if ((code == WXK_DOWN || code == WXK_UP) && GetItemCount() > 0) {
        // With nothing selected, both arrows go to the first line. At the ends the clamp holds:
        // with 3 lines and the last selected, Down gives 3 and becomes 2 again.
        const int next = m_selection < 0 ? 0 : m_selection + (code == WXK_DOWN ? 1 : -1);
        SelectItem(std::clamp(next, 0, GetItemCount() - 1));
        return;
    }
    event.Skip();
}

void CVakanzList::OnContextMenu(wxContextMenuEvent& event)
{
    const wxPoint screen = event.GetPosition();
    // wx reports the default position when the menu was asked for by keyboard. That value is no
    // screen point and must not be converted.
    if (screen == wxDefaultPosition) {
        // From the keyboard: at the selected line.
        if (m_selection >= 0)
            ShowContextMenu(CellRect(m_selection, vakanz::ColHotel).GetBottomLeft());
        return;
    }
    const wxPoint point = ScreenToClient(screen);
    // The right button selects the line under it first, as the left one does.
    if (const int hit = ItemAt(point); hit >= 0)
        SelectItem(hit);
    // A right click below the lines leaves the selection as it was but opens no menu for it.
    if (m_selection < 0 || ItemAt(point) != m_selection)
        return;
    ShowContextMenu(point);
}

std::unique_ptr<wxMenu> CVakanzList::BuildContextMenu() const
{
    const CVakanzDataRow* row = GetRow(m_selection);
    if (row == nullptr)
        return nullptr;
    auto menu = std::make_unique<wxMenu>();
    const auto add = [&menu](int command, UINT textId) { menu->Append(MenuId(command), ToWx(LoadAppText(textId))); };
    // A scheduled flight gets the flight form in place of the export, ServiceCenter and
    // information entries; removing and cancelling are offered for both kinds.
    if (row->offer.IsScheduledFlight) {
        add(CmdFlightForm, IDS_VAKANZ_MENU_FLIGHT_FORM);
        menu->AppendSeparator();
    } else {
        // The reservation systems the agent may hand this operator's offer to.
        const std::vector<SExportTargetEntry> targets =
            CExportTargetTable::MenuEntries(m_context.ExportRights(), row->offer.vera);
        // The export type is carried in the command: type 5 becomes 0x805 and, shifted by MenuId,
        // the item id 0x806. Type 100 gives 0x864, which is CmdOwnMask and takes its own way in
        // OnCommand.
        for (const SExportTargetEntry& target : targets)
            menu->Append(MenuId(CmdExportBase + target.exportType), ToWx(target.caption));
        if (!targets.empty())
            menu->AppendSeparator();
        if ((m_context.Agent().m_session.GetFeatures() & vakanz::kFeatureServiceCenter) != 0) {
            add(CmdServiceCenter, IDS_MENU_SC_MARK);
            menu->AppendSeparator();
        }
        const int port = row->offer.port;
        // For other ports the menu has no information entry; 655 differs from the other two only
        // in its caption.
        if (port == 653 || port == 654 || port == 655)
            add(CmdHotelInfo, port == 655 ? IDS_HOTELMENU_OBJECT_INFO : IDS_HOTELMENU_HOTEL_INFO);
    }
    add(CmdRemove, IDS_VAKANZ_REMOVE);
    menu->AppendSeparator();
    add(CmdCancel, IDS_TAB_MENU_CANCEL);
    return menu;
}

void CVakanzList::ShowContextMenu(const wxPoint& clientPoint)
{
    std::unique_ptr<wxMenu> menu = BuildContextMenu();
    if (!menu)
        return;
    // Runs a message loop of its own until the menu closes, so the document can change meanwhile.
    // The pointer used to build the menu is therefore not kept, and the row is fetched again
    // below.
    const int choice = GetPopupMenuSelectionFromUser(*menu, clientPoint);
    if (choice == wxID_NONE)
        return;
    // The line may have gone while the menu was open.
    if (const CVakanzDataRow* row = GetRow(m_selection))
        OnCommand(choice - 1, row);
}

// ---- actions -------------------------------------------------------------------------------

HWND CVakanzList::SearchBar() const
{
    // Asked anew for each action, because the current customer tab may have changed. The test also
    // covers a list without a host, as calling an empty std::function would throw.
    return m_host.searchBar ? m_host.searchBar() : nullptr;
}

CString CVakanzList::BuildBookingParams(const CVakanzDataRow* row) const
{
    return row != nullptr ? vakanz::BookingParams(row->offer) : CString();
}

void CVakanzList::OnCommand(int command, const CVakanzDataRow* row)
{
    if (command == CmdCancel || row == nullptr || m_context.MainWindow() == nullptr)
        return;
    // The bar is required for every command, including those that send nothing to it.
    const HWND bar = SearchBar();
    if (bar == nullptr)
        return;
    switch (command) {
    case CmdFlightForm:
        OpenFlightForm(*row);
        break;
    case CmdHotelInfo:
        // Here and for CmdRemove the selection decides, not the row passed in, so callers must
        // pass the row of the selected line.
        OpenHotelInfo(m_selection);
        break;
    case CmdServiceCenter:
        TransferToServiceCenter(*row);
        break;
    case CmdRemove:
        RemoveRow(m_selection);
        break;
    // Any command not listed above is taken as an export, its type being the distance from
    // CmdExportBase.
    default: {
        const CString params = BuildBookingParams(row);
        if (params.IsEmpty())
            break;
        // Has to be set before the message goes out, since SendMessage returns only after the
        // receiver has handled it.
        ExportTracker::SetCurrent(row->trackerOrigin, row->trackerScreen);
        if (command == CmdOwnMask)
            SendMessage(bar, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&params));
        else
            SendMessage(bar, UM_CRSEXPORTREQUEST, static_cast<WPARAM>(command - CmdExportBase),
                reinterpret_cast<LPARAM>(&params));
        break;
    }
    }
}

void CVakanzList::OpenFlightForm(const CVakanzDataRow& row)
{
    const int kind = row.offer.XmlModus;
    // The form knows the vacancy sessions of SAIR and SE3 flights only.
    m_context.TakeOfferForFlightForm(row.offer.VakanzSessionId, row.offer.OfferID, row.offer.personen,
        kind == CBookingOfferData::XmlSair || kind == CBookingOfferData::XmlSe3Flight ? kind
                                                                                     : CBookingOfferData::XmlNone);
    // The offer is handed to the context first, so it is there when the message is handled.
    // Posting lets this handler finish before the form opens.
    PostMessage(m_context.MainWindow()->GetSafeHwnd(), UM_OPENFLIGHTFORM, 0, 0);
}

void CVakanzList::OpenHotelInfo(int item)
{
    const CVakanzDataRow* row = GetRow(item);
    if (row == nullptr || m_context.MainWindow() == nullptr)
        return;
    const HWND bar = SearchBar();
    if (bar == nullptr)
        return;
    // Serves both the click on the link and the menu. The parameters are again a local string,
    // which needs the waiting SendMessage.
    const CString params = vakanz::HotelInfoParams(row->offer, m_context.Switches().m_dwFeatures);
    SendMessage(bar, UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&params));
}

void CVakanzList::TransferToServiceCenter(const CVakanzDataRow& row)
{
    const SAgentSwitches& switches = m_context.Switches();
    CString text = row.offer.FormatForTransfer(TransferFormFor(switches.m_dwSwitches, switches.m_dwSwitches2));
    WriteApplicationLog(L"Übertrag SC => '" + text + L"'", false, false);
    // The backup is written before the connection is tried and before the escaping, which changes
    // text in place. It therefore keeps the readable text even if the transfer fails.
    CSCOfferBackuper().AddOffers({text.Std()});
    UrlEscapeSpecialChars(text);
    const DWORD kid = m_context.Agent().m_session.GetKid();
    const CString path = vakanz::ServiceCenterPath(kid, text, m_context.Agent().SessionId());
    // The log's redactor masks the session id.
    WriteApplicationLog(L"SC Export Parameter (Vakanzliste) => '" + path.Mid(path.Find(L'?')) + L"'", false, false);
    if (!g_sslConnection.Connect())
        return;  // the backup keeps the offer
    g_sslConnection.SetRequestPath(path.Std());
    // The answer arrives later, when the line may already be removed, so the name is copied now.
    // An offer without a hotel name is announced by its OfferID.
    m_serviceCenterName = row.offer.hotelname.IsEmpty() ? row.offer.OfferID : row.offer.hotelname;
    // The list's message target is given as receiver; UM_REQUESTDATA and UM_REQUESTDONE are
    // handled in OnMessage.
    RequestThreadData(GetSafeHwnd(), true, false);
}

void CVakanzList::OnServiceCenterAnswer()
{
    if (m_context.MainWindow() == nullptr)
        return;
    // The text comes from the global response, not from the message, so it has to be read while
    // handling UM_REQUESTDATA.
    const vakanz::SServiceCenterAnswer answer = vakanz::ParseServiceCenterAnswer(g_strResponse);
    switch (answer.kind) {
    case vakanz::SServiceCenterAnswer::Count:
        m_context.MarkServiceCenterForReload(answer.count);
        if (m_context.Shell() != nullptr)
            m_context.Shell()->ShowStatusText(CSCTransferItems::TransferredText({m_serviceCenterName}, answer.count));
        break;
    case vakanz::SServiceCenterAnswer::Limit: {
        // A reached limit still updates the announced count, but marks nothing for reloading,
        // unlike a successful transfer.
        m_context.AnnounceServiceCenterCount(answer.count);
        CString text;
        text.Format(LoadAppText(IDS_SC_LIMIT_REACHED).GetString(), answer.limit.GetString());
        ShowMessage(text);
        break;
    }
    case vakanz::SServiceCenterAnswer::Failed: {
        const CString text = LoadAppText(IDS_SC_CHECK_FAILED);
        ShowMessage(text);
        WriteApplicationLog(text, false, false);
        break;
    }
    }
}

void CVakanzList::ShowMessage(const CString& text)
{
    // Without a shell a plain message box over the list takes its place, so the text is shown
    // either way.
    if (m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(text, kExclamationIcon);
    else
        wxMessageBox(ToWx(text), ToWx(ApplicationNameText()), wxOK | wxICON_EXCLAMATION, this);
}

LRESULT CVakanzList::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_BALLOONHIDDEN:
        // The only place that arms the balloon again after OnBalloonTimer has shown it; without
        // this message no further balloon would appear.
        m_balloonArmed = true;
        return 0;
    case UM_REQUESTDATA:
        OnServiceCenterAnswer();
        return 0;
    case UM_REQUESTDONE:
        SetCursor(wxNullCursor);
        // lParam is read as an error code only together with this value of wParam; other results
        // end the request without a message from here.
        if (wParam == REQUESTDONE_WININET_ERROR)
            m_context.ShowConnectionError(static_cast<DWORD>(lParam));
        return 0;
    default:
        return 0;
    }
}
