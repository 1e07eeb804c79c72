/*
 * Runs the main search bar on an in-memory copy of its controls. Pull reads the controls and the
 * session's settings into m_form and m_env; the form rules, the search chain or the parameter
 * builder then work on these and on m_state; Push writes the form back to the controls and the
 * switch words to the context. Searches arrive as UM_STARTSEARCH and go through OnButtonR to the
 * chain, which reaches back into the bar through its host object. Because a Pull overwrites the
 * form, code that has changed the form must Push before it calls anything that pulls again.
 */
#include "search/ui/OfferDlgBar.h"

#include <json/json.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <wx/settings.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <sstream>
#include <utility>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "net/JsonText.h"
#include "search/SearchStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/SearchContext.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/SearchParamsBuilder.h"
#include "search/ui/BarHotelFilters.h"
#include "search/ui/DreamReader.h"
#include "search/ui/MainBarInfoPages.h"
#include "search/ui/MainBarTemplates.h"
#include "search/ui/ODBNurFlugSubTabBase.h"
#include "search/ui/SearchEnvironmentOfContext.h"
#include "search/ui/TypeAhead.h"
#include "common/SwitchBits.h"
#include "common/TextHelpers.h"
#include "application/WebStartRequest.h"
#include "grids/HotelColumns.h"
#include "net/TextTests.h"
#include "net/UrlDirectory.h"
#include "search/DestinationRecord.h"
#include "search/HotelAttributeTable.h"
#include "search/PendingSearchRecord.h"
#include "search/SearchContextJson.h"
#include "shell/PopupPlacement.h"
#include "tags/TagStores.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/MyFrame.h"

namespace {

constexpr COLORREF kActiveButton = RGB(251, 125, 0);
constexpr COLORREF kInactiveButton = RGB(183, 183, 255);
constexpr UINT kInformationIcon = 0x40;
constexpr const wchar_t* kProfileSection = L"UI";
// Feature word 1: no search context for the market place.
constexpr DWORD kNoMarketPlaceContext = 0x2000;
// The web start asks for the search whatever its record says.
constexpr DWORD kPendingStartSearch = 0x200;

// Falls back to the default while no profile is open, so callers need no check of their own.
int ProfileInt(const wchar_t* name, int defaultValue)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetInt(kProfileSection, name, defaultValue) : defaultValue;
}

// Without an open profile the value is dropped silently.
void WriteProfileInt(const wchar_t* name, int value)
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(kProfileSection, name, value);
}

// The travel-type code of a new bar: the last one used, holiday homes only with a customer.
int InitialTravelCode(const ISearchContext& context)
{
    // The profile holds the code less 650: the default 4 gives 654. The 3 written below therefore
    // makes the next bar start with 653.
    int code = ProfileInt(L"RA", 4) + 650;
    const bool noCustomer = context.Agent().m_session.GetKid() == 0;
    if (noCustomer && code == TravelCode::HolidayHomes) {
        code = TravelCode::HotelOnly;
        WriteProfileInt(L"RA", 3);
    }
    return code;
}

void LogBarError(const wchar_t* text)
{
    WriteApplicationLog(text);
}

}  // namespace

// ---------------------------------------------------------------- the bar's services

class COfferDlgBar::CFormHost : public IMainBarFormHost
{
public:
    // The host keeps just a reference to the bar. The bar owns it, so the reference holds as long
    // as the host lives.
    explicit CFormHost(COfferDlgBar& bar)
        : m_bar(bar)
    { }

    int GetProfileInt(const wchar_t* name, int defaultValue) override { return ProfileInt(name, defaultValue); }
    // The leading :: picks the helper at the top; without it the method would find its own name
    // first and call itself without end.
    void WriteProfileInt(const wchar_t* name, int value) override { ::WriteProfileInt(name, value); }
    const SUserDefaults& GetUserDefaults() override { return m_bar.m_context.UserDefaults(); }
    // The application's web-start flags (set by the main frame with a web start).
    DWORD GetPendingRequests() override { return m_bar.m_context.WebStartOptions(); }
    void ClearPendingRequests() override { m_bar.m_context.ForgetWebStart(); }
    bool AgencyTagsHaveTaggings() override { return m_bar.m_context.TagStores().AgencyTagView().HasTaggings(); }
    // Posted, not sent: the click is handled from the message queue, after the rule run that asked
    // for it has returned.
    void PostHotelOnlyClick() override { PostMessage(m_bar.GetSafeHwnd(), UM_BARCLICK, BarId::RadioHotelOnly, 0); }
    // The checks are not touched here, because the rules may still be changing the form; Push and
    // ShowTravelType pick the request up once the controls are written.
    void RefreshTagChecks() override { m_refreshTags = true; }
    void ReloadCurrentWebView() override { }
    void ShowNews(const CString& url) override { m_bar.ShowNews(url); }
    // Called inside a rule run (the reset), whose form is newer than the controls: the context
    // is read from the controls, so they get the form first, or its reading would pull the old
    // values back over the form before the run's push.
    void PublishSearchContext(int trigger) override
    {
        m_bar.Push();
        m_bar.GetSearchContextJson(CString(), trigger);
    }
    void DestroyBookingRequestFrame() override { m_bar.CloseBookingRequestFrame(); }

    // The tag checks are refreshed by the filters after the form was pushed.
    bool TakeTagRefresh() { return std::exchange(m_refreshTags, false); }

private:
    COfferDlgBar& m_bar;
    // Set by RefreshTagChecks, then read and cleared in one step by TakeTagRefresh, so several
    // requests before one push end in a single refresh.
    bool m_refreshTags = false;
};

// Lets the search chain act on the bar in the middle of a chain step. The chain runs between a
// Pull and a Push of the bar, so its form can be newer than the controls; the methods that lead to
// another Pull have to push that form first.
class COfferDlgBar::CChainHost : public ISearchChainHost
{
public:
    explicit CChainHost(COfferDlgBar& bar)
        : m_bar(bar)
    { }

