// The login from the agent's side.
//
// In this process: the login dialog against the real test server, driven through its
// controls, and the layouts the profile asks for.
//
// As real programs: velmain under a fresh home, pointed at velmora-testserver through
// klurls.ini, typed into with xdotool (XTEST, so GTK sees real key presses; no window manager
// is needed for that): a login, a wrong password, cancelling, and the single instance with
// its hand-over of protocol URLs.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "common/AppStrings.h"
#include "application/OfferViewApp.h"
#include "common/ProtocolUrl.h"
#include "common/StartSwitches.h"
#include "application/ApplicationStringIds.h"
#include "common/StringIds.h"
#include "application/ui/VelmainApp.h"
#include "net/Base64.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/ui/AutoLogin.h"
#include "net/ui/LoginDlg.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "support/Patience.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunTool;
using vel::test::Screenshot;
using vel::test::TempHome;
using vel::test::TestServerProcess;

using vel::test::Click;
using vel::test::CountWindows;
using vel::test::Focus;
using vel::test::PressKey;
using vel::test::RunLoopUntil;
using vel::test::SWindow;
using vel::test::TypeKeys;
using vel::test::WaitForWindow;
using vel::test::WindowName;
using vel::test::WriteKlurls;

namespace {

constexpr const char* kAgency = vel::test::kFixtureAgency;
constexpr const char* kUser = vel::test::kFixtureUser;
constexpr const char* kPassword = vel::test::kFixturePassword;
// Must differ from the fixture's password, and be distinctive enough that a search of the log
// cannot hit it by chance.
constexpr const char* kWrongPassword = "Winter-1999";
constexpr const char* kLoginScript = "/vr-scripts/api/login.php";

// Widens byte by byte, so it is right for plain ASCII such as the fixture names, paths and URLs
// used here. UTF-8 with umlauts would come out as one wrong character per byte.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The texts from the string files hold umlauts, so they are converted to UTF-8 before they are
// printed or searched for in the log.
std::string Utf8(const CString& text)
{
    return wxString(text.Std()).ToStdString(wxConvUTF8);
}

std::string Base64Of(const std::string& text)
{
    std::string encoded;
    Base64Encode(text, encoded, false);
    return encoded;
}

// Counts hits that do not overlap, because the search goes on behind the last hit: "aa" occurs
// twice in "aaaa", at 0 and 2. The part must not be empty, or the search would find the same place
// forever.
int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// ---------------------------------------------------------------- in this process

// The home of this process's own windows. One for the whole program: the application log
// keeps the folder it first wrote to.
TempHome& ProcessHome()
{
    static TempHome home;
    // A static initialised by a lambda, so the bus address is set once, on the first call and
    // after the home exists, however many tests ask for the home.
    static const bool noBus = [] {
        // No keyring answers: nothing is stored, and nothing waits for a bus.
        home.Environment().Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (home.Root() / "no-bus").string());
        return true;
    }();
    // The flag is there for its initialiser alone; this use keeps the compiler from warning about
    // an unused variable.
    static_cast<void>(noBus);
    return home;
}

