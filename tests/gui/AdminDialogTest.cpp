// The kill-rule dialog against the test server program, driven by real keys (xdotool under
// Xvfb): the rule enables von and bis by its flags, "Senden" sends the shown request (and the
// server logs it), a date that is no calendar day sends nothing, Enter, Escape and Cancel close
// without sending, and Tab walks the controls in their order.
#include "offers/ui/AdminDialog.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "GridTestSupport.h"
#include "common/DeploymentSettings.h"
#include "offers/OffersStringIds.h"
#include "platform/wx/WxConversions.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/TypistWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;

namespace {

constexpr const char* kDialogTitle = "^Dialog$";
// As the bar builds them: search script, action, port, customer, the offer's booking
// parameters, country, hotel and persons.
constexpr wchar_t kSearchParams[] =
    L"/vr-scripts/api/search.php?uc=of&action=40&port=1&KID=4711&AB=123&country=DE&IFF=1001&personen=25;25";

class AdminDialogTest : public vel::test::GridTestBase
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server = std::make_unique<vel::test::TestServerProcess>(
            vel::test::TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::UseLoopbackServer(m_server->Port());
        SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        m_app.MutableAgent().m_strAgencyName = L"REISEBÜRO SÜD & SOHN";
    }

    void TearDown() override
    {
        CAdminDialog::SetModalRunner(nullptr);
        RequestThreadData(nullptr, false, false);
    }

    std::string ServerLog() const
    {
        std::ifstream in(m_home.Root() / "server.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int KillRequestsLogged() const
    {
        const std::string log = ServerLog();
        int count = 0;
        for (std::size_t at = log.find("killdata="); at != std::string::npos; at = log.find("killdata=", at + 1))
            ++count;
        return count;
    }

    template <class T> static T* Control(CAdminDialog& dialog, int id)
    {
        return dynamic_cast<T*>(dialog.FindWindow(id));
    }

    // Chooses a rule as the agent's pick in the list does.
    static void ChooseRule(CAdminDialog& dialog, const wchar_t* name)
    {
        auto* combo = Control<wxComboBox>(dialog, CAdminDialog::IDC_RULE);
        combo->SetSelection(combo->FindString(name));
        wxCommandEvent picked(wxEVT_COMBOBOX, CAdminDialog::IDC_RULE);
        picked.SetEventObject(combo);
        combo->ProcessWindowEvent(picked);
    }

    static CString Label(CAdminDialog& dialog, int id)
    {
        return FromWx(Control<wxStaticText>(dialog, id)->GetLabelText());
    }

    // Runs the dialog modally; once it shows, another thread focuses it and types the keys, each
    // once the dialog has handled the one before. "wait-idle" waits until the dialog's request
    // has come back; "note-focus" makes the UI thread write down the id of the focused control.
    int RunWithKeys(CAdminDialog& dialog, const std::function<void()>& prepare,
        const std::vector<std::vector<std::string>>& keys, const std::string& picture = {})
    {
        std::atomic<bool> go{false};
        std::atomic<bool> ended{false};
        std::atomic<int> focusNotes{0};
        std::atomic<int> focusAsked{0};
        vel::test::CTypistHandshake typist;
        std::thread typing([&] { TypeKeys(typist, go, ended, focusAsked, focusNotes, keys); });
        CAdminDialog::SetModalRunner([&](CAdminDialog& shown) {
            shown.OnInitDialog();
            if (prepare)
                prepare();
            shown.CentreOnScreen();
            return shown.ShowModal() == IDOK ? IDOK : IDCANCEL;
        });
        wxTimer poll;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            typist.Poll();
            // The typist asks only once its last key was handled.
            if (focusNotes < focusAsked) {
                const wxWindow* focus = wxWindow::FindFocus();
                m_focusOrder.push_back(focus != nullptr ? focus->GetId() : 0);
                ++focusNotes;
            }
            if (go || !dialog.IsShown() || !vel::test::IsOnScreen(dialog) || !vel::test::CaughtUpWithX())
                return;
            if (!picture.empty()) {
                vel::test::RunLoopUntilFramesPainted();
                vel::test::KeepScreenshot(vel::test::WindowPicture(dialog), (picture + ".png").c_str());
                vel::test::Screenshot(picture + "-screen");
            }
            go = true;
        });
        poll.Start(20);
        const int result = dialog.DoModal();
        poll.Stop();
        go = true;
        ended = true;
        typist.LoopEnded();
        typing.join();
        return result;
    }

