/*
 * Carries what the flight sub-tabs have in common: reaching controls by id, moving their values to
 * and from ODDLGDATA and SFlightTabValues, and guiding the typing in the date and age fields.
 * CParamsHost is the other direction: the parameter builder calls it back for profile values,
 * messages and result grids. A control that a template lacks is skipped or read as empty, so the
 * same code fits different templates. Values set through SetText raise no text event; only the
 * overflow of a typed date uses SetValue and so passes through OnText again.
 */
#include "search/ui/ODBNurFlugSubTabBase.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "platform/wx/FilledFieldSelection.h"
#include "common/AppStrings.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "platform/wx/AccessibleControl.h"
#include "platform/Profile.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/WxConversions.h"
#include "search/BarDateRules.h"
#include "search/SearchBarIds.h"
#include "search/SearchResultGrid.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/SearchEnvironmentOfContext.h"
#include "shell/ui/ImageCheckBox.h"

#include <cwchar>

namespace {

constexpr const wchar_t* kProfileSection = L"UI";
constexpr int kChildAgeFields[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};
// The entries stand for 1 to 4 adults, so a selection index is the number of adults less one.
constexpr int kAdultEntries = 4;

bool IsChildAgeField(int id)
{
    // Relies on the four ids being consecutive, with ChildAge1 the lowest and ChildAge4 the
    // highest.
    return id >= BarId::ChildAge1 && id <= BarId::ChildAge4;
}

}  // namespace

// ---------------------------------------------------------------- the builder's host

class CODBNurFlugSubTabBase::CParamsHost : public IFlightParamsHost
{
public:
    // The tab owns this object through m_paramsHost, so the reference stays valid for the object's
    // whole life.
    explicit CParamsHost(CODBNurFlugSubTabBase& tab)
        : m_tab(tab)
    { }

    void WriteProfileInt(const wchar_t* name, int value) override
    {
        // Without an open profile a write is dropped and a read gives the caller's default, so the
        // builder works the same way with no profile at all.
        if (CProfile::IsOpen())
            CProfile::Instance().WriteInt(kProfileSection, name, value);
    }
    void WriteProfileString(const wchar_t* name, const CString& value) override
    {
        if (CProfile::IsOpen())
            CProfile::Instance().WriteString(kProfileSection, name, value.GetString());
    }
    int GetProfileInt(const wchar_t* name, int defaultValue) override
    {
        return CProfile::IsOpen() ? CProfile::Instance().GetInt(kProfileSection, name, defaultValue) : defaultValue;
    }
    // Takes its section from the caller, unlike the three methods above, which are bound to "UI";
    // GetOneWayBlackList needs another one.
    CString GetProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue) override
    {
        return CProfile::IsOpen() ? CProfile::Instance().GetString(section, name, defaultValue.GetString())
                                  : defaultValue;
    }
    void ShowMessage(UINT stringId) override { m_tab.m_host.ShowMessage(stringId); }
    void ShowMessageText(const CString& text) override
    {
        wxMessageBox(ToWx(text), wxTheApp->GetAppDisplayName(), wxOK | wxICON_INFORMATION, &m_tab);
    }
    std::optional<SOffersGridFilters> GetGridFilters(int kind) override
    {
        ISearchResultGrid* grid = Grid(kind);
        // No value means there is no such grid, which differs from a grid whose filters are empty.
        if (grid == nullptr)
            return std::nullopt;
        return grid->GetHeaderFilters();
    }
    // This and the next four are neutral answers: on this tab the builder is told of no map
    // selection, no region and no tag hits.
    std::optional<bool> HotelsGridHasMapPlaceSelection() override { return std::nullopt; }
    int GetCurrentRegionId() override { return 0; }
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>&, int) override { return {}; }
    std::vector<DWORD> FindAgencyTagHits(DWORD, int) override { return {}; }
    void OnTagSelectionCleared() override { }

    bool AskYesNo(UINT stringId) override { return m_tab.m_host.AskYesNo(stringId); }
    bool HasMainWindow() override { return m_tab.m_host.Frame() != nullptr; }
    bool HasFlightGrid(int kind) override { return Grid(kind) != nullptr; }
    void SetLegRoute(int kind, const CString& destinationCode, bool blackListed) override
    {
        // A leg without a grid is passed over; the builder can ask HasFlightGrid beforehand.
        if (ISearchResultGrid* grid = Grid(kind)) {
            grid->SetRouteBlackListed(blackListed);
            grid->SetDestinationAirport(destinationCode);
        }
    }
    CString GetOneWayBlackList() override { return GetProfileString(L"Initialisierung", L"OWBlackList", CString()); }
    void RewriteDurationFields(int from, int to) override { m_tab.RewriteDurationFields(from, to); }