// One login dialog of this process against the real test server, on an empty profile.
class LoginDialogInProcess : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        const TempHome& home = ProcessHome();
        fs::create_directories(home.ConfigHome());
        // The home is shared by all tests of this fixture, so values written by an earlier test
        // are cleared here before a dialog can read them.
        CProfile::OpenFile(home.ConfigHome() / "profile.sqlite").DeleteSection(L"");
        // The order matters: the port is known once the server runs, klurls.ini needs the port,
        // the directory is built on that file, and the connection is set up with the directory.
        m_server.Start();
        WriteKlurls(home.DataHome(), m_server.Port());
        m_directory = std::make_unique<CUrlDirectory>(true,
            CString(Wide((home.DataHome() / "Korvell" / "Velmora" / "klurls.ini").string())), CUrlDirectory::Hosts());
        m_app.MutableProgram().m_strVersion = COfferViewApp::ProgramVersion;
        m_app.SetUpConnection(*m_directory, g_sslConnection);
    }

    void TearDown() override
    {
        // The dialog goes first, while the profile, the directory and the network context it was
        // built with still exist.
        m_dialog.reset();
        CProfile::Close();
    }

    // Shows the dialog without a modal loop, so the test goes on and runs the event loop itself
    // through RunLoopUntil. A second call replaces the dialog: the new one is built first, then
    // the old one is destroyed, and references to the old one become invalid. Profile values and
    // switches have to be set before the call.
    CLoginDlg& OpenDialog(int templateId = -1)
    {
        m_dialog = std::make_unique<CLoginDlg>(
            nullptr, m_app.NetContext(), *m_directory, CLoginSequence::SOptions(), templateId);
        m_dialog->PrepareForShow();
        m_dialog->Show();
        return *m_dialog;
    }

    // Gives null when the id is missing or belongs to another class. The helpers below use the
    // result unchecked, so they need a dialog that has the control.
    template <class T> T* Control(int id) const { return dynamic_cast<T*>(m_dialog->FindWindow(id)); }

    // ChangeValue sends no text event, unlike SetValue, so the fields are filled without running
    // any handler that listens for typing.
    void Type(const char* user, const char* password, const char* agency)
    {
        Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->ChangeValue(user);
        Control<wxTextCtrl>(CLoginDlg::IDC_PASSWORD)->ChangeValue(password);
        Control<wxTextCtrl>(CLoginDlg::IDC_AGENCY)->ChangeValue(agency);
    }

    // The click goes to the control's own handler and from there up to the dialog, as command
    // events do. It is handled before Press returns, so a test can look at the locked fields
    // before any answer of the server is processed.
    void Press(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(m_dialog->FindWindow(id));
        m_dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }

    // Setting the value from code sends no event, so the click follows by hand. The box already
    // has its new state when the handler runs, as with a real click.
    void Tick(int id, bool checked)
    {
        auto* box = Control<wxCheckBox>(id);
        box->SetValue(checked);
        wxCommandEvent click(wxEVT_CHECKBOX, id);
        click.SetEventObject(box);
        click.SetInt(checked ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }

    // A key as the dialog's keyboard hook sees it, whichever control has the focus.
    void PressKey(int keyCode)
    {
        // This member hides vel::test::PressKey inside the fixture. It takes a wx key code and
        // stays in this process, while the tests of the real program send X keys by name.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = keyCode;
        key.SetEventObject(m_dialog.get());
        m_dialog->GetEventHandler()->ProcessEvent(key);
    }

    // The status text as set: a long one is wrapped at blanks to fit its two lines.
    CString StatusLine() const
    {
        wxString label = Control<wxStaticText>(CLoginDlg::IDC_STATUS)->GetLabel();
        label.Replace("\n", " ");
        return CString(label.ToStdWstring());
    }

    // True when all three fields and the login button are enabled. A false result says that at
    // least one of them is locked, not that all are. A hidden field still counts, since hiding a
    // control does not disable it.
    bool InputEnabled() const
    {
        return Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->IsEnabled() &&
            Control<wxTextCtrl>(CLoginDlg::IDC_PASSWORD)->IsEnabled() &&
            Control<wxTextCtrl>(CLoginDlg::IDC_AGENCY)->IsEnabled() && m_dialog->FindWindow(wxID_OK)->IsEnabled();
    }

    // Members are destroyed in reverse order, so the server outlives everything that talks to it,
    // and the dialog goes before the directory and the application.
    TestServerProcess m_server;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    std::unique_ptr<CUrlDirectory> m_directory;
    std::unique_ptr<CLoginDlg> m_dialog;
};

TEST_F(LoginDialogInProcess, WrongPasswordShowsTheServersTextAndGivesTheFieldsBack)
{
    OpenDialog();
    Type(kUser, kWrongPassword, kAgency);
    Press(wxID_OK);
    EXPECT_FALSE(InputEnabled()) << "the fields stay locked while the login query runs";

    const CString refused = LoadAppText(4434);  // the text of the server's "ERROR: 3"
    // An empty text would equal an empty status line, and the wait below would then prove nothing
    // about the refusal.
    ASSERT_FALSE(refused.IsEmpty());
    // Waits for the text and the fields together, because the fields may come back in a later step
    // of the loop than the text.
    ASSERT_TRUE(RunLoopUntil([&] { return StatusLine() == refused && InputEnabled(); }))
        << "status line: " << Utf8(StatusLine());
    // The session id stays 0 after a refusal; the complete login below checks that it becomes
    // something else.
    EXPECT_EQ(m_app.Agent().m_session.GetKid(), 0u);
    EXPECT_EQ(Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->GetValue(), kUser) << "the input stays for correcting";
}

