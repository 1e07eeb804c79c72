#include "search/ui/OfferDlgBar.h"

#include <json/json.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <ctime>
#include <sstream>
#include <utility>

#include "app/AppStrings.h"
#include "app/ApplicationLog.h"
#include "app/ApplicationShell.h"
#include "app/StringIds.h"
#include "app/WindowMessageIds.h"
#include "application/OfferViewApp.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "search/SearchBarIds.h"
#include "search/SearchParamsBuilder.h"
#include "search/ui/BarHotelFilters.h"
#include "search/ui/DreamReader.h"
#include "search/ui/MainBarTemplates.h"
#include "search/ui/TypeAhead.h"
#include "ui/ui/ColourButton.h"

namespace {

constexpr COLORREF kActiveButton = RGB(251, 125, 0);
constexpr COLORREF kInactiveButton = RGB(183, 183, 255);
constexpr UINT kInformationIcon = 0x40;
constexpr const wchar_t* kProfileSection = L"UI";

int ProfileInt(const wchar_t* name, int defaultValue)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetInt(kProfileSection, name, defaultValue) : defaultValue;
}

void WriteProfileInt(const wchar_t* name, int value)
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(kProfileSection, name, value);
}

// The travel-type code of a new bar: the last one used, holiday homes only with a customer.
int InitialTravelCode()
{
    int code = ProfileInt(L"RA", 4) + 650;
    const COfferViewApp* app = AfxGetApp();
    const bool noCustomer = app == nullptr || app->Agent().m_session.GetKid() == 0;
    if (noCustomer && code == TravelCode::HolidayHomes) {
        code = TravelCode::HotelOnly;
        WriteProfileInt(L"RA", 3);
    }
    return code;
}

void LogBarError(const wchar_t* text)
{
    WriteApplicationLog(text, false, true);
}

}  // namespace

// ---------------------------------------------------------------- the bar's services

class COfferDlgBar::CFormHost : public IMainBarFormHost
{
public:
    explicit CFormHost(COfferDlgBar& bar)
        : m_bar(bar)
    { }

    int GetProfileInt(const wchar_t* name, int defaultValue) override { return ProfileInt(name, defaultValue); }
    void WriteProfileInt(const wchar_t* name, int value) override { ::WriteProfileInt(name, value); }
    const SUserDefaults& GetUserDefaults() override
    {
        const COfferViewApp* app = AfxGetApp();
        return app != nullptr ? app->UserDefaults() : m_none;
    }
    DWORD GetPendingRequests() override { return m_bar.m_pendingRequests; }
    void ClearPendingRequests() override { m_bar.m_pendingRequests = 0; }
    // The agency-tag store tells no taggings to the bar yet: the combo stays hidden.
    bool AgencyTagsHaveTaggings() override { return false; }
    void PostHotelOnlyClick() override { PostMessage(m_bar.GetSafeHwnd(), UM_BARCLICK, BarId::RadioHotelOnly, 0); }
    void RefreshTagChecks() override { m_refreshTags = true; }
    void ReloadCurrentWebView() override { }
    void ShowNews(const CString& url) override { m_bar.ShowNews(url); }
    void PublishSearchContext(int trigger) override { m_bar.GetSearchContextJson(CString(), trigger); }
    void DestroyBookingRequestFrame() override { m_bar.CloseBookingRequestFrame(); }

    // The tag checks are refreshed by the filters after the form was pushed.
    bool TakeTagRefresh() { return std::exchange(m_refreshTags, false); }

private:
    COfferDlgBar& m_bar;
    SUserDefaults m_none;
    bool m_refreshTags = false;
};

class COfferDlgBar::CChainHost : public ISearchChainHost
{
public:
    explicit CChainHost(COfferDlgBar& bar)
        : m_bar(bar)
    { }