    CString BuildParams(int kind, int flag, const CString& operatorText) override
    {
        // GetParams starts with a Pull, which would replace the chain's changes with the old
        // control values; pushing first makes both agree. The Pull afterwards gives the chain the
        // form and settings as they stand once the parameters are built.
        m_bar.Push();
        CString params = m_bar.GetParams(kind, flag, operatorText);
        m_bar.Pull();
        return params;
    }
    void ClearUspPanel() override { m_bar.ClearUspPanel(); }
    void ClosePopups(int flags) override { m_bar.ClosePopups(flags); }
    void ShowInformation(UINT stringId) override { m_bar.ShowInformation(stringId); }
    // Ends a waiting refresh, the one OnRefreshOffersTimer would otherwise start.
    void StopDelayedSearch() override { KillTimer(m_bar.GetSafeHwnd(), kRefreshOffersTimer); }
    void DestroyBookingRequestFrame() override { m_bar.CloseBookingRequestFrame(); }
    void PushForm() override { m_bar.Push(); }
    LRESULT SendStartSearch(int kind, int popupFlags) override
    {
        // SendMessage returns only after OnMessage has run the whole nested search, which pulls
        // and pushes by itself. The form is therefore pushed before the call and read again after
        // it.
        m_bar.Push();
        const LRESULT result = SendMessage(m_bar.GetSafeHwnd(), UM_STARTSEARCH, kind, popupFlags);
        m_bar.Pull();
        return result;
    }
    void ChangeSwitches(DWORD set, DWORD clear) override
    {
        // Clearing comes last, so a bit named in both masks ends up off: with switches 0x1, set
        // 0x6 and clear 0x2, the word becomes 0x7 and then 0x5.
        m_bar.m_env.dwSwitches = (m_bar.m_env.dwSwitches | set) & ~clear;
        m_bar.StoreSwitches();
    }
    DWORD GetFeatures() override { return m_bar.m_env.dwFeatures; }
    ISearchBarFrame* GetFrame() override { return m_bar.m_frame; }

private:
    COfferDlgBar& m_bar;
};

// Gives the parameter builder the profile, the result grids and the tag stores. Missing grids are
// normal here: the bar may have no frame yet, or the frame no grid of the wanted kind, and the
// methods answer with an empty optional or 0.
class COfferDlgBar::CParamsHost : public ISearchParamsHost
{
public:
    explicit CParamsHost(COfferDlgBar& bar)
        : m_bar(bar)
    { }

    void WriteProfileInt(const wchar_t* name, int value) override { ::WriteProfileInt(name, value); }
    void WriteProfileString(const wchar_t* name, const CString& value) override
    {
        if (CProfile::IsOpen())
            CProfile::Instance().WriteString(kProfileSection, name, value.GetString());
    }
    int GetProfileInt(const wchar_t* name, int defaultValue) override { return ProfileInt(name, defaultValue); }
    CString GetProfileString(const wchar_t* section, const wchar_t* name, const CString& defaultValue) override
    {
        // This overload takes the section from the caller, while the integer methods are tied to
        // the bar's own section.
        if (!CProfile::IsOpen())
            return defaultValue;
        return CProfile::Instance().GetString(section, name, defaultValue.GetString());
    }
    void ShowMessage(UINT stringId) override { m_bar.ShowInformation(stringId); }
    void ShowMessageText(const CString& text) override
    {
        if (IApplicationShell* shell = m_bar.m_context.Shell())
            shell->ShowMessage(text, kInformationIcon);
    }
    std::optional<SOffersGridFilters> GetGridFilters(int kind) override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(kind) : nullptr;
        // An empty optional means that there is no grid to ask, which the builder can tell apart
        // from a grid whose filters are not set.
        if (grid == nullptr)
            return std::nullopt;
        return grid->GetHeaderFilters();
    }
    std::optional<bool> HotelsGridHasMapPlaceSelection() override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(1) : nullptr;
        // The three answers differ: no value without a hotel grid, false for a grid without a map
        // selection, true with one.
        if (grid == nullptr)
            return std::nullopt;
        return grid->HasMapPlaceSelection();
    }
    int GetCurrentRegionId() override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(0) : nullptr;
        return grid != nullptr ? grid->GetCurrentRegionId() : 0;
    }
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>& tags, int regionId) override
    {
        return m_bar.m_context.TagStores().HotelTagView().FindObjectsWithAnyTag(tags, regionId);
    }
    std::vector<DWORD> FindAgencyTagHits(DWORD tag, int regionId) override
    {
        // The braces wrap the single tag in a set, so the search for any of several tags serves
        // for one as well.
        return m_bar.m_context.TagStores().AgencyTagView().FindObjectsWithAnyTag({tag}, regionId);
    }
    void OnTagSelectionCleared() override
    {
        // The constructor makes this host before the filters, so the pointer can still be null.
        if (m_bar.m_filters)
            m_bar.m_filters->UpdateTagChecks();
    }

private:
    COfferDlgBar& m_bar;
};

// ---------------------------------------------------------------- construction

void COfferDlgBar::ConnectTagStores()
{
    // Needs m_filters, which gets pointers to the two tag views. The callback below uses the bar
    // through `this`, so the subscription kept in m_tagsChanged must not outlive the bar.
    CTagStores& stores = m_context.TagStores();
    m_filters->SetTagStores(&stores.HotelTagView(), &stores.AgencyTagView());
    // New tags may show or hide the agency-tag combo: its rule runs again with the refill.
    m_tagsChanged = m_context.Notices().Subscribe(EAppNotice::TagsChanged, [this] {
        // The stores are fetched anew from the context, so the filters get the views that are
        // current at the time of the notice and not the ones from construction.
        CTagStores& current = m_context.TagStores();
        m_filters->SetTagStores(&current.HotelTagView(), &current.AgencyTagView());
        Pull();
        // Runs between Pull and Push so that what the user has typed survives the refill. The
        // layout follows because a combo may have appeared or gone.
        m_rules->ShowTagsAgain();
        Push();
        Layout();
    });
}