TEST_F(LoginDialogInProcess, EscapeCancelsARunningLoginAndOtherwiseClosesTheDialog)
{
    // Holds back one answer for ten seconds, so that Escape surely comes while the query is still
    // open.
    m_server.SetFault(kLoginScript, SFault{EFaultKind::Delay, 10s, 1});
    OpenDialog();
    Type(kUser, kPassword, kAgency);
    PressKey(WXK_RETURN);  // Enter is the login button
    EXPECT_FALSE(InputEnabled());
    // The fields are locked as soon as the login starts, before the query is under way. Waiting
    // for this state makes the Escape hit a request that is really running.
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->Sequence().GetState().waitingForAnswer; }));

    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(InputEnabled()) << "the fields come back at once";
    EXPECT_EQ(StatusLine(), LoadAppText(IDS_LOGIN_CANCELLED));
    EXPECT_FALSE(m_dialog->Sequence().GetState().waitingForAnswer);
    // The return code of a dialog shown without a modal loop stays 0 until the dialog is ended, so
    // these tests read it as the sign for open or closed.
    EXPECT_EQ(m_dialog->GetReturnCode(), 0) << "the dialog stays";
    // What the cancel queued and what the cancelled request still tells must not take it back.
    ASSERT_TRUE(vel::test::RunLoopUntilIdle()) << "the cancelled login goes on";
    EXPECT_TRUE(InputEnabled());
    EXPECT_EQ(StatusLine(), LoadAppText(IDS_LOGIN_CANCELLED));

    // The same key now takes the other way, since the first Escape left no login to cancel.
    PressKey(WXK_ESCAPE);
    EXPECT_EQ(m_dialog->GetReturnCode(), wxID_CANCEL) << "with no login running Escape closes the dialog";
}

TEST_F(LoginDialogInProcess, AServerErrorIsSaidInTheStatusLineAndFitsIt)
{
    m_server.SetFault(kLoginScript, SFault{EFaultKind::Status500, 0ms, 0});
    OpenDialog();
    Type(kUser, kPassword, kAgency);
    PressKey(WXK_RETURN);
    CString serverError;
    // The expected text is built from the same format string as the dialog's, with the status the
    // fault makes the server send.
    serverError.Format(LoadAppText(IDS_LOGIN_SERVER_ERROR), 500);
    ASSERT_TRUE(RunLoopUntil([&] { return StatusLine() == serverError && InputEnabled(); }))
        << "status line: " << Utf8(StatusLine());
    const auto* status = Control<wxStaticText>(CLoginDlg::IDC_STATUS);
    // The best size is what the wrapped text needs, the size what the layout gives it; a text
    // larger than the control would be cut off.
    EXPECT_LE(status->GetBestSize().GetWidth(), status->GetSize().GetWidth());
    EXPECT_LE(status->GetBestSize().GetHeight(), status->GetSize().GetHeight()) << "the text is cut off";
    Screenshot("login-dialog-server-error");
}

TEST_F(LoginDialogInProcess, BothLoginWindowsShowTheirIcon)
{
    OpenDialog();
    auto* icon = dynamic_cast<wxStaticBitmap*>(m_dialog->FindWindow("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->GetBitmap().IsOk());
    // The position is given in dialog units and converted, so the check does not depend on the
    // font the dialog is measured with.
    EXPECT_EQ(icon->GetPosition(), m_dialog->ConvertDialogToPixels(wxPoint(6, 6)));
    EXPECT_TRUE(m_dialog->GetIcon().IsOk());

    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    // Prepared but not shown, which is enough for the icons to be in place. This window stays
    // local, so the helpers, which work on m_dialog, cannot be used for it.
    auto automatic = std::make_unique<CAutoLogin>(nullptr, m_app.NetContext(), *m_directory, options);
    automatic->PrepareForShow();
    auto* staticIcon = dynamic_cast<wxStaticBitmap*>(automatic->FindWindow(CLoginDlg::IDC_ICON));
    ASSERT_NE(staticIcon, nullptr) << "static 2093 of template 141";
    EXPECT_TRUE(staticIcon->GetBitmap().IsOk());
    EXPECT_TRUE(automatic->GetIcon().IsOk());
}

TEST_F(LoginDialogInProcess, ACompleteLoginEndsTheDialogAndNamesTheAgentInTheMainWindow)
{
    auto* frame = new CMainFrame();
    // The frame has to be known before the login completes, because the finished login writes the
    // agent's name into it.
    m_app.SetMainWindow(frame);
    OpenDialog();
    // Typed in capitals: the query and the field carry the code in lower case.
    Type(kUser, kPassword, kAgency);
    Press(wxID_OK);

    // The dialog ends with wxID_OK at the end of the whole login, so the session, the title and
    // the status bar are looked at after that.
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->GetReturnCode() == wxID_OK; }))
        << "status line: " << Utf8(StatusLine());
    EXPECT_NE(m_app.Agent().m_session.GetKid(), 0u);
    EXPECT_EQ(frame->GetTitle().ToStdString(), "Velmora 5.5.9 - SONNE / jan.meier");
    // The customer description of the session, then the user.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(CMainFrame::PaneAgent).ToStdString(), "Premiumpartner - jan.meier");
    // The application lets go of the frame before the frame is destroyed, so it keeps no pointer
    // to a dead window.
    m_app.SetMainWindow(nullptr);
    frame->Destroy();
}