    CString BuildParams(int kind, int flag, const CString& operatorText) override
    {
        m_bar.Push();
        CString params = m_bar.GetParams(kind, flag, operatorText);
        m_bar.Pull();
        return params;
    }
    void ClearUspPanel() override { m_bar.ClearUspPanel(); }
    void ClosePopups(int flags) override { m_bar.ClosePopups(flags); }
    void ShowInformation(UINT stringId) override { m_bar.ShowInformation(stringId); }
    void StopDelayedSearch() override { KillTimer(m_bar.GetSafeHwnd(), kRefreshOffersTimer); }
    void DestroyBookingRequestFrame() override { m_bar.CloseBookingRequestFrame(); }
    void PushForm() override { m_bar.Push(); }
    LRESULT SendStartSearch(int kind, int popupFlags) override
    {
        m_bar.Push();
        const LRESULT result = SendMessage(m_bar.GetSafeHwnd(), UM_STARTSEARCH, kind, popupFlags);
        m_bar.Pull();
        return result;
    }
    void ChangeSwitches(DWORD set, DWORD clear) override
    {
        m_bar.m_env.dwSwitches = (m_bar.m_env.dwSwitches | set) & ~clear;
        m_bar.StoreSwitches();
    }
    DWORD GetFeatures() override { return m_bar.m_env.dwFeatures; }
    ISearchBarFrame* GetFrame() override { return m_bar.m_frame; }

private:
    COfferDlgBar& m_bar;
};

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
        if (!CProfile::IsOpen())
            return defaultValue;
        return CProfile::Instance().GetString(section, name, defaultValue.GetString());
    }
    void ShowMessage(UINT stringId) override { m_bar.ShowInformation(stringId); }
    void ShowMessageText(const CString& text) override
    {
        const COfferViewApp* app = AfxGetApp();
        if (app != nullptr && app->Shell() != nullptr)
            app->Shell()->ShowMessage(text, kInformationIcon);
    }
    std::optional<SOffersGridFilters> GetGridFilters(int kind) override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(kind) : nullptr;
        if (grid == nullptr)
            return std::nullopt;
        return grid->GetHeaderFilters();
    }
    std::optional<bool> HotelsGridHasMapPlaceSelection() override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(1) : nullptr;
        if (grid == nullptr)
            return std::nullopt;
        return grid->HasMapPlaceSelection();
    }
    int GetCurrentRegionId() override
    {
        ISearchResultGrid* grid = m_bar.m_frame != nullptr ? m_bar.m_frame->GetResultGrid(0) : nullptr;
        return grid != nullptr ? grid->GetCurrentRegionId() : 0;
    }
    // The tag stores answer no lookups to the bar yet.
    std::vector<DWORD> FindHotelTagHits(const std::set<DWORD>&, int) override { return {}; }
    std::vector<DWORD> FindAgencyTagHits(DWORD, int) override { return {}; }
    void OnTagSelectionCleared() override
    {
        if (m_bar.m_filters)
            m_bar.m_filters->UpdateTagChecks();
    }

private:
    COfferDlgBar& m_bar;
};

// ---------------------------------------------------------------- construction

COfferDlgBar::COfferDlgBar(wxWindow* parent, int templateId)
    : COfferDlgBarBase(parent, templateId)
    , m_formHost(std::make_unique<CFormHost>(*this))
    , m_chainHost(std::make_unique<CChainHost>(*this))
    , m_paramsHost(std::make_unique<CParamsHost>(*this))
{
    const int code = InitialTravelCode();
    SetPort(code);
    m_state.nPort = code;
    m_state.strPort.Format(L"%d", code);

    CreateFromTemplate(Template());
    SetMinSize(wxSize(-1, MainBarTemplateHeight()));
    SetSize(wxSize(GetSize().x, MainBarTemplateHeight()));

    m_rules = std::make_unique<CMainBarForm>(m_form, m_state, m_env, *m_formHost);
    m_chain = std::make_unique<CSearchChain>(m_form, m_state, *m_chainHost);
    m_filters = std::make_unique<CBarHotelFilters>(this, GetSafeHwnd(), m_state);
    // The application has no tag store for the bar yet: the filters run on the empty one.
    m_filters->SetTagStores(nullptr, nullptr);
    SBarFilterServices services;
    services.closeBarPopups = [this] { ClosePopups(0); };
    m_filters->SetServices(std::move(services));
    m_typeAhead = std::make_unique<CTypeAhead>(this, GetSafeHwnd(), m_state);

    SetUpControls();
    InitDialog();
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
    const CString features = LoadAppText(IDS_MAINBAR_FEATURE_CHECKS);
    const int checks[] = {BarId::FeatureFamily, BarId::FeatureBeach, BarId::FeatureSeaView, BarId::FeatureWellness};
    int start = 0;
    for (int id : checks) {
        int end = features.Find(L'|', start);
        if (end < 0)
            end = features.GetLength();
        if (wxWindow* check = FindWindow(id))
            check->SetLabel(ToWx(features.Mid(start, end - start)));
        start = end + 1;
    }
    for (int id : {BarId::AttributesButton, BarId::HotelTagButton, BarId::ExtendedHotelSearch}) {
        if (auto* button = dynamic_cast<CVRColorButton*>(FindWindow(id)))
            button->SetDropDownArrow(true);
    }

    Bind(wxEVT_BUTTON, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_CHECKBOX, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_CHOICE, &COfferDlgBar::OnCommandEvent, this);
    Bind(wxEVT_TEXT, [this](wxCommandEvent& event) {
        event.Skip();
        m_typeAhead->OnTextChanged(event.GetId());
    });
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) { ShowContextMenu(event.GetPosition()); });
}