// The order of the steps matters. The hosts come first because the rules, the chain and the
// builder are given them; the controls must exist before anything looks them up by id; the filters
// must exist before ConnectTagStores uses them; and the event handlers are bound last, since they
// call the filters and the type-ahead without a null check.
COfferDlgBar::COfferDlgBar(wxWindow* parent, ISearchContext& context, int templateId)
    : COfferDlgBarBase(parent, context, templateId)
    , m_formHost(std::make_unique<CFormHost>(*this))
    , m_chainHost(std::make_unique<CChainHost>(*this))
    , m_paramsHost(std::make_unique<CParamsHost>(*this))
    , m_infoPages(std::make_unique<CMainBarInfoPages>(*this))
{
    const int code = InitialTravelCode(m_context);
    SetPort(code);
    // nPort and strPort hold the same code as a number and as text and must change together,
    // because later choices in this code compare the text, such as "655".
    m_state.nPort = code;
    m_state.strPort.Format(L"%d", code);

    CreateFromTemplate(Template());
    // The -1 leaves the minimum width open; just the height is fixed by the template.
    SetMinSize(wxSize(-1, MainBarTemplateHeight()));
    SetSize(wxSize(GetSize().x, MainBarTemplateHeight()));

    m_rules = std::make_unique<CMainBarForm>(m_form, m_state, m_env, *m_formHost);
    m_chain = std::make_unique<CSearchChain>(m_form, m_state, *m_chainHost);
    m_filters = std::make_unique<CBarHotelFilters>(m_context, this, GetSafeHwnd(), m_state);
    ConnectTagStores();
    SBarFilterServices services;
    services.closeBarPopups = [this] { ClosePopups(0); };
    m_filters->SetServices(std::move(services));
    m_typeAhead = std::make_unique<CTypeAhead>(m_context, this, GetSafeHwnd(), m_state);

    SetUpControls();
    InitDialog();
}

ISearchParamsHost& COfferDlgBar::ParamsHost()
{
    return *m_paramsHost;
}

COfferDlgBar::~COfferDlgBar()
{
    // The filters close their dialogs before the controls go.
    if (m_filters)
        m_filters->ClosePopups();
}

std::span<const SBarControlDef> COfferDlgBar::Template() const
{
    return MainBarTemplate(GetTemplateId());
}

void COfferDlgBar::SetUpControls()
{
    // One text holds the labels of the four boxes, parted by bars. For "A|B|C|D" the first round
    // finds the bar at 1, takes "A" and goes on at 2. The last label has no bar after it and runs
    // to the end of the text. The order of the ids must match the order in the text.
    const CString features = LoadAppText(IDS_MAINBAR_FEATURE_CHECKS);
    const int checks[] = {BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness};
    int start = 0;
    for (int id : checks) {
        int end = features.Find(L'|', start);
        if (end < 0)
            end = features.GetLength();
        if (wxWindow* check = FindWindow(id))
            check->SetLabel(ToWx(features.Mid(start, end - start)));
        // Moves on even when the box is not in this template, so the later boxes still get their
        // own labels.
        start = end + 1;
    }
    for (int id : {BarId::AttributesButton, BarId::HotelTagButton, BarId::ExtendedHotelSearch}) {
        // The cast gives null both for a control that is missing and for one of another class, so
        // templates without these buttons need no special case.
        if (auto* button = dynamic_cast<CVRColorButton*>(FindWindow(id)))
            button->SetDropDownArrow(true);
    }

    // Command events rise from a control to its parents, so binding on the bar catches them for
    // its controls; OnCommandEvent then sorts them by id.
    Bind(wxEVT_BUTTON, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_CHECKBOX, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_CHOICE, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_COMBOBOX, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        // Skipping lets other handlers see the text change too; the type-ahead here is just one
        // listener.
        event.Skip();
        m_typeAhead->OnTextChanged(event.GetId());
        // Two digits of days are a whole duration: the agent types on in the next field.
        if (event.GetId() == BarId::Duration || event.GetId() == BarId::DurationTo)
            CODBNurFlugSubTabBase::AdvanceAfterTwoChars(*this, event.GetId(), 2);
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { ShowContextMenu(event.GetPosition()); });
}

void COfferDlgBar::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
    if (id == BarId::FullTextSearch) {
        OpenHotelSearchPage();
        return;
    }
    if (id == BarId::OperatorModeButton) {
        // The mode belongs to the form rules, which keep it in the switch word the next search
        // and the other bars read; the filters only handle the set boxes.
        Pull();
        m_rules->ToggleOperatorMode();
        Push();
        return;
    }
    // The filters read the session's words as they are now.
    FillEnvironment();
    // A true result means the filters have dealt with the command. For the rest the event is
    // skipped, so that handlers further along can take it.
    if (m_filters->OnCommand(id))
        return;
    event.Skip();
}

// ---------------------------------------------------------------- form and environment

void COfferDlgBar::FillEnvironment()
{
    // Builds the whole environment anew from the context. A switch changed in m_env alone is lost
    // here unless StoreSwitches or ChangeSwitches has passed it on before. The filters and the
    // type-ahead get the new environment at once, so both must exist when this runs.
    m_env = SearchEnvironmentOf(m_context, std::time(nullptr));
    m_env.bMainBar = true;
    m_filters->SetEnvironment(m_env);
    m_typeAhead->SetEnvironment(m_env);
}

void COfferDlgBar::StoreSwitches()
{
    m_context.StoreFormSwitches(m_env.dwSwitches, m_env.dwSwitches2);
}

