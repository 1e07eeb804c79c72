#include "application/LoginSequence.h"
#include "application/LoginRequestOut.h"
#include "application/LoginSessionValues.h"
#include "application/LoginStructVersions.h"
#include "application/LoginUpdateOrder.h"
#include "common/SwitchBits.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "common/AppStrings.h"
#include "application/ApplicationStringIds.h"
#include "common/StringIds.h"
#include "common/UserSection.h"
#include "net/NetStringIds.h"
#include "common/IniReaders.h"
#include "common/ReferenceDataText.h"
#include "common/RequestFailure.h"
#include "common/StructSectionLoader.h"
#include "common/TextHelpers.h"
#include "common/WinInetErrorCodes.h"
#include "application/OfferViewApp.h"
#include "common/RequestService.h"
#include "common/StructSection.h"
#include "net/ConnectionTest.h"
#include "net/LoginAnswer.h"
#include "net/LoginRequests.h"
#include "net/LoginSessionStores.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/SCOfferBackuper.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "search/RegionRequest.h"
#include "search/RegionTable.h"

namespace {

constexpr UINT kCommandMessage = 0x0111;  // WM_COMMAND
constexpr WPARAM kIdOk = 1;

constexpr const wchar_t* kInitSection = L"Initialisierung";
constexpr int kExportSellReset = 0x3000000;
// The step that takes the session over and sends its values (the last of the chain).
constexpr int kSessionValuesStep = 4;
// How much of an unreadable answer the log keeps.
constexpr std::size_t kLoggedAnswerLength = 200;

CProfile* OpenProfile()
{
    return CProfile::IsOpen() ? &CProfile::Instance() : nullptr;
}

}  // namespace

CLoginSequence::CLoginSequence(COfferViewApp& app, const CUrlDirectory& directory, ILoginView* view, SOptions options)
    : m_app(app)
    , m_directory(directory)
    , m_view(view)
    , m_options(std::move(options))
    , m_profile(app.IsOrvadoMode(true))
    , m_session(app.Agent().m_session)
    , m_request(std::chrono::milliseconds(m_options.settings.answerTimeoutMs))
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); })
{
    if (!m_options.services.connectionTest)
        m_options.services.connectionTest = [&directory] { CConnectionTest(directory).TestConnection(); };
    const std::optional<SLoginFields>& given = m_options.givenCredentials;
    m_credentialsGiven = given && !given->userName.IsEmpty() && !given->password.IsEmpty() && !given->agency.IsEmpty();
    if (m_credentialsGiven) {
        m_fields = *given;
        return;
    }
    m_profile.LoadFields(m_fields);
    if (m_options.kind == EKind::Automatic)
        m_profile.LoadCredentials(m_fields);
}

CLoginSequence::~CLoginSequence()
{
    // Nobody waits for the answer any more: the request ends here rather than hold the
    // connection until the server answers.
    CancelOwnRequest();
}

// ---------------------------------------------------------------- the dialog's calls

void CLoginSequence::Start()
{
    if (m_options.kind == EKind::Dialog && m_options.replayKid != 0 && ReplayStoredLogin())
        return;
    m_state.step = 0;
    Publish();
    if (m_profile.KeyringWasUnavailable() && m_fields.password.IsEmpty()) {
        // The remembered password could not be read: say why the field is empty.
        m_keyringToldOf = true;
        SetStatus(IDS_LOGIN_KEYRING_MISSING);
        if (m_view != nullptr && m_options.kind == EKind::Dialog)
            m_view->OnFocusField(ELoginField::Password);
    }
    if (m_options.kind == EKind::Automatic || m_credentialsGiven)
        PostNextStep();
}

void CLoginSequence::OnLoginButton(const SLoginFields& fields)
{
    // The input counts only where the chain begins; a repeated later step works on what the
    // login answer made of it.
    if (m_state.step == 0)
        m_fields = fields;
    OnOK();
}

