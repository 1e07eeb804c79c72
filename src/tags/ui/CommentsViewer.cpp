/*
 * Shows one hotel's comments as a scrolled list that it paints itself, fed by messages from the
 * comments manager. OnManagerMessage takes an answer, replaces the list or records a failure, and
 * asks for a repaint. MeasureAll works out the item heights for the current width, and scrolling,
 * hit testing and painting all build on them, so it has to run first whenever the comments or the
 * width change. m_scrollPos is the content pixel shown at the top edge of the window: items are
 * walked from -m_scrollPos downwards. Until a load is answered, a timer started by UpdateView
 * turns the busy picture.
 */
#include "tags/ui/CommentsViewer.h"

#include <algorithm>

#include <wx/control.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "common/AppStrings.h"
#include "tags/TagsStringIds.h"
#include "platform/MessagePayload.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ResourceImage.h"
#include "tags/CommentRequestFailure.h"
#include "tags/HotelcommentsManager.h"
#include "tags/ui/CommentIcons.h"
#include "tags/ui/CommentMessageBox.h"

namespace {

constexpr int kBusyTimerId = 1;
const wxColour kSeparator(128, 128, 128);

// The lines of a text broken at word boundaries to fit `width` (a word wider than the width is
// broken between characters); a line break of the text always starts a new line.
std::vector<wxString> WrapLines(wxDC& dc, const wxString& text, int width)
{
    std::vector<wxString> lines;
    wxString paragraph;
    const auto wrapParagraph = [&](const wxString& words) {
        wxString line;
        std::size_t start = 0;
        // The <= lets an empty paragraph run once with an empty word, so blank lines of the text
        // survive as empty lines. It also keeps a trailing space, which ends in one more empty
        // word.
        while (start <= words.length()) {
            std::size_t end = words.find(' ', start);
            if (end == wxString::npos)
                end = words.length();
            wxString word = words.substr(start, end - start);
            // Runs of spaces inside a line are kept, because each gives an empty word that is
            // joined with a space. Spaces at the start of a line vanish, as an empty line takes
            // the word alone.
            const wxString candidate = line.empty() ? word : line + " " + word;
            if (dc.GetTextExtent(candidate).x <= width) {
                line = candidate;
            } else {
                if (!line.empty())
                    lines.push_back(line);
                // With room for ten equally wide characters, "see abcdefghijklm" gives "see", then
                // "abcdefghij", and "klm" stays as the open line that the next word may join.
                line.clear();
                // A word wider than the line: as many characters as fit, then the rest.
                while (dc.GetTextExtent(word).x > width && word.length() > 1) {
                    // Starts at one character even if that is already too wide: each round then
                    // shortens the word, and the loop ends however narrow the window is.
                    std::size_t fit = 1;
                    while (fit < word.length() && dc.GetTextExtent(word.substr(0, fit + 1)).x <= width)
                        ++fit;
                    lines.push_back(word.substr(0, fit));
                    word = word.substr(fit);
                }
                line = word;
            }
            start = end + 1;
        }
        // The open line is pushed even when empty, so each paragraph yields at least one line and
        // an empty message still has the height of one.
        lines.push_back(line);
    };
    for (const wxUniChar c : text) {
        // Makes "\r\n" count as one break; a '\r' on its own disappears without breaking the line.
        if (c == '\r')
            continue;
        if (c == '\n') {
            wrapParagraph(paragraph);
            paragraph.clear();
        } else {
            paragraph += c;
        }
    }
    // The text after the last '\n' has no break to flush it. "a\n" therefore gives two lines, "a"
    // and an empty one.
    wrapParagraph(paragraph);
    return lines;
}

// The item layout's measures in the list's fonts.
class CDcCommentMeasure : public ICommentTextMeasure
{
public:
    // Holds the dc by reference, so the dc must outlive this object, and leaves the font it last
    // selected in that dc.
    CDcCommentMeasure(wxDC& dc, const wxFont& author, const wxFont& message, const wxFont& timestamp)
        : m_dc(dc)
        , m_author(author)
        , m_message(message)
        , m_timestamp(timestamp)
    { }

