/*
 * Paints the whole product comparison: title band, info line, label column, base offer,
 * alternatives, selection frame, foot note and status icons. Paint places the columns by the
 * answer's metrics and hands each rectangle to DrawColumn. DrawLabelColumn and DrawColumn each add
 * up the same block heights, so their horizontal rules meet only while both take the same steps.
 * Painting also changes data: each column with a head stores the place of its room line in the
 * product's JSON. The returned output tells the caller which texts were too wide, where the column
 * marks belong and which column is selected.
 */
#include "offers/ui/ProductComparisonPainter.h"

#include <wx/dcmemory.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "net/JsonText.h"
#include "offers/BoardBit.h"
#include "offers/ProductComparisonRequest.h"
#include "offers/RoomBit.h"
#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"

namespace {

using Answer = CProductComparisonAnswer;

constexpr const wchar_t* kFooterNote =
    L"Für genauere Informationen bitte Produktbeschreibung des Veranstalters beachten. Inklusivleistungen gelten "
    L"p.P. soweit nicht anders angegeben. k.A. = keine Angabe des Veranstalters";

wxColour Colour(COLORREF colour)
{
    return ToWxColour(colour);
}

// Leaves a transparent pen in the context, so code that draws lines after a fill has to set its
// own pen first.
void Fill(wxDC& dc, const wxRect& rect, COLORREF colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(colour)));
    dc.DrawRectangle(rect);
}

// The end point is not drawn by wxDC, so `right` is the first pixel past the line; callers pass
// GetRight() + 1.
void HorizontalLine(wxDC& dc, int left, int right, int y)
{
    dc.SetPen(wxPen(Colour(CProductComparisonPainter::kHeaderLine)));
    dc.DrawLine(left, y, right, y);
}

// Text without leading digits gives 0, so an empty or unreadable number counts as no bits set.
int ToInt(const CString& text)
{
    return std::atoi(WideToUtf8(text.Std()).c_str());
}

wxBitmap DrawnBitmap(int width, int height, const std::function<void(wxDC&)>& draw)
{
    wxBitmap bitmap(width, height, 32);
    {
        // The inner block ends the life of the memory context, which releases the bitmap before it
        // is returned.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        draw(dc);
    }
    return bitmap;
}

wxBitmap InfoIcon(const wxColour& colour)
{
    return DrawnBitmap(15, 15, [&](wxDC& dc) {
        dc.SetPen(wxPen(colour));
        dc.SetBrush(wxBrush(colour));
        dc.DrawEllipse(0, 0, 15, 15);
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // The dot and the stem of the "i", cut out in white.
        dc.DrawRectangle(6, 3, 3, 2);
        dc.DrawRectangle(6, 6, 3, 6);
    });
}

}  // namespace

// The pictures are drawn once here, so that Paint only has to copy them.
CProductComparisonPainter::CProductComparisonPainter()
{
    m_checked = InfoIcon(wxColour(0, 90, 200));
    m_unchecked = InfoIcon(wxColour(160, 160, 160));
    // Two documents and a green arrow.
    m_logo = DrawnBitmap(35, 21, [](wxDC& dc) {
        // Replaces the white that DrawnBitmap cleared to, so that the logo blends into the title
        // band.
        dc.SetBackground(wxBrush(Colour(kHeader)));
        dc.Clear();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 2, 12, 17);
        dc.DrawRectangle(22, 2, 12, 17);
        dc.SetPen(wxPen(wxColour(0, 150, 0), 3));
        dc.DrawLine(14, 10, 20, 10);
        dc.DrawLine(17, 7, 20, 10);
        dc.DrawLine(17, 13, 20, 10);
    });
    m_transfer = DrawnBitmap(8, 8, [](wxDC& dc) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(wxColour(0, 150, 0)));
        dc.DrawRectangle(0, 0, 8, 8);
    });
}

wxBitmap CProductComparisonPainter::CloseIcon()
{
    return DrawnBitmap(22, 22, [](wxDC& dc) {
        dc.SetBackground(wxBrush(Colour(kHeader)));
        dc.Clear();
        dc.SetPen(wxPen(wxColour(220, 0, 0), 3));
        dc.DrawLine(5, 5, 17, 17);
        dc.DrawLine(17, 5, 5, 17);
    });
}

