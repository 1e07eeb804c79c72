/*
 * Adds pictures on top of cells the grid has already painted, and puts the same pictures into
 * words for tooltips and screen readers. Drawing, tooltips and spoken words share one helper that
 * maps a tag column to its store and feature switch, so they agree on which tag columns are
 * active. Tags and comment counts come from HotelGridTags(), looked up by the hotel number in the
 * row's key column; where it has no icon to draw, a simple sign is drawn here instead. One tooltip
 * text is remembered between calls, so ClearCache belongs after each change of the rows.
 */
#include "grids/ui/HotelGridPainter.h"

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <algorithm>
#include <cwchar>
#include <vector>

#include "common/AppStrings.h"
#include "grids/GridsStringIds.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "application/GridsContext.h"
#include "grids/ui/GridAppContext.h"
#include "grids/HotelColumns.h"
#include "grids/ui/HotelGridTags.h"
#include "grids/ui/StdGrid.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr DWORD kFeature0RatingSmiley = 0x8000000;
constexpr DWORD kFeature1Comments = 0x20000;
constexpr DWORD kFeature1AgencyTags = 0x800000;
constexpr int kLastRatingDrawn = 69;
// Index of the last entry in kFaces; both must change together, because DrawPicture uses an index
// up to this value without a further check.
constexpr int kLastSmiley = 5;

// Which store paints column 3 or 4, and whether its feature is on.
bool TagStoreOfColumn(const IGridsContext& context, int col, EHotelTagStore& store)
{
    // The store is written only when the result is true; callers leave it uninitialised and must
    // not read it after false.
    if (col == HotelCol::HotelTags && (GridApp::FeatureWord1(context) & Feature1::HotelTags) != 0) {
        store = EHotelTagStore::Hotel;
        return true;
    }
    if (col == HotelCol::AgencyTags && (GridApp::FeatureWord1(context) & kFeature1AgencyTags) != 0) {
        store = EHotelTagStore::Agency;
        return true;
    }
    return false;
}

// The faces from unhappy red to broad grin: fill colour, mouth curve (-2 sad .. 3 grin).
struct SFace
{
    COLORREF fill;
    // The bend is capped at 2 pixels, so 3 differs from 2 by a second mouth line and not by a
    // steeper curve.
    int mouth;
};
constexpr SFace kFaces[] = {
    {RGB(230, 40, 40), -2},
    {RGB(160, 160, 160), -1},
    {RGB(170, 170, 170), 0},
    {RGB(250, 235, 150), 0},
    {RGB(255, 215, 0), 2},
    {RGB(255, 200, 0), 3},
};

void DrawFace(wxDC& dc, const SFace& face, int x, int y)
{
    dc.SetPen(wxPen(wxColour(90, 70, 20)));
    dc.SetBrush(wxBrush(ToWxColour(face.fill)));
    dc.DrawEllipse(x, y, CHotelGridPainter::kPictureSize, CHotelGridPainter::kPictureSize);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(x + 4, y + 4, 2, 2);
    dc.DrawRectangle(x + 8, y + 4, 2, 2);
    const int mouthY = y + 9;
    // A neutral mouth is one straight line and needs none of the bend below.
    if (face.mouth == 0) {
        dc.DrawLine(x + 4, mouthY, x + 10, mouthY);
        return;
    }
    // A bent line: the corners up for a smile, down for a frown.
    const int bend = face.mouth > 0 ? -std::min(face.mouth, 2) : std::min(-face.mouth, 2);
    // y grows downwards, so a negative bend lifts the corners: mouth 3 gives bend -2 with corners
    // at y + 7 and the middle at y + 9, while mouth -1 puts the corners at y + 10.
    dc.DrawLine(x + 3, mouthY + bend, x + 5, mouthY);
    dc.DrawLine(x + 5, mouthY, x + 9, mouthY);
    dc.DrawLine(x + 9, mouthY, x + 11, mouthY + bend);
    if (face.mouth >= 3)
        dc.DrawLine(x + 5, mouthY + 1, x + 9, mouthY + 1);
}

