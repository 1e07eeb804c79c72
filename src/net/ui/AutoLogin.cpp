/*
 * Runs the login sequence in its automatic kind behind a small form with a moving progress bar.
 * The base class drives the order: it calls CreateControls, then OnInitDialog, then starts the
 * sequence, whose reports arrive in ApplyState. That method starts and stops the bar by whether
 * the input is enabled. The timer only moves the bar and has no influence on the login.
 */
#include "net/ui/AutoLogin.h"

#include <wx/gauge.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "application/NetContext.h"
#include "net/NetStringIds.h"
#include "shell/ShellStringIds.h"
#include "net/UrlDirectory.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"

namespace {

CLoginSequence::SOptions AutomaticOptions()
{
    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    return options;
}

}  // namespace

CAutoLogin::CAutoLogin(wxWindow* parent, INetContext& context)
    : CAutoLogin(parent, context, CUrlDirectory::Instance(), AutomaticOptions())
{ }

CAutoLogin::CAutoLogin(
    wxWindow* parent, INetContext& context, const CUrlDirectory& directory, CLoginSequence::SOptions options)
    : CLoginDlg(parent, context, directory, std::move(options), TemplateAutoLogin)
    , m_animation(this, AnimationTimer)
{
    SetName(wxS("CAutoLogin"));
    Bind(wxEVT_TIMER, &CAutoLogin::OnAnimationTick, this, AnimationTimer);
}

CAutoLogin::~CAutoLogin()
{
    // Stopped before the members go, so that no tick reaches a dialog that is being taken down.
    m_animation.Stop();
}

int CAutoLogin::NextAnimationStep(int counter)
{
    // The counter is 0 after a reset, so the first tick shows 1. At 200 ms a step, a full run of
    // ten steps takes two seconds.
    return counter >= ProgressSteps ? 1 : counter + 1;
}

int CAutoLogin::ProgressPosition() const
{
    return m_progress != nullptr ? m_progress->GetValue() : 0;
}

// Creates no check boxes and no status button, so those base members stay unset here; base code
// that this form reaches has to test them for null.
void CAutoLogin::CreateControls()
{
    SetClientSize(DialogSize(243, 110));
    CreateIcon(IDC_ICON);
    CreateInputFields();
    CreateStatusLine(56, 17);
    m_status->SetLabelText(wxString(LoadAppText(IDS_AUTOLOGIN_LOADING).Std()));
    m_progress = new wxGauge(this, IDC_PROGRESS, ProgressSteps, DialogPoint(6, 74), DialogSize(231, 8));
    m_helpButton = new CVRColorButton(this, IDC_HELP, wxS("#BTN_HELP#"), DialogPoint(6, 90), DialogSize(60, 14));
    m_loginButton = new CVRColorButton(this, wxID_OK, wxS("#BTN_RETRY#"), DialogPoint(107, 90), DialogSize(65, 14));
    m_loginButton->SetName(wxS("login"));
    m_cancelButton =
        new CVRColorButton(this, wxID_CANCEL, wxS("#BTN_CANCEL#"), DialogPoint(177, 90), DialogSize(60, 14));
    m_cancelButton->SetName(wxS("cancel"));
    Bind(wxEVT_BUTTON, &CAutoLogin::OnHelp, this, IDC_HELP);
}

void CAutoLogin::OnInitDialog()
{
    // The base version is not called, because it uses the status button without a test and this
    // form has none.
    SetTitle(wxEmptyString);
    SetControlText(this, IDS_AUTOLOGIN_TITLE);
    SetControlText(m_loginButton, IDS_AUTOLOGIN_RETRY);
    SetControlText(m_cancelButton, IDS_CANCEL);
    SetControlText(m_helpButton, IDS_AUTOLOGIN_HELP);
    SetBackgroundColour(wxColour(229, 232, 239));
    ApplyFieldLabels();
    // Comes before the fields are written, since it replaces the password control.
    if (!m_sequence->GetProfile().IsPasswordMasked())
        ShowPasswordInClear();
    if (!m_sequence->GetProfile().IsAgencyFieldShown())
        m_agency->Hide();
    WriteFieldsToControls(m_sequence->GetFields());
    m_animationCounter = 0;
    m_animation.Start(AnimationPeriodMs);
}

void CAutoLogin::ApplyState(const SLoginState& state)
{
    // The base updates the status text, the focus and the enabled states first; the rest concerns
    // only this form.
    CLoginDlg::ApplyState(state);
    if (m_loginButton == nullptr)
        return;
    // The retry button is there only while it can be pressed.
    m_loginButton->Show(state.loginButtonEnabled);
    // The bar runs from the opening until the input comes back after a step took it away.
    if (!state.inputEnabled) {
        // Remembers that a step has taken the input away. Without it, a first report with the
        // input still enabled would stop the bar before the login had begun.
        m_inputTaken = true;
        // After a failed attempt HideProgress has stopped the timer, so a retry has to start it
        // again.
        if (!m_animation.IsRunning())
            m_animation.Start(AnimationPeriodMs);
    } else if (m_inputTaken) {
        m_inputTaken = false;
        HideProgress();
    }
}

void CAutoLogin::HideProgress()
{
    m_animation.Stop();
    m_animationCounter = 0;
    if (m_progress != nullptr)
        m_progress->SetValue(0);
}

void CAutoLogin::OnAnimationTick(wxTimerEvent& /*event*/)
{
    // No null test is needed for the bar: the timer is started only after CreateControls has made
    // it.
    m_animationCounter = NextAnimationStep(m_animationCounter);
    m_progress->SetValue(m_animationCounter);
}

void CAutoLogin::OnCancel()
{
    // Closing the window comes here too: the bar shows its end before the dialog goes.
    m_animation.Stop();
    if (m_progress != nullptr)
        m_progress->SetValue(ProgressSteps);
    CLoginDlg::OnCancel();
}

void CAutoLogin::OnHelp(wxCommandEvent& /*event*/)
{
    CString text;
    // The hotline number is put into the text by the profile, which is given the deployment's
    // number to work with.
    text.Format(
        LoadAppText(IDS_AUTOLOGIN_HELP_TEXT), m_sequence->GetProfile().HotlineText(m_context.DeploymentHotline()));
    CMessageBox::Show(ToWx(text), wxOK | wxICON_INFORMATION, this);
}
