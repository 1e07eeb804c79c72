/*
 * Turns typing in a search field into suggestions and puts the chosen row back into the field.
 * OnTextChanged arms the field's timer, OnTimer sets the drop-down's mode and owner and then asks
 * the server or filters a local list, and OnChildNotify uses that mode to find the field again
 * when the drop-down reports. The state shared with the bar holds strLastSetText, the text last
 * looked up or put in; a lookup for the same text is skipped, so code that hides the list empties
 * it to let the text be looked up again.
 */
#include "search/ui/TypeAhead.h"

#include <wx/textctrl.h>

#include "platform/wx/FilledFieldSelection.h"
#include "application/SearchContext.h"
#include "net/UrlDirectory.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/NameSearchChannel.h"
#include "search/NameSearchQuery.h"
#include "search/SearchBarIds.h"
#include "search/TypeAheadText.h"
#include "search/ui/DreamReader.h"

namespace {

using SField = CTypeAhead::SField;

// Each row needs its own control, mode and timer, because the lookups below search by one of them
// and take the first match.
constexpr SField kFields[] = {
    {BarId::HotelName, BarId::NotifyHotelName, 2, false},
    {BarId::Place, BarId::NotifyPlace, 3, false},
    {BarId::DepartureAirports, BarId::NotifyDepartureAirports, 5, true},
    {BarId::DestAirports, BarId::NotifyDestAirports, 4, false},
    {BarId::TourOperators, BarId::NotifyTourOperators, 6, true},
};

// The member pointer picks the column to search, so the three lookups by control, timer and mode
// share one loop.
template <class Key> const SField* FindField(Key SField::*member, Key value)
{
    for (const SField& field : kFields) {
        if (field.*member == value)
            return &field;
    }
    return nullptr;
}

const SField* FieldByControl(int controlId)
{
    return FindField(&SField::control, controlId);
}

const SField* FieldByTimer(UINT_PTR timer)
{
    return FindField(&SField::timer, timer);
}

const SField* FieldByMode(int mode)
{
    return FindField(&SField::mode, mode);
}

void PutCaretAtEnd(wxTextCtrl& edit)
{
    CFilledFieldSelection::KeepCaret(edit);
    edit.SetInsertionPointEnd();
    edit.ShowPosition(edit.GetLastPosition());
}

void PutCaretAtStart(wxTextCtrl& edit)
{
    CFilledFieldSelection::KeepCaret(edit);
    edit.SetInsertionPoint(0);
    edit.ShowPosition(0);
}

}  // namespace

CTypeAhead::CTypeAhead(ISearchContext& context, wxWindow* bar, HWND barTarget, SSearchBarState& state)
    : m_context(context)
    , m_bar(bar)
    , m_target(barTarget)
    , m_state(state)
{ }

CTypeAhead::~CTypeAhead()
{
    // The timers are set on the target window and not on this object, so they must be ended here
    // or they would go on firing.
    for (const SField& field : kFields)
        KillTimer(m_target, field.timer);
}

void CTypeAhead::SetEnvironment(const SSearchEnvironment& environment)
{
    m_env = environment;
}

wxTextCtrl* CTypeAhead::Edit(const SField& field) const
{
    // Null without a bar, without such a control, or when the control is no text field; the
    // callers test for it.
    return m_bar == nullptr ? nullptr : dynamic_cast<wxTextCtrl*>(m_bar->FindWindow(field.control));
}

bool CTypeAhead::IsFranceMarket() const
{
    // The environment's country goes first; the agent's own counts only when that is empty.
    CString country = m_env.strCountry;
    if (country.IsEmpty())
        country = m_context.Agent().m_strCountry;
    return country.CompareNoCase(L"FR") == 0;
}

void CTypeAhead::HideDropDown()
{
    if (CDreamReader* dropDown = CDreamReader::Instance())
        dropDown->HideDropDown();
}

// ------------------------------------------------------------------ text changed