    int LineHeight(EFont font, const std::wstring&) override
    {
        m_dc.SetFont(FontOf(font));
        return m_dc.GetCharHeight();
    }
    int WrappedHeight(EFont font, const std::wstring& text, int width) override
    {
        // WrapLines measures with whatever font the dc holds, so the font has to be selected
        // first. DrawItem wraps with the same function at right - left - 4; the width passed in
        // here must match that, or the reserved height and the painted lines differ.
        m_dc.SetFont(FontOf(font));
        return m_dc.GetCharHeight() * static_cast<int>(WrapLines(m_dc, wxString(text), width).size());
    }

private:
    const wxFont& FontOf(EFont font) const
    {
        switch (font) {
        case EFont::Author:
            return m_author;
        case EFont::Message:
            return m_message;
        case EFont::Timestamp:
            break;
        }
        return m_timestamp;
    }
    wxDC& m_dc;
    wxFont m_author;
    wxFont m_message;
    wxFont m_timestamp;
};

// A category that is neither of the two named ones gets the caption for the writer's own
// experience.
UINT CategoryCaptionId(int category)
{
    switch (category) {
    case CustomerReport:
        return IDS_COMMENT_CATEGORY_CUSTOMER_REPORT;
    case InfoTravel:
        return IDS_COMMENT_CATEGORY_INFO_TRAVEL;
    default:
        return IDS_COMMENT_CATEGORY_OWN_EXPERIENCE;
    }
}

}  // namespace

CCommentsViewer::CCommentsViewer(wxWindow* parent, wxWindowID id, CHotelcommentsManager& manager, std::uint32_t iff,
    const wxPoint& position, const wxSize& size)
    : wxWindow(parent, id, position, size, wxVSCROLL | wxALWAYS_SHOW_SB | wxBORDER_SIMPLE | wxWANTS_CHARS)
    , m_manager(manager)
    , m_iff(iff)
    , m_busyTimer(this, kBusyTimerId)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnManagerMessage(message, wParam, lParam); })
{
    // wxAutoBufferedPaintDC in OnPaint requires this style. It also means that no background is
    // erased beforehand, so OnPaint has to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const wxImage strip = LoadResourceImage("icons", "comment-busy.png");
    if (strip.IsOk() && strip.GetHeight() == BusyFrameSize) {
        // Takes whole frames only: a strip 620 pixels wide gives 12 frames and its last 20 pixels
        // are ignored. Without a usable strip the vector stays empty and the wait shows a blank
        // window.
        for (int x = 0; x + BusyFrameSize <= strip.GetWidth(); x += BusyFrameSize)
            m_busyFrames.emplace_back(strip.GetSubImage(wxRect(x, 0, BusyFrameSize, BusyFrameSize)), 32);
    }
    Bind(wxEVT_PAINT, &CCommentsViewer::OnPaint, this);
    Bind(wxEVT_SIZE, &CCommentsViewer::OnSize, this);
    for (const auto type :
        {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
            wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CCommentsViewer::OnScroll, this);
    // The wxWANTS_CHARS style given above lets the arrow keys arrive here instead of being used
    // for moving between the dialog's controls.
    Bind(wxEVT_KEY_DOWN, &CCommentsViewer::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &CCommentsViewer::OnMouseWheel, this);
    Bind(wxEVT_LEFT_DOWN, &CCommentsViewer::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CCommentsViewer::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CCommentsViewer::OnMotion, this);
    Bind(wxEVT_TIMER, &CCommentsViewer::OnBusyTimer, this, kBusyTimerId);
    Bind(wxEVT_SET_FOCUS, &CCommentsViewer::OnFocusChange, this);
    Bind(wxEVT_KILL_FOCUS, &CCommentsViewer::OnFocusChange, this);
    // OnMotion and the handling of the manager's answers use the tip without a null check, so it
    // must exist before the constructor ends.
    m_tip = std::make_unique<CSpotTip>(*this);
    UpdateScrollBar();
}

CCommentsViewer::~CCommentsViewer()
{
    // The timer sends its events to this window and the target's callback captures this, so both
    // are shut down before the members they use go away.
    m_busyTimer.Stop();
    m_target.Destroy();
}

void CCommentsViewer::UpdateView()
{
    // m_loaded is not set back once a load has been answered, not even after a failure, so from
    // then on this is a plain repaint and the busy picture does not return.
    if (!m_comments.empty() || m_loaded) {
        Refresh();
        return;
    }
    m_busyTimer.Stop();
    Refresh();
    m_busyTimer.Start(BusyPeriodMs);
}

// ---------------------------------------------------------------- the manager's answers

LRESULT CCommentsViewer::OnManagerMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COMMAND)
        return 0;
    switch (wParam) {
    case CHotelcommentsManager::CommentsChanged:
        // Set before TakeComments, which calls UpdateView if the list turns out empty; with the
        // flag still false that would start the busy picture again.
        m_loaded = true;
        m_failure.clear();
        TakeComments();
        break;
    case CHotelcommentsManager::NoComments:
        m_loaded = true;
        m_failure.clear();
        m_comments.clear();
        m_tip->Hide();
        StopBusy();
        UpdateScrollBar();
        Refresh();
        m_manager.ClearCommentCount(m_iff);
        break;
    case CHotelcommentsManager::RequestFailed:
        ShowFailure(CMessagePayload::Get<SCommentRequestFailure>(lParam));
        break;
    default:
        break;
    }
    return 0;
}