void COfferDlgBar::Pull()
{
    // Overwrites the form with the control values, so changes to m_form that have not been pushed
    // are gone afterwards.
    PullControls();
    FillEnvironment();
}

void COfferDlgBar::Push()
{
    // Storing the switches here keeps what the rules changed in m_env, which the next Pull
    // rebuilds from the context. The tag checks come last, when the controls already show the new
    // form.
    PushControls();
    ApplyButtonColours();
    StoreSwitches();
    if (m_formHost->TakeTagRefresh())
        m_filters->UpdateTagChecks();
}

void COfferDlgBar::ApplyButtonColours()
{
    // The rules name each button with a flag for active or not; a button that this template lacks
    // is passed over.
    for (const auto& [id, active] : m_rules->ButtonColours()) {
        if (auto* button = dynamic_cast<CVRColorButton*>(FindWindow(id))) {
            button->SetBackgroundColor(active ? kActiveButton : kInactiveButton);
            button->Refresh();
        }
    }
}

int COfferDlgBar::ShowTravelType(int kind, int clicked)
{
    // Kinds run from 0 to 4; for another value nothing is read or changed and the result is 0.
    if (kind < 0 || kind > 4)
        return 0;
    Pull();
    UpdateTravelTypeLabels(kind);
    const int result = m_rules->ShowTravelType(kind, clicked != 0);
    PushControls();
    ApplyButtonColours();
    StoreSwitches();
    if (m_formHost->TakeTagRefresh())
        m_filters->UpdateTagChecks();
    // The travel type can show and hide controls, so their places are worked out again after the
    // push.
    Layout();
    return result;
}

void COfferDlgBar::LayoutControls()
{
    Pull();
    const CMainBarForm::EOperatorLayout layout = m_rules->LayoutControls();
    // The rules' result must be on the controls before the operator field is resized, and the base
    // class then lays out the bar with the field in its new size.
    Push();
    ApplyOperatorLayout(layout);
    COfferDlgBarBase::LayoutControls();
}

void COfferDlgBar::ApplyOperatorLayout(CMainBarForm::EOperatorLayout layout)
{
    wxWindow* operators = FindWindow(BarId::TourOperators);
    if (operators == nullptr || layout == CMainBarForm::EOperatorLayout::Unchanged)
        return;
    // Setting the right edge leaves the left one in place, so just the width changes. In free-text
    // layout the field ends level with the departure airports.
    wxRect rect = operators->GetRect();
    if (layout == CMainBarForm::EOperatorLayout::FreeText) {
        if (wxWindow* departure = FindWindow(BarId::DepartureAirports))
            rect.SetRight(departure->GetRect().GetRight());
    } else if (wxWindow* modeButton = FindWindow(BarId::OperatorModeButton)) {
        // The right edge of a wxRect is its last pixel inside. With the mode button starting at
        // 300 the field ends at 297, which leaves the two pixels 298 and 299 free between them.
        rect.SetRight(modeButton->GetRect().GetLeft() - 2 - 1);
    }
    operators->SetSize(rect);
}

void COfferDlgBar::LoadForm()
{
    LoadBaseForm();
    Pull();
    m_rules->LoadForm();
    Push();
    ClosePopups(0);
    ClearUspPanel();
}

void COfferDlgBar::ResetForm()
{
    ClosePopups(0);
    ClearUspPanel();
    Pull();
    // The rules are made in the constructor without a frame, so the bar's present one is handed
    // over before each reset.
    m_rules->SetFrame(m_frame);
    m_rules->ResetForm();
    Push();
}

void COfferDlgBar::ApplyUserDefaults()
{
    Pull();
    m_rules->ApplyUserDefaults();
    Push();
}

void COfferDlgBar::GetDlgData(ODDLGDATA& data)
{
    // Reading needs no Push: the controls already hold what was pulled.
    Pull();
    m_rules->GetDlgData(data);
}

void COfferDlgBar::SetDlgData(const ODDLGDATA& data, int)
{
    Pull();
    m_rules->SetDlgData(data);
    Push();
}

void COfferDlgBar::GetSearchData(ODDLGDATA& data)
{
    Pull();
    m_rules->GetSearchData(data);
}

void COfferDlgBar::ApplySearchData(const ODDLGDATA& data, int mode)
{
    COfferDlgBarBase::ApplySearchData(data, mode);  // counts the applications
    // A record without a travel code is not applied to the form; the base class has still seen it.
    if (data.strVRort.IsEmpty())
        return;
    Pull();
    // The code arrives as text, such as "654", and is turned into a number for KindOfCode. A code
    // outside the kinds 0 to 4 leaves the labels as they are, but the record is applied all the
    // same.
    const int kind = CMainBarForm::KindOfCode(static_cast<int>(std::wcstol(data.strVRort.GetString(), nullptr, 10)));
    if (kind >= 0 && kind <= 4)
        UpdateTravelTypeLabels(kind);
    m_rules->ApplySearchData(data);
    Push();
    m_filters->ShowAgencyTagChoice();
}

void COfferDlgBar::InitSearchData(ODDLGDATA& data)
{
    // Just the session's settings are refreshed; the controls are not read, so m_form stays as the
    // last Pull or rule run left it.
    FillEnvironment();
    m_rules->InitSearchData(data);
}

CString COfferDlgBar::GetDurationText() const
{
    // Gives an empty text when the field is missing or is not a text control.
    const auto* field = dynamic_cast<const wxTextCtrl*>(FindWindow(BarId::Duration));
    return field != nullptr ? FromWx(field->GetValue()) : CString();
}

bool COfferDlgBar::IsNameSearchFocused() const
{
    return m_typeAhead->IsNameSearchFocused();
}

// ---------------------------------------------------------------- search

