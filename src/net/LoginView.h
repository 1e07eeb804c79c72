#pragma once

// What the login sequence (application/LoginSequence.h) tells the login dialog. The dialog only shows:
// it puts the state into its controls, the fields into its edits, moves the focus, shows the
// message boxes, and on completion hands the result to COfferViewApp::HandelLogin and ends with
// IDOK. Every call comes on the UI thread, from inside a call into the sequence or from the
// message pump.

#include <vector>

#include "net/LoginFields.h"
#include "net/SessionContext.h"
#include "net/WebTab.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

// How the dialog's controls stand.
struct SLoginState
{
    CString status;                  // status line 1009
    bool inputEnabled = true;        // edits 1006, 1007, 1010 (and the check boxes)
    bool loginButtonEnabled = true;  // button 1; the automatic login shows it only while enabled
    bool waitingForAnswer = false;   // a request is out and timer 2 runs
    bool statusButtonError = false;  // the status link shows its error icon (354)
    CString reasonSuffix;            // for the status page: "", "&reason=timeout", "&reason=http_<n>"
    int step = 0;                    // the answer expected next, 0 to 4
    bool complete = false;           // the last answer came: the dialog ends with IDOK
};

// What COfferViewApp::HandelLogin takes after a complete login.
struct SLoginResult
{
    CString customerDesc;
    CString lastVersion;  // ".update.lastversion" as text
    std::vector<WEBTAB> webTabs;
    StartPopupInfo startPopup;
    int serviceCenterCount = 0;
};

class ILoginView
{
public:
    virtual ~ILoginView() = default;

    virtual void OnLoginStateChanged(const SLoginState& state) = 0;
    // The sequence changed the texts (the agency code in lower case, the names of the answer).
    virtual void OnLoginFieldsChanged(const SLoginFields& fields) = 0;
    // The focus goes to a field (its text selected, so typing replaces it) or to the login
    // button, when the input comes back after a failure or a cancel.
    virtual void OnFocusField(ELoginField field) = 0;
    virtual void OnFocusLoginButton() { }
    // A message box (the answer timeout, the update announcement); `icon` is an MB_ICON* value.
    virtual void OnShowMessage(const CString& text, UINT icon) = 0;
    // The login is complete: hand the result to COfferViewApp::HandelLogin, end with IDOK.
    virtual void OnLoginComplete(const SLoginResult& result) = 0;
};

// Message-box icons of OnShowMessage.
constexpr UINT LOGIN_MB_ICONEXCLAMATION = 0x30;
constexpr UINT LOGIN_MB_ICONINFORMATION = 0x40;