// A tag's icon: a rounded square in a colour of its own with the first letter of its text.
void DrawTagIcon(wxDC& dc, DWORD tag, const CString& text, int x, int y)
{
    static constexpr COLORREF kTagColours[] = {
        RGB(52, 120, 200), RGB(40, 160, 90), RGB(210, 120, 30), RGB(150, 70, 180), RGB(200, 60, 80), RGB(30, 150, 160)};
    // The tag number alone picks the colour, so a tag looks the same in each row: tag 14 gives 14
    // % 6 = 2, the orange. Tags six apart share a colour and differ only by their letter.
    const COLORREF fill = kTagColours[tag % std::size(kTagColours)];
    dc.SetPen(wxPen(ToWxColour(fill)));
    dc.SetBrush(wxBrush(ToWxColour(fill)));
    dc.DrawRoundedRectangle(x, y, CHotelGridPainter::kTagIconSize, CHotelGridPainter::kTagIconSize, 3);
    // A tag without text still gets a visible sign, the question mark.
    const wxString letter = text.IsEmpty() ? wxString("?") : ToWx(text).Left(1).Upper();
    wxFont font = dc.GetFont();
    font.SetPointSize(7);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(font);
    dc.SetTextForeground(*wxWHITE);
    const wxSize extent = dc.GetTextExtent(letter);
    // Centres the letter by its measured size: one 6 pixels wide starts 5 pixels in, (16 - 6) / 2.
    dc.DrawText(letter, x + (CHotelGridPainter::kTagIconSize - extent.x) / 2,
        y + (CHotelGridPainter::kTagIconSize - extent.y) / 2);
}

// The corner mark of the frame round a hotel's tag icons: a white plus on red whose lower left
// edge fades out, as red, white, half red (alpha 127) and transparent pixels, rows from the top.
wxBitmap TagFrameMark()
{
    // Five chars per row: four pixels and the terminating zero of the literal.
    static const char kRows[4][5] = {"RRWR", "RWWW", "hRWR", "thRR"};
    wxImage mark(4, 4);
    // A new wxImage has no alpha channel; SetAlpha below needs this one.
    mark.InitAlpha();
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const char pixel = kRows[row][col];
            const unsigned char other = pixel == 'W' ? 255 : 0;
            // The half-red pixel keeps full red here and gets its fading from the alpha value
            // alone.
            mark.SetRGB(col, row, pixel == 't' ? 0 : 255, other, other);
            mark.SetAlpha(col, row, pixel == 't' ? 0 : (pixel == 'h' ? 127 : 255));
        }
    }
    return wxBitmap(mark, 32);
}

}  // namespace

// With x = 10 and three icons the frame is 52 pixels wide, from 10 to 61. Its left strip lies in
// the pixel column before the first icon, and its top strip one pixel above the icons.
void CHotelGridPainter::DrawTagFrame(wxDC& dc, int x, int y, int count)
{
    if (count <= 0)
        return;
    // Right and lower edges exclusive: x + 17 * count + 1 and y + 15.
    const wxRect frame(x, y - 1, kTagIconStep * count + 1, 16);
    // Four one-pixel strips, as a frame of whole pixels: a drawn outline would be smoothed at
    // its corners.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 0, 0)));
    dc.DrawRectangle(frame.x, frame.y, frame.width, 1);
    // GetBottom and GetRight name the last pixel inside the rectangle, so these strips stay within
    // the frame.
    dc.DrawRectangle(frame.x, frame.GetBottom(), frame.width, 1);
    dc.DrawRectangle(frame.x, frame.y, 1, frame.height);
    dc.DrawRectangle(frame.GetRight(), frame.y, 1, frame.height);
    // Built at the first call and reused afterwards, since the mark is the same for each frame.
    static const wxBitmap mark = TagFrameMark();
    // The mark is 4 pixels wide and starts 5 before the exclusive right edge, which leaves the
    // last column to the right strip: for a frame from 10 to 61 it covers 57 to 60.
    dc.DrawBitmap(mark, frame.GetRight() + 1 - 5, frame.y + 1, true);
}

namespace {

// The comment marker when the comments have no picture of their own: a speech bubble.
void DrawCommentIcon(wxDC& dc, int x, int y)
{
    dc.SetPen(wxPen(wxColour(150, 120, 0)));
    dc.SetBrush(wxBrush(wxColour(255, 230, 110)));
    dc.DrawRoundedRectangle(x + 1, y + 2, 14, 10, 2);
    // The tail starts one pixel above the lower edge of the bubble, so the two shapes join without
    // a gap.
    const wxPoint tail[] = {{x + 4, y + 11}, {x + 4, y + 15}, {x + 8, y + 11}};
    dc.DrawPolygon(3, tail);
    dc.SetPen(wxPen(wxColour(150, 120, 0)));
    dc.DrawLine(x + 4, y + 5, x + 12, y + 5);
    dc.DrawLine(x + 4, y + 8, x + 10, y + 8);
}

}  // namespace

// Keeps references to the grid and its context, so both must outlive the painter.
CHotelGridPainter::CHotelGridPainter(CStdGrid& grid)
    : m_grid(grid)
    , m_context(grid.Context())
{ }

CHotelGridPainter::~CHotelGridPainter() = default;

