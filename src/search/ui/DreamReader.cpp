/*
 * Runs the one suggestion window of the program. Rows arrive either at once from the local lists
 * or later as a message from the name search, and both ways end in ShowRows, which fills the list
 * and lets Place size, show or hide the window. Mode and anchor have to be set before a fill,
 * because Place reads both. What the agent does in the list is kept as a selection mark and in
 * m_marks; the owner is told by a posted message and then fetches the row with GetSelectedText or
 * GetSelectedId.
 */
#include "search/ui/DreamReader.h"

#include <algorithm>

#include <wx/display.h>
#include <wx/sizer.h>

#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/DropDownPlacement.h"
#include "search/NameSearchAnswer.h"
#include "search/NameSearchChannel.h"
#include "search/SearchBarIds.h"
#include "search/ui/DreamReaderListCtrl.h"

namespace {

// Null before CreateInstance and after DestroyInstance; the static key questions test for that, so
// they may be asked at any time.
CDreamReader* g_instance = nullptr;

// Climbs the parent chain, and the window itself counts as within. A null window gives false, so a
// focus that is in none of the program's windows counts as outside.
bool IsWithin(const wxWindow* window, const wxWindow* ancestor)
{
    for (; window != nullptr; window = window->GetParent()) {
        if (window == ancestor)
            return true;
    }
    return false;
}

}  // namespace

// The frame has no parent that would delete it, so DestroyInstance has to. The message target's
// callback holds `this`, and the context is kept by reference and must outlive the window.
CDreamReader::CDreamReader(ISearchContext& context)
    : wxFrame(nullptr, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
          wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE | wxFRAME_TOOL_WINDOW)
    , m_context(context)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); })
{
    m_list = new CDreamReaderListCtrl(this, kListId);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);

    // The char hook sees a key press before the focused list does, which is how Enter and Escape
    // are taken away from the list.
    Bind(wxEVT_CHAR_HOOK, &CDreamReader::OnCharHook, this);
    m_list->Bind(wxEVT_LISTBOX, &CDreamReader::OnListSelected, this);
    m_list->Bind(wxEVT_LISTBOX_DCLICK, &CDreamReader::OnListActivated, this);
    m_list->Bind(wxEVT_KEY_UP, &CDreamReader::OnListKeyUp, this);
    m_list->Bind(wxEVT_KILL_FOCUS, &CDreamReader::OnListFocusLost, this);
    // Mouse events do not travel up to the parent window, so list and frame are both bound. Skip
    // lets the list go on to select the clicked row.
    auto onClicked = [this](wxMouseEvent& event) {
        m_marks.OnClicked();
        event.Skip();
    };
    m_list->Bind(wxEVT_LEFT_DOWN, onClicked);
    Bind(wxEVT_LEFT_DOWN, onClicked);
}

CDreamReader* CDreamReader::Instance()
{
    return g_instance;
}

// A second call returns the existing window and ignores its context argument.
CDreamReader* CDreamReader::CreateInstance(ISearchContext& context)
{
    if (g_instance == nullptr)
        g_instance = new CDreamReader(context);
    return g_instance;
}

// The search is cancelled and the message target destroyed first, because wx may delete a frame
// some time after Destroy; no answer can then reach a window that is going away.
void CDreamReader::DestroyInstance()
{
    if (g_instance != nullptr) {
        CNameSearchChannel::Instance().Cancel();
        g_instance->m_target.Destroy();
        g_instance->Destroy();
        g_instance = nullptr;
    }
}

// Down and Escape return false even when they did something here, so the key goes on to its
// window. Enter alone can be consumed.
bool CDreamReader::OnApplicationKeyUp(int keyCode)
{
    CDreamReader* dropDown = Instance();
    if (dropDown == nullptr)
        return false;
    switch (keyCode) {
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
        // From the field into the list; the mark keeps the owner from pulling the focus back
        // when the field reports its lost focus.
        if (dropDown->IsShown() && dropDown->m_field != nullptr && wxWindow::FindFocus() == dropDown->m_field) {
            dropDown->MarkItemClicked();
            dropDown->SelectFirstItem();
        }
        return false;
    case WXK_ESCAPE:
        if (dropDown->IsShown())
            dropDown->HideDropDown();
        return false;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Asked without a look at IsShown: TakeRow has already hidden the window on the key press,
        // before this key-up arrives.
        return dropDown->TakeEnterPressed();
    default:
        return false;
    }
}