void CLoginSequence::OnOK()
{
    COfferViewApp::WriteLog(L"Login::OnOK()");
    DisableInput();
    switch (m_state.step) {
    case 0:
        SendLoginQuery();
        break;
    case 1:
        SendParameterQuery();
        break;
    case 2:
        SendInventoryQuery();
        break;
    case 3:
        RestoreServiceCenterOffers();
        break;
    default:
        StoreLoginRecord();
        DoLogin();
        break;
    }
    // Credentials a creator gave are never remembered, here as in the login dialog.
    if (m_options.kind == EKind::Automatic && !m_credentialsGiven) {
        m_profile.StoreAutomaticLogin(m_fields);
        TellOfMissingKeyring();
    }
}

bool CLoginSequence::IsLoginRunning() const
{
    return !m_state.inputEnabled && !m_state.complete;
}

bool CLoginSequence::CancelLogin()
{
    if (!IsLoginRunning())
        return false;
    // A next step already posted belongs to the cancelled run.
    ++m_run;
    const bool requestWasOut = m_state.waitingForAnswer;
    CancelOwnRequest();
    CString line;
    line.Format(L"Login abgebrochen (Schritt %d%s).", m_state.step, requestWasOut ? L", Anfrage abgebrochen" : L"");
    COfferViewApp::WriteLog(line);
    SetStatus(IDS_LOGIN_CANCELLED);
    FocusWhenInputReturns(std::nullopt);
    EnableInput();
    return true;
}

void CLoginSequence::OnRetainSettingsClicked(bool checked)
{
    m_fields.retainSettings = checked;
    if (m_fields.autoLogin && !checked) {
        m_fields.autoLogin = false;
        SetStatus(IDS_LOGIN_AUTOLOGIN_NEEDS_RETAIN);
    } else if (m_fields.autoLogin) {
        SetStatus(IDS_LOGIN_ALWAYS_THIS_LOGIN);
    } else {
        SetStatus(CString());
    }
    PublishFields();
}

void CLoginSequence::OnAutoLoginClicked(bool checked)
{
    m_fields.autoLogin = checked;
    if (checked && !m_fields.retainSettings) {
        m_fields.retainSettings = true;
        SetStatus(IDS_LOGIN_AUTOLOGIN_NEEDS_RETAIN);
    } else if (checked) {
        SetStatus(IDS_LOGIN_ALWAYS_THIS_LOGIN);
    } else {
        SetStatus(CString());
    }
    PublishFields();
}

void CLoginSequence::OnSystemStatus()
{
    m_app.OpenStatusPage(CString(L"logindlg") + m_state.reasonSuffix);
}

// ---------------------------------------------------------------- messages

LRESULT CLoginSequence::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case UM_REQUESTDATA:
        return OnTOMSetData(wParam, lParam);
    case UM_REQUESTDONE:
        OnRequestDone(wParam, lParam);
        break;
    case WM_TIMER:
        OnTimer(static_cast<UINT_PTR>(wParam));
        break;
    case kCommandMessage:
        if (LOWORD(wParam) == kIdOk && lParam == m_run)
            OnOK();
        else if (LOWORD(wParam) == CommandNothingToRestore && lParam == m_run)
            OnTOMSetData(REQUESTDATA_COMPLETE, 0);
        else if (LOWORD(wParam) == CommandEnableInput)
            EnableInput();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT CLoginSequence::OnTOMSetData(WPARAM wParam, LPARAM lParam)
{
    COfferViewApp::WriteLog(L"Login::OnTOMSetData()");
    EndRequest();
    const bool interactive = lParam == 0;
    if (wParam == REQUESTDATA_COMPLETE) {
        const int step = m_state.step++;
        Publish();
        if (HandleAnswer(step, interactive) && step <= 3 && interactive)
            PostNextStep();
    } else if (wParam == static_cast<WPARAM>(-1)) {
        Refuse(LoadAppText(IDS_LOGIN_NO_CONNECTION), interactive);
    } else {
        // The connection was closed under the answer, so it may be cut short: like a failed
        // transfer, the step is repeated at the next press instead of leaving the chain
        // waiting for an answer that has already come.
        FailStep(m_state.step, LoadAppText(IDS_LOGIN_CONNECTION_LOST), interactive);
    }
    return 1;
}