private:
    ISearchResultGrid* Grid(int kind)
    {
        // Looked up on each call and never kept, since the host may have no frame, or the frame no
        // grid of this kind.
        ISearchBarFrame* frame = m_tab.m_host.Frame();
        return frame != nullptr ? frame->GetResultGrid(kind) : nullptr;
    }

    CODBNurFlugSubTabBase& m_tab;
};

// ---------------------------------------------------------------- construction

CODBNurFlugSubTabBase::CODBNurFlugSubTabBase(
    wxWindow* parent, int templateId, ISearchContext& context, IFlightSubTabHost& host)
    : wxPanel(parent, templateId)
    , m_context(context)
    , m_host(host)
    , m_templateId(templateId)
    , m_paramsHost(std::make_unique<CParamsHost>(*this))
{
    SetBackgroundColour(wxColour(kBackground[0], kBackground[1], kBackground[2]));
    // The target hands its messages on to OnMessage of this tab, so the lambda must not be called
    // after the tab is gone.
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    // Text changes stay in the tab: the bar's own handlers look for its own date fields.
    Bind(wxEVT_TEXT, &CODBNurFlugSubTabBase::OnText, this);
}

// Defined here and not in the class because destroying m_paramsHost needs the complete
// CParamsHost, which only this file has.
CODBNurFlugSubTabBase::~CODBNurFlugSubTabBase() = default;

void CODBNurFlugSubTabBase::InitDialog()
{
    // Expects the controls to exist already, since everything below finds them by id and passes
    // over the missing ones.
    LoadTexts();
    for (int id : {BarId::CalendarHin, BarId::CalendarRue}) {
        if (auto* button = dynamic_cast<wxButton*>(FindWindow(id))) {
            button->SetBitmap(COfferDlgBarBase::CalendarBitmap());
            NameAccessibleControl(button, ToWx(LoadAppText(IDS_BAR_CALENDAR_NAME)));
        }
    }
    const CString tip = LoadAppText(IDS_FLIGHTBAR_CHILD_AGE_TIP);
    int index = 1;
    for (int id : kChildAgeFields) {
        CString name;
        name.Format(L"KD%d", index++);
        // The ages come from the profile entries KD1 to KD4; a missing entry or a closed profile
        // gives 0.
        const int age = CProfile::IsOpen() ? CProfile::Instance().GetInt(kProfileSection, name.GetString(), 0) : 0;
        CString text;
        text.Format(L"%d", age);
        SetText(id, text);
        if (wxWindow* field = FindWindow(id))
            field->SetToolTip(ToWx(tip));
    }
    if (auto* adults = dynamic_cast<wxChoice*>(FindWindow(BarId::Adults))) {
        adults->Clear();
        for (int count = 1; count <= kAdultEntries; ++count) {
            CString entry;
            entry.Format(LoadAppText(IDS_MAINBAR_ADULTS).GetString(), count);
            adults->Append(ToWx(entry));
        }
        // Index 1 is the entry for two adults, the same default that ClearCommonFields restores.
        adults->SetSelection(1);
    }
}

// ---------------------------------------------------------------- controls

CString CODBNurFlugSubTabBase::Text(int id) const
{
    // The content for a text field, the caption for any other control, and an empty string for an
    // id the template does not have.
    const wxWindow* window = FindWindow(id);
    if (const auto* edit = dynamic_cast<const wxTextCtrl*>(window))
        return FromWx(edit->GetValue());
    return window != nullptr ? FromWx(window->GetLabel()) : CString();
}

void CODBNurFlugSubTabBase::SetText(int id, const CString& text)
{
    wxWindow* window = FindWindow(id);
    // ChangeValue, unlike SetValue, raises no text event. Filling a field from code therefore does
    // not run OnText, which could move the focus or report a half-known date.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        edit->ChangeValue(ToWx(text));
    else if (window != nullptr)
        window->SetLabel(ToWx(text));
}