TEST_F(LoginDialogInProcess, AnAgencyFieldTheProfileHidesIsNotRequired)
{
    // Written before OpenDialog, since the dialog takes its layout from the profile while it is
    // being set up.
    CProfile::Instance().WriteString(L"Initialisierung", L"FeldAgentur", L"");
    OpenDialog();
    EXPECT_FALSE(Control<wxTextCtrl>(CLoginDlg::IDC_AGENCY)->IsShown());
    Type(kUser, kPassword, "");
    Press(wxID_OK);

    // The server finds the agency by the user alone; a required agency would stop the login
    // here with "Bitte ... angeben." and no way for the agent to fill it in.
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->GetReturnCode() == wxID_OK; }))
        << "status line: " << Utf8(StatusLine());
}

TEST_F(LoginDialogInProcess, TickingAutologinTicksRetainSettingsAndKeepsWhatWasTyped)
{
    OpenDialog();
    // None of the three values is a complete login or stands in the profile, so a refill of the
    // fields by the tick would show.
    Type(kUser, "half-typed", "son");
    // The two boxes depend on each other: automatic login needs the retained settings. Ticking it
    // ticks both, and taking back the retained settings below clears it again.
    Tick(CLoginDlg::IDC_AUTOLOGIN, true);
    EXPECT_TRUE(Control<wxCheckBox>(CLoginDlg::IDC_RETAIN)->GetValue());
    EXPECT_EQ(StatusLine(), LoadAppText(4430));

    Tick(CLoginDlg::IDC_RETAIN, false);
    EXPECT_FALSE(Control<wxCheckBox>(CLoginDlg::IDC_AUTOLOGIN)->GetValue());
    EXPECT_EQ(StatusLine(), LoadAppText(4430));

    EXPECT_EQ(Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->GetValue(), kUser);
    EXPECT_EQ(Control<wxTextCtrl>(CLoginDlg::IDC_PASSWORD)->GetValue(), "half-typed");
    EXPECT_EQ(Control<wxTextCtrl>(CLoginDlg::IDC_AGENCY)->GetValue(), "son");
}

TEST_F(LoginDialogInProcess, OpensWithTheProfilesLabelsAndPlaceholdersReplaced)
{
    // One label comes from the profile and the others are left unset, so the test sees both the
    // replacement and the fallback to the program's own text.
    CProfile::Instance().WriteString(L"Initialisierung", L"FeldBenutzer", L"Kürzel:");
    OpenDialog();
    EXPECT_EQ(m_dialog->GetTitle().ToStdWstring(), LoadAppText(4877).Std());
    EXPECT_EQ(Control<wxStaticText>(CLoginDlg::IDC_LABEL_USERNAME)->GetLabel().ToStdWstring(), L"Kürzel:");
    EXPECT_EQ(Control<wxStaticText>(CLoginDlg::IDC_LABEL_PASSWORD)->GetLabel().ToStdWstring(), LoadAppText(4448).Std());
    EXPECT_EQ(m_dialog->FindWindow(wxID_OK)->GetLabel().ToStdWstring(), LoadAppText(4880).Std());
    // The agency field is as wide as the user-name field and keeps its right edge.
    const wxRect user = Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->GetRect();
    const wxRect agency = Control<wxTextCtrl>(CLoginDlg::IDC_AGENCY)->GetRect();
    EXPECT_EQ(agency.GetWidth(), user.GetWidth());
    // Equal width and equal right edge together mean that the two fields also start at the same x.
    EXPECT_EQ(agency.GetRight(), user.GetRight());
}

// One value written to an otherwise empty profile, and what must then hold for a dialog opened on
// it.
struct ProfileLayoutCase
{
    const char* name;
    const wchar_t* section;
    const wchar_t* value;
    const wchar_t* text;
    std::function<void(CLoginDlg&)> check;
};

TEST_F(LoginDialogInProcess, FollowsTheProfileLayoutValues)
{
    const std::vector<ProfileLayoutCase> cases = {
        {"empty agency label hides the agency field and both boxes", L"Initialisierung", L"FeldAgentur", L"",
            [](CLoginDlg& dialog) {
                EXPECT_FALSE(dialog.FindWindow(CLoginDlg::IDC_AGENCY)->IsShown());
                EXPECT_FALSE(dialog.FindWindow(CLoginDlg::IDC_RETAIN)->IsShown());
                EXPECT_FALSE(dialog.FindWindow(CLoginDlg::IDC_AUTOLOGIN)->IsShown());
            }},
        {"PasswortSterne 0 shows the password in clear", L"Initialisierung", L"PasswortSterne", L"0",
            [](CLoginDlg& dialog) {
                // The masking is a window style of the text field, so the style flag tells it
                // without any typing.
                EXPECT_FALSE(dialog.FindWindow(CLoginDlg::IDC_PASSWORD)->HasFlag(wxTE_PASSWORD));
            }},
        {"the password is masked by default", L"Initialisierung", L"PasswortSterne", L"1",
            [](CLoginDlg& dialog) { EXPECT_TRUE(dialog.FindWindow(CLoginDlg::IDC_PASSWORD)->HasFlag(wxTE_PASSWORD)); }},
        {"a non-German language hides the status link", L"Initialisierung", L"Sprache", L"LANG_ENGLISH",
            [](CLoginDlg& dialog) { EXPECT_FALSE(dialog.FindWindow(CLoginDlg::IDC_SYSTEMSTATUS)->IsShown()); }},
        {"German shows the status link", L"Initialisierung", L"Sprache", L"LANG_GERMAN",
            [](CLoginDlg& dialog) { EXPECT_TRUE(dialog.FindWindow(CLoginDlg::IDC_SYSTEMSTATUS)->IsShown()); }},
    };
    for (const ProfileLayoutCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from a cleared profile. Otherwise the agency label hidden by the first
        // case would still be in force for the later ones.
        CProfile::Instance().DeleteSection(L"");
        CProfile::Instance().WriteString(test.section, test.value, test.text);
        test.check(OpenDialog());
    }
}