void CLoginSequence::OnRequestDone(WPARAM wParam, LPARAM lParam)
{
    if (wParam == REQUESTDONE_CANCELLED) {
        // Our own cancels have ended the request before they cancel it, and the notice of an
        // earlier request of ours may come while the next one is out: both are no news.
        if (!m_state.waitingForAnswer || IsOwnRequestAlive())
            return;
        // Someone else ended the request (Escape in another window, a newer request).
        EndRequest();
        COfferViewApp::WriteLog(L"Login: Anfrage abgebrochen.");
        SetStatus(IDS_LOGIN_CANCELLED);
        FocusWhenInputReturns(std::nullopt);
        EnableInput();
        return;
    }
    EndRequest();
    // Restores the arrow cursor; a request someone else started meanwhile is left alone.
    if (!IsRequestRunning())
        RequestThreadData(nullptr, false, false);
    const DWORD error = static_cast<DWORD>(lParam);
    CString line;
    line.Format(L"Login: Anfrage in Schritt %d fehlgeschlagen (%u).", m_state.step, error);
    COfferViewApp::WriteLog(line);
    m_app.ShowConnectionError(error);
    m_state.statusButtonError = true;
    m_state.reasonSuffix.Format(L"&reason=http_%u", error);
    SetStatus(FailureText(wParam, error));
    FocusWhenInputReturns(std::nullopt);
    EnableInput();
}

CString CLoginSequence::FailureText(WPARAM kind, DWORD error)
{
    return RequestFailureText(kind, error);
}

void CLoginSequence::OnTimer(UINT_PTR id)
{
    if (id != AnswerTimer)
        return;
    if (!m_state.waitingForAnswer) {
        StopAnswerTimer();
        return;
    }
    CancelOwnRequest();
    COfferViewApp::WriteLog(L"Login nach 2 Minuten abgebrochen da keine Antwort von den Querlin kommt.");
    CString message;
    message.Format(
        LoadAppText(IDS_CONNECTION_FAILED_HOTLINE), m_profile.HotlineText(m_app.GetDeploymentSettings().hotline));
    m_state.statusButtonError = true;
    m_state.reasonSuffix = L"&reason=timeout";
    SetStatus(IDS_LOGIN_NO_ANSWER);
    // The step keeps its number, so the next press repeats the request that got no answer;
    // the fields come back as well, so that a mistyped name can still be corrected.
    FocusWhenInputReturns(std::nullopt);
    EnableInput();
    if (m_view != nullptr)
        m_view->OnShowMessage(message, LOGIN_MB_ICONEXCLAMATION);
}

void CLoginSequence::EnableInput()
{
    m_state.inputEnabled = true;
    m_state.loginButtonEnabled = true;
    Publish();
    if (m_view == nullptr || !m_focusWhenInputReturns)
        return;
    const std::optional<ELoginField> field = *m_focusWhenInputReturns;
    m_focusWhenInputReturns.reset();
    if (field)
        m_view->OnFocusField(*field);
    else
        m_view->OnFocusLoginButton();
}

// ---------------------------------------------------------------- requests

void CLoginSequence::SendLoginQuery()
{
    if (m_options.services.connectionTest)
        m_options.services.connectionTest();
    const CString mergerIp = MergerIp();
    if (HasMissingInput())
        return;
    RequestThreadData(nullptr, false, false);
    SetStatus(IDS_LOGIN_AUTHENTICATING);
    COfferViewApp::WriteLog(
        L"Login: '" + EscapeForLog(m_fields.userName) + L"' : '" + EscapeForLog(m_fields.agency) + L"'");

    g_sslConnection.SetDefaultUserName(m_fields.userName.Std(), false);
    g_sslConnection.SetDefaultPassword(m_fields.password.Std(), false);
    if (!ConnectOrFail())
        return;
    g_sslConnection.m_strExtraHeaders =
        CLoginRequests::BasicAuthorizationLine(m_fields.userName, m_fields.password).Std();
    m_fields.agency.MakeLower();
    PublishFields();

    const CProfile* profile = OpenProfile();
    auto profileString = [profile](const wchar_t* name) {
        return profile != nullptr ? profile->GetString(kInitSection, name, L"") : CString();
    };
    SLoginQuery query;
    m_directory.GetPath(URLID_API_LOGIN, query.path, m_app.Agent().m_strCountry, m_app.Program().m_strLanguage);
    query.version = m_app.Program().m_strVersion;
    query.agency = m_fields.agency;
    query.updateLevel = profileString(L"UpdateLevel");
    // Until the agent chooses one, the language the program speaks is the desktop's: the
    // server's pages and tab titles follow that one, not a German default.
    query.languageName = profileString(L"Sprache");
    if (query.languageName.IsEmpty())
        query.languageName = m_app.Program().m_strLanguage;
    query.rsystemeUser = profile != nullptr ? profile->GetInt(UserSection(m_fields.userName), L"RSystemeUser", -1) : -1;
    query.blFerien = profileString(L"BL_Ferien");
    query.mergerIp = mergerIp;
    query.roleId = m_options.roleId;
    const CString path = CLoginRequests::LoginQueryPath(query);
    g_sslConnection.SetRequestPath(path.Std());
    COfferViewApp::WriteLog(path);
    SendPrepared();
}