void COfferDlgBar::OnCommandEvent(wxCommandEvent& event)
{
    const int id = event.GetId();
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
    if (m_filters->OnCommand(id))
        return;
    event.Skip();
}

// ---------------------------------------------------------------- form and environment

void COfferDlgBar::FillEnvironment()
{
    m_env.bMainBar = true;
    m_env.now = std::time(nullptr);
    if (const COfferViewApp* app = AfxGetApp()) {
        const SAgentSwitches& switches = app->Switches();
        m_env.dwSwitches = switches.m_dwSwitches;
        m_env.dwSwitches2 = switches.m_dwSwitches2;
        m_env.dPriceFactor = switches.m_dPriceFactor;
        const CSessionContext& session = app->Agent().m_session;
        m_env.dwFeatures = session.GetFeatures();
        m_env.dwFeatures2 = session.GetFeatures2();
        m_env.strAgentParam = CString(session.GetAgentParam(false).c_str());
        m_env.strCountry = app->Agent().m_strCountry;
        m_env.vaModel = &app->ReferenceData().m_vaModel;
    }
    m_filters->SetEnvironment(m_env);
    m_typeAhead->SetEnvironment(m_env);
}

void COfferDlgBar::StoreSwitches()
{
    if (COfferViewApp* app = AfxGetApp()) {
        app->MutableSwitches().m_dwSwitches = m_env.dwSwitches;
        app->MutableSwitches().m_dwSwitches2 = m_env.dwSwitches2;
    }
}

void COfferDlgBar::Pull()
{
    PullControls();
    FillEnvironment();
}

void COfferDlgBar::Push()
{
    PushControls();
    ApplyButtonColours();
    StoreSwitches();
    if (m_formHost->TakeTagRefresh())
        m_filters->UpdateTagChecks();
}

void COfferDlgBar::ApplyButtonColours()
{
    for (const auto& [id, active] : m_rules->ButtonColours()) {
        if (auto* button = dynamic_cast<CVRColorButton*>(FindWindow(id))) {
            button->SetBackgroundColor(active ? kActiveButton : kInactiveButton);
            button->Refresh();
        }
    }
}

int COfferDlgBar::ShowTravelType(int kind, int clicked)
{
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
    Layout();
    return result;
}

void COfferDlgBar::LayoutControls()
{
    Pull();
    const CMainBarForm::EOperatorLayout layout = m_rules->LayoutControls();
    Push();
    ApplyOperatorLayout(layout);
    COfferDlgBarBase::LayoutControls();
}