TEST_F(LoginDialogInProcess, ADevelopmentStartIsMarkedInTitleAndColour)
{
    // Added to the switches already set, and before the dialog opens, because title and colour are
    // settled by then.
    m_app.MutableSwitches().m_dwSwitches |= Switch0::DevelopmentServers;
    OpenDialog();
    EXPECT_TRUE(m_dialog->GetTitle().EndsWith(CLoginDlg::DevelopmentTitleSuffix));
    EXPECT_EQ(m_dialog->GetBackgroundColour(), wxColour(128, 0, 0));
}

TEST_F(LoginDialogInProcess, TheAutomaticLoginStartsWithTheRememberedAgentAndNoInput)
{
    CProfile::Instance().WriteString(L"LOGIN", L"Name", Wide(kUser).c_str());
    CProfile::Instance().WriteString(L"LOGIN", L"Agent", Wide(kAgency).c_str());
    // No keyring answers here: the remembered password is missing, so the server refuses and
    // the fields and the retry button come back for the agent to fill in.
    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    auto dialog = std::make_unique<CAutoLogin>(nullptr, m_app.NetContext(), *m_directory, options);
    dialog->PrepareForShow();
    dialog->Show();
    // Handed to the fixture so that Control, Press and StatusLine work on it as on the ordinary
    // dialog. The cast in the next line holds because the object was made as a CAutoLogin.
    m_dialog = std::move(dialog);
    auto& automatic = static_cast<CAutoLogin&>(*m_dialog);
    // Looked at before the event loop runs, so these are the values and the animation the dialog
    // starts with, not what an answer left behind.
    EXPECT_EQ(Control<wxTextCtrl>(CLoginDlg::IDC_USERNAME)->GetValue(), kUser);
    EXPECT_TRUE(automatic.IsAnimating());
    EXPECT_FALSE(m_dialog->FindWindow(CLoginDlg::IDC_RETAIN)) << "template 141 has no check boxes";

    // Both conditions are needed: the refused login gives the fields back and also stops the
    // animation.
    ASSERT_TRUE(RunLoopUntil([&] { return InputEnabled() && !automatic.IsAnimating(); }));
    EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsShown());
    EXPECT_EQ(automatic.ProgressPosition(), 0);

    // The password is all that is missing; name and agency are still there from the profile.
    Control<wxTextCtrl>(CLoginDlg::IDC_PASSWORD)->ChangeValue(kPassword);
    Press(wxID_OK);
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->GetReturnCode() == wxID_OK; }))
        << "status line: " << Utf8(StatusLine());
}

TEST_F(LoginDialogInProcess, EscapeCancelsTheRunningAutomaticLoginAndBringsBackTheRetryButton)
{
    m_server.SetFault(kLoginScript, SFault{EFaultKind::Delay, 10s, 1});
    CLoginSequence::SOptions options;
    options.kind = CLoginSequence::EKind::Automatic;
    // Credentials given directly make this login independent of the profile and of a keyring, so
    // it gets as far as the delayed query.
    options.givenCredentials = SLoginFields{CString(Wide(kUser)), CString(Wide(kPassword)), CString(Wide(kAgency))};
    auto dialog = std::make_unique<CAutoLogin>(nullptr, m_app.NetContext(), *m_directory, options);
    dialog->PrepareForShow();
    dialog->Show();
    m_dialog = std::move(dialog);
    auto& automatic = static_cast<CAutoLogin&>(*m_dialog);
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->Sequence().GetState().waitingForAnswer; }));
    // While the automatic login runs there is nothing to retry, so the button is hidden rather
    // than disabled.
    EXPECT_FALSE(m_dialog->FindWindow(wxID_OK)->IsShown());

    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(InputEnabled());
    EXPECT_TRUE(m_dialog->FindWindow(wxID_OK)->IsShown()) << "\"Wiederholen\" is back";
    EXPECT_FALSE(automatic.IsAnimating());
    EXPECT_EQ(StatusLine(), LoadAppText(IDS_LOGIN_CANCELLED));
    EXPECT_EQ(m_dialog->GetReturnCode(), 0);
    // A screenshot copies what is on the screen, so the window has to be painted before it is
    // taken.
    ASSERT_TRUE(vel::test::ShowPainted(*m_dialog));
    Screenshot("auto-login-cancelled");

    // The one delayed answer is used up by now, so the same credentials go through without any new
    // typing.
    PressKey(WXK_RETURN);  // "Wiederholen"
    ASSERT_TRUE(RunLoopUntil([&] { return m_dialog->GetReturnCode() == wxID_OK; }))
        << "status line: " << Utf8(StatusLine());
}