bool CDreamReader::ServesFocusedField()
{
    const CDreamReader* dropDown = Instance();
    return dropDown != nullptr && dropDown->IsShown() && dropDown->m_field != nullptr &&
        wxWindow::FindFocus() == dropDown->m_field;
}

bool CDreamReader::TakesEscape()
{
    const CDreamReader* dropDown = Instance();
    return dropDown != nullptr && dropDown->IsShown();
}

// Stores the values without moving anything; a visible window takes up the new anchor at the next
// Place.
void CDreamReader::SetOwner(HWND owner, const wxRect& anchor, wxWindow* field)
{
    m_owner = owner;
    m_anchor = anchor;
    m_field = field;
}

// An emptied text clears rows and ids but does not reach Place, so the window's visibility stays
// as it was; hiding it is the caller's part.
void CDreamReader::FillFromAirports(const CString& text)
{
    m_list->SetRows({});
    m_ids.clear();
    if (text.IsEmpty())
        return;
    const CString market = m_nMode == BarId::NotifyDepartureAirports ? m_context.Agent().m_strCountry : CString();
    ShowRows(CDropDownRows::FromAirports(m_context.ReferenceData().m_airports, text, market));
}

void CDreamReader::FillFromOperators(const CString& text)
{
    std::vector<SDropDownRow> operators;
    for (const KL_VERANSTALTER& entry : m_context.ReferenceData().m_veranstalter)
        operators.push_back({entry.text, entry.name});
    ShowRows(CDropDownRows::FromOperators(operators, text));
}

// Row i belongs to ids[i]. The ids are replaced with every fill, so a local list also drops those
// of an earlier server answer. The rows must be in the list before Place measures them.
void CDreamReader::ShowRows(std::vector<SDropDownRow> rows, std::vector<CString> ids)
{
    m_ids = std::move(ids);
    m_list->SetRows(std::move(rows));
    Place();
}

// The answers come back to OnMessage through the handle given here.
void CDreamReader::StartNameSearch(const CString& url)
{
    CNameSearchChannel::Instance().Send(url, GetSafeHwnd());
}

void CDreamReader::Place()
{
    SDropDownPlaceInput input;
    input.nameWidth = m_list->WidestText(1);
    input.detailWidth = m_list->WidestText(2);
    input.rowCount = static_cast<int>(m_list->Rows().size());
    input.rowHeight = m_list->RowHeight();
    input.anchor = {m_anchor.x, m_anchor.y, m_anchor.width, m_anchor.height};
    const int display = wxDisplay::GetFromPoint(m_anchor.GetTopLeft());
    // The right edge in desktop coordinates, not a width: wxRect's right is inclusive, so a
    // display at x 1920 that is 1920 wide gives 3839 + 1 = 3840. An anchor on no display falls
    // back to the first one.
    input.screenWidth =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry().GetRight() + 1;
    input.mode = m_nMode;
    const SDropDownPlacement placement = CDropDownPlacement::Place(input);

    for (int column = 0; column < 3; ++column)
        m_list->SetColumnWidth(column, placement.columnWidths[column]);
    const SDropDownRect& window = placement.window;
    SetSize(window.x, window.y, window.width, window.height);
    Layout();
    Refresh();

    // Acts on a change of visibility only, so refilling an open list does not show it again.
    // SetRows has reset the mark to -1; marking row 0 lets GetSelectedText deliver the first row
    // though none is selected.
    if (m_list->HasRows() && !IsShown()) {
        ShowWithoutActivating();
        m_list->SetSelectionMark(0);
    } else if (!m_list->HasRows() && IsShown()) {
        Hide();
    }
}

void CDreamReader::SelectFirstItem()
{
    if (!m_list->HasRows())
        return;
    m_list->SetSelection(0);
    // SetSelection sends no event when called from code, so the marks are brought up to date by
    // hand.
    OnRowSelected(0);
    Raise();
    m_list->SetFocus();
}

// Without a valid mark the caller's text and m_strChosen stay unchanged; the click mark is taken
// in either case.
void CDreamReader::GetSelectedText(CString& text)
{
    const int mark = m_list->GetSelectionMark();
    if (m_list->HasRows() && mark >= 0 && static_cast<size_t>(mark) < m_list->Rows().size()) {
        text = m_list->Rows()[static_cast<size_t>(mark)].code;
        text.TrimRight();
        m_strChosen = text;
    }
    m_marks.TakeItemClicked();
}

// Leaves `id` untouched when the marked row has none, as with the local lists.
void CDreamReader::GetSelectedId(CString& id) const
{
    const int mark = m_list->GetSelectionMark();
    if (m_list->HasRows() && mark >= 0 && static_cast<size_t>(mark) < m_ids.size())
        id = m_ids[static_cast<size_t>(mark)];
}