bool CODBNurFlugSubTabBase::IsChecked(int id) const
{
    // The three kinds of switch are queried through their own classes, so each is tried in turn. A
    // missing control or one of another kind counts as not checked.
    const wxWindow* window = FindWindow(id);
    if (const auto* radio = dynamic_cast<const wxRadioButton*>(window))
        return radio->GetValue();
    if (const auto* check = dynamic_cast<const wxCheckBox*>(window))
        return check->GetValue();
    if (const auto* image = dynamic_cast<const CImageCheckbox*>(window))
        return image->IsChecked();
    return false;
}

void CODBNurFlugSubTabBase::SetChecked(int id, bool checked)
{
    wxWindow* window = FindWindow(id);
    if (auto* radio = dynamic_cast<wxRadioButton*>(window))
        radio->SetValue(checked);
    else if (auto* check = dynamic_cast<wxCheckBox*>(window))
        check->SetValue(checked);
    else if (auto* image = dynamic_cast<CImageCheckbox*>(window))
        image->SetCheck(checked ? 1 : 0);
}

void CODBNurFlugSubTabBase::EnableControl(int id, bool enable)
{
    if (wxWindow* window = FindWindow(id))
        window->Enable(enable);
}

void CODBNurFlugSubTabBase::FocusAndSelect(int id)
{
    wxWindow* window = FindWindow(id);
    if (window == nullptr)
        return;
    // With everything selected, the next key typed replaces the old content.
    window->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(window))
        edit->SelectAll();
}

void CODBNurFlugSubTabBase::FocusWithCaretAtEnd(int id)
{
    // The counterpart of FocusAndSelect: nothing is selected, so typing continues after the
    // existing text. Controls other than text fields are left alone.
    auto* edit = dynamic_cast<wxTextCtrl*>(FindWindow(id));
    if (edit == nullptr)
        return;
    edit->SetFocus();
    CFilledFieldSelection::KeepCaret(*edit);
    edit->SetInsertionPointEnd();
}

// ---------------------------------------------------------------- shared operations

void CODBNurFlugSubTabBase::BuildPersonsParam(CString& out) const
{
    // Worked out from the controls as they are now, without the parameter's name in front.
    out = FlightPersonsValue(ReadCommonValues());
    out.Replace(L"personen=", L"");
}

void CODBNurFlugSubTabBase::GetPersonsParam(CString& out, bool strip) const
{
    // The stored value, which is not brought up to date here; BuildPersonsParam reads the controls
    // instead. `strip` removes the parameter's name.
    out = m_persons;
    if (strip)
        out.Replace(L"personen=", L"");
}

void CODBNurFlugSubTabBase::SetPriceLabel(const CString& text)
{
    // An empty text keeps the present caption.
    if (text.IsEmpty())
        return;
    SetText(BarId::PriceLabel, text);
    FitControls();
}

void CODBNurFlugSubTabBase::FitControls()
{
    // Captions of the language and the currency may need more room than the template's
    // ("EUR jusqu'à :").
    const wxWindowList& children = GetChildren();
    FitControlsToText(std::vector<wxWindow*>(children.begin(), children.end()));
}

void CODBNurFlugSubTabBase::GetDateInputs(int staticId, wxRect& rect, CString& departure, CString& ret) const
{
    // `rect` is written only if the weekday control exists, so the caller should give it a usable
    // value beforehand.
    if (const wxWindow* weekday = FindWindow(staticId))
        rect = weekday->GetScreenRect();
    departure = Text(BarId::DateHin);
    ret = Text(BarId::DateRue);
}

void CODBNurFlugSubTabBase::ResetResultPanes()
{
    // Empties the grids of kinds 0, 1 and 2 and resets the headers of the views 1 and 2. Grids and
    // views are checked one by one, because any of them may be absent.
    ISearchBarFrame* frame = m_host.Frame();
    if (frame == nullptr)
        return;
    for (int kind : {0, 1}) {
        if (ISearchResultGrid* grid = frame->GetResultGrid(kind))
            grid->ClearGrid();
    }
    if (ISearchResultGrid* offers = frame->GetResultGrid(2)) {
        offers->ClearGrid();
        if (ISearchGridView* view = frame->GetResultGridView(2, false))
            view->SetHeaderState(0, CString());
    }
    if (ISearchGridView* view = frame->GetResultGridView(1, false))
        view->SetHeaderState(0, CString());
}

