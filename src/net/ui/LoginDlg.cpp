/*
 * Shows the login form and hands the agent's input to a login sequence, which decides what happens
 * and reports back through the view methods near the end. The constructor creates only the
 * sequence; PrepareForShow builds the controls, fills them and then starts it. State and field
 * reports end in ApplyState and WriteFieldsToControls, and a finished login passes through the
 * context before the dialog closes. Control pointers can be null, before the controls are built or
 * in a derived form with fewer of them, so the shared methods test for that.
 */
#include "net/ui/LoginDlg.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "shell/ui/ResourceImage.h"
#include "common/AppStrings.h"
#include "application/NetContext.h"
#include "application/ApplicationStringIds.h"
#include "net/NetStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/StartSwitches.h"
#include "net/UrlDirectory.h"
#include "platform/wx/FocusVisible.h"
#include "platform/wx/AccessibleLabels.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"

namespace {

// The small form sets the same colour with its own numbers, so the two have to be changed together
// to stay alike.
constexpr COLORREF kDialogBackground = RGB(229, 232, 239);
constexpr COLORREF kDevelopmentBackground = RGB(128, 0, 0);
// Logical sizes; the pictures themselves are chosen by the device scale.
constexpr int kStatusIconSize = 16;
constexpr int kIconSize = 32;

CLoginSequence::SOptions DialogOptions(int replayKid)
{
    CLoginSequence::SOptions options;
    options.replayKid = replayKid;
    return options;
}

// The credentials count as given only when all three are filled. With one of them empty,
// givenCredentials stays unset, while the role and the replay number are still passed on.
CLoginSequence::SOptions GivenCredentialOptions(
    const CString& user, const CString& password, const CString& agency, UINT roleId, int replayKid)
{
    CLoginSequence::SOptions options = DialogOptions(replayKid);
    options.roleId = roleId;
    if (!user.IsEmpty() && !password.IsEmpty() && !agency.IsEmpty())
        options.givenCredentials = SLoginFields{user, password, agency, false, false};
    return options;
}

long MessageBoxIcon(UINT icon)
{
    // The mask keeps only the icon bits of a Windows message box style, so button bits do not
    // disturb the choice: 0x11 becomes 0x10 and gives the error icon. An unknown icon gives 0, a
    // box without one.
    switch (icon & 0xF0) {
    case 0x10:
        return wxICON_ERROR;
    case 0x20:
        return wxICON_QUESTION;
    case LOGIN_MB_ICONEXCLAMATION:
        return wxICON_WARNING;
    case LOGIN_MB_ICONINFORMATION:
        return wxICON_INFORMATION;
    default:
        return 0;
    }
}

// Icon 128, from the resources beside the string tables; an empty bitmap when it is missing.
wxBitmap LoginIcon()
{
    // Loaded on first use and shared by later dialogs. A missing picture is remembered too and not
    // looked for again.
    static const wxBitmap icon = [] {
        const wxImage image = LoadResourceImage("icons", "login.png");
        return image.IsOk() ? wxBitmap(image) : wxBitmap();
    }();
    return icon;
}

}  // namespace

CLoginDlg::CLoginDlg(wxWindow* parent, INetContext& context, int templateId, int replayKid)
    : CLoginDlg(parent, context, CUrlDirectory::Instance(), DialogOptions(replayKid), templateId)
{ }

CLoginDlg::CLoginDlg(wxWindow* parent, INetContext& context, const CString& user, const CString& password,
    const CString& agency, UINT roleId, int templateId, int replayKid)
    : CLoginDlg(parent, context, CUrlDirectory::Instance(),
          GivenCredentialOptions(user, password, agency, roleId, replayKid), templateId)
{ }

// The other constructors end here. The controls are left to PrepareForShow, because CreateControls
// is virtual and a call from this constructor would not reach a derived form. A negative template
// id stands for the plain login.
CLoginDlg::CLoginDlg(wxWindow* parent, INetContext& context, const CUrlDirectory& directory,
    CLoginSequence::SOptions options, int templateId)
    : wxDialog(
          parent, wxID_ANY, wxS("#TITLE#"), wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX)
    , m_context(context)
    , m_templateId(templateId < 0 ? TemplateLogin : templateId)
{
    SetName(wxS("CLoginDlg"));
    // The sequence receives this dialog as its view, so it must not outlive the dialog; the
    // destructor sees to that.
    m_sequence = m_context.NewLoginSequence(directory, this, std::move(options));
}