void CCommentsViewer::TakeComments()
{
    m_manager.GetComments(m_comments);
    // The spot under the pointer may show another comment now.
    m_tip->Hide();
    if (m_comments.empty()) {
        UpdateView();
        UpdateScrollBar();
        return;
    }
    StopBusy();
    // The list may have had the keyboard before its comments came: the mark goes to the newest
    // one then, so that Delete has a comment to ask about.
    m_focusItem = std::clamp(m_focusItem, 0, static_cast<int>(m_comments.size()) - 1);
    // The order matters: measuring sets m_contentHeight, which the scroll bar and the limits in
    // ScrollTo are taken from. Scrolling to the current position pulls it back when the list has
    // shrunk: at position 600 with a page of 300, content of 500 gives 200. Refresh is still
    // needed, as ScrollTo does nothing when the position stays the same.
    MeasureAll();
    UpdateScrollBar();
    ScrollTo(m_scrollPos);
    Refresh();
}

void CCommentsViewer::ShowFailure(const SCommentRequestFailure& failure)
{
    const wxString text = ToWx(CString(CommentFailureText(failure).c_str()));
    if (failure.request == SCommentRequestFailure::ERequest::Delete) {
        // The comment stays in the list; the agent learns why.
        CommentMessageBox(this,
            LoadAppText(IDS_COMMENT_DELETE_FAILED) + L"\n\n" + CString(CommentFailureText(failure).c_str()),
            wxOK | wxICON_EXCLAMATION);
        return;
    }
    // A failed load: its reason in place of the busy picture, which would turn for ever.
    m_loaded = true;
    // OnPaint looks at the comments first, so this text appears only while the list is empty;
    // comments already shown stay visible when a later load fails.
    m_failure = ToWx(LoadAppText(IDS_COMMENTS_LOAD_FAILED)) + "\n" + text;
    StopBusy();
    Refresh();
}

// ---------------------------------------------------------------- layout and scrolling

void CCommentsViewer::EnsureFonts()
{
    // The fonts are taken at first use, not in the constructor, so a font that the owner sets in
    // between still counts.
    if (m_normalFont.IsOk())
        return;
    m_normalFont = GetFont();
    m_boldFont = m_normalFont.Bold();
}

// Lays out each comment for the current client width and adds up the heights. The first item is
// flagged because its top margin differs and it has no separator line.
void CCommentsViewer::MeasureAll()
{
    EnsureFonts();
    wxClientDC dc(this);
    CDcCommentMeasure measure(dc, m_boldFont, m_normalFont, GetFont());
    const int width = GetClientSize().x;
    m_contentHeight = 0;
    for (std::size_t i = 0; i < m_comments.size(); ++i)
        m_contentHeight += m_comments[i].Measure(measure, width, i == 0).cy;
}

void CCommentsViewer::UpdateScrollBar()
{
    const int page = GetClientSize().y;
    // Always shown; GTK greys it while the content fits.
    SetScrollbar(wxVERTICAL, m_scrollPos, page, m_contentHeight, true);
}