bool CLoginSequence::HasMissingInput()
{
    // An agency field that the profile hides cannot be filled, so it cannot be required.
    const bool agencyRequired = m_profile.IsAgencyFieldShown();
    std::optional<ELoginField> firstEmpty;
    if (m_fields.userName.IsEmpty())
        firstEmpty = ELoginField::UserName;
    else if (m_fields.password.IsEmpty())
        firstEmpty = ELoginField::Password;
    else if (agencyRequired && m_fields.agency.IsEmpty())
        firstEmpty = ELoginField::Agency;
    if (!firstEmpty)
        return false;
    CString status;
    if (*firstEmpty == ELoginField::Password && m_profile.KeyringWasUnavailable()) {
        // The remembered password is missing because no keyring answered.
        m_keyringToldOf = true;
        status = LoadAppText(IDS_LOGIN_KEYRING_MISSING);
    } else {
        status.Format(
            LoadAppText(IDS_LOGIN_MISSING_INPUT), m_profile.UserNameInMessage(), m_profile.PasswordNameInMessage());
    }
    SetStatus(status);
    FocusWhenInputReturns(*firstEmpty);
    PostEnableInput();
    return true;
}

void CLoginSequence::SendParameterQuery()
{
    if (!ConnectWithServerAccount())
        return;
    RegionRequest request;
    request.searchUrl = m_app.Program().m_strSearchUrl;
    request.customerNumber = m_session.GetKid();
    request.country = CString(m_session.GetCountry());
    request.agent = m_fields.agency;
    request.sessionId = CString(m_session.GetSessionId());
    request.debug = IsDebug();
    COfferViewApp::WriteDetailLog(
        L"FetchRegionsdaten.log", m_app.Program().m_strServerRoot + m_app.Program().m_strSearchUrl, false, false);
    g_sslConnection.SetRequestPath(RegionRequestPath(request).Std());
    SetStatus(IDS_LOGIN_LOADING_SETTINGS);
    SendPrepared();
}

void CLoginSequence::SendInventoryQuery()
{
    CheckStructs();
    if (!ConnectWithServerAccount())
        return;
    SInventoryQuery query;
    m_directory.GetPath(URLID_API_INVENTORY, query.path, m_app.Agent().m_strCountry, m_app.Program().m_strLanguage);
    query.sessionId = CString(m_session.GetSessionId());
    if (m_options.services.sessionStores != nullptr)
        query.changedAfterQueries = m_options.services.sessionStores->ChangedAfterQueries();
    query.versions = CLoginStructVersions(m_fields.agency).Stored();
    query.withImageClips = (m_session.GetFeatures2() & Feature1::ImageClips) != 0;
    if (m_options.services.sellVersion)
        query.sellVersion = m_options.services.sellVersion();
    query.debug = IsDebug();
    const CString path = CLoginRequests::InventoryPath(query);
    if (query.debug)
        COfferViewApp::WriteLog(path);
    g_sslConnection.SetRequestPath(path.Std());
    SendPrepared();
}