CLoginDlg::~CLoginDlg()
{
    // The sequence goes first: a late answer must not reach controls that are being destroyed.
    m_sequence.reset();
}

COLORREF CLoginDlg::BackgroundColour(DWORD switches)
{
    // Only the development bit counts; other switches leave the colour alone.
    return (switches & Switch0::DevelopmentServers) != 0 ? kDevelopmentBackground : kDialogBackground;
}

int CLoginDlg::DoModal()
{
    PrepareForShow();
    return ShowModal();
}

bool CLoginDlg::IsAnyOpen()
{
    for (wxWindow* window : wxTopLevelWindows) {
        // The cast also matches derived forms such as the automatic login. A dialog that exists
        // but is hidden does not count.
        if (dynamic_cast<CLoginDlg*>(window) != nullptr && window->IsShown())
            return true;
    }
    return false;
}

void CLoginDlg::PrepareForShow()
{
    // A second call does nothing, so a caller may prepare the dialog itself and still use DoModal,
    // without doubled controls or a second start of the login.
    if (m_prepared)
        return;
    m_prepared = true;
    // The order matters: OnInitDialog writes into controls that must exist by then, and the
    // sequence starts last because its reports go straight to them.
    CreateControls();
    BindEvents();
    ShowFocusRingFromTheStart(*this);
    OnInitDialog();
    CentreOnParent();
    // Replays a stored login, or posts the first step when the login needs no input.
    m_sequence->Start();
}

// ---------------------------------------------------------------- layout

wxPoint CLoginDlg::DialogPoint(int x, int y) const
{
    // Dialog units follow the dialog's font, so the layout figures keep their proportions at other
    // font sizes.
    return ConvertDialogToPixels(wxPoint(x, y));
}

wxSize CLoginDlg::DialogSize(int width, int height) const
{
    return ConvertDialogToPixels(wxSize(width, height));
}

wxTextCtrl* CLoginDlg::CreateEdit(ControlId id, int x, int y, int width, bool password)
{
    // Enter in a field is the login button, as the dialog's default button has it.
    long style = wxTE_PROCESS_ENTER;
    if (password)
        style |= wxTE_PASSWORD;
    auto* edit = new wxTextCtrl(this, id, wxEmptyString, DialogPoint(x, y), DialogSize(width, 14), style);
    // The field calls the same handler as the login button, so both ways of submitting behave
    // alike.
    edit->Bind(wxEVT_TEXT_ENTER, &CLoginDlg::OnLoginButton, this);
    return edit;
}

void CLoginDlg::CreateInputFields()
{
    m_userName = CreateEdit(IDC_USERNAME, 125, 6, 112, false);
    m_userName->SetName(wxS("username"));
    m_password = CreateEdit(IDC_PASSWORD, 125, 23, 112, true);
    m_password->SetName(wxS("password"));
    m_agency = CreateEdit(IDC_AGENCY, 158, 40, 79, false);
    m_agency->SetName(wxS("agency"));
    // The label texts are placeholders until ApplyFieldLabels puts in the profile's wording.
    m_userLabel = new wxStaticText(this, IDC_LABEL_USERNAME, wxS("#LBL_USER#"), DialogPoint(35, 8), DialogSize(86, 8));
    m_passwordLabel =
        new wxStaticText(this, IDC_LABEL_PASSWORD, wxS("#LBL_PASSWORD#"), DialogPoint(35, 25), DialogSize(86, 8));
    m_agencyLabel =
        new wxStaticText(this, IDC_LABEL_AGENCY, wxS("#LBL_AGENCY#"), DialogPoint(35, 42), DialogSize(86, 8));
}

void CLoginDlg::CreateIcon(wxWindowID id)
{
    // Without the picture the form simply has no icon; the other controls have fixed positions and
    // do not move.
    const wxBitmap icon = LoginIcon();
    if (!icon.IsOk())
        return;
    // Both sizes: the picture chooses the 2x one at a device scale of 2.
    m_icon = new wxStaticBitmap(
        this, id, LoadResourceBundle("icons", "login.png"), DialogPoint(6, 6), wxSize(kIconSize, kIconSize));
    m_icon->SetName(wxS("icon"));
    wxIcon windowIcon;
    windowIcon.CopyFromBitmap(icon);
    SetIcon(windowIcon);
}