// Ten ratings share a face: 1 to 10 give 0, 11 to 20 give 1, and 51 to 69 give 5. Without the cap,
// 61 to 69 would give 6, which is the plus-minus picture of the header.
int CHotelGridPainter::SmileyIndexOf(int rating)
{
    if (rating < 1 || rating > kLastRatingDrawn)
        return -1;
    return std::min((rating - 1) / 10, kLastSmiley);
}

int CHotelGridPainter::TagIconsThatFit(int cellWidth)
{
    // The two pixels taken off leave room for the frame's left and right strips: width 53 holds 51
    // / 17 = 3 icons, width 52 only 2.
    return std::max((cellWidth - 2) / kTagIconStep, 0);
}

// An index outside 0 to 7 draws nothing.
void CHotelGridPainter::DrawPicture(wxDC& dc, int index, int x, int y)
{
    if (index >= 0 && index <= kLastSmiley) {
        DrawFace(dc, kFaces[index], x, y);
        return;
    }
    dc.SetPen(wxPen(wxColour(60, 60, 60), 2));
    if (index == kHeaderPlusMinus) {
        dc.DrawLine(x + 2, y + 4, x + 11, y + 4);
        dc.DrawLine(x + 6, y, x + 6, y + 8);
        dc.DrawLine(x + 2, y + 11, x + 11, y + 11);
    } else if (index == kHeaderAsterisk) {
        dc.DrawLine(x + 6, y + 1, x + 6, y + 12);
        dc.DrawLine(x + 1, y + 4, x + 11, y + 9);
        dc.DrawLine(x + 1, y + 9, x + 11, y + 4);
    }
}

void CHotelGridPainter::DrawCell(wxDC& dc, int row, int col, const wxRect& rect)
{
    if (row == 0) {
        const int picture = col == HotelCol::Smiley ? kHeaderPlusMinus : col == HotelCol::Stars ? kHeaderAsterisk : -1;
        if (picture >= 0)
            DrawPicture(dc, picture, rect.x + 1 + (rect.width - 2) / 2 - 5, rect.y + rect.height / 2 - 5);
        return;
    }
    // Data rows count from 1, so the row equal to the row count is still valid.
    if (row > m_grid.Model().GetRowCount())
        return;
    switch (col) {
    case HotelCol::Name: {
        const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
        // The switch is tested first, so the comment count is not asked for while the feature is
        // off.
        if ((GridApp::FeatureWord1(m_context) & kFeature1Comments) != 0 && HotelGridTags().GetCommentCount(iff) != 0) {
            // In a cell from 100 to 179 the icon starts at 159. TooltipAt computes its hot area
            // from the same constant, so icon and tooltip move together.
            const int x = rect.GetRight() + 1 - kCommentIconLeft;
            if (!HotelGridTags().DrawCommentIcon(dc, x, rect.y))
                DrawCommentIcon(dc, x, rect.y);
        }
        break;
    }
    case HotelCol::HotelTags:
    case HotelCol::AgencyTags:
        DrawTagIcons(dc, row, col, rect);
        break;
    case HotelCol::Smiley: {
        // The smiley column holds only the picture; the value comes from the separate rating
        // column of the same row.
        const int smiley = SmileyIndexOf(CellToInt(m_grid.Model().GetValue(row, HotelCol::Rating)));
        if (smiley >= 0 && (GridApp::FeatureWord0(m_context) & kFeature0RatingSmiley) != 0)
            DrawPicture(dc, smiley, rect.x + 1 + (rect.width - 2) / 2 - 6, rect.y + rect.height / 2 - 7);
        break;
    }
    default:
        break;
    }
}

void CHotelGridPainter::DrawTagIcons(wxDC& dc, int row, int col, const wxRect& rect) const
{
    EHotelTagStore store;
    if (!TagStoreOfColumn(m_context, col, store))
        return;
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    const std::vector<DWORD> tags = HotelGridTags().GetObjectTags(store, iff);
    if (tags.empty())
        return;
    const int fit = TagIconsThatFit(rect.width);
    // In a cell too narrow for one icon this is 0: the loop draws nothing and DrawTagFrame returns
    // at once.
    const int shown = std::min(static_cast<int>(tags.size()), fit);
    const ISearchTagStore& texts = HotelGridTags().Store(store);
    for (int i = 0; i < shown; ++i) {
        // Starts one pixel in, because the frame's left strip takes the first column.
        const int x = rect.x + 1 + i * kTagIconStep;
        if (!HotelGridTags().DrawTagIcon(dc, store, tags[i], x, rect.y))
            DrawTagIcon(dc, tags[i], texts.GetTagText(tags[i]), x, rect.y);
    }
    // Comes after the icons so that the corner mark lies on top of the last one. Five tags in a
    // cell 53 wide show three icons inside a frame.
    if (static_cast<int>(tags.size()) > fit)
        DrawTagFrame(dc, rect.x, rect.y, shown);
}