void CCommentsViewer::ScrollTo(int position)
{
    const int page = GetClientSize().y;
    // The lower limit comes last on purpose: content of 200 in a page of 300 gives -100 here,
    // which the next step turns into 0. Callers may therefore pass positions beyond either end.
    position = std::min(position, m_contentHeight - page);
    position = std::max(position, 0);
    if (position == m_scrollPos)
        return;
    m_scrollPos = position;
    SetScrollPos(wxVERTICAL, m_scrollPos, true);
    Refresh();
}

void CCommentsViewer::ScrollLineSteps(int direction)
{
    ScrollTo(m_scrollPos + direction * LineStep);
}

// With heights 60 and 40 and a scroll position of 50, item 2 starts at -50 + 60 + 40 = 50. An
// index past the end gives the bottom edge of the last item.
int CCommentsViewer::ItemTop(int item) const
{
    int top = -m_scrollPos;
    for (int i = 0; i < item && i < static_cast<int>(m_comments.size()); ++i)
        top += m_comments[static_cast<std::size_t>(i)].GetHeight(i == 0);
    return top;
}

// Walks the items as OnPaint does, passing over those above the window and stopping at its bottom
// edge. *item is written only on a hit, so the caller has to give it a start value.
int CCommentsViewer::HitTestAt(const wxPoint& point, int* item) const
{
    const int bottom = GetClientSize().y;
    int top = -m_scrollPos;
    for (std::size_t i = 0; i < m_comments.size() && top < bottom; ++i) {
        const int height = m_comments[i].GetHeight(i == 0);
        if (top + height > 0) {
            const int hit = m_comments[i].HitTest(point.x, point.y, top, i == 0);
            if (hit >= 0) {
                if (item != nullptr)
                    *item = static_cast<int>(i);
                return hit;
            }
        }
        top += height;
    }
    return CHotelComment::NoHit;
}

void CCommentsViewer::MoveFocus(int step)
{
    if (m_comments.empty())
        return;
    const int last = static_cast<int>(m_comments.size()) - 1;
    // Without a mark, a step in either direction lands on the first item; at both ends the mark
    // stays where it is.
    m_focusItem = std::clamp(m_focusItem < 0 ? 0 : m_focusItem + step, 0, last);
    // Bring the item into view.
    const int top = ItemTop(m_focusItem) + m_scrollPos;
    const int height = m_comments[static_cast<std::size_t>(m_focusItem)].GetHeight(m_focusItem == 0);
    const int page = GetClientSize().y;
    // ItemTop gives client coordinates, so the scroll position was added back to compare within
    // the content. An item above the view is aligned at its top, one below at its bottom: top 500,
    // height 80, position 200 and page 300 scroll to 280.
    if (top < m_scrollPos)
        ScrollTo(top);
    else if (top + height > m_scrollPos + page)
        ScrollTo(top + height - page);
    Refresh();
}

void CCommentsViewer::StopBusy()
{
    m_busyTimer.Stop();
}

// ---------------------------------------------------------------- deleting

void CCommentsViewer::AskDelete(int item)
{
    // Also catches the mark of -1, when Delete is pressed before there is a comment to mark.
    if (item < 0 || item >= static_cast<int>(m_comments.size()))
        return;
    // The id is copied before the question: messages can be handled while the box is open, and a
    // new list would make the index mean another comment.
    const std::uint32_t id = m_comments[static_cast<std::size_t>(item)].GetId();
    if (CommentMessageBox(this, LoadAppText(IDS_COMMENT_DELETE_QUESTION), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) !=
        wxYES)
        return;
    m_manager.DeleteComment(id, m_iff, GetSafeHwnd());
}

// ---------------------------------------------------------------- painting