void CLoginDlg::CreateStatusLine(int top, int height)
{
    // Without automatic resizing the line keeps its width, which ApplyState needs as the limit for
    // wrapping.
    m_status = new wxStaticText(
        this, IDC_STATUS, wxEmptyString, DialogPoint(6, top), DialogSize(231, height), wxST_NO_AUTORESIZE);
    m_status->SetName(wxS("status"));
}

void CLoginDlg::CreateControls()
{
    SetClientSize(DialogSize(243, 133));
    CreateIcon(wxID_ANY);
    CreateInputFields();
    // Texts such as "#BTN_LOGIN#" are placeholders. SetControlText replaces them, and one that
    // stays visible points to a string that could not be loaded.
    m_loginButton = new CVRColorButton(this, wxID_OK, wxS("#BTN_LOGIN#"), DialogPoint(158, 65), DialogSize(79, 14));
    m_loginButton->SetName(wxS("login"));
    m_cancelButton =
        new CVRColorButton(this, wxID_CANCEL, wxS("#BTN_CANCEL#"), DialogPoint(158, 82), DialogSize(79, 14));
    m_cancelButton->SetName(wxS("cancel"));
    m_retain = new wxCheckBox(this, IDC_RETAIN, wxS("#CHK_RETAIN#"), DialogPoint(35, 69), DialogSize(117, 10));
    m_autoLogin = new wxCheckBox(this, IDC_AUTOLOGIN, wxS("#CHK_AUTOLOGIN#"), DialogPoint(35, 86), DialogSize(117, 10));
    m_statusButton =
        new CVRLinkButton(this, IDC_SYSTEMSTATUS, wxS("#BTN_STATUS#"), DialogPoint(35, 100), DialogSize(117, 10));
    // Down to the dialog's edge rather than the template's 13 units, so that a text of two
    // lines is read whole.
    CreateStatusLine(114, 18);
}

void CLoginDlg::BindEvents()
{
    // Bound on the dialog by control id, so the bindings also serve a derived form, and an id it
    // does not create just sends no event.
    Bind(wxEVT_BUTTON, &CLoginDlg::OnLoginButton, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CLoginDlg::OnCancelButton, this, wxID_CANCEL);
    Bind(wxEVT_CHECKBOX, &CLoginDlg::OnRetainClicked, this, IDC_RETAIN);
    Bind(wxEVT_CHECKBOX, &CLoginDlg::OnAutoLoginClicked, this, IDC_AUTOLOGIN);
    Bind(wxEVT_BUTTON, &CLoginDlg::OnSystemStatus, this, IDC_SYSTEMSTATUS);
    // wx's dialog would emulate Escape and the close box only for a wxButton with the cancel id;
    // the colour buttons are no wxButton.
    Bind(wxEVT_CHAR_HOOK, &CLoginDlg::OnCharHook, this);
    // OnCancel is virtual, so the close box also runs what a derived form does on cancelling.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancel(); });
}

void CLoginDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        // Escape is first offered to the sequence. When CancelLogin returns true the dialog stays
        // open; otherwise Escape closes it.
        if (!m_sequence->CancelLogin())
            OnCancel();
        break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // The event is not skipped, so the key does not also arrive in a text field as
        // wxEVT_TEXT_ENTER and submit a second time.
        OnEnterKey();
        break;
    default:
        // Every other key must be passed on, or typing in the fields would stop working.
        event.Skip();
        break;
    }
}