SFlightTabValues CODBNurFlugSubTabBase::ReadCommonValues() const
{
    SFlightTabValues values;
    const auto* adults = dynamic_cast<const wxChoice*>(FindWindow(BarId::Adults));
    // wxChoice gives -1 when nothing is selected, so that case and a missing control look the same
    // to the reader of the values.
    values.adultsIndex = adults != nullptr ? adults->GetSelection() : -1;
    for (int i = 0; i < 4; ++i)
        values.childAges[i] = Text(kChildAgeFields[i]);
    values.departureDate = Text(BarId::DateHin);
    values.returnDate = Text(BarId::DateRue);
    // A hidden operators field may still hold text, which must not narrow the search.
    // GetCommonData differs here: it saves the text whether the field is shown or not.
    if (const wxWindow* operators = FindWindow(BarId::TourOperators); operators != nullptr && operators->IsShown())
        values.operators = Text(BarId::TourOperators);
    return values;
}

SSearchEnvironment CODBNurFlugSubTabBase::Environment() const
{
    // The real time of day: the builder compares departures with the start of today, so a
    // flight of today is still allowed.
    SSearchEnvironment env = SearchEnvironmentOf(m_context, m_host.Now());
    // Marks the values as coming from a sub-tab and not from the main bar.
    env.bMainBar = false;
    return env;
}

CFlightParamsBuilder CODBNurFlugSubTabBase::Builder(SSearchEnvironment& environment)
{
    // The environment belongs to the caller, who should keep it alive as long as the builder is in
    // use.
    return CFlightParamsBuilder(environment, *m_paramsHost);
}

std::tm CODBNurFlugSubTabBase::Today() const
{
    // Uses the host's clock, as Environment does, so typed dates and the search agree on the day.
    // The result is in local time.
    const std::time_t now = m_host.Now();
    std::tm today{};
    localtime_r(&now, &today);
    return today;
}

void CODBNurFlugSubTabBase::SetCommonData(const ODDLGDATA& data)
{
    const int ages[] = {data.nKinder0, data.nKinder1, data.nKinder2, data.nKinder3};
    for (int i = 0; i < 4; ++i) {
        CString text;
        text.Format(L"%d", ages[i]);
        SetText(kChildAgeFields[i], text);
    }
    // These go in without a text event, so the weekday captions are not touched by it.
    SetText(BarId::TourOperators, data.strVA.Str());
    SetText(BarId::DateHin, data.strDateHin.Str());
    SetText(BarId::DateRue, data.strDateRue.Str());
    // nErw is an index, not a number of people. One outside the list selects nothing: with four
    // entries 3 is the last valid value, and 4 becomes -1.
    if (auto* adults = dynamic_cast<wxChoice*>(FindWindow(BarId::Adults)))
        adults->SetSelection(data.nErw >= 0 && data.nErw < static_cast<int>(adults->GetCount()) ? data.nErw : -1);
}

void CODBNurFlugSubTabBase::GetCommonData(ODDLGDATA& data) const
{
    int* ages[] = {&data.nKinder0, &data.nKinder1, &data.nKinder2, &data.nKinder3};
    // An empty or unreadable age is read as 0.
    for (int i = 0; i < 4; ++i)
        *ages[i] = static_cast<int>(std::wcstol(Text(kChildAgeFields[i]).GetString(), nullptr, 10));
    data.SetVA(Text(BarId::TourOperators));
    data.SetDateHin(Text(BarId::DateHin));
    data.SetDateRue(Text(BarId::DateRue));
    const auto* adults = dynamic_cast<const wxChoice*>(FindWindow(BarId::Adults));
    data.nErw = adults != nullptr ? adults->GetSelection() : -1;
    // Reading the data also remembers the adults index in the profile, a lasting effect although
    // the method is const.
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(kProfileSection, L"ERW", data.nErw);
}

void CODBNurFlugSubTabBase::ClearCommonFields()
{
    for (int id : {BarId::TourOperators, BarId::DateHin, BarId::DateRue})
        SetText(id, CString());
    // Cleared ages are "0" and not empty, as InitDialog shows them without stored values.
    for (int id : kChildAgeFields)
        SetText(id, L"0");
    SetText(BarId::WeekdayHin, CString());
    SetText(BarId::WeekdayRue, CString());
    if (auto* adults = dynamic_cast<wxChoice*>(FindWindow(BarId::Adults)))
        adults->SetSelection(1);
    // The old results no longer match the emptied form.
    ResetResultPanes();
}