TEST(AutoLoginAnimation, RunsOneToTenAndStartsAgain)
{
    int counter = 0;
    std::vector<int> positions;
    // Each result is fed back as the next input. Twelve steps from 0 pass the wrap: 10 is followed
    // by 1, not by 0, which is the position of a stopped animation.
    for (int i = 0; i < 12; ++i)
        positions.push_back(counter = CAutoLogin::NextAnimationStep(counter));
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2}));
}

TEST(VelmainStartUp, OpensTheFrameMaximisedByTheLastNumberOfTheSavedPlacement)
{
    // The cases fit one rule: at most five numbers are read, reading stops at the first thing that
    // is no number, and the last one read must be 3. "0 0 0 0 3 1" is maximised because the sixth
    // number is not read, and "5 x 3" is not because reading ends at 5.
    const std::vector<std::pair<const wchar_t*, bool>> cases = {
        {L"0 0 0 0 3", true},
        {L"10 20 800 600 1", false},
        {L"10 20 3", true},
        {L"", true},
        {L"0 0 0 0 3 1", true},
        {L"5 x 3", false},
    };
    for (const auto& [placement, maximised] : cases) {
        SCOPED_TRACE(wxString(placement).ToStdString());
        EXPECT_EQ(CVelmainApp::IsMaximisedPlacement(placement), maximised);
    }
}

// The first argument is the program's own path and is dropped; the rest are joined with a single
// blank.
TEST(VelmainStartUp, TheCommandLineIsTheArgumentsAfterTheProgram)
{
    wxArrayString arguments;
    arguments.Add("/opt/velmora/velmain");
    EXPECT_EQ(CVelmainApp::CommandLineOf(arguments), L"");
    arguments.Add("velmora://search|D|x=1");
    EXPECT_EQ(CVelmainApp::CommandLineOf(arguments), L"velmora://search|D|x=1");
    arguments.Add("7");
    EXPECT_EQ(CVelmainApp::CommandLineOf(arguments), L"velmora://search|D|x=1 7");
}

// ---------------------------------------------------------------- the real programs

// velmain and the test server under one fresh home.
class VelmainProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also leaves out the test body, so neither the server nor velmain is
        // started on a machine without the tool.
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        WriteKlurls(m_home.DataHome(), m_server.Port());
    }

    ChildProcess StartVelmain(std::vector<std::string> arguments = {})
    {
        return vel::test::StartVelmain(m_home, std::move(arguments));
    }

    // Reads the file anew at each call, so a test that checks several things about one moment
    // keeps a copy.
    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    // For waiting on another process: the log is how these tests learn of steps that show in no
    // window title. The long patience covers slow machines and is not used up when the text comes
    // early.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds patience = 20s) const
    {
        return vel::test::WaitForLog(m_home, text, patience);
    }

    void TypeLogin(const SWindow& dialog, const std::string& password)
    {
        vel::test::TypeLogin(dialog, kUser, password, kAgency);
    }

    // A home for each test, unlike the shared one above, so the log holds the lines of this test
    // alone. The server is declared later and therefore goes before the home does.
    TempHome m_home;
    TestServerProcess m_server;
};

// Whether the login dialog's fields take input again within the patience: the user name is drawn
// in the text colour, not in the grey of a disabled field (and the focus came back with them).
bool WaitForFieldsBack(const SWindow& dialog)
{
    // The point has to lie on the text of the user name; if the field moves in the dialog's
    // layout, these coordinates must move too.
    return vel::test::WaitForInkAround(dialog.At(145, 12));
}

const std::string kLoginTitle = vel::test::kLoginDialogTitle;
const std::string kAgentTitle = vel::test::kFixtureAgentTitle;