    // The steps of RunWithKeys with its own two kinds.
    static void TypeKeys(vel::test::CTypistHandshake& typist, const std::atomic<bool>& go,
        const std::atomic<bool>& ended, std::atomic<int>& focusAsked, const std::atomic<int>& focusNotes,
        const std::vector<std::vector<std::string>>& keys)
    {
        typist.RunSteps(go, kDialogTitle, keys, [&](const std::vector<std::string>& key) -> std::optional<bool> {
            if (key.size() == 1 && key[0] == "wait-idle")
                return typist.WaitUntilIdle();
            if (key.size() == 1 && key[0] == "note-focus") {
                const int asked = ++focusAsked;
                // Nobody notes it once the dialog has ended.
                return vel::test::CTypistHandshake::SeenSoon([&] { return focusNotes >= asked || ended; }) &&
                    focusNotes >= asked;
            }
            return std::nullopt;
        });
    }

    std::unique_ptr<vel::test::TestServerProcess> m_server;
    std::vector<int> m_focusOrder;
};

TEST_F(AdminDialogTest, OpensWithTheRequestPerLineAndTheRuleDecidesTheBounds)
{
    CAdminDialog dialog(m_app.OffersContext());
    dialog.SetSearchParams(kSearchParams);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetRequestType(), 0);
    EXPECT_TRUE(Control<wxRadioButton>(dialog, 2031)->GetValue());
    EXPECT_EQ(dialog.GetRequestText(),
        CString(L"/vr-scripts/api/search.php\nuc=of\naction=40\nport=1\nKID=4711\nAB=123\ncountry=DE\nIFF=1001\n"
                L"personen=25;25\nagent=REISEB%C3%9CRO%20S%C3%9CD%20%26%20SOHN\nkilldata=0;0;0;0.000000;1"));

    struct Case
    {
        const wchar_t* rule;
        bool bounds;
        const wchar_t* vonLabel;
        const wchar_t* bisLabel;
    };
    const Case cases[] = {
        {L"KILL_PREIS", true, L"KillVon (Preis)", L"KillBis (Preis)"},
        {L"KILL_FLUG", true, L"KillVon (Datum)", L"KillBis (Datum)"},
        {L"KILL_ZIMMER", false, L"KillVon", L"KillBis"},
        {L"KILL_ANKUNFT", true, L"KillVon (Datum)", L"KillBis (Datum)"},
        {L"KILL_DEFAULT", false, L"KillVon", L"KillBis"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.rule));
        ChooseRule(dialog, c.rule);
        EXPECT_EQ(Control<wxTextCtrl>(dialog, CAdminDialog::IDC_VON)->IsEnabled(), c.bounds);
        EXPECT_EQ(Control<wxTextCtrl>(dialog, CAdminDialog::IDC_BIS)->IsEnabled(), c.bounds);
        EXPECT_EQ(Label(dialog, CAdminDialog::IDC_VON_LABEL), CString(c.vonLabel));
        EXPECT_EQ(Label(dialog, CAdminDialog::IDC_BIS_LABEL), CString(c.bisLabel));
    }

    // Typed bounds and a request type change the last line at once.
    ChooseRule(dialog, L"KILL_PREIS");
    Control<wxTextCtrl>(dialog, CAdminDialog::IDC_VON)->SetValue("100");
    Control<wxTextCtrl>(dialog, CAdminDialog::IDC_BIS)->SetValue("250");
    EXPECT_TRUE(dialog.GetRequestPath().Std().ends_with(L"&killdata=0;100;250;0.000000;15"));
    auto* hotel = Control<wxRadioButton>(dialog, 2033);
    hotel->SetValue(true);
    wxCommandEvent clicked(wxEVT_RADIOBUTTON, 2033);
    clicked.SetEventObject(hotel);
    hotel->ProcessWindowEvent(clicked);
    EXPECT_TRUE(dialog.GetRequestPath().Std().ends_with(L"&killdata=2;100;250;0.000000;15"));

    // A text typed into the rule's field chooses no rule: the shown request stays what is sent.
    const CString before = dialog.GetRequestPath();
    Control<wxComboBox>(dialog, CAdminDialog::IDC_RULE)->SetValue("KILL_");
    EXPECT_EQ(dialog.GetRequestPath(), before);
    EXPECT_TRUE(dialog.GetRequestText().Std().ends_with(L"killdata=2;100;250;0.000000;15"));
}