void COfferDlgBar::ApplyOperatorLayout(CMainBarForm::EOperatorLayout layout)
{
    wxWindow* operators = FindWindow(BarId::TourOperators);
    if (operators == nullptr || layout == CMainBarForm::EOperatorLayout::Unchanged)
        return;
    wxRect rect = operators->GetRect();
    if (layout == CMainBarForm::EOperatorLayout::FreeText) {
        if (wxWindow* departure = FindWindow(BarId::DepartureAirports))
            rect.SetRight(departure->GetRect().GetRight());
    } else if (wxWindow* modeButton = FindWindow(BarId::OperatorModeButton)) {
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
    if (data.strVRort.IsEmpty())
        return;
    Pull();
    const int kind = CMainBarForm::KindOfCode(static_cast<int>(std::wcstol(data.strVRort.GetString(), nullptr, 10)));
    if (kind >= 0 && kind <= 4)
        UpdateTravelTypeLabels(kind);
    m_rules->ApplySearchData(data);
    Push();
}

void COfferDlgBar::InitSearchData(ODDLGDATA& data)
{
    FillEnvironment();
    m_rules->InitSearchData(data);
}

CString COfferDlgBar::GetDurationText() const
{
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
    CSearchParamsBuilder builder(m_form, m_state, m_env, *m_paramsHost);
    const CString params = builder.GetParams(kind, flag, operators);
    Push();
    return params;
}

LRESULT COfferDlgBar::OnButtonR(int kind, int popupFlags)
{
    Pull();
    const LRESULT result = m_chain->OnButtonR(kind, popupFlags);
    Push();
    return result;
}

void COfferDlgBar::ResetSelection()
{
    m_chain->ResetSelection();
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
    const COfferViewApp* app = AfxGetApp();
    if (app != nullptr && app->Shell() != nullptr)
        app->Shell()->ShowMessage(LoadAppText(stringId), kInformationIcon);
}

void COfferDlgBar::ClosePopups(int flags)
{
    CloseImageClipFrame();
    if (COfferViewApp* app = AfxGetApp())
        app->HideInfoBalloon();
    if ((flags & kKeepMapPopup) == 0)
        CloseMapPopup();
    if ((flags & kKeepBookingRequestFrame) == 0)
        CloseBookingRequestFrame();
    if (m_filters)
        m_filters->ClosePopups();
    if (m_frame != nullptr) {
        m_frame->HideCustomerTabBalloon();
        const CString& code = m_state.strPort;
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
    KillTimer(GetSafeHwnd(), kRefreshOffersTimer);
    if (m_frame == nullptr)
        return;
    const int kind = GetPortText() == L"652" ? 1 : 2;
    ISearchResultGrid* grid = m_frame->GetResultGrid(kind);
    if (grid == nullptr)
        return;
    grid->UpdateHeaderInfo(L"init");
    SendMessage(GetSafeHwnd(), UM_STARTSEARCH, static_cast<WPARAM>(kind), 2);
}

// ---------------------------------------------------------------- messages

LRESULT COfferDlgBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_STARTSEARCH:
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
        return OnButtonR(static_cast<int>(wParam), static_cast<int>(lParam));
    case UM_REGIONCHOSEN: {
        COfferDlgBarBase::OnMessage(message, wParam, lParam);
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
        const SHotelChoice choice = CMessagePayload::Get<SHotelChoice>(lParam);
        Pull();
        m_chain->OnHotelChosen(choice);
        Push();
        return 0;
    }
    case UM_CHILDNOTIFY:
        return m_typeAhead->OnChildNotify(wParam, lParam);
    case WM_TIMER:
        if (wParam == kRefreshOffersTimer)
            OnRefreshOffersTimer();
        else
            m_typeAhead->OnTimer(wParam);
        return 0;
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
    const wxPoint point = screenPoint == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(screenPoint);
    const int chosen = GetPopupMenuSelectionFromUser(menu, point);
    if (chosen == kMenuCopy)
        OnPopupKopieren();
    else if (chosen == kMenuPaste)
        OnPopupEinfuegen();
}

void COfferDlgBar::OnPopupKopieren()
{
    ODDLGDATA data;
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
    if (!wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text))))
        LogBarError(L"COfferDlgBar::OnPopupKopieren(): SetClipboarddata is gab NULL zurück.");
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
    if (!wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || !wxTheClipboard->GetData(data)) {
        LogBarError(L"COfferDlgBar::OnPopupEinfuegen(): GetClipboardData fehlgeschlagen.");
        wxTheClipboard->Close();
        return;
    }
    wxTheClipboard->Close();

    const std::string text = data.GetText().utf8_string();
    Json::CharReaderBuilder reader;
    Json::Value value;
    std::string errors;
    std::istringstream stream(text);
    if (!Json::parseFromStream(reader, stream, &value, &errors))
        return;
    ODDLGDATA record;
    if (record.fromJSON(value))
        ApplySearchData(record, 0);
}

// ---------------------------------------------------------------- hand-overs

void COfferDlgBar::SurfaceRequest(
    const CString& iff, const CString& hotelName, const CString& place, const CString& airports)
{
    m_surfaceRequests.push_back({iff, hotelName, place, airports});
}