TEST_F(VelmainProgram, TheAgentLogsInThroughTheDialogAndTheMainWindowNamesThem)
{
    ChildProcess velmain = StartVelmain();
    const auto dialog = WaitForWindow(kLoginTitle);
    ASSERT_TRUE(dialog) << "no login dialog";
    Screenshot("login-dialog");
    TypeLogin(*dialog, kPassword);

    const auto frame = WaitForWindow(kAgentTitle);
    ASSERT_TRUE(frame) << "the main window does not name the agent";
    // The wait finds the window by its title; this compares the whole name, version included.
    EXPECT_EQ(WindowName(*frame), "Velmora 5.5.9 - SONNE / jan.meier");
    // The main window can carry the agent's name a moment before the dialog is gone, so this waits
    // instead of looking once.
    EXPECT_TRUE(vel::test::WaitForNoWindow(kLoginTitle)) << "the login dialog closes once the agent is set up";
    Screenshot("main-window-after-login");
    EXPECT_EQ(Log().find(kPassword), std::string::npos) << "the password reached the log";
    EXPECT_FALSE(velmain.HasEnded());
}

TEST_F(VelmainProgram, AWrongPasswordShowsTheServersTextAndTheCorrectedOneLogsIn)
{
    ChildProcess velmain = StartVelmain();
    const auto dialog = WaitForWindow(kLoginTitle);
    ASSERT_TRUE(dialog) << "no login dialog";
    TypeLogin(*dialog, kWrongPassword);

    // The controls of another process cannot be read from here, so the logged status text stands
    // for the one on the screen.
    ASSERT_TRUE(WaitForLog(Utf8(LoadAppText(4434)))) << "the server's refusal was not shown";
    // The fields come back through a posted command right after the refusal.
    ASSERT_TRUE(WaitForFieldsBack(*dialog)) << "the fields did not come back after the refusal";
    Screenshot("login-dialog-wrong-password");
    Click(dialog->At(181, 30));  // the password field
    // Selects the wrong password, so that typing replaces it; without this the new one would be
    // added to the old.
    PressKey("ctrl+a");
    TypeKeys(kPassword);
    PressKey("Return");

    ASSERT_TRUE(WaitForWindow(kAgentTitle)) << "the corrected password did not log in";
    // Read after the second login, so the search covers both the refused and the accepted attempt.
    const std::string log = Log();
    EXPECT_EQ(log.find(kWrongPassword), std::string::npos) << "a password reached the log";
    EXPECT_EQ(log.find(kPassword), std::string::npos) << "a password reached the log";
}

TEST_F(VelmainProgram, TheKeyboardAloneCancelsARunningLoginAndCorrectsAWrongPassword)
{
    // The login query waits on the server, so that Escape comes while it runs.
    m_server.SetFault(kLoginScript, SFault{EFaultKind::Delay, 15s, 1});
    ChildProcess velmain = StartVelmain();
    const auto dialog = WaitForWindow(kLoginTitle);
    ASSERT_TRUE(dialog) << "no login dialog";
    TypeLogin(*dialog, kWrongPassword);
    // Escape closes the dialog when no login is running, so the key must wait until the query has
    // gone out.
    ASSERT_TRUE(WaitForLog("Anfrage abgesetzt")) << "the login did not start";
    vel::test::PauseForPicture(300ms);
    Screenshot("login-dialog-running");

    PressKey("Escape");
    // The cancel gives the fields and the focus back in the step that logs it.
    ASSERT_TRUE(WaitForLog("Login abgebrochen (Schritt 0")) << "Escape did not reach the running login";
    vel::test::PauseForPicture(500ms);
    Screenshot("login-dialog-cancelled");
    EXPECT_EQ(CountWindows(kLoginTitle), 1) << "Escape ended the login, not the dialog";
    EXPECT_FALSE(velmain.HasEnded());

    // The focus waits on the login button: Enter sends the login again, now answered at once.
    PressKey("Return");
    // The first login was cancelled before its answer, so the refusal in the log belongs to the
    // second one.
    ASSERT_TRUE(WaitForLog(Utf8(LoadAppText(4434)))) << "the second login did not go out";
    ASSERT_TRUE(WaitForFieldsBack(*dialog)) << "the fields did not come back after the refusal";
    Screenshot("login-dialog-wrong-password-focus");
    // The focus is in the password field with its text selected: typing replaces it.
    TypeKeys(kPassword);
    PressKey("Return");
    ASSERT_TRUE(WaitForWindow(kAgentTitle)) << "the corrected password did not log in";
    EXPECT_EQ(Log().find(kWrongPassword), std::string::npos) << "a password reached the log";
}

// One way of leaving the dialog, carried out on the window that has just appeared.
struct CancelCase
{
    const char* name;
    std::function<void(const SWindow&)> cancel;
};