// The order of the steps matters, since later parts paint over earlier ones: the selection frame
// reaches beyond its column and must follow all column fills, and the status icons come last. The
// answer and the fonts must be set in the input; the context too, unless it is waiting.
SComparisonPaintOutput CProductComparisonPainter::Paint(wxDC& dc, const SComparisonPaintInput& input) const
{
    SComparisonPaintOutput output;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const SComparisonMetrics& m = input.answer->Metrics();
    const wxSize client = input.client;
    DrawTitle(dc, input);
    // While waiting, only the title and this message are painted; the output stays as constructed,
    // with no selection and no marks.
    if (input.waiting) {
        Fill(dc, wxRect(0, m.headerHeight, client.x, client.y - m.headerHeight), kInfo);
        dc.SetFont(input.fonts->Font(EComparisonFont::Bold));
        dc.SetTextForeground(Colour(kText));
        const int top = m.headerHeight + client.y / 2;
        dc.DrawLabel(L"Bitte warten ...", wxRect(0, top, client.x, std::max(client.y - top, 1)),
            wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL);
        return output;
    }

    const wxRect infoBand(0, m.headerHeight, client.x, m.infoHeight);
    Fill(dc, infoBand, kInfo);
    Answer& answer = *input.answer;
    // Date, duration and airport are read from the first product and stand for the whole
    // comparison.
    if (answer.ProductCount() > 0) {
        const int reached = DrawInfoLine(dc, infoBand, *answer.Product(0), input);
        if (reached > infoBand.GetRight())
            output.infoLineWidth = reached;
    }
    const int columnTop = m.headerHeight + m.infoHeight;
    HorizontalLine(dc, m.labelWidth - 1, client.x, columnTop);
    dc.SetTextForeground(Colour(kText));

    // One height for all columns, made of the four blocks that the column painters step through.
    const int columnHeight = m.headlineHeight + m.productBlockHeight + m.traitsHeight + m.flightBlockHeight;
    DrawLabelColumn(dc, wxRect(0, columnTop, m.labelWidth, columnHeight), input);

    const int base = answer.BaseIndex();
    // The check for base >= 0 keeps "no base" and "nothing selected" from matching when both are
    // -1.
    const bool baseSelected = base >= 0 && base == input.selected;
    wxRect slot(m.labelWidth, columnTop, m.columnWidth, columnHeight);
    if (baseSelected)
        output.selection = slot;
    if (base >= 0) {
        DrawColumn(dc, slot, kBaseColumn, baseSelected ? kSelectedHeadline : kBaseHeadline,
            baseSelected ? kSelectedHeadlineText : kBaseHeadlineText, *answer.MutableProduct(base), input);
    } else {
        // Without a base offer its slot is still filled, and the alternatives keep their places to
        // the right of it.
        Fill(dc, slot, kBaseColumn);
    }
    if (!baseSelected) {
        dc.SetPen(wxPen(Colour(kHeaderLine)));
        dc.DrawLine(slot.GetRight(), columnTop, slot.GetRight(), columnTop + columnHeight);
    }

    // Counts the painted columns to alternate their colours. The base counts as one, so the first
    // alternative gets kAlternativeB beside a base and kAlternativeA without one.
    int counter = base >= 0 ? 1 : 0;
    int previous = -1;
    const CString baseId = input.context->baseOfferId;
    // visibleColumns includes the base column, hence the 1 taken off: 4 visible columns look at
    // three entries.
    for (int i = 0; i < Answer::kMaxColumns && i < input.visibleColumns - 1; ++i) {
        const int index = answer.Columns()[static_cast<std::size_t>(i)];
        Json::Value* product = answer.MutableProduct(index);
        // Entries must not fall in index: for 2, 5, 0 the last one is skipped, as is an entry
        // without a product.
        if (index < previous || product == nullptr)
            continue;
        previous = index;
        // The base offer already has its own slot. Skipping it before the slot moves on leaves no
        // gap between the alternatives.
        if (Answer::JsonText(*product, "KLOfferID") == baseId)
            continue;
        slot.x += m.columnWidth;
        // The mark is stored under the entry number i, not under the painted position, so skipped
        // entries keep their default value. With a label width of 150 and columns of 200 the first
        // alternative spans 350 to 549 and its mark stands at x 533, 5 pixels below the column
        // top.
        output.columnMarks[static_cast<std::size_t>(i)] = wxPoint(slot.GetRight() + 1 - 17, slot.y + 5);
        const bool selected = index == input.selected;
        if (selected)
            output.selection = slot;
        DrawColumn(dc, slot, counter % 2 == 0 ? kAlternativeA : kAlternativeB,
            selected ? kSelectedHeadline : kAlternativeHeadline,
            selected ? kSelectedHeadlineText : kAlternativeHeadlineText, *product, input);
        ++counter;
    }
    // The room to the right of the last column takes the colour the next column would have had,
    // because the counter has already moved on.
    const int rest = slot.GetRight() + 1;
    if (rest < client.x)
        Fill(dc, wxRect(rest, columnTop, client.x - rest, columnHeight),
            counter % 2 == 0 ? kAlternativeA : kAlternativeB);

    // The selection stays empty when the selected product is not among the painted columns; then
    // there is no frame.
    if (input.selected >= 0 && !output.selection.IsEmpty()) {
        wxRect frame = output.selection;
        frame.Inflate(2);
        int right = frame.GetRight() + 1;
        // Keeps the right edge visible in a narrow window. For a column from 350 to 549 the edge
        // is at 551 in a window 1000 wide, but at 547 in one 550 wide.
        right = right > client.x ? client.x - 3 : right - 1;
        // Raised by 4 so that the 3 pixel pen stays above the foot area, which is filled
        // afterwards and would wipe it out.
        const int bottom = frame.GetBottom() + 1 - 4;
        dc.SetPen(wxPen(Colour(kSelectionFrame), 3));
        dc.DrawLine(frame.x, frame.y, right, frame.y);
        dc.DrawLine(right, frame.y, right, bottom);
        dc.DrawLine(right, bottom, frame.x, bottom);
        dc.DrawLine(frame.x, bottom, frame.x, frame.y);
    }

    const int footTop = columnTop + columnHeight + 1;
    Fill(dc, wxRect(0, footTop, client.x, std::max(client.y - footTop, 0)), 0xFFFFFF);
    dc.SetFont(input.fonts->Font(EComparisonFont::Small));
    dc.SetTextForeground(Colour(kText));
    // Reported only when the note is wider than the window; otherwise the output keeps its
    // default.
    if (const int noteWidth = dc.GetTextExtent(kFooterNote).x + 4; noteWidth > client.x)
        output.footNoteWidth = noteWidth;
    dc.DrawLabel(kFooterNote, wxRect(2, footTop + 2, client.x - 4, std::max(client.y - footTop - 4, 1)),
        wxALIGN_LEFT | wxALIGN_BOTTOM);
    DrawStatusIcons(dc, input);
    return output;
}