void CLoginSequence::RestoreServiceCenterOffers()
{
    const CSCOfferBackuper backup;
    const std::wstring body = backup.IsEmpty() ? std::wstring() : backup.GetRestoreBody(m_session);
    if (body.empty()) {
        // Nothing to restore - an empty backup, or one that cannot be read: sending an empty
        // restore would only make the server answer an error.
        if (!backup.IsEmpty())
            COfferViewApp::WriteLog(L"ServiceCenter-Sicherung nicht lesbar, keine Wiederherstellung.");
        m_restoreSent = false;
        PostMessage(GetSafeHwnd(), kCommandMessage, CommandNothingToRestore, m_run);
        return;
    }
    SetStatus(CString(L"ServiceCenter Angebote werden wieder hergestellt..."));
    g_sslConnection.m_strExtraHeaders =
        CLoginRequests::ServiceCenterHeaders(CString(g_sslConnection.m_strServerName), static_cast<int>(body.size()))
            .Std();
    if (!ConnectOrFail())
        return;
    CString path;
    m_directory.GetPath(URLID_API_LITTLEJOBS, path, m_app.Agent().m_strCountry, m_app.Program().m_strLanguage);
    g_sslConnection.SetRequestPath(path.Std());
    // Set only now, so that a failed step leaves no body behind for someone else's request.
    g_strRequestBody = CString(body);
    m_restoreSent = true;
    SendPrepared();
}

void CLoginSequence::StoreLoginRecord()
{
    m_record.kid = static_cast<int>(m_session.GetKid());
    m_record.customerName = CString(m_session.GetCustomerName());
    m_options.loginList->Store(m_record);
}

void CLoginSequence::DoLogin()
{
    COfferViewApp::WriteLog(L"Login::DoLogin()");
    m_app.ApplyLoginData(m_loginAnswer, m_session);
    if (!m_app.HandelStructs(m_inventoryAnswer.Std())) {
        Refuse(LoadAppText(IDS_LOGIN_SETTINGS_FAILED), true);
        return;
    }
    if (!ConnectWithServerAccount())
        return;

    const SSessionValues values = CLoginSessionValues(m_app, m_directory).Gather(MergerIp());
    g_sslConnection.SetRequestPath(CLoginRequests::SessionValuesPath(values).Std());
    SendPrepared();
}

bool CLoginSequence::ConnectWithServerAccount()
{
    g_sslConnection.m_strExtraHeaders = GetBuiltInAuthorizationHeader().Std();
    g_sslConnection.SetDefaultUserName(m_options.settings.serverUserName.Std(), true);
    g_sslConnection.SetDefaultPassword(m_options.settings.serverPassword.Std(), true);
    return ConnectOrFail();
}

bool CLoginSequence::ConnectOrFail()
{
    if (g_sslConnection.Connect())
        return true;
    COfferViewApp::WriteLog(EscapeForLog(CString(g_sslConnection.GetLastErrorText())));
    SetStatus(IDS_LOGIN_NO_CONNECTION);
    FocusWhenInputReturns(std::nullopt);
    PostEnableInput();
    return false;
}

void CLoginSequence::SendPrepared()
{
    COfferViewApp::WriteLog(L"Starte Anfrage");
    StartAnswerTimer();
    m_request.Send(GetSafeHwnd());
    COfferViewApp::WriteLog(L"Anfrage abgesetzt");
}

// ---------------------------------------------------------------- the request out

bool CLoginSequence::IsOwnRequestAlive() const
{
    return m_request.IsAlive();
}

void CLoginSequence::EndRequest()
{
    StopAnswerTimer();
    m_request.End();
}

void CLoginSequence::CancelOwnRequest()
{
    // The state first: the cancel's notice then finds no request waiting and is no news.
    StopAnswerTimer();
    m_request.Cancel();
}

// ---------------------------------------------------------------- answers

bool CLoginSequence::HandleAnswer(int step, bool interactive)
{
    switch (step) {
    case 0:
        return CheckLoginAnswer(interactive);
    case 1:
        return HandleParameterAnswer(interactive);
    case 2:
        return HandleInventoryAnswer(interactive);
    case 3:
        return HandleRestoreAnswer(interactive);
    case 4:
        HandleSessionValuesAnswer(interactive);
        return false;
    default:
        return false;
    }
}

bool CLoginSequence::HandleParameterAnswer(bool interactive)
{
    if (!FetchRegionsdaten(g_strResponse)) {
        LogUnreadableAnswer(L"Parameterantwort");
        Refuse(LoadAppText(IDS_LOGIN_SETTINGS_FAILED), interactive);
        return false;
    }
    m_record.parameterAnswer = g_strResponse.Std();
    return true;
}