void CLoginDlg::OnEnterKey()
{
    // A focused button of the dialog other than the login button is pressed; everywhere else
    // Enter is the login button, the dialog's default.
    wxWindow* focus = wxWindow::FindFocus();
    const bool otherButton = focus != nullptr && focus != m_loginButton && focus->GetParent() == this &&
        focus->IsEnabled() && (dynamic_cast<CVRColorButton*>(focus) != nullptr || focus == m_statusButton);
    if (otherButton) {
        // A made-up click takes the normal path: it goes to the button's own handler and, as a
        // command event, rises to the dialog, where the bindings by id pick it up.
        wxCommandEvent click(wxEVT_BUTTON, focus->GetId());
        click.SetEventObject(focus);
        focus->GetEventHandler()->ProcessEvent(click);
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
    click.SetEventObject(m_loginButton);
    // Called directly; the handler itself checks whether the button is enabled.
    OnLoginButton(click);
}

// ---------------------------------------------------------------- opening

void CLoginDlg::OnInitDialog()
{
    SetStatusButtonIcon(false);
    SetTitle(wxEmptyString);
    // The title is set before MarkDevelopmentStart, which appends to whatever title is there.
    SetControlText(this, IDS_LOGIN_TITLE);
    SetControlText(m_retain, IDS_LOGIN_RETAIN);
    SetControlText(m_autoLogin, IDS_LOGIN_AUTOLOGIN);
    SetControlText(m_loginButton, IDS_LOGIN_BUTTON);
    SetControlText(m_cancelButton, IDS_CANCEL);
    SetControlText(m_userLabel, IDS_LOGIN_LABEL_USERNAME);
    SetControlText(m_passwordLabel, IDS_LOGIN_LABEL_PASSWORD);
    SetControlText(m_agencyLabel, IDS_LOGIN_LABEL_AGENCY);
    SetControlText(m_statusButton, IDS_LOGIN_SYSTEM_STATUS);
    m_statusButton->Show(m_sequence->GetProfile().IsStatusButtonShown());
    ApplyColours();
    MarkDevelopmentStart();
    ApplyFieldLabels();
    // Done before the controls are named and filled, because it swaps the password control for a
    // new one.
    if (!m_sequence->GetProfile().IsPasswordMasked())
        ShowPasswordInClear();
    FitAgencyField();
    // Runs after the labels have their final wording, since the names are taken from them.
    NameControlsByTheirLabels(this);
    WriteFieldsToControls(m_sequence->GetFields());
    // Brings the controls in line with the state the sequence already has, as reports made before
    // the controls existed were dropped.
    ApplyState(m_sequence->GetState());
    m_userName->SetFocus();
}

void CLoginDlg::SetControlText(wxWindow* control, UINT stringId)
{
    CString text;
    // A null control or a string that cannot be loaded changes nothing, so the old text remains.
    if (control == nullptr || !LoadAppString(text, stringId))
        return;
    // For the dialog itself the text becomes the window title.
    if (control == this)
        SetTitle(ToWx(text));
    else
        control->SetLabel(ToWx(text));
}

// Needs the login and cancel buttons to exist; only the status button may be absent.
void CLoginDlg::ApplyColours()
{
    const COLORREF background = BackgroundColour(m_context.Switches().m_dwSwitches);
    SetBackgroundColour(ToWxColour(background));
    m_loginButton->SetColors(RGB(0, 153, 0), RGB(0, 153, 0), RGB(0, 173, 0), RGB(0, 153, 0), kDialogBackground,
        RGB(183, 255, 183), 5, false, false);
    m_cancelButton->SetBackgroundColor(kDialogBackground);
    if (m_statusButton != nullptr)
        m_statusButton->SetBackgroundColor(background);
}

void CLoginDlg::MarkDevelopmentStart()
{
    // Appends to the present title, so a second call would add the suffix twice.
    if ((m_context.Switches().m_dwSwitches & Switch0::DevelopmentServers) != 0)
        SetTitle(GetTitle() + wxString(DevelopmentTitleSuffix));
}

void CLoginDlg::ApplyFieldLabels()
{
    const CLoginProfile& profile = m_sequence->GetProfile();
    // SetLabelText shows an ampersand in the profile's wording as it is, where SetLabel would take
    // it as the mark of a shortcut key.
    m_userLabel->SetLabelText(ToWx(profile.UserLabel()));
    m_passwordLabel->SetLabelText(ToWx(profile.PasswordLabel()));
    m_agencyLabel->SetLabelText(ToWx(profile.AgencyLabel()));
}

void CLoginDlg::ShowPasswordInClear()
{
    // GTK cannot drop the password style of an existing field: a plain field takes its place.
    auto* clear = new wxTextCtrl(this, IDC_PASSWORD, m_password->GetValue(), m_password->GetPosition(),
        m_password->GetSize(), wxTE_PROCESS_ENTER);
    clear->SetName(m_password->GetName());
    clear->Bind(wxEVT_TEXT_ENTER, &CLoginDlg::OnLoginButton, this);
    // A new control goes to the end of the tab order; this puts it back behind the user name.
    clear->MoveAfterInTabOrder(m_userName);
    // The old field is gone after this, so the member must point to the new one before anything
    // else uses it.
    m_password->Destroy();
    m_password = clear;
}

void CLoginDlg::FitAgencyField()
{
    if (!m_sequence->GetProfile().IsAgencyFieldShown()) {
        // Without an agency field the two check boxes are hidden as well, where the form has them.
        m_agency->Hide();
        if (m_retain != nullptr)
            m_retain->Hide();
        if (m_autoLogin != nullptr)
            m_autoLogin->Hide();
        return;
    }
    const wxRect user = m_userName->GetRect();
    const wxRect agency = m_agency->GetRect();
    // Widens the field to the left while its right edge stays. In the template's units it runs
    // from 158 to 237 and the user field is 112 wide, so it then starts at 237 - 112 = 125, in
    // line with the fields above. GetRight names the last pixel inside, hence the + 1.
    m_agency->SetSize(agency.GetRight() + 1 - user.GetWidth(), agency.GetY(), user.GetWidth(), agency.GetHeight());
}

// ---------------------------------------------------------------- fields and state

SLoginFields CLoginDlg::ReadFieldsFromControls() const
{
    // Starts from the sequence's own fields, so that the check box values survive in a form that
    // has no check boxes.
    SLoginFields fields = m_sequence->GetFields();
    fields.userName = FromWx(m_userName->GetValue());
    fields.password = FromWx(m_password->GetValue());
    fields.agency = FromWx(m_agency->GetValue());
    if (m_retain != nullptr)
        fields.retainSettings = m_retain->GetValue();
    if (m_autoLogin != nullptr)
        fields.autoLogin = m_autoLogin->GetValue();
    return fields;
}

void CLoginDlg::WriteFieldsToControls(const SLoginFields& fields)
{
    // A report that comes before the controls exist is dropped; OnInitDialog later writes the
    // sequence's current fields.
    if (m_userName == nullptr)
        return;
    // A click on a check box changes only the boxes: the texts typed so far stay.
    if (!m_checkBoxClickRunning) {
        // ChangeValue raises no text event, unlike SetValue, so a report from the sequence does
        // not look like typing.
        m_userName->ChangeValue(ToWx(fields.userName));
        m_password->ChangeValue(ToWx(fields.password));
        m_agency->ChangeValue(ToWx(fields.agency));
    }
    if (m_retain != nullptr)
        m_retain->SetValue(fields.retainSettings);
    if (m_autoLogin != nullptr)
        m_autoLogin->SetValue(fields.autoLogin);
}

void CLoginDlg::ApplyState(const SLoginState& state)
{
    if (m_status == nullptr)
        return;
    // An unchanged text is left alone. Wrap puts line breaks into the label, so a text that was
    // broken compares as different and is set and wrapped afresh from the unbroken one.
    if (m_status->GetLabelText() != ToWx(state.status)) {
        m_status->SetLabelText(ToWx(state.status));
        m_status->Wrap(m_status->GetClientSize().GetWidth());
    }
    // Has to come before the Enable calls, while the focus can still be found on the control about
    // to be disabled.
    KeepFocusOnAnEnabledControl(state);
    for (wxTextCtrl* edit : {m_userName, m_password, m_agency})
        edit->Enable(state.inputEnabled);
    m_loginButton->Enable(state.loginButtonEnabled);
    // The icon is fetched again only when the error mark changes, not on each report.
    if (state.statusButtonError != m_statusButtonError)
        SetStatusButtonIcon(state.statusButtonError);
}

void CLoginDlg::KeepFocusOnAnEnabledControl(const SLoginState& state)
{
    // GTK gives no key to a disabled control: a focus left on one would make Escape and every
    // other key do nothing until a click.
    // A dialog whose login started by itself (a link's credentials) may not be the active window
    // yet: the toolkit then names no focus in it, but keeps the field it focused on showing.
    wxWindow* focus = wxWindow::FindFocus();
    const bool focusElsewhere = focus == nullptr || wxGetTopLevelParent(focus) != this;
    // While the input is being disabled, a focus outside this dialog counts as lost too, for the
    // reason above. A focus on the login button matters only when that button is being disabled.
    const bool focusGoesDead =
        (!state.inputEnabled && (focusElsewhere || focus == m_userName || focus == m_password || focus == m_agency)) ||
        (!state.loginButtonEnabled && focus == m_loginButton);
    // The cancel button is the refuge because ApplyState does not disable it.
    if (focusGoesDead && m_cancelButton != nullptr)
        m_cancelButton->SetFocus();
}

void CLoginDlg::SetStatusButtonIcon(bool error)
{
    // Kept even without a button, so that ApplyState can compare against it.
    m_statusButtonError = error;
    if (m_statusButton == nullptr)
        return;
    const wxArtID icon = error ? wxART_ERROR : wxART_INFORMATION;
    // The theme's icon at the device's pixels: one of the window's size would be drawn blurred
    // at a device scale of 2.
    const wxSize pixels = wxSize(kStatusIconSize, kStatusIconSize) * m_statusButton->GetContentScaleFactor();
    m_statusButton->SetIcon(
        wxArtProvider::GetBitmapBundle(icon, wxART_MENU, wxSize(kStatusIconSize, kStatusIconSize)).GetBitmap(pixels),
        kStatusIconSize, kStatusIconSize);
}

// ---------------------------------------------------------------- ILoginView

void CLoginDlg::OnLoginStateChanged(const SLoginState& state)
{
    // ApplyState is virtual, so a derived form can add its own reaction, as the automatic login
    // does with its bar.
    ApplyState(state);
}

void CLoginDlg::OnLoginFieldsChanged(const SLoginFields& fields)
{
    WriteFieldsToControls(fields);
}

void CLoginDlg::OnFocusField(ELoginField field)
{
    // Any field other than the user name or the password is taken as the agency.
    wxTextCtrl* edit = field == ELoginField::UserName ? m_userName
        : field == ELoginField::Password              ? m_password
                                                      : m_agency;
    // A hidden or disabled field is passed over without a word, so the input has to be enabled
    // before the focus is requested.
    if (edit == nullptr || !edit->IsShown() || !edit->IsEnabled())
        return;
    edit->SetFocus();
    // With the whole text selected, the next key typed replaces the rejected value.
    edit->SelectAll();
}

void CLoginDlg::OnFocusLoginButton()
{
    // The automatic form hides this button while it cannot be pressed, so being shown is tested as
    // well.
    if (m_loginButton != nullptr && m_loginButton->IsShown() && m_loginButton->IsEnabled())
        m_loginButton->SetFocus();
}

void CLoginDlg::OnShowMessage(const CString& text, UINT icon)
{
    // The box is modal: the call returns only after the agent has closed it.
    CMessageBox::Show(ToWx(text), wxOK | MessageBoxIcon(icon), this);
}

void CLoginDlg::OnLoginComplete(const SLoginResult& result)
{
    // The application hands the result to its main window when there is one.
    m_context.CompleteLogin(result);
    // The result was handed over above, before the modal loop ends, so the caller of DoModal finds
    // it delivered. Outside a modal loop only the return code is set, and the window stays as it
    // is.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
}

// ---------------------------------------------------------------- commands

void CLoginDlg::OnLoginButton(wxCommandEvent& /*event*/)
{
    // Enter in the dialog arrives here even while the button is disabled, so the test keeps a
    // second login from starting during a running one.
    if (!m_loginButton->IsEnabled())
        return;
    m_sequence->OnLoginButton(ReadFieldsFromControls());
}

void CLoginDlg::OnCancelButton(wxCommandEvent& /*event*/)
{
    OnCancel();
}

void CLoginDlg::OnCancel()
{
    // A request still out is left alone: its answer finds no sequence any more.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        SetReturnCode(wxID_CANCEL);
}

void CLoginDlg::OnRetainClicked(wxCommandEvent& event)
{
    // The sequence may report its fields back during this call, and they do not yet hold what was
    // typed since. The flag makes WriteFieldsToControls leave the texts alone; it covers only
    // reports made before the call returns.
    m_checkBoxClickRunning = true;
    m_sequence->OnRetainSettingsClicked(event.IsChecked());
    m_checkBoxClickRunning = false;
}

void CLoginDlg::OnAutoLoginClicked(wxCommandEvent& event)
{
    // The same protection as for the other box: one click may change both boxes, but not the typed
    // texts.
    m_checkBoxClickRunning = true;
    m_sequence->OnAutoLoginClicked(event.IsChecked());
    m_checkBoxClickRunning = false;
}

void CLoginDlg::OnSystemStatus(wxCommandEvent& /*event*/)
{
    m_sequence->OnSystemStatus();
}