void CProductComparisonPainter::DrawTitle(wxDC& dc, const SComparisonPaintInput& input) const
{
    const SComparisonMetrics& m = input.answer->Metrics();
    Fill(dc, wxRect(0, 0, input.client.x, m.headerHeight), kHeader);
    dc.DrawBitmap(m_logo, m.headerHeight / 2 - 10, 5, true);
    dc.SetFont(input.fonts->Font(EComparisonFont::Title));
    dc.SetTextForeground(*wxBLACK);
    const int left = m.margin + 35;
    dc.DrawLabel(ToWx(input.title), wxRect(left, 0, std::max(input.client.x - left, 1), m.headerHeight),
        wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    // The rule takes the last pixel row of the title band, so the fill of the area below does not
    // cover it.
    HorizontalLine(dc, 0, input.client.x, m.headerHeight - 1);
}

// Returns the x position after the last item, even beyond the band, so that Paint can report the
// width the line needs.
int CProductComparisonPainter::DrawInfoLine(
    wxDC& dc, const wxRect& band, const Json::Value& first, const SComparisonPaintInput& input) const
{
    const SComparisonMetrics& m = input.answer->Metrics();
    const wxFont& normal = input.fonts->Font(EComparisonFont::Normal);
    const wxFont& bold = input.fonts->Font(EComparisonFont::Bold);
    int x = band.x + m.labelWidth;
    const int right = band.GetRight();
    dc.SetTextForeground(Colour(kText));
    // Writes while there is room; the width always counts.
    const auto write = [&](const CString& text, const wxFont& font) {
        // Text is measured even when it is no longer drawn; otherwise the returned width would
        // stop at the window edge. A text that starts inside the band may run over its end.
        dc.SetFont(font);
        const wxSize size = dc.GetTextExtent(ToWx(text));
        if (x < right)
            dc.DrawText(ToWx(text), x, band.y + (band.height - size.y) / 2);
        return size.x;
    };
    struct
    {
        const wchar_t* label;
        const char* member;
    } const items[] = {
        {L"Anreise:", "TravelDate"}, {L"Reisedauer:", "Duration"}, {L"Abflughafen:", "DepartureAirport"}};
    for (const auto& item : items) {
        // Travel type 653 shows no departure airport here, just as both column painters leave out
        // its flight times.
        if (std::string(item.member) == "DepartureAirport" && input.context->travelType == L"653")
            continue;
        x += write(item.label, normal) + 6;
        const CString value = Answer::JsonText(first, item.member);
        // A missing value leaves its label standing and takes only the gap of 20 pixels.
        x += value.IsEmpty() ? 20 : write(value, bold) + 20;
    }
    x += write(L"Leistung:", normal) + 6;
    const CString roomBit = Answer::JsonText(first, "RoomBit");
    CString service = roomBit.IsEmpty() ? CString() : CRoomBit::GetShortText(static_cast<DWORD>(ToInt(roomBit)));
    service += L" / ";
    const CString boardBit = Answer::JsonText(first, "BoardBit");
    if (!boardBit.IsEmpty()) {
        CBoardBit board;
        board.m_nValue = ToInt(boardBit);
        service += board.GetLongText(input.context->market);
    }
    x += write(service, bold) + 10;
    if (input.transferIcon) {
        x += 10;
        x += write(L"Transfer:", normal) + 6;
        if (x < right)
            dc.DrawBitmap(m_transfer, x, band.y + (band.height - 8) / 2 - 4, true);
        // 8 pixels for the square and 10 for the gap after it.
        x += 18;
    }
    if (input.operatorSetBits != 0) {
        x += 10;
        x += write(L"Aktive VA-Sets:", normal) + 6;
        CString sets;
        for (int set = 1; set <= 3; ++set) {
            // Bit 0 stands for set 1, bit 1 for set 2, bit 2 for set 3: the value 5 gives "VA1 +
            // VA3".
            if ((input.operatorSetBits & (1 << (set - 1))) == 0)
                continue;
            if (!sets.IsEmpty())
                sets += L" + ";
            sets.AppendFormat(L"VA%d", set);
        }
        x += write(sets, bold) + 5;
    }
    return x;
}

// Steps down by the headline, the product block, the height of each category and the flight block.
// Any change to these steps has to be made in DrawColumn as well, or the labels no longer stand
// beside their values.
void CProductComparisonPainter::DrawLabelColumn(wxDC& dc, const wxRect& rect, const SComparisonPaintInput& input) const
{
    const SComparisonMetrics& m = input.answer->Metrics();
    Fill(dc, rect, kLabelColumn);
    dc.SetFont(input.fonts->Font(EComparisonFont::Bold));
    dc.SetTextForeground(Colour(kText));
    const int right = rect.GetRight() + 1;
    int y = rect.y + m.headlineHeight;
    HorizontalLine(dc, rect.x, right, y);
    CString offers;
    offers.Format(L"Angebote (%d)", input.answer->ProductCount());
    dc.DrawText(ToWx(offers), rect.x + m.margin, y + m.margin);
    y += m.productBlockHeight;
    HorizontalLine(dc, rect.x, right, y);
    const Json::Value& categories = input.answer->Categories();
    if (categories.isArray()) {
        for (const Json::Value& category : categories) {
            // The same test as in DrawColumn: a category left out on one side only would shift all
            // rows below it.
            if (!category.isObject() || !category.isMember("KatName"))
                continue;
            dc.DrawText(ToWx(Answer::JsonText(category, "KatName")), rect.x + m.margin, y + m.margin);
            y += JsonIntOr(category, "height");
            HorizontalLine(dc, rect.x, right, y);
        }
    }
    if (input.context->travelType != L"653") {
        dc.DrawText(L"Flugzeiten", rect.x + m.margin, y + m.margin);
        y += m.flightBlockHeight;
        HorizontalLine(dc, rect.x, right, y);
    }
    dc.SetPen(wxPen(Colour(kHeaderLine)));
    dc.DrawLine(right - 1, rect.y, right - 1, rect.GetBottom() + 1);
}

// The product is not const because the rectangle of the room line is written into it.
void CProductComparisonPainter::DrawColumn(wxDC& dc, const wxRect& rect, COLORREF columnColour, COLORREF headlineColour,
    COLORREF headlineText, Json::Value& product, const SComparisonPaintInput& input) const
{
    const SComparisonMetrics& m = input.answer->Metrics();
    const SComparisonContext& context = *input.context;
    const CComparisonFonts& fonts = *input.fonts;
    Fill(dc, rect, columnColour);
    const int left = rect.x;
    const int right = rect.GetRight() + 1;
    int y = rect.y;
    dc.SetTextForeground(Colour(kText));
    // A product without a tour operator gets no head; y then stays at the top of the column and
    // the traits begin there.
    if (product.isMember("TourOperator")) {
        dc.SetFont(fonts.Font(EComparisonFont::Bold));
        const wxRect headline(left, rect.y, rect.width, m.headlineHeight);
        Fill(dc, headline, headlineColour);
        dc.SetTextForeground(Colour(headlineText));
        dc.DrawLabel(ToWx(Answer::JsonText(product, "OfferHeadline")), headline, wxALIGN_CENTER);
        dc.SetTextForeground(Colour(kText));
        HorizontalLine(dc, left, right, rect.y + m.headlineHeight);

        const int textLeft = left + m.margin;
        y = rect.y + m.headlineHeight + m.margin;
        const CString code = CProductComparisonRequest::OperatorCode(Answer::JsonText(product, "TourOperator"));
        // Without a lookup function in the context the bare operator code is shown.
        const CString name = context.operatorName ? context.operatorName(code) : code;
        dc.DrawText(ToWx(name), textLeft, y);
        y += dc.GetTextExtent(ToWx(name)).y + 6;

        dc.SetFont(fonts.Font(EComparisonFont::Underlined));
        const CString room = Answer::RoomLine(product, context.market);
        const wxSize roomSize = dc.GetTextExtent(ToWx(room));
        dc.DrawText(ToWx(room), textLeft, y);
        // Stores the rectangle of the underlined room line in the coordinates of this context,
        // renewed with every paint because the columns can move. An empty line gets a width of 0,
        // with X1 equal to X2.
        product["LCodeX1"] = textLeft;
        product["LCodeY1"] = y;
        product["LCodeX2"] = textLeft + (room.IsEmpty() ? 0 : roomSize.x);
        product["LCodeY2"] = y + roomSize.y;
        y += m.lineHeight;

        dc.SetFont(fonts.Font(EComparisonFont::Normal));
        CString text;
        // A missing text takes no line, so the prices below it move up.
        if (Answer::GetJsonText(product, "ProductCode_DISPLAY", text)) {
            dc.DrawText(ToWx(text), textLeft, y);
            y += m.lineHeight;
        }
        dc.SetFont(fonts.Font(EComparisonFont::Bold));
        if (Answer::GetJsonText(product, "Price", text)) {
            dc.DrawText(ToWx(text), textLeft, y);
            y += dc.GetTextExtent(ToWx(text)).y;
        }
        if (Answer::GetJsonText(product, "TotalPrice", text)) {
            const int status = JsonIntOr(product, "VakanzStatus");
            const COLORREF colours[] = {kText, kAvailable, kBookedOut, kOnRequest};
            // The status serves as an index into the colours, so the range check must match their
            // number: 2 gives kBookedOut, while 7 or -1 fall back to the plain text colour.
            dc.SetTextForeground(Colour(status >= 0 && status <= 3 ? colours[status] : kText));
            dc.DrawText(ToWx(text), textLeft, y + 4);
            dc.SetTextForeground(Colour(kText));
        }
        dc.SetFont(fonts.Font(EComparisonFont::Normal));
        // Goes to the fixed end of the product block, however many lines were written above, so
        // that the traits start level in all columns with a head.
        y = rect.y + m.headlineHeight + m.productBlockHeight;
        HorizontalLine(dc, left, right, y);
    }

    // On a product without this member, operator[] adds a null one; isObject is then false and
    // each category shows "k.A.".
    const Json::Value& traits = product["ProductTraits"];
    const Json::Value& categories = input.answer->Categories();
    if (categories.isArray()) {
        for (const Json::Value& category : categories) {
            if (!category.isObject() || !category.isMember("KatName"))
                continue;
            const std::string name = JsonStringOr(category, "KatName");
            const int height = JsonIntOr(category, "height");
            if (traits.isObject() && traits.isMember(name)) {
                const Json::Value& own = traits[name];
                std::vector<std::string> subs;
                // The lines come from the answer, not from this product, so the same trait stands
                // at the same height in each column.
                input.answer->GetSubCategories(subs, name);
                int line = y + m.margin;
                for (std::size_t k = 0; k < subs.size(); ++k) {
                    const CString subName(Utf8ToWide(subs[k]));
                    // A new group is set off by 5 pixels, except at the very top of the category.
                    if (k > 0 && Answer::StartsTraitGroup(subName))
                        line += 5;
                    CString text;
                    if (Answer::GetJsonText(own, subs[k].c_str(), text)) {
                        const bool freeText = subName.Find(L"Freitext") >= 0;
                        dc.SetTextForeground(Colour(freeText && input.freeTextRed ? kFreeTextRed : kText));
                        dc.DrawText(ToWx(text), left + m.margin, line);
                        dc.SetTextForeground(Colour(kText));
                    }
                    // Moves on even when the product lacks this trait; the empty line keeps the
                    // later ones level with the other columns.
                    line += m.lineHeight;
                }
            } else {
                dc.SetFont(fonts.Font(EComparisonFont::Small));
                dc.SetTextForeground(Colour(kAlternativeHeadlineText));
                dc.DrawLabel(L"k.A.", wxRect(left + m.margin, y, std::max(rect.width - m.margin, 1), height),
                    wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
                dc.SetTextForeground(Colour(kText));
                // The next category writes its traits without choosing a font, so the normal one
                // has to be back by then.
                dc.SetFont(fonts.Font(EComparisonFont::Normal));
            }
            // Adds the height of the category, not of the lines written, which keeps the rule
            // level with the one in the label column.
            y += height;
            HorizontalLine(dc, left, right, y);
        }
    }
    if (context.travelType != L"653") {
        CString flights;
        if (Answer::GetJsonText(product, "FlightTimes", flights))
            dc.DrawText(ToWx(flights), left + m.margin, y + m.margin);
        y += m.flightBlockHeight;
        HorizontalLine(dc, left, right, y);
    }
}

// The icon positions come from the input, not from the marks this paint has just computed. An x of
// 0 means that the slot has no icon.
void CProductComparisonPainter::DrawStatusIcons(wxDC& dc, const SComparisonPaintInput& input) const
{
    for (int slot = 0; slot < Answer::kMaxColumns; ++slot) {
        const int x = input.statusIconX[static_cast<std::size_t>(slot)];
        const Json::Value* product = input.answer->Product(input.answer->ProductOfSlot(slot));
        if (x == 0 || product == nullptr)
            continue;
        // Only zero or not zero counts here: the statuses 1, 2 and 3 share one picture, unlike the
        // colours of the total price.
        dc.DrawBitmap(StatusIcon(JsonIntOr(*product, "VakanzStatus") != 0), x, input.statusIconY, false);
    }
}