bool CLoginSequence::HandleInventoryAnswer(bool interactive)
{
    // An error text or page in place of the reference data must reach neither the caches nor
    // the stored versions: the step fails and is asked again.
    if (!CStructSectionLoader::IsInventoryAnswer(CReferenceDataText(g_strResponse.Std()))) {
        LogUnreadableAnswer(L"Inventarantwort");
        FailStep(2, LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), interactive);
        return false;
    }
    m_inventoryAnswer = g_strResponse;
    m_record.inventoryAnswer = g_strResponse;
    return true;
}

bool CLoginSequence::HandleRestoreAnswer(bool interactive)
{
    // Only the answer of a restore this login sent is read; a replay brings the answer of the
    // session values here.
    if (!m_restoreSent || CSCOfferBackuper().IsEmpty())
        return true;
    m_restoreSent = false;
    if (!CLoginAnswer::ReadServiceCenterCount(g_strResponse, m_serviceCenterCount)) {
        LogUnreadableAnswer(L"ServiceCenter-Antwort");
        FailStep(3, LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), interactive);
        return false;
    }
    return true;
}

void CLoginSequence::HandleSessionValuesAnswer(bool interactive)
{
    const CLoginSessionValues::EAnswer answer = CLoginSessionValues::ReadAnswer(g_strResponse);
    if (answer == CLoginSessionValues::EAnswer::Accepted) {
        FinishLogin();
        return;
    }
    LogUnreadableAnswer(L"Antwort auf die Sitzungswerte");
    if (answer == CLoginSessionValues::EAnswer::SessionUnknown) {
        // The server does not know the session: the login starts over.
        Refuse(LoadAppText(IDS_LOGIN_ERROR_SESSION_NOT_FILLED), interactive);
        return;
    }
    FailStep(4, LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), interactive);
}

void CLoginSequence::LogUnreadableAnswer(const wchar_t* what) const
{
    COfferViewApp::WriteLog(
        CString(what) + L" nicht lesbar: \"" + EscapeForLog(g_strResponse, kLoggedAnswerLength) + L"\"");
}

bool CLoginSequence::CheckLoginAnswer(bool interactive)
{
    const CString answer = g_strResponse;
    std::optional<Json::Value> parsed = CLoginAnswer::Parse(answer);
    if (!parsed) {
        HandleLoginErrorText(answer, interactive);
        return false;
    }
    m_loginAnswer = std::move(*parsed);
    try {
        if (!ApplyLoginAnswer(interactive))
            return false;
    } catch (const std::logic_error& error) {
        COfferViewApp::WriteLog(L"Daten des Loginsunvollständig. Login Abgebrochen");
        COfferViewApp::WriteLog(EscapeForLog(CString(Utf8ToWide(error.what()))));
        // A server fault, not the agent's: the status line says so rather than keep
        // "authenticating, please wait" or blame the credentials.
        FocusWhenInputReturns(std::nullopt);
        Refuse(LoadAppText(IDS_LOGIN_UNREADABLE_ANSWER), interactive);
        return false;
    }
    m_record.loginAnswer = answer.Std();
    m_record.userName = m_fields.userName;
    m_record.password = m_fields.password;
    m_record.agency = m_fields.agency;
    m_record.languageKey = m_app.Program().m_strLanguage;
    return true;
}