CString COfferDlgBar::GetParams(int kind, int flag, const CString& operators)
{
    Pull();
    // The builder lives for this one call and works on the bar's own form, state and settings. The
    // Push afterwards brings anything it changed there to the controls and the context.
    CSearchParamsBuilder builder(m_form, m_state, m_env, *m_paramsHost);
    const CString params = builder.GetParams(kind, flag, operators);
    Push();
    return params;
}

const CSearchForm& COfferDlgBar::ReadForm()
{
    Pull();
    // The caller gets a reference to the live form, not a snapshot: the next Pull or rule run
    // changes what it sees.
    return m_form;
}

int COfferDlgBar::GetSeason(std::time_t& time, const CString& topRowDate, std::time_t topRowTime)
{
    Pull();
    CSearchParamsBuilder builder(m_form, m_state, m_env, *m_paramsHost);
    return builder.GetSeason(time, topRowDate, topRowTime);
}

LRESULT COfferDlgBar::OnButtonR(int kind, int popupFlags)
{
    // Both the UM_STARTSEARCH message and direct callers come through here. The result is passed
    // on, so a sender of the message gets the chain's answer.
    Pull();
    const LRESULT result = m_chain->OnButtonR(kind, popupFlags);
    Push();
    return result;
}

void COfferDlgBar::ResetSelection()
{
    m_chain->ResetSelection();
}

void COfferDlgBar::UseTypedOperators()
{
    Pull();
    m_rules->UseTypedOperators();
    Push();
}

void COfferDlgBar::SetHotelSelection(
    int iff, const CString& operators, const CString& hotelName, const CString& fallbackName)
{
    Pull();
    m_chain->SetHotelSelection(iff, operators, hotelName, fallbackName);
    Push();
}

void COfferDlgBar::ShowInformation(UINT stringId)
{
    if (IApplicationShell* shell = m_context.Shell())
        shell->ShowMessage(LoadAppText(stringId), kInformationIcon);
}

void COfferDlgBar::ClosePopups(int flags)
{
    // The flags name what may stay open, so 0 closes the most. The image clip, the info balloon,
    // the filter popups and the drop-down go in any case.
    CloseImageClipFrame();
    m_context.HideInfoBalloon();
    if ((flags & kKeepMapPopup) == 0)
        CloseMapPopup();
    if ((flags & kKeepBookingRequestFrame) == 0)
        CloseBookingRequestFrame();
    // The filters are made late in the constructor, so a call before that must do without them.
    if (m_filters)
        m_filters->ClosePopups();
    if (m_frame != nullptr) {
        m_frame->HideCustomerTabBalloon();
        const CString& code = m_state.strPort;
        // For these three codes the hotel grid keeps its balloons; with another code they are
        // switched off.
        if (code != L"655" && code != L"666" && code != L"652") {
            if (ISearchResultGrid* hotels = m_frame->GetResultGrid(1))
                hotels->ShowBalloons(false);
        }
    }
    if (CDreamReader* dropDown = CDreamReader::Instance())
        dropDown->HideDropDown();
}

void COfferDlgBar::OnRefreshOffersTimer()
{
    // A timer set this way fires again until it is killed, so it is stopped first to make one
    // refresh out of it.
    KillTimer(GetSafeHwnd(), kRefreshOffersTimer);
    if (m_frame == nullptr)
        return;
    // Code 652 refreshes the hotel grid, kind 1; the others refresh kind 2, so "654" gives 2.
    const int kind = GetPortText() == L"652" ? 1 : 2;
    ISearchResultGrid* grid = m_frame->GetResultGrid(kind);
    if (grid == nullptr)
        return;
    // The booking-request page shows offers of the old result until the new one is in.
    if (CMyFrame* frame = BookingRequestFrame())
        frame->SetExportEnabled(false);
    grid->UpdateHeaderInfo(L"init");
    // Sent, so the search starts before the timer handler returns, with popup flags 2.
    SendMessage(GetSafeHwnd(), UM_STARTSEARCH, static_cast<WPARAM>(kind), 2);
}

// ---------------------------------------------------------------- messages

