#pragma once

// The login chain of the login dialog, without the dialog: five requests sent one after the
// other over the global request service (common/RequestService.h), each answer checked before the
// next request goes out.
//
//   step 0  login query (URL id 35) with the agent's credentials in a Basic header;
//           the JSON answer fills the session copy (CheckLoginAnswer)
//   step 1  parameter query (the region request of the search address)
//   step 2  inventory query of the login-time reference data (URL id 34)
//   step 3  ServiceCenter restore (URL id 32, POST) when the backup holds offers, else nothing
//   step 4  the application takes the session over (ApplyLoginData, HandelStructs) and the
//           session values go to the server (URL id 32, "set_sessionvalue"); their answer ends
//           the login: the view gets the result for COfferViewApp::HandelLogin.
//
// The sequence owns a message target: the request service answers it (UM_REQUESTDATA,
// UM_REQUESTDONE), timer 2 guards every request, and it posts itself the next step (IDOK) and
// the return of the input (command 200), so each step starts from the message pump. The
// dialog forwards its clicks (OnOK, the check boxes, the status link) and shows what the view
// interface tells it. Destroying the sequence (the dialog was cancelled) cancels its request;
// a late answer never arrives.
//
// Timer 2 is what ends a request that gets no answer: while a request of the login is out, the
// connection waits longer for the server than the timer does.
//
// Every way a step can end - refusal, error answer, unreadable answer, transport failure,
// answer timeout, cancel - gives the input back and says in the status line what happened; the
// focus goes where the agent acts next (the field to correct, else the login button). A
// refusal starts over with the login query at the next press; any other failure repeats the
// step that failed. An answer is taken only in its expected form: anything else (an error page,
// a cut or damaged answer) is a failed step and changes nothing the login keeps.
//
// UI thread only.

#include <json/json.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "application/LoginRequestOut.h"
#include "net/LoginFields.h"
#include "net/LoginList.h"
#include "net/LoginProfile.h"
#include "net/LoginView.h"
#include "net/SessionContext.h"
#include "platform/KnownFolders.h"
#include "net/UpdateInfo.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class COfferViewApp;
class CUrlDirectory;
class ILoginSessionStores;

class CLoginSequence
{
public:
    static constexpr UINT_PTR AnswerTimer = 2;
    static constexpr UINT CommandEnableInput = 200;
    // Posted by step 3 when there is nothing to restore: the step's answer without a request.
    static constexpr UINT CommandNothingToRestore = 201;
    // How much longer than timer 2 the connection waits for a silent server.
    static constexpr std::chrono::milliseconds ReceiveTimeoutMargin = CLoginRequestOut::ReceiveTimeoutMargin;

    enum class EKind
    {
        Dialog,     // the login dialog: the fields come from the agent or the profile
        Automatic,  // the automatic login: the remembered fields, started at once
    };

    // Settings of the deployment (the delivered values as defaults).
    struct SSettings
    {
        // The server's own account for the requests after the login query.
        CString serverUserName = L"brivask";
        CString serverPassword = L"mx41ruq";
        UINT answerTimeoutMs = 120000;
    };

    // What other subsystems lend the login; each may stay unset.
    struct SServices
    {
        ILoginSessionStores* sessionStores = nullptr;
        // The connection test of vr.ini, run before the login query (default CConnectionTest).
        std::function<void()> connectionTest;
        // The Amadeus version for "&SellVersion=", already URL-encoded; empty: none.
        std::function<CString()> sellVersion;
        // Starts the update download the login answer asks for (default StartUpdateDownload).
        std::function<void(const CSessionContext&, const SUpdateOrder&)> startUpdate;
    };

    struct SOptions
    {
        EKind kind = EKind::Dialog;
        // Customer number whose stored login is replayed (login list); 0: none.
        int replayKid = 0;
        // Credentials given by the creator (a protocol URL): all three non-empty, or none.
        std::optional<SLoginFields> givenCredentials;
        UINT roleId = 0;
        SSettings settings;
        SServices services;
        CLoginList* loginList = &g_loginList;
        // Whether an update can be installed is decided by this folder (the running program's).
        std::filesystem::path programFolder = KnownFolders::ProgramFolder();
    };

    // Copies the application's session and reads the profile (unless credentials were given).
    CLoginSequence(COfferViewApp& app, const CUrlDirectory& directory, ILoginView* view, SOptions options);
    ~CLoginSequence();
    CLoginSequence(const CLoginSequence&) = delete;
    CLoginSequence& operator=(const CLoginSequence&) = delete;

    // The dialog's opening, after its controls exist: replays a stored login, or starts at
    // once when credentials were given or the login is automatic.
    void Start();