bool CLoginSequence::ApplyLoginAnswer(bool interactive)
{
    m_app.MutableReferenceData().m_vaModel.FromLoginJson(m_loginAnswer);
    m_session.ParseLoginJson(m_loginAnswer);
    SaveResetLevel(CLoginAnswer::ResetLevel(m_loginAnswer));
    m_fields.userName = CLoginAnswer::UserName(m_loginAnswer);
    m_fields.agency = CLoginAnswer::AgencyName(m_loginAnswer);
    PublishFields();
    if (CLoginAnswer::IsLocked(m_loginAnswer)) {
        FocusWhenInputReturns(ELoginField::UserName);
        Refuse(LoadAppText(IDS_LOGIN_SUB_AGENCY_LOCKED), interactive);
        COfferViewApp::WriteLog(L"Unteragentur gesperrt, Login Abgebrochen");
        return false;
    }
    const int maxVaCount = CLoginAnswer::MaxVaCount(m_loginAnswer);
    const CString country = CLoginAnswer::Country(m_loginAnswer);
    if (CProfile* profile = OpenProfile()) {
        profile->WriteInt(kInitSection, L"MaxVACount", maxVaCount);
        profile->WriteString(kInitSection, L"country", country);
    }
    if (m_options.services.sessionStores != nullptr)
        m_options.services.sessionStores->AttachSession(m_session);
    const unsigned musterCount = CLoginAnswer::BwbMusterCount(m_loginAnswer);
    if (CProfile* profile = OpenProfile())
        profile->WriteInt(kInitSection, L"BWMusterCounter", static_cast<int>(musterCount));
    if (!m_credentialsGiven) {
        m_profile.StoreAfterLogin(m_fields);
        TellOfMissingKeyring();
    }
    DecideUpdate();
    return true;
}

void CLoginSequence::HandleLoginErrorText(const CString& answer, bool interactive)
{
    if (const std::optional<SLoginErrorAnswer> error = CLoginAnswer::ParseError(answer)) {
        ShowLoginError(error->number);
        // Unknown credentials: most often the password was mistyped.
        FocusWhenInputReturns(
            error->number == CLoginAnswer::ErrorUnknownLogin ? std::optional(ELoginField::Password) : std::nullopt);
    } else {
        // Neither a session nor an error of the login script (an error page, a damaged
        // answer): the server's fault, not the credentials'.
        SetStatus(IDS_LOGIN_UNREADABLE_ANSWER);
        CString line;
        line.Format(L" - Return Loginscript: \"%s\"", EscapeForLog(answer, kLoggedAnswerLength));
        COfferViewApp::WriteLog(line);
        FocusWhenInputReturns(std::nullopt);
    }
    Refuse(m_state.status, interactive);
}

void CLoginSequence::ShowLoginError(int number)
{
    const CString text = LoadAppText(CLoginAnswer::ErrorTextId(number));
    SetStatus(text);
    COfferViewApp::WriteLog(text);
}

void CLoginSequence::SaveResetLevel(int level)
{
    CProfile* profile = OpenProfile();
    if (profile == nullptr)
        return;
    const CString section = UserSection(m_fields.userName);
    if (profile->GetInt(section, L"ResetLevel", 0) >= level)
        return;
    profile->WriteInt(section, L"ResetLevel", level);
    profile->WriteInt(section, L"ExportSell", kExportSellReset);
}

void CLoginSequence::DecideUpdate()
{
    CLoginUpdateOrder(m_view, m_options.programFolder, m_options.services.startUpdate).Decide(m_loginAnswer, m_session);
}

void CLoginSequence::CheckStructs()
{
    CLoginStructVersions(m_fields.agency).ForgetDamaged();
}

void CLoginSequence::FinishLogin()
{
    SLoginResult result;
    result.customerDesc = CString(m_session.GetCustomerDesc());
    result.lastVersion = CLoginAnswer::LastVersionText(m_loginAnswer);
    result.webTabs = CLoginAnswer::StaticWebsites(m_loginAnswer);
    result.startPopup.FromLoginJson(m_loginAnswer);
    result.serviceCenterCount = m_serviceCenterCount;
    m_state.complete = true;
    Publish();
    if (m_view != nullptr)
        m_view->OnLoginComplete(result);
}

// ---------------------------------------------------------------- replay