bool CTypeAhead::OnTextChanged(int controlId)
{
    const SField* field = FieldByControl(controlId);
    if (field == nullptr)
        return false;
    // Outside the French market the change still counts as handled, but no timer starts and so no
    // suggestions come.
    if (field->franceOnly && !IsFranceMarket())
        return true;
    wxTextCtrl* edit = Edit(*field);
    if (edit == nullptr)
        return true;
    // Each change starts the delay anew: three letters typed 20 ms apart lead to one lookup, 50 ms
    // after the last.
    KillTimer(m_target, field->timer);
    const CString text = FromWx(edit->GetValue());

    // The pending id belongs to the row that was taken. It stays only while the field still holds
    // strLastSetText; another text or an empty field drops it, and the place below follows the
    // same rule.
    if (field->mode == BarId::NotifyHotelName && (text != m_state.strLastSetText || text.IsEmpty()))
        m_state.strPendingIffFilter.Empty();
    if (field->mode == BarId::NotifyPlace && (text != m_state.strLastSetText || text.IsEmpty()))
        m_state.strPendingIffPlace.Empty();

    // The hotel name has its own test for texts not worth asking about; the other fields stay
    // quiet only when empty.
    const bool asksNothing =
        field->mode == BarId::NotifyHotelName ? CTypeAheadText::AsksNoSuggestions(text) : text.IsEmpty();
    if (asksNothing) {
        HideDropDown();
        m_state.strLastSetText.Empty();
        return true;
    }
    SetTimer(m_target, field->timer, kTimerDelayMs);
    return true;
}

// ------------------------------------------------------------------ timers

bool CTypeAhead::OnTimer(UINT_PTR id)
{
    const SField* field = FieldByTimer(id);
    if (field == nullptr)
        return false;
    // A window timer repeats until it is killed, and one lookup per change is wanted.
    KillTimer(m_target, id);
    wxTextCtrl* edit = Edit(*field);
    CDreamReader* dropDown = CDreamReader::Instance();
    // The focus may have moved on during the delay; a field the agent has left must not open the
    // list.
    if (edit == nullptr || dropDown == nullptr || wxWindow::FindFocus() != edit)
        return true;
    // The mode must be set for each lookup, since OnChildNotify and IsNameSearchFocused find the
    // field through it.
    dropDown->SetMode(field->mode);
    dropDown->SetOwner(m_target, edit->GetScreenRect(), edit);
    if (field->mode == BarId::NotifyHotelName || field->mode == BarId::NotifyPlace)
        AskServer(*field, *edit, *dropDown);
    else
        FilterLocalList(*field, *edit, *dropDown);
    return true;
}

void CTypeAhead::AskServer(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown)
{
    CString text = FromWx(edit.GetValue());
    // Trimmed before the comparison, so a blank typed after "Rom" does not ask the server again.
    text.Trim();
    if (text == dropDown.GetChosenText() || text == m_state.strLastSetText) {
        edit.SetFocus();
        return;
    }
    m_state.strLastSetText = text;
    const CString url = NameSearchUrl(field, text);
    if (!url.IsEmpty())
        dropDown.StartNameSearch(url);
}

CString CTypeAhead::NameSearchUrl(const SField& field, const CString& needle) const
{
    CString path;
    // Without a path the result is empty, and AskServer then starts no search.
    if (!CUrlDirectory::Instance().GetPath(
            URLID_API_NAMESEARCH, path, m_context.Agent().m_strCountry, m_context.Program().m_strLanguage))
        return CString();
    SNameSearchInput input;
    input.sessionId = m_context.Agent().SessionId();
    input.needle = needle;
    input.places = field.mode == BarId::NotifyPlace;
    input.portText = m_state.strPort;
    input.pendingPlaceId = m_state.strPendingIffPlace;
    // The destination airports typed in the neighbouring field go along with the request; without
    // that field they are left unset.
    if (const SField* airports = FieldByControl(BarId::DestAirports))
        if (wxTextCtrl* edit = Edit(*airports))
            input.destAirports = FromWx(edit->GetValue());
    return CNameSearchChannel::ConnectionRootUrl() + path +
        CNameSearchQuery::Build(input, [this](const CString& code) { return m_context.IsAirportCode(code); });
}

void CTypeAhead::FilterLocalList(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown)
{
    CString text = FromWx(edit.GetValue());
    text.TrimLeft();
    // Only the first three characters of the chosen text are compared: after a choice of "BER
    // Berlin", a field that holds "BER" is not filtered again.
    if (text == dropDown.GetChosenText().Left(3) || text == m_state.strLastSetText) {
        edit.SetFocus();
        PutCaretAtEnd(edit);
        return;
    }
    // Keeps the whole text and not just the needle, because TakeChoice later joins the chosen row
    // to it.
    m_state.strLastSetText = text;
    bool cut = false;
    const CString needle = CTypeAheadText::FilterNeedle(text, cut);
    if (cut)
        dropDown.HideDropDown();
    if (field.mode == BarId::NotifyTourOperators)
        dropDown.FillFromOperators(needle);
    else
        dropDown.FillFromAirports(needle);
}