    // The login button (and "Wiederholen" of the automatic login) with the dialog's fields;
    // they count when the chain begins anew (step 0).
    void OnLoginButton(const SLoginFields& fields);
    // The fields as the sequence holds them: from the profile at the start, then as the login
    // answer changed them.
    const SLoginFields& GetFields() const { return m_fields; }
    const SLoginState& GetState() const { return m_state; }
    const CLoginProfile& GetProfile() const { return m_profile; }
    bool AreCredentialsGiven() const { return m_credentialsGiven; }
    HWND GetSafeHwnd() const { return m_target.GetSafeHwnd(); }

    // The IDOK the sequence posts itself: sends the request of the current step.
    void OnOK();
    // Whether a login runs: the input is taken, from the press until the chain ends or fails.
    bool IsLoginRunning() const;
    // Escape while a login runs: the request out is cancelled, the input comes back and the next
    // press goes on with the step that was cancelled. False when no login runs.
    bool CancelLogin();
    // The two check boxes, with their new state.
    void OnRetainSettingsClicked(bool checked);
    void OnAutoLoginClicked(bool checked);
    // The status link: opens the status page with the reason of the last failure.
    void OnSystemStatus();

    // The handlers of the messages the target receives, for the dialog's tests and the replay.
    // lParam 1: called directly (replay), nothing is posted. Returns 1.
    LRESULT OnTOMSetData(WPARAM wParam, LPARAM lParam);
    void OnRequestDone(WPARAM wParam, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    void EnableInput();

    // Replays the stored login of the replay customer; false when there is none, its answers are
    // of another interface language or a stored answer is refused (the dialog then stays open
    // for a normal login, or logs in at once with the stored credentials).
    bool ReplayStoredLogin();

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A replay after a switch of the interface language: the start goes on as a real login with
    // the stored login's credentials (as the normal dialog when it kept no password).
    void TakeStoredCredentials(const LOGINDATA& stored);

    // Requests.
    void SendLoginQuery();
    void SendParameterQuery();
    void SendInventoryQuery();
    void RestoreServiceCenterOffers();
    void StoreLoginRecord();
    void DoLogin();
    bool ConnectWithServerAccount();
    bool ConnectOrFail();
    void SendPrepared();
    bool HasMissingInput();

    // The request out.
    bool IsOwnRequestAlive() const;
    void EndRequest();
    void CancelOwnRequest();

    // Answers.
    bool HandleAnswer(int step, bool interactive);
    bool HandleParameterAnswer(bool interactive);
    bool HandleInventoryAnswer(bool interactive);
    bool HandleRestoreAnswer(bool interactive);
    void HandleSessionValuesAnswer(bool interactive);
    bool CheckLoginAnswer(bool interactive);
    bool ApplyLoginAnswer(bool interactive);
    void HandleLoginErrorText(const CString& answer, bool interactive);
    void ShowLoginError(int number);
    void SaveResetLevel(int level);
    void DecideUpdate();
    void CheckStructs();
    void FinishLogin();
    void LogUnreadableAnswer(const wchar_t* what) const;

    // State.
    void Refuse(const CString& status, bool interactive);
    void FailStep(int step, const CString& status, bool interactive);
    void FocusWhenInputReturns(std::optional<ELoginField> field);
    void PostNextStep();
    void PostEnableInput();
    void StartAnswerTimer();
    void StopAnswerTimer();
    void SetStatus(const CString& text);
    void SetStatus(UINT textId);
    void DisableInput();
    void Publish();
    void PublishFields();
    void TellOfMissingKeyring();
    bool IsDebug() const;
    CString MergerIp() const;
    static CString FailureText(WPARAM kind, DWORD error);

    COfferViewApp& m_app;
    const CUrlDirectory& m_directory;
    ILoginView* m_view;
    SOptions m_options;
    CLoginProfile m_profile;
    CSessionContext m_session;
    Json::Value m_loginAnswer;
    SLoginFields m_fields;
    SLoginState m_state;
    bool m_credentialsGiven = false;
    CString m_inventoryAnswer;
    int m_serviceCenterCount = 0;
    LOGINDATA m_record;
    CLoginRequestOut m_request;
    // Counts the cancelled runs: a step posted before a cancel carries the old number and is
    // dropped.
    LPARAM m_run = 0;
    bool m_restoreSent = false;
    bool m_keyringToldOf = false;
    // Where the focus goes when the input comes back: a field, or with nullopt the login button.
    std::optional<std::optional<ELoginField>> m_focusWhenInputReturns;
    CMessageTarget m_target;
};