bool CDreamReader::IsFocused() const
{
    return IsWithin(wxWindow::FindFocus(), this);
}

void CDreamReader::HideDropDown()
{
    // Without the cancel, a late answer would fill the list and Place would open the window again.
    CNameSearchChannel::Instance().Cancel();
    Hide();
}

// Posted, not sent: the owner reacts after the current key or focus handler has returned.
void CDreamReader::Notify(LPARAM what)
{
    if (m_owner != nullptr)
        PostMessage(m_owner, UM_CHILDNOTIFY, 0, what);
}

void CDreamReader::TakeRow(bool withEnter)
{
    Notify(withEnter ? m_marks.OnEnter() : CDropDownMarks::kRowTaken);
    Hide();
    // A hotel name taken with Enter is searched for at once: the owner's regions search (the
    // Enter search) runs after it took the row (both posted, in this order). The focus is still on
    // its way back from the list, so the frame's check of where Enter was pressed is not asked.
    if (withEnter && m_marks.TakeEnterSearch(m_nMode) && m_owner != nullptr)
        PostMessage(m_owner, UM_STARTSEARCH, 0, 0);
}

// ------------------------------------------------------------------ answers of the name search

LRESULT CDreamReader::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_REQUESTDATA)
        OnRequestData(lParam);
    else if (message == UM_REQUESTDONE)
        OnRequestDone(wParam, lParam);
    return 0;
}

// An answer to an outdated search is dropped, so it cannot replace newer rows. A valid answer
// without matches is still shown as an empty list, which makes Place hide the window.
void CDreamReader::OnRequestData(LPARAM lParam)
{
    const SNameSearchReply& reply = CMessagePayload::Get<SNameSearchReply>(lParam);
    if (!CNameSearchChannel::Instance().IsCurrent(reply.generation))
        return;
    const auto matches = CNameSearchAnswer::Parse(reply.body);
    if (!matches)
        return;  // no JSON: the list keeps its place and visibility
    std::vector<SDropDownRow> rows;
    std::vector<CString> ids;
    for (const SNameMatch& match : *matches) {
        rows.push_back({match.name, match.detail});
        ids.push_back(match.id);
    }
    m_marks.OnListFilled();
    ShowRows(std::move(rows), std::move(ids));
}

void CDreamReader::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    const SNameSearchReply& reply = CMessagePayload::Get<SNameSearchReply>(lParam);
    if (!CNameSearchChannel::Instance().IsCurrent(reply.generation))
        return;
    if (wParam == REQUESTDONE_WININET_ERROR) {
        m_context.ShowConnectionError(reply.code);
    }
}

// ------------------------------------------------------------------ keys and mouse

void CDreamReader::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        TakeRow(true);
        return;
    case WXK_ESCAPE:
        Notify(CDropDownMarks::kLeftWithoutRow);
        Hide();
        return;
    default:
        event.Skip();
    }
}

// Works on the release because the list has already moved its selection on the press. The marks
// decide whether the owner hears of it.
void CDreamReader::OnListKeyUp(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_UP || key == WXK_LEFT || key == WXK_NUMPAD_UP || key == WXK_NUMPAD_LEFT) {
        if (const auto notification = m_marks.OnUpOrLeftReleased(m_owner != nullptr))
            Notify(*notification);
    }
    event.Skip();
}

void CDreamReader::OnListSelected(wxCommandEvent& event)
{
    OnRowSelected(event.GetInt());
    event.Skip();
}

// Shared by the list's event and SelectFirstItem, so the list's mark and m_marks name the same
// row.
void CDreamReader::OnRowSelected(int row)
{
    m_list->SetSelectionMark(row);
    m_marks.OnRowSelected(row);
}

void CDreamReader::OnListActivated(wxCommandEvent& event)
{
    // Enter never gets here (the char hook takes it): this is a double click.
    m_list->SetSelectionMark(event.GetInt());
    TakeRow(false);
}

// TakeRow and Escape hide the window after telling the owner, and the IsShown test keeps the focus
// change that follows from sending a second notification.
void CDreamReader::OnListFocusLost(wxFocusEvent& event)
{
    // The focus went somewhere outside the drop-down: its owner decides whether it stays.
    if (IsShown() && !IsWithin(event.GetWindow(), this) && m_marks.LosesInterest(false, m_owner != nullptr))
        Notify(CDropDownMarks::kLostInterest);
    event.Skip();
}