TEST_F(VelmainProgram, CancellingTheLoginEndsTheProgram)
{
    const std::vector<CancelCase> cases = {
        {"the cancel button", [](const SWindow& dialog) { Click(dialog.At(197, 89)); }},
        {"Escape",
            [](const SWindow& dialog) {
                // Keys go to the window with the focus, and without a window manager nothing else
                // gives the focus to the new dialog.
                Focus(dialog);
                PressKey("Escape");
            }},
    };
    for (const CancelCase& test : cases) {
        SCOPED_TRACE(test.name);
        ChildProcess velmain = StartVelmain();
        const auto dialog = WaitForWindow(kLoginTitle);
        ASSERT_TRUE(dialog) << "no login dialog";
        test.cancel(*dialog);
        // Asks for two things at once: that the program ends within the time and that its exit
        // code is 0. It must have ended before the next case, whose start would otherwise leave
        // the work to the running instance.
        EXPECT_EQ(velmain.Wait(15s), std::optional<int>(0)) << "velmain did not end after the cancelled login";
    }
}

// A web-start URL with credentials and a "tolog=" value, padded to `length` characters.
std::string SecretCarryingUrl(std::size_t length)
{
    std::string url =
        "velmora://webstart_agvlogin|D|" + Base64Of("jan.meier:Sommer-2024") + "|0|tolog=Geheim-Wort|pad=";
    // An end mark behind the padding: a URL cut short on its way to the first instance would lose
    // it, and the comparison with the log would fail.
    const std::string end = "|END-OF-URL";
    // Fills up to the exact length: for 1000 characters, 83 in front and 11 at the end leave 906
    // to pad. The length must not be below these 94, because the unsigned subtraction would wrap
    // to a huge number.
    url.append(length - url.size() - end.size(), 'x');
    return url + end;
}

TEST_F(VelmainProgram, LaterStartsLeaveTheWorkToTheFirstUnlessANumberAsksForAnotherInstance)
{
    ChildProcess first = StartVelmain();
    // The first instance must be up before the next start, or the two would compete for being
    // first.
    ASSERT_TRUE(WaitForWindow(kLoginTitle)) << "no login dialog";

    const std::string url = SecretCarryingUrl(1000);
    ChildProcess second = StartVelmain({url});
    EXPECT_EQ(second.Wait(15s), std::optional<int>(0)) << "the second start did not end";
    ASSERT_TRUE(WaitForLog("VR-Webstart (second start)")) << "the first instance did not receive the URL";
    const std::string masked = Utf8(CProtocolUrl::MaskedForLog(CString(Wide(url))));
    std::string log = Log();
    EXPECT_NE(log.find(masked), std::string::npos) << "the whole URL, masked, belongs in the log";
    // The masked text above is computed with the program's own masking, so that comparison alone
    // would also pass if nothing were masked. These two searches show that the secrets themselves
    // are absent.
    EXPECT_EQ(log.find(Base64Of("jan.meier:Sommer-2024")), std::string::npos);
    EXPECT_EQ(log.find("Geheim-Wort"), std::string::npos);
    EXPECT_FALSE(first.HasEnded());

    ChildProcess plain = StartVelmain();
    EXPECT_EQ(plain.Wait(15s), std::optional<int>(0)) << "a plain second start did not leave it to the first";
    EXPECT_EQ(CountWindows(kLoginTitle), 1);

    ChildProcess development = StartVelmain({"7"});
    // Waits for the mark of a development start, because the ordinary title is already on the
    // screen from the first instance.
    const auto developmentDialog = WaitForWindow("INTERNE VERSION");
    ASSERT_TRUE(developmentDialog) << "the numbered start shows no login of its own";
    Screenshot("development-instance");
    EXPECT_FALSE(development.HasEnded());
    EXPECT_FALSE(first.HasEnded());
    // The development title is the ordinary one with a suffix, so the search by title counts both
    // dialogs.
    EXPECT_EQ(CountWindows(kLoginTitle), 2);
}

TEST_F(VelmainProgram, AStartUrlThatCarriesItsOwnLoginIsHandedOverOnceAndTheLoginFollows)
{
    ChildProcess velmain = StartVelmain({"velmora://search|D|tolog=Geheim-Wort|x=1"});
    // The login dialog shows that the program went on after the URL instead of taking it for a
    // completed login.
    ASSERT_TRUE(WaitForWindow(kLoginTitle)) << "the login did not follow the URL that logged nobody in";
    ASSERT_TRUE(WaitForLog("Webstart (idle pass)")) << "the URL was not handed over";
    // A second hand-over would come in a later idle pass, with no line that tells of its absence.
    vel::test::QuietPeriod(1s);
    const std::string log = Log();
    // Exactly one line: none would mean that the URL was lost, two that it was handed over again.
    // The whole log is printed on failure to show where the extra one came from.
    EXPECT_EQ(CountOf(log, "Webstart (idle pass)"), 1) << log;
    EXPECT_EQ(log.find("Geheim-Wort"), std::string::npos);
}

}  // namespace