// ------------------------------------------------------------------ the drop-down's notifications

LRESULT CTypeAhead::OnChildNotify(WPARAM wParam, LPARAM lParam)
{
    CDreamReader* dropDown = CDreamReader::Instance();
    if (dropDown == nullptr)
        return 0;
    const SField* field = FieldByMode(dropDown->GetMode());
    wxTextCtrl* edit = field == nullptr ? nullptr : Edit(*field);
    if (edit == nullptr)
        return 0;

    if (wParam != 0) {
        // A field lost the focus.
        if (lParam != 0)
            return 0;
        // The list closes only if the focus did not go to the list itself. If it did and no item
        // was clicked, the focus returns to the field so that typing can go on.
        if (!dropDown->IsFocused()) {
            dropDown->HideDropDown();
            m_state.strLastSetText.Empty();
        } else if (!dropDown->TakeItemClicked()) {
            edit->SetFocus();
            PutCaretAtEnd(*edit);
        }
        return 0;
    }
    // On -1 the list closes once neither it nor the field has the focus; the tour operators are
    // left out of this.
    if (lParam == -1) {
        if (field->mode != BarId::NotifyTourOperators && !dropDown->IsFocused() && wxWindow::FindFocus() != edit) {
            dropDown->HideDropDown();
            m_state.strLastSetText.Empty();
        }
        return 0;
    }
    // 0 takes the selected row; 1 only gives the focus back to the field and sets the caret.
    if (lParam == 0 || lParam == 1)
        TakeChoice(*field, *edit, *dropDown, lParam);
    return 0;
}

void CTypeAhead::TakeChoice(const SField& field, wxTextCtrl& edit, CDreamReader& dropDown, LPARAM what)
{
    const bool taken = what == 0;
    CString item;
    // Copied before the item overwrites it, since the airport and operator choices are built from
    // the earlier text.
    CString keptLastSet = m_state.strLastSetText;
    if (taken) {
        dropDown.GetSelectedText(item);
        // With no selected text the method ends before the state, the focus or the field is
        // touched.
        if (item.IsEmpty())
            return;
        m_state.strLastSetText = item;
    }
    edit.SetFocus();
    switch (field.mode) {
    case BarId::NotifyHotelName:
    case BarId::NotifyPlace: {
        if (!taken) {
            PutCaretAtEnd(edit);
            return;
        }
        // ChangeValue sends no text event, so the choice does not start a new lookup.
        edit.ChangeValue(ToWx(item));
        CString& pending =
            field.mode == BarId::NotifyHotelName ? m_state.strPendingIffFilter : m_state.strPendingIffPlace;
        // The id goes with the text just set; a pending place id is also sent with later name
        // searches.
        dropDown.GetSelectedId(pending);
        PutCaretAtStart(edit);
        return;
    }
    case BarId::NotifyDepartureAirports:
    case BarId::NotifyDestAirports:
    case BarId::NotifyTourOperators:
        if (taken) {
            const CString value = field.mode == BarId::NotifyTourOperators
                ? CTypeAheadText::OperatorChoice(keptLastSet, item)
                : CTypeAheadText::AirportChoice(keptLastSet, item);
            edit.ChangeValue(ToWx(value));
            // The field now holds the joined value and not the bare item, so later comparisons
            // must use this text.
            m_state.strLastSetText = value;
        }
        PutCaretAtEnd(edit);
        return;
    default:
        return;
    }
}

// Goes by the drop-down's current mode, so it can be true for the airport and operator fields too,
// not just for the two name fields.
bool CTypeAhead::IsNameSearchFocused() const
{
    const CDreamReader* dropDown = CDreamReader::Instance();
    const SField* field = dropDown == nullptr ? nullptr : FieldByMode(dropDown->GetMode());
    wxTextCtrl* edit = field == nullptr ? nullptr : Edit(*field);
    return edit != nullptr && wxWindow::FindFocus() == edit;
}