// ---------------------------------------------------------------- typing

void CODBNurFlugSubTabBase::OnText(wxCommandEvent& event)
{
    // The event is not skipped, and that is what stops it from travelling on to the parent
    // windows. Dates and child ages are handled here; any other field goes to OnFieldChanged.
    const int id = event.GetId();
    if (id == BarId::DateHin)
        OnDateTyped(BarId::DateHin, BarId::WeekdayHin, BarId::DateRue, true);
    else if (id == BarId::DateRue)
        OnDateTyped(BarId::DateRue, BarId::WeekdayRue, FieldAfterReturnDate(), false);
    else if (IsChildAgeField(id))
        AdvanceAfterTwoChars(*this, id, 2);
    else
        OnFieldChanged(id);
}

void CODBNurFlugSubTabBase::OnDateTyped(int fieldId, int weekdayId, int nextId, bool departure)
{
    auto* field = dynamic_cast<wxTextCtrl*>(FindWindow(fieldId));
    if (field == nullptr)
        return;
    // The rules judge the text as typed so far and return what to do; this method only carries it
    // out. On an error the weekday caption stays and the field is selected for retyping. Otherwise
    // the caption shows the weekday or is emptied while there is none to show.
    const SDateTyping typing = CBarDateRules::OnDateTyped(FromWx(field->GetValue()), departure, Today());
    if (typing.action == SDateTyping::EAction::DateError) {
        m_host.ShowMessage(IDS_DATE_TYPING_ERROR);
        FocusAndSelect(fieldId);
        return;
    }
    SetText(weekdayId,
        typing.action == SDateTyping::EAction::ShowWeekday ? CBarDateRules::WeekdayShortName(typing.weekday)
                                                           : CString());
    auto* next = dynamic_cast<wxTextCtrl*>(FindWindow(nextId));
    // The next field must be a text field to get the focus; with any other control, or none, the
    // caret stays here.
    if (typing.moveToNext && next != nullptr)
        FocusAndSelect(nextId);
    if (typing.overflows) {
        // Characters beyond a full date move on to the next field. SetValue raises a text event
        // for each field, so both are judged again with their new content. The caret goes behind
        // the moved characters so that typing continues there; with one character moved it stands
        // at position 1.
        field->SetValue(ToWx(typing.keep));
        if (next != nullptr) {
            next->SetValue(ToWx(typing.overflow));
            next->SetFocus();
            next->SetInsertionPoint(typing.overflow.GetLength());
        }
    }
}

void CODBNurFlugSubTabBase::AdvanceAfterTwoChars(wxWindow& form, int id, int count)
{
    auto* field = dynamic_cast<wxTextCtrl*>(form.FindWindow(id));
    // Only typing moves on: a field changed while the focus is elsewhere must not pull the focus
    // along. `count` sets the length that counts as full, whatever the method's name says.
    if (field == nullptr || FindFocus() != field)
        return;
    const CString text = FromWx(field->GetValue());
    if (text.GetLength() < count)
        return;
    // The next visible tab stop in the form's window order.
    wxWindow* next = field->GetNextSibling();
    // Skips hidden, disabled and unfocusable siblings. Behind the last control the loop ends with
    // null and the focus stays where it is.
    while (next != nullptr && !(next->IsShown() && next->IsEnabled() && next->CanAcceptFocus()))
        next = next->GetNextSibling();
    if (next == nullptr)
        return;
    // "123" with a count of 2 leaves "12" here and puts "3" into the next field, provided that is
    // a text field; otherwise the text stays whole. ChangeValue keeps this from calling OnText
    // again.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(next); edit != nullptr && text.GetLength() > count) {
        field->ChangeValue(ToWx(text.Left(count)));
        edit->ChangeValue(ToWx(text.Mid(count)));
    }
    next->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(next))
        edit->SelectAll();
}

LRESULT CODBNurFlugSubTabBase::OnMessage(UINT, WPARAM, LPARAM)
{
    // Handles no message of its own: whatever m_target passes in is answered with 0.
    return 0;
}