LRESULT COfferDlgBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_STARTSEARCH:
        // The base class sees the message first and its result is dropped; the chain's answer is
        // the one returned. The choice and information messages below follow the same order.
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        return OnButtonR(static_cast<int>(wParam), static_cast<int>(lParam));
    case UM_REGIONCHOSEN: {
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        // Without a payload there is no record to read, so the chain is left out and the form
        // stays untouched.
        if (lParam == 0)
            return 0;
        const CString record = CMessagePayload::Get<CString>(lParam);
        Pull();
        m_chain->OnRegionChosen(record);
        Push();
        return 0;
    }
    case UM_HOTELCHOSEN: {
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        if (lParam == 0)
            return 0;
        // The payload is read before the Pull; the chain then puts the chosen hotel into the fresh
        // form, and the Push shows it.
        const SHotelChoice choice = CMessagePayload::Get<SHotelChoice>(lParam);
        Pull();
        m_chain->OnHotelChosen(choice);
        Push();
        return 0;
    }
    case UM_CHILDNOTIFY:
        return m_typeAhead->OnChildNotify(wParam, lParam);
    case WM_TIMER:
        // The refresh timer belongs to the bar; other timer ids are handed to the type-ahead.
        if (wParam == kRefreshOffersTimer)
            OnRefreshOffersTimer();
        else
            m_typeAhead->OnTimer(wParam);
        return 0;
    case UM_SHOWHOTELINFO:
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        return m_infoPages->OnShowHotelPopup(wParam, lParam);
    case UM_SHOWREGIONINFO:
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        return m_infoPages->OnShowRegionPopup(lParam);
    case UM_SHOWMAP:
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        return m_infoPages->OnShowMap(wParam, lParam);
    // These are the closing messages of the filter popups, among them the one CObjektATT2 posts.
    // They go to the filters alone and do not reach the base class.
    case UM_ATTRIBUTESCLOSED:
    case UM_HOTELSEARCHOK:
    case UM_HOTELSEARCHCLOSED:
    case UM_TAGSEARCHCLOSED:
        m_filters->OnMessage(message, wParam, lParam);
        return 0;
    default:
        return COfferDlgBarBase::OnMessage(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------- clipboard

void COfferDlgBar::ShowContextMenu(const wxPoint& screenPoint)
{
    wxMenu menu;
    menu.Append(kMenuCopy, ToWx(LoadAppText(IDS_MAINBAR_COPY)));
    menu.Append(kMenuPaste, ToWx(LoadAppText(IDS_MAINBAR_PASTE)));
    // A context menu opened from the keyboard has no mouse position and comes with
    // wxDefaultPosition; the menu then opens at the bar's top left corner. Otherwise the screen
    // point is turned into the bar's own coordinates.
    const wxPoint point = screenPoint == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(screenPoint);
    // Waits until the menu is closed. If the agent dismisses it, the result matches neither id and
    // nothing happens.
    const int chosen = GetPopupMenuSelectionFromUser(menu, point);
    if (chosen == kMenuCopy)
        OnPopupKopieren();
    else if (chosen == kMenuPaste)
        OnPopupEinfuegen();
}

void COfferDlgBar::OnPopupKopieren()
{
    ODDLGDATA data;
    // The travel code is put in first and the rules add the form's data to the same record.
    // ApplySearchData needs this code when the text is pasted, as it ignores a record without one.
    data.strVRort = GetPortText();
    GetSearchData(data);
    Json::Value value;
    data.toJSON(value);
    if (value.isNull() || !value.isObject()) {
        LogBarError(L"COfferDlgBar::OnPopupKopieren(): JSON Daten sind nicht gueltig.");
        return;
    }
    if (!wxTheClipboard->Open()) {
        LogBarError(L"COfferDlgBar::OnPopupKopieren(): ClipBoard konnte nicht geoeffnet werden.");
        return;
    }
    // Emptying the wx clipboard cannot fail.
    wxTheClipboard->Clear();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "   ";
    const std::string text = Json::writeString(writer, value);
    // The clipboard takes over the data object, so it must not be deleted here, not even when the
    // call fails.
    if (!wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text))))
        LogBarError(L"COfferDlgBar::OnPopupKopieren(): SetClipboarddata is gab NULL zurück.");
    // Flushing leaves the text on the clipboard after the program has ended.
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
}

void COfferDlgBar::OnPopupEinfuegen()
{
    if (!wxTheClipboard->Open()) {
        LogBarError(L"COfferDlgBar::OnPopupEinfuegen(): ClipBoard konnte nicht geoeffnet werden.");
        return;
    }
    wxTextDataObject data;
    // The clipboard is closed on this path as well as on the good one; left open, it would stay
    // locked for other programs.
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) {
        LogBarError(L"COfferDlgBar::OnPopupEinfuegen(): GetClipboardData fehlgeschlagen.");
        wxTheClipboard->Close();
        return;
    }
    // The text is already in `data`, so the clipboard is released before the parsing starts.
    wxTheClipboard->Close();

    const std::string text = data.GetText().utf8_string();
    Json::Value value;
    std::string errors;
    // Text that is not JSON is ordinary clipboard content, so the paste ends without a message or
    // log entry and the form stays as it is. The same holds for JSON that is not a search record.
    if (!ParseJsonText(text, value, errors))
        return;
    ODDLGDATA record;
    if (!record.fromJSON(value))
        return;
    // The clipboard form carries no tag choice: the tab keeps its own.
    record.selectedHotelTags = m_state.selectedHotelTags;
    record.selectedAgencyTag = m_state.selectedAgencyTag;
    ApplySearchData(record, 0);
}

// ---------------------------------------------------------------- information pages

void COfferDlgBar::ShowHotelInfo(const CString& productCode)
{
    m_infoPages->ShowHotelInfo(productCode);
}

void COfferDlgBar::ShowNews(const CString& url)
{
    m_infoPages->ShowNews(url);
}

void COfferDlgBar::ShowNewsAndSetFlags(int mask, const CString& url)
{
    ShowNews(url);
    // The mask is only added to the switch word; nothing is cleared.
    ChangeSwitches(static_cast<DWORD>(mask), 0);
}

void COfferDlgBar::ShowSearchNews(const CString& url, int flag)
{
    m_infoPages->ShowSearchNews(url, flag);
}

void COfferDlgBar::OpenHotelSearchPage()
{
    m_infoPages->OpenHotelSearchPage();
}

CString COfferDlgBar::GetSearchContextJson(const CString& params, int trigger)
{
    COfferDlgBarBase::GetSearchContextJson(params, trigger);
    // The result is empty without a customer number or with the feature bit set, and no request
    // goes to the hotel view.
    if (m_context.Agent().m_session.GetKid() == 0 || (FeatureWord(1) & kNoMarketPlaceContext) != 0)
        return {};
    if (m_frame == nullptr || m_frame->IsMarketplaceWorkspace())
        return {};
    SSearchContextInput input;
    // Callers that already have the parameters pass them in; otherwise they are built for kind 0
    // from the controls as they are now.
    input.params = params.IsEmpty() ? GetParams(0) : params;
    input.agencyNumber = static_cast<int>(m_context.Agent().m_session.GetAgencyId());
    input.trigger = trigger;
    // Triggers up to 2 leave the region id empty. Above that it comes from the region grid, if
    // there is one.
    if (trigger > 2) {
        if (ISearchResultGrid* regions = m_frame->GetResultGrid(0))
            input.regionId.Format(L"%d", regions->GetCurrentRegionId());
    }
    // Pulled again so that the place is the text now in the field. The JSON is returned even when
    // there is no hotel view to take the request.
    Pull();
    input.placeField = m_form.GetText(BarId::Place);
    const CString json = CSearchContextJson::Build(input);
    if (ISearchGridView* view = m_infoPages->HotelsView())
        view->RequestMarketPlace(json);
    return json;
}