// The result tells whether the column has pictures at all, the words what this row shows; true
// with empty words is therefore a normal answer.
bool CHotelGridPainter::SpokenPictures(int row, int col, CString& words) const
{
    words.Empty();
    EHotelTagStore store;
    const bool tags =
        (col == HotelCol::HotelTags || col == HotelCol::AgencyTags) && TagStoreOfColumn(m_context, col, store);
    const bool smiley = col == HotelCol::Smiley && (GridApp::FeatureWord0(m_context) & kFeature0RatingSmiley) != 0;
    if (!tags && !smiley)
        return false;
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return true;
    if (smiley) {
        const int rating = CellToInt(m_grid.Model().GetValue(row, HotelCol::Rating));
        // A rating that draws no smiley is not spoken either, so the words match the screen.
        if (SmileyIndexOf(rating) >= 0)
            words.Format(L"%s %d", LoadAppText(IDS_INFO_TAB_RATING).GetString(), rating);
        return true;
    }
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    // Names all tags of the hotel, also those whose icons do not fit into the cell.
    for (DWORD tag : HotelGridTags().GetObjectTags(store, iff)) {
        CString name = HotelGridTags().Store(store).GetTagText(tag);
        if (name.IsEmpty())
            name = LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN);
        words += words.IsEmpty() ? name : CString(L", ") + name;
    }
    return true;
}

// ---- tooltips ----------------------------------------------------------------------------------

CString CHotelGridPainter::TooltipAt(int row, int col, int cursorX) const
{
    if (row < 1 || row > m_grid.Model().GetRowCount())
        return {};
    const wxRect cell = m_grid.GetCellRectClient(row, col);
    const int iff = CellToInt(m_grid.Model().GetValue(row, HotelCol::Key));
    // The text is built only when column, hotel or tag differs from the remembered subject. The
    // column is part of the key because the tag field holds the comment count for the name column
    // and a tag number for the others.
    const auto cached = [&](DWORD tag, auto makeText) {
        if (m_tip.col != col || m_tip.iff != iff || m_tip.tag != tag)
            m_tip = {col, iff, tag, makeText()};
        return m_tip.text;
    };
    const auto tagText = [](EHotelTagStore store, DWORD tag) {
        CString text = HotelGridTags().Store(store).GetTagText(tag);
        return text.IsEmpty() ? LoadAppText(IDS_HOTELMENU_TAG_UNKNOWN) : text;
    };

    if (col == HotelCol::Name) {
        if ((GridApp::FeatureWord1(m_context) & kFeature1Comments) == 0)
            return {};
        const int right = cell.GetRight() + 1;
        // Left edge inclusive, right edge exclusive: in a cell from 100 to 179 the tooltip shows
        // for 159 to 175.
        if (cursorX < right - kCommentIconLeft || cursorX >= right - kCommentIconRight)
            return {};
        const int count = HotelGridTags().GetCommentCount(iff);
        if (count == 0)
            return {};
        // With the count as key, a changed number of comments builds a new text without
        // ClearCache.
        return cached(static_cast<DWORD>(count), [count] {
            CString text;
            if (count == 1)
                text = LoadAppText(IDS_HOTELGRID_ONE_COMMENT);
            else
                text.Format(LoadAppText(IDS_HOTELGRID_COMMENTS).GetString(), count);
            return text;
        });
    }
    EHotelTagStore store;
    if (!TagStoreOfColumn(m_context, col, store))
        return {};
    const std::vector<DWORD> tags = HotelGridTags().GetObjectTags(store, iff);
    if (store == EHotelTagStore::Agency) {
        // The agency-tags cell names its first tag wherever the cursor is.
        if (tags.empty())
            return {};
        return cached(tags.front(), [&] { return tagText(store, tags.front()); });
    }
    if (tags.empty())
        return cached(0, [] { return LoadAppText(IDS_HOTELGRID_TAGS_HINT); });
    // The hotel-tags cell names the tag whose icon is under the cursor.
    const int shown = std::min(static_cast<int>(tags.size()), TagIconsThatFit(cell.width));
    const int icon = (cursorX - cell.x) / kTagIconStep;
    // The left edge needs its own test because integer division rounds towards zero: 5 pixels left
    // of the cell would give icon 0. At 40 pixels inside, 40 / 17 = 2 names the third tag.
    if (cursorX < cell.x || icon >= shown)
        return {};
    const DWORD tag = tags[static_cast<std::size_t>(icon)];
    return cached(tag, [&] { return tagText(store, tag); });
}

void CHotelGridPainter::ClearCache()
{
    // Column 0 matches none of the columns that have tooltips, so the next one is built anew.
    m_tip = {};
}