bool CLoginSequence::ReplayStoredLogin()
{
    const LOGINDATA* entry = m_options.loginList->Find(m_options.replayKid);
    if (entry == nullptr)
        return false;
    if (static_cast<int>(m_app.Agent().m_session.GetKid()) == m_options.replayKid)
        return true;
    // A copy: storing the login later may replace the entry.
    const LOGINDATA stored = *entry;
    // The stored login's first run told the agent when no keyring would keep its password.
    m_keyringToldOf = true;
    if (stored.languageKey != m_app.Program().m_strLanguage) {
        TakeStoredCredentials(stored);
        return false;
    }
    m_state.step = 0;
    m_fields.userName = stored.userName;
    m_fields.password = stored.password;
    m_fields.agency = stored.agency;
    PublishFields();

    g_strResponse = CString(stored.loginAnswer);
    OnTOMSetData(REQUESTDATA_COMPLETE, 1);
    if (m_state.step != 1)
        return false;
    g_strResponse = CString(stored.parameterAnswer);
    OnTOMSetData(REQUESTDATA_COMPLETE, 1);
    if (m_state.step != 2)
        return false;
    // The record keeps the inventory answer too, or the next replay of this customer would
    // apply no reference data at all.
    m_inventoryAnswer = stored.inventoryAnswer;
    m_record.inventoryAnswer = stored.inventoryAnswer;
    // Straight to the last step, as a normal login enters it: the record is stored and the
    // session values go out once. At the restore step their answer would pass as the restore's
    // and start the last step a second time: the session taken over and its values sent again.
    m_state.step = kSessionValuesStep;
    Publish();
    StoreLoginRecord();
    DoLogin();
    return true;
}

void CLoginSequence::TakeStoredCredentials(const LOGINDATA& stored)
{
    // The stored answers speak the language they came in (tab titles, pages): after a switch of
    // the interface language the server is asked again, as the same agent. The credentials were
    // remembered, or the agent told why not, at their first login; this login stores nothing.
    if (stored.password.IsEmpty())
        return;
    m_fields.userName = stored.userName;
    m_fields.password = stored.password;
    m_fields.agency = stored.agency;
    m_credentialsGiven = true;
    PublishFields();
}

// ---------------------------------------------------------------- state

void CLoginSequence::Refuse(const CString& status, bool interactive)
{
    SetStatus(status);
    m_state.step = 0;
    Publish();
    if (!m_focusWhenInputReturns)
        FocusWhenInputReturns(std::nullopt);
    if (interactive)
        PostEnableInput();
}

void CLoginSequence::FailStep(int step, const CString& status, bool interactive)
{
    SetStatus(status);
    m_state.step = step;
    Publish();
    FocusWhenInputReturns(std::nullopt);
    if (interactive)
        PostEnableInput();
}

void CLoginSequence::FocusWhenInputReturns(std::optional<ELoginField> field)
{
    m_focusWhenInputReturns = field;
}

void CLoginSequence::TellOfMissingKeyring()
{
    if (m_keyringToldOf || !m_profile.KeyringWasUnavailable())
        return;
    m_keyringToldOf = true;
    if (m_view != nullptr)
        m_view->OnShowMessage(LoadAppText(IDS_LOGIN_KEYRING_MISSING), LOGIN_MB_ICONINFORMATION);
}

void CLoginSequence::PostNextStep()
{
    PostMessage(GetSafeHwnd(), kCommandMessage, kIdOk, m_run);
}

void CLoginSequence::PostEnableInput()
{
    PostMessage(GetSafeHwnd(), kCommandMessage, CommandEnableInput, 0);
}

void CLoginSequence::StartAnswerTimer()
{
    SetTimer(GetSafeHwnd(), AnswerTimer, m_options.settings.answerTimeoutMs);
    m_state.waitingForAnswer = true;
    Publish();
}

void CLoginSequence::StopAnswerTimer()
{
    KillTimer(GetSafeHwnd(), AnswerTimer);
    m_state.waitingForAnswer = false;
}

void CLoginSequence::SetStatus(const CString& text)
{
    m_state.status = text;
    Publish();
}

void CLoginSequence::SetStatus(UINT textId)
{
    SetStatus(LoadAppText(textId));
}

void CLoginSequence::DisableInput()
{
    m_state.inputEnabled = false;
    m_state.loginButtonEnabled = false;
    Publish();
}

void CLoginSequence::Publish()
{
    if (m_view != nullptr)
        m_view->OnLoginStateChanged(m_state);
}

void CLoginSequence::PublishFields()
{
    if (m_view != nullptr)
        m_view->OnLoginFieldsChanged(m_fields);
}

bool CLoginSequence::IsDebug() const
{
    return (m_app.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
}

CString CLoginSequence::MergerIp() const
{
    CString value;
    ReadIniValue(IniFolderData, L"vr.ini", L"merger_ip=", value, false);
    value.Trim();
    return value;
}