void CCommentsViewer::DrawItem(
    wxDC& dc, const CHotelComment& comment, const wxRect& rect, bool first, bool focused) const
{
    // The rows and icon positions below must agree with those CHotelComment uses for measuring and
    // hit testing; moving an icon only here would leave its click and tooltip area behind.
    const int m = CHotelComment::TopMargin(first);
    const int left = rect.x;
    // GetRight() is the last pixel inside the rectangle, so one is added to get the edge: x 0 and
    // width 300 give 300.
    const int right = rect.GetRight() + 1;
    if (!first) {
        dc.SetPen(wxPen(kSeparator));
        dc.DrawLine(left + 2, rect.y, right - 2, rect.y);
    }
    const CCommentIcons& icons = CCommentIcons::Instance();
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));

    // Row 1: author (one line, end ellipsis) and the delete mark.
    dc.SetFont(m_boldFont);
    const int authorHeight = std::max(dc.GetCharHeight(), CHotelComment::MinRowHeight);
    const int rowTop = rect.y + m;
    // Ellipsize measures with the bold font selected above. In an item 300 wide the name gets 278
    // pixels, from 2 to 280, and the waste bin starts at 282. The lower limit of 0 covers very
    // narrow windows.
    const wxString author =
        wxControl::Ellipsize(wxString(comment.GetAuthor()), dc, wxELLIPSIZE_END, std::max(right - 20 - (left + 2), 0));
    dc.DrawText(author, left + 2, rowTop + (authorHeight - dc.GetCharHeight()) / 2);
    icons.Draw(dc, CCommentIcons::Delete, right - 18, rowTop);

    // Row 2: category icon and the time, right-aligned.
    dc.SetFont(GetFont());
    const int timeTop = rowTop + authorHeight;
    const int timeHeight = std::max(dc.GetCharHeight(), CHotelComment::MinRowHeight);
    icons.Draw(dc, CCommentIcons::FirstCategory + comment.GetCategory(), left + 2, timeTop);
    const wxString time(comment.FormatTimestamp());
    dc.DrawText(time, right - 2 - dc.GetTextExtent(time).x, timeTop + (timeHeight - dc.GetCharHeight()) / 2);

    // The message, broken at word boundaries; texts are drawn as they are (no mnemonics).
    dc.SetFont(m_normalFont);
    int y = timeTop + timeHeight + 4;
    for (const wxString& line : WrapLines(dc, wxString(comment.GetMessage()), std::max(right - left - 4, 1))) {
        dc.DrawText(line, left + 2, y);
        y += dc.GetCharHeight();
    }
    if (focused) {
        dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT), 1, wxPENSTYLE_DOT));
        // Without the transparent brush the rectangle would be filled and cover the text just
        // drawn.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(left + 1, rect.y + 1, right - left - 2, rect.height - 2);
    }
}

void CCommentsViewer::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // A paint can come before anything was measured, for example during the first load, so the
    // fonts are made sure of here too.
    EnsureFonts();
    // The order decides what is shown: comments if there are some, then the failure or "none
    // found" text once loaded, and otherwise the busy picture.
    if (!m_comments.empty()) {
        int top = -m_scrollPos;
        for (std::size_t i = 0; i < m_comments.size() && top < client.y; ++i) {
            const int height = m_comments[i].GetHeight(i == 0);
            if (top + height > 0)
                DrawItem(dc, m_comments[i], wxRect(0, top, client.x, height), i == 0,
                    HasFocus() && static_cast<int>(i) == m_focusItem);
            top += height;
        }
        return;
    }
    if (m_loaded) {
        dc.SetFont(m_normalFont);
        dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        const wxString text = m_failure.empty() ? ToWx(LoadAppText(IDS_COMMENTS_NONE_FOUND)) : m_failure;
        dc.DrawLabel(text, wxRect(client), wxALIGN_CENTER);
        return;
    }
    if (!m_busyFrames.empty()) {
        const wxBitmap& frame = m_busyFrames[static_cast<std::size_t>(m_busyFrame) % m_busyFrames.size()];
        dc.DrawBitmap(frame, (client.x - BusyFrameSize) / 2, (client.y - BusyFrameSize) / 2, true);
    }
}

// ---------------------------------------------------------------- events

void CCommentsViewer::OnSize(wxSizeEvent& event)
{
    // A new width breaks the messages differently and so changes the heights; the scroll bar and
    // the position limit below need the new total.
    if (!m_comments.empty())
        MeasureAll();
    UpdateScrollBar();
    ScrollTo(m_scrollPos);
    Refresh();
    event.Skip();
}