// ---------------------------------------------------------------- searches from outside

void COfferDlgBar::ChangeSwitches(DWORD set, DWORD clear)
{
    // Both copies change. If only the context did, the next Push would store the old word from
    // m_env over it; if only m_env did, the next FillEnvironment would lose the change.
    m_env.dwSwitches = (m_env.dwSwitches | set) & ~clear;
    m_context.ChangeFormSwitches(set, clear);
}

void COfferDlgBar::PostStartSearch()
{
    // Posted, so the caller can finish first; the search then reads the controls, which must hold
    // the new form by that time.
    PostMessage(GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
}

void COfferDlgBar::ApplyPendingSearch()
{
    COfferDlgBarBase::ApplyPendingSearch();  // counted
    // Read before the reset, because the rules can drop the web start there through
    // ClearPendingRequests. The steps below work with this copy.
    const DWORD flags = m_context.WebStartOptions();
    if ((flags & WebStartOption::Lc2Iff) != 0 && !GetPendingLookupUrl().IsEmpty()) {
        const CString lookup = GetPendingLookupUrl();
        // The address is taken out before use, so a second call does not start the lookup again. A
        // pending search text stays stored for a later call, since this branch returns before
        // reaching it.
        SetPendingLookupUrl({});
        ISearchResultGrid* regions = m_frame != nullptr ? m_frame->GetResultGrid(0) : nullptr;
        if (regions == nullptr)
            LogBarError(L"LC2IFF kann nicht durchgeführt werden. Das Grid ist ungültig.");
        else
            regions->SetData(L"LC2IFF", lookup);
        return;
    }
    const CString text = GetPendingSearch();
    // With nothing pending the form is not reset, so the agent's entries stay.
    if (text.IsEmpty())
        return;
    ResetForm();
    // The lookup's hotel is kept through the reset when the web start asks so (the reset's own
    // search context may have used the form up to now).
    if ((flags & WebStartOption::Parsed) != 0 && GetLookupNumber() > 0 && !GetLookupText().IsEmpty()) {
        m_state.nPendingIffHotel = GetLookupNumber();
        m_state.strPendingIffHotelName = GetLookupText();
    }
    // Comes after the reset and before the record is applied, which may already post the search.
    // The stored text is emptied at the end, so the same search is not applied twice.
    m_context.MarkWebStartSearchApplied();
    ApplyWebStartRecord(text, flags);
    SetPendingSearch({});
}

namespace {

// The entry of a list whose text starts with `prefix` (letters compared without case), -1 none.
int FindItem(const CSearchForm& form, int id, const CString& text, bool prefix)
{
    const SFormControl* control = form.Find(id);
    // An empty text must stop here: as a prefix it would match the first item of the list.
    if (control == nullptr || text.IsEmpty())
        return -1;
    for (std::size_t i = 0; i < control->items.size(); ++i) {
        const CString& item = control->items[i];
        // With `prefix` only as many letters as the text has are compared, so "mal" finds
        // "Mallorca"; without it the whole entry must match. The first hit wins.
        const CString head = prefix ? item.Left(text.GetLength()) : item;
        if (head.CompareNoCase(text) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void SelectIfFound(CSearchForm& form, int id, int index)
{
    // An entry that was not found keeps the present selection instead of clearing it.
    if (index >= 0)
        form.SetSelection(id, index);
}

// The order is that of the ages in the records: the first age goes into the first field.
constexpr int kChildAgeFields[] = {BarId::ChildAge1, BarId::ChildAge2, BarId::ChildAge3, BarId::ChildAge4};

}  // namespace

void COfferDlgBar::ApplyWebStartRecord(const CString& text, DWORD flags)
{
    const std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    const CString& code = m_state.strPort;
    const SPendingSearchRecord record =
        SPendingSearchRecord::Parse(text, code, (flags & WebStartOption::FixedForm) != 0, today);

    Pull();
    if (record.hasRegion)
        SelectIfFound(m_form, BarId::Region, FindItem(m_form, BarId::Region, record.region, true));
    // For 653 and 655 the airport fields are left as they are.
    if (code != L"653" && code != L"655") {
        m_form.SetText(BarId::DepartureAirports, record.departureAirports);
        m_form.SetText(BarId::DestAirports, record.destination);
    }
    m_form.SetText(BarId::DateHin, record.departureDate);
    m_form.SetText(BarId::DateRue, record.returnDate);
    m_form.SetText(BarId::Duration, record.duration);
    // With this option the operators of the web start are ignored and the field keeps its text.
    if ((flags & WebStartOption::IgnoreTo) == 0)
        m_form.SetText(BarId::TourOperators, record.operators);
    // The list starts with one adult at index 0, so two adults select index 1.
    m_form.SetSelection(BarId::Adults, record.adults - 1);
    // Stops at the shorter of the two lists: ages beyond the fourth are dropped, and fields
    // without an age keep their value.
    for (std::size_t i = 0; i < record.childAges.size() && i < std::size(kChildAgeFields); ++i)
        m_form.SetText(kChildAgeFields[i], record.childAges[i]);
    if (record.hasHotelFields) {
        if (!record.board.IsEmpty())
            SelectIfFound(m_form, BarId::Board, FindItem(m_form, BarId::Board, record.board, false));
        if (!record.room.IsEmpty()) {
            // For 655 the room is a number used directly as the list index, so "3" selects index
            // 3; otherwise it is a text looked up among the entries.
            const int room = code == L"655" ? static_cast<int>(std::wcstol(record.room.GetString(), nullptr, 10))
                                            : FindItem(m_form, BarId::Room, record.room, false);
            SelectIfFound(m_form, BarId::Room, room);
        }
        // The hotel kept from the lookup wins over the record's name, but only when both its
        // number and its name are there.
        const bool pendingHotel = m_state.nPendingIffHotel != 0 && !m_state.strPendingIffHotelName.IsEmpty();
        m_form.SetText(BarId::HotelName, pendingHotel ? m_state.strPendingIffHotelName : record.hotelName);
        m_form.SetText(BarId::Place, record.place);
    }
    SHotelAttributeWords& words = m_state.attributes;
    if (record.hasAttributeWords) {
        // The record's words replace the whole structure, so the holiday-home word and its count
        // are saved first and put back afterwards. The other branch does the reverse and changes
        // just these two.
        const DWORD objekt = words.nObjektBit;
        const int objektCount = words.nAktiveAttribsFewo;
        words = record.attributes;
        words.nObjektBit = objekt;
        words.nAktiveAttribsFewo = objektCount;
    } else if (record.hasObjektWord) {
        words.nObjektBit = record.attributes.nObjektBit;
        words.nAktiveAttribsFewo = record.attributes.nAktiveAttribsFewo;
    }
    if (record.hasAttributeWords || record.hasObjektWord) {
        const HotelAttributeMask mask = HotelMaskOf(words);
        // The quick feature boxes show the same attributes as the words, so they are set to match.
        // With a holiday-home word one common bit with the mask is enough to check a box;
        // otherwise the hotel bit decides, and a box with a negative hotelBit stays as it is.
        for (const SFeatureCheck& check : FeatureChecks()) {
            if (record.hasObjektWord)
                m_form.SetChecked(check.controlId, (words.nObjektBit & check.objektMask) != 0);
            else if (check.hotelBit >= 0)
                m_form.SetChecked(check.controlId, TestAttributeBit(mask, check.hotelBit));
        }
    }
    Push();

    // Comes after the Push, because the posted search starts by pulling the controls.
    if (record.startSearch || (flags & kPendingStartSearch) != 0) {
        ChangeSwitches(Switch0::OneHotelSearch, 0);
        PostStartSearch();
    }
}

void COfferDlgBar::SurfaceRequest(const CString& filter, const CString& text, const CString& place, const CString& dlc)
{
    // Both values are emptied first, so nothing is left over from an earlier request. An argument
    // of "0" means that none was given; another value is stored without its outer blanks.
    m_state.strPendingIffPlace.Empty();
    m_state.strPendingIffFilter.Empty();
    if (filter != L"0") {
        CString trimmed = filter;
        m_state.strPendingIffFilter = trimmed.Trim();
    }
    // With a filter but no text, the hotel field gets this wording in place of a name. The test
    // uses the trimmed filter, so one made of blanks leaves the field empty.
    const CString hotelName =
        text.IsEmpty() && !m_state.strPendingIffFilter.IsEmpty() ? CString(L"SurFace Anfrage") : text;
    Pull();
    m_form.SetText(BarId::HotelName, hotelName);
    Push();
    // Both remembered texts are set to what the field now holds.
    m_lastHotelName = hotelName;
    m_state.strLastSetText = hotelName;
    if (place != L"0") {
        CString trimmed = place;
        m_state.strPendingIffPlace = trimmed.Trim();
    }
    // A place takes precedence; the destination code is used only when no place remains after
    // trimming. A code "PMI" becomes "&DLC=PMI".
    if (!dlc.IsEmpty() && m_state.strPendingIffPlace.IsEmpty())
        m_state.strPendingDestination = L"&DLC=" + CInfoPageUrls::QueryValue(dlc);
    ChangeSwitches(Switch0::OneHotelSearch, 0);
    PostStartSearch();
}

void COfferDlgBar::SetDestinationText(const CString& record, int start)
{
    COfferDlgBarBase::SetDestinationText(record, start);  // kept for GetDestinationText
    // Only a start value of 1 asks for a search; with another value the form is just filled and
    // the switch is taken back.
    if (start == 1)
        ChangeSwitches(Switch0::OneHotelSearch, 0);
    else
        ChangeSwitches(0, Switch0::OneHotelSearch);
    const SDestinationRecord parsed = SDestinationRecord::Parse(record);
    Pull();
    m_form.SetText(BarId::HotelName, parsed.hotelName);
    // Index 0 is the fallback: a record with room index 3 ends on 3, one with 0 or less stays on
    // the first entry. The board works the same way.
    m_form.SetSelection(BarId::Room, 0);
    if (parsed.roomIndex > 0)
        m_form.SetSelection(BarId::Room, parsed.roomIndex);
    m_form.SetSelection(BarId::Board, 0);
    if (parsed.boardIndex > 0)
        m_form.SetSelection(BarId::Board, parsed.boardIndex);
    m_form.SetText(BarId::Duration, parsed.duration);
    m_form.SetText(BarId::TourOperators, parsed.operators);
    m_form.SetText(BarId::DateHin, parsed.departureDate);
    m_form.SetText(BarId::DepartureAirports, parsed.departureAirports);
    m_form.SetText(BarId::DestAirports, parsed.destinationAirports);
    m_state.strPendingIffFilter = parsed.iffFilter;
    // Without ages in the record the adults and the child fields keep what they show.
    if (parsed.hasAges) {
        if (parsed.adults > 0)
            m_form.SetSelection(BarId::Adults, parsed.adults - 1);
        // Writes each of the four fields, so no old age is left behind: ages 5 and 9 give "5",
        // "9", "0", "0".
        for (std::size_t i = 0; i < std::size(kChildAgeFields); ++i)
            m_form.SetText(kChildAgeFields[i], i < parsed.childAges.size() ? parsed.childAges[i] : CString(L"0"));
    }
    Push();
    // Posted after the Push, so the search finds the new destination in the controls.
    if (start == 1)
        PostStartSearch();
}