TEST_F(AdminDialogTest, SendenSendsTheShownRequestWhichTheServerLogs)
{
    CAdminDialog dialog(m_app.OffersContext());
    dialog.SetSearchParams(kSearchParams);
    // From the rule: Tab past the list's button to the request type, von, bis, margin, Cancel,
    // "Senden".
    const int result = RunWithKeys(
        dialog, [&] { ChooseRule(dialog, L"KILL_PREIS"); },
        {{"key", "Tab"}, {"key", "Tab"}, {"key", "Tab"}, {"type", "100"}, {"key", "Tab"}, {"type", "250"},
            {"key", "Tab"}, {"key", "ctrl+a"}, {"type", "1.5"}, {"key", "Tab"}, {"key", "Tab"}, {"key", "Return"},
            {"wait-idle"}, {"key", "Return"}, {"wait-idle"}, {"key", "Escape"}},
        "admin-dialog");
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog.IsWaiting()) << "the answer ends the wait cursor";
    const std::string log = ServerLog();
    EXPECT_EQ(KillRequestsLogged(), 2) << log << "\"Senden\" twice sends twice";
    EXPECT_NE(
        log.find("agent=REISEB%C3%9CRO%20S%C3%9CD%20%26%20SOHN&killdata=0;100;250;1.500000;15"), std::string::npos)
        << log;
    EXPECT_NE(log.find("auth=Basic"), std::string::npos) << "sent with the built-in authorisation: " << log;
    EXPECT_NE(log.find("killdata=0;100;250;1.500000;15 -> 200 7 bytes"), std::string::npos)
        << "the server took the rule (\"KILL-OK\"): " << log;
}

TEST_F(AdminDialogTest, ADateThatIsNoCalendarDaySendsNothing)
{
    CAdminDialog dialog(m_app.OffersContext());
    dialog.SetSearchParams(kSearchParams);
    dialog.OnInitDialog();
    ChooseRule(dialog, L"KILL_HOTEL");
    Control<wxTextCtrl>(dialog, CAdminDialog::IDC_VON)->SetValue("310226");
    Control<wxTextCtrl>(dialog, CAdminDialog::IDC_BIS)->SetValue("010426");
    dialog.OnSend();
    ASSERT_EQ(m_shell.messages.size(), 1u);
    CString expected;
    expected.Format(LoadAppText(IDS_KILL_DATE_INVALID).GetString(), L"310226");
    EXPECT_EQ(m_shell.messages[0].text, expected);
    EXPECT_FALSE(dialog.IsWaiting());

    // Mended, the same button sends.
    Control<wxTextCtrl>(dialog, CAdminDialog::IDC_VON)->SetValue("290224");
    dialog.OnSend();
    EXPECT_TRUE(dialog.IsWaiting());
    ASSERT_TRUE(RunLoopUntil([&] { return !dialog.IsWaiting(); }, 10s));
    EXPECT_EQ(KillRequestsLogged(), 1) << ServerLog();
    EXPECT_EQ(m_shell.messages.size(), 1u);
}

TEST_F(AdminDialogTest, EnterEscapeAndCancelCloseWithoutSending)
{
    struct Case
    {
        std::vector<std::vector<std::string>> keys;
        int result;
    };
    const Case cases[] = {
        {{{"key", "Escape"}}, IDCANCEL}, {{{"key", "Return"}}, IDOK},                 // the hidden default button
        {{{"key", "shift+Tab"}, {"key", "shift+Tab"}, {"key", "Return"}}, IDCANCEL},  // on Cancel
    };
    for (const Case& c : cases) {
        CAdminDialog dialog(m_app.OffersContext());
        dialog.SetSearchParams(kSearchParams);
        EXPECT_EQ(RunWithKeys(dialog, {}, c.keys), c.result) << c.keys.back()[1];
    }
    EXPECT_EQ(KillRequestsLogged(), 0) << ServerLog();
}

TEST_F(AdminDialogTest, TabWalksTheControlsInTheirOrder)
{
    CAdminDialog dialog(m_app.OffersContext());
    dialog.SetSearchParams(kSearchParams);
    std::vector<std::vector<std::string>> keys = {{"note-focus"}};
    for (int i = 0; i < 8; ++i) {
        keys.push_back({"key", "Tab"});
        keys.push_back({"note-focus"});
    }
    keys.push_back({"key", "Escape"});
    RunWithKeys(
        dialog, [&] { ChooseRule(dialog, L"KILL_FLUG"); }, keys);
    // Rule, request type, von, bis, margin, Cancel, "Senden", and round again; the hidden OK
    // button is never reached. (The list's drop-down button is a stop of its own that belongs
    // to no control of ours: it shows as 0.)
    std::erase(m_focusOrder, 0);
    EXPECT_EQ(m_focusOrder,
        (std::vector<int>{CAdminDialog::IDC_RULE, 2031, CAdminDialog::IDC_VON, CAdminDialog::IDC_BIS,
            CAdminDialog::IDC_MARGIN, IDCANCEL, CAdminDialog::IDC_SEND, CAdminDialog::IDC_RULE}));
}

}  // namespace