void CCommentsViewer::OnScroll(wxScrollWinEvent& event)
{
    const int page = GetClientSize().y;
    // Compared with a chain of ifs because wx event types are run-time values, which a switch
    // cannot use as case labels.
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP)
        ScrollLineSteps(-1);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        ScrollLineSteps(1);
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        ScrollTo(m_scrollPos - page);
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        ScrollTo(m_scrollPos + page);
    else if (type == wxEVT_SCROLLWIN_TOP)
        ScrollTo(0);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        ScrollTo(m_contentHeight);
    else
        ScrollTo(event.GetPosition());
    // Sets the thumb to the position really taken, even where ScrollTo found nothing to change and
    // returned early.
    UpdateScrollBar();
}

// The paging keys and Ctrl with an arrow move the view and leave the focus mark alone. Handled
// keys are not skipped, so they go no further.
void CCommentsViewer::OnKeyDown(wxKeyEvent& event)
{
    const bool control = event.ControlDown();
    switch (event.GetKeyCode()) {
    case WXK_PAGEUP:
        ScrollTo(m_scrollPos - GetClientSize().y);
        break;
    case WXK_PAGEDOWN:
        ScrollTo(m_scrollPos + GetClientSize().y);
        break;
    case WXK_UP:
        if (control)
            ScrollLineSteps(-1);
        else
            MoveFocus(-1);
        break;
    case WXK_DOWN:
        if (control)
            ScrollLineSteps(1);
        else
            MoveFocus(1);
        break;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        AskDelete(m_focusItem);
        break;
    default:
        // Tab, Enter and Escape belong to the dialog.
        event.Skip();
        return;
    }
    UpdateScrollBar();
}

void CCommentsViewer::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelRotation() == 0) {
        event.Skip();
        return;
    }
    // Only the sign of the rotation counts: 120 moves the view 12 pixels towards the top, -120 as
    // far down.
    ScrollLineSteps(event.GetWheelRotation() > 0 ? -1 : 1);
    UpdateScrollBar();
}

void CCommentsViewer::OnLeftDown(wxMouseEvent& event)
{
    // Takes the keyboard so that the arrow keys and Delete work after a click anywhere in the
    // list.
    if (!HasFocus())
        SetFocus();
    event.Skip();
}

void CCommentsViewer::OnLeftUp(wxMouseEvent& event)
{
    int item = -1;
    if (HitTestAt(event.GetPosition(), &item) == CHotelComment::DeleteHit) {
        // The mark moves along with the click, so if the question is declined, a following Delete
        // key means the same comment.
        m_focusItem = item;
        AskDelete(item);
    }
    event.Skip();
}

wxString CCommentsViewer::TooltipAt(const wxPoint& point) const
{
    const int hit = HitTestAt(point);
    // Has to be tested first: the remaining codes from 0 up are categories, and CategoryCaptionId
    // would give the delete mark a category's caption.
    if (hit == CHotelComment::DeleteHit)
        return ToWx(LoadAppText(IDS_COMMENT_DELETE_TIP));
    if (hit >= 0)
        return ToWx(LoadAppText(CategoryCaptionId(hit)));
    return {};
}

void CCommentsViewer::OnMotion(wxMouseEvent& event)
{
    m_tip->Set(TooltipAt(event.GetPosition()));
    event.Skip();
}

void CCommentsViewer::OnBusyTimer(wxTimerEvent&)
{
    // The timer is stopped while the frame is painted and restarted at the end, so slow painting
    // cannot let ticks pile up. It stays stopped once comments or a load answer are there.
    m_busyTimer.Stop();
    if (!m_comments.empty() || m_loaded)
        return;
    const wxSize client = GetClientSize();
    // The same centred square that OnPaint draws into, at (125, 75) for a client area of 300 x
    // 200. Update paints the current frame at once, before the index moves on to the next and from
    // the last back to 0.
    RefreshRect(wxRect((client.x - BusyFrameSize) / 2, (client.y - BusyFrameSize) / 2, BusyFrameSize, BusyFrameSize));
    Update();
    if (!m_busyFrames.empty())
        m_busyFrame = (m_busyFrame + 1) % static_cast<int>(m_busyFrames.size());
    m_busyTimer.Start(BusyPeriodMs);
}

void CCommentsViewer::OnFocusChange(wxFocusEvent& event)
{
    if (m_focusItem < 0 && !m_comments.empty())
        m_focusItem = 0;
    // OnPaint draws the mark only while the window has the focus, so both gaining and losing it
    // need a repaint.
    Refresh();
    event.Skip();
}
