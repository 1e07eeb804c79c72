// The proxy's password dialog from the agent's side: a request on a worker meets a proxy that
// refuses the stored credentials, the dialog comes up on the UI thread, the agent types with
// real keys (xdotool, XTEST) and the request goes through; Escape gives up; the shut-down
// releases a worker that still waits.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of the filled-in dialog.
#include "common/AppStrings.h"
#include "net/NetStringIds.h"
#include "net/SslConnection.h"
#include "net/ui/ProxyCredentialDlg.h"
#include "net/ui/WxProxyCredentialPrompt.h"
#include "platform/CodePage.h"
#include "support/gui/XTools.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"

#include "integration/net/NetTestSupport.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::RunLoopUntil;
using vel::test::RunTool;
using vel::test::Screenshot;

namespace {

// What the test saw of the dialog while it was open (read on the UI thread, inside its modal loop).
struct SDialogSeen
{
    bool seen = false;
    std::wstring title;
    std::wstring userName;
    std::wstring password;
    bool masked = false;
};

CProxyCredentialDlg* OpenDialog()
{
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<CProxyCredentialDlg*>(window);
        if (dialog != nullptr && dialog->IsShown())
            return dialog;
    }
    return nullptr;
}

// A request through the proxy stand-in on a worker thread, with the proxy.ini of a work folder.
class ProxyCredentialDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        m_previousFolder = fs::current_path();
        fs::create_directories(m_home.Root() / "work");
        fs::current_path(m_home.Root() / "work");
        CWxProxyCredentialPrompt::Instance().Install();
    }
    void TearDown() override
    {
        if (m_worker.joinable())
            m_worker.join();
        if (m_keys.joinable())
            m_keys.join();
        SetProxyCredentialPrompt(nullptr);
        if (!m_previousFolder.empty())
            fs::current_path(m_previousFolder);
    }

    // proxy.ini holds a refused password: the first 407 sends it, the second asks the agent.
    void StartRequest(const std::string& proxyIni)
    {
        std::ofstream("proxy.ini") << proxyIni;
        m_connection = std::make_unique<CSslConnection>();
        m_connection->SetSecure(false);
        m_connection->m_strServerName = L"127.0.0.1";
        m_connection->m_nPort = 9;
        m_connection->m_strProxy = Utf8ToWide(m_proxy.Url());
        m_worker = std::thread([this] {
            m_connection->SetRequestPath(L"/through");
            bool sent = m_connection->Connect() && m_connection->SendHttpRequest(L"GET", L"");
            if (sent)
                m_connection->ReadResponse(m_answer);
            m_sent = sent;
            m_done = true;
        });
    }

    // The keys go in from a thread of their own while this one runs the event loop.
    void PressKeys(std::vector<std::vector<std::string>> commands)
    {
        m_keys = std::thread([this, commands = std::move(commands)] {
            const std::string title = "^" + WideToUtf8(LoadAppText(IDS_PROXY_LOGIN_TITLE).Std()) + "$";
            ChildProcess search("xdotool",
                {.arguments = {"search", "--sync", "--onlyvisible", "--name", title}, .captureStdout = true});
            const std::optional<std::string> window = search.ReadStdoutLine(20s);
            search.Wait(1s);
            if (!window) {
                m_keysDone = true;
                return;
            }
            RunTool("xdotool", {"windowfocus", "--sync", *window});
            for (const std::vector<std::string>& command : commands) {
                if (command.front() == "screenshot")
                    Screenshot(command.back());
                else
                    RunTool("xdotool", command);
            }
            m_keysDone = true;
        });
    }

    // Runs the event loop until the worker and the keys are done, and notes what the dialog
    // showed when it first came up. The dialog runs its own modal loop inside this one, so the
    // outer loop is only left once the dialog has gone.
    bool RunUntilTheRequestEnded()
    {
        return RunLoopUntil(
            [this] {
                CProxyCredentialDlg* dialog = OpenDialog();
                if (dialog != nullptr && !m_seen.seen) {
                    m_seen.seen = true;
                    m_seen.title = dialog->GetTitle().ToStdWstring();
                    auto* password =
                        dynamic_cast<wxTextCtrl*>(dialog->FindWindow(CProxyCredentialDlg::IDC_PROXY_PASSWORD));
                    m_seen.masked = password != nullptr && password->HasFlag(wxTE_PASSWORD);
                    m_seen.password = password != nullptr ? password->GetValue().ToStdWstring() : L"?";
                    m_seen.userName = dialog->UserName();
                    EXPECT_FALSE(m_done) << "the request waits for the agent";
                }
                return m_done && m_keysDone && dialog == nullptr;
            },
            60s);
    }

    vel::test::TempHome m_home;
    fs::path m_previousFolder;
    SDialogSeen m_seen;
    nettest::CProxyStandIn m_proxy{"ops", "hunter2"};
    std::unique_ptr<CSslConnection> m_connection;
    std::thread m_worker;
    std::thread m_keys;
    std::atomic<bool> m_done{false};
    std::atomic<bool> m_keysDone{false};
    std::atomic<bool> m_sent{false};
    std::wstring m_answer;
};

TEST_F(ProxyCredentialDialogTest, TheAgentTypesTheProxyLoginAndTheWaitingRequestGoesThrough)
{
    StartRequest("proxy_pw:outdated\n");
    // The user name field has the focus (proxy.ini named no user); Tab leads to the password.
    PressKeys({{"type", "--delay", "25", "ops"}, {"key", "Tab"}, {"type", "--delay", "25", "hunter2"},
        {"screenshot", "proxy-login-typed"}, {"key", "Return"}});
    ASSERT_TRUE(RunUntilTheRequestEnded()) << "the request never ended";

    ASSERT_TRUE(m_seen.seen) << "no dialog";
    EXPECT_EQ(m_seen.title, LoadAppText(IDS_PROXY_LOGIN_TITLE).Std());
    EXPECT_TRUE(m_seen.masked) << "the password is masked";
    EXPECT_EQ(m_seen.userName, L"") << "proxy.ini named no user";
    EXPECT_EQ(m_seen.password, L"") << "the refused password is not offered again";
    EXPECT_TRUE(m_sent) << WideToUtf8(m_connection->GetLastErrorText());
    EXPECT_EQ(m_answer, L"via proxy http://127.0.0.1:9/through");
    EXPECT_EQ(m_proxy.Accepted(), 1);
    EXPECT_EQ(m_connection->m_strProxyUserName, L"ops");
    EXPECT_EQ(m_connection->m_strProxyPassword, L"hunter2") << "kept for the next requests of this run";
    EXPECT_EQ(OpenDialog(), nullptr);
}

TEST_F(ProxyCredentialDialogTest, EscapeGivesUpAndTheRequestFails)
{
    StartRequest("proxy_user:ops\nproxy_pw:outdated\n");
    PressKeys({{"type", "--delay", "25", "wrong"}, {"key", "Escape"}});
    ASSERT_TRUE(RunUntilTheRequestEnded()) << "the request never ended";
    ASSERT_TRUE(m_seen.seen) << "no dialog";
    EXPECT_EQ(m_seen.userName, L"ops") << "the known user name is offered";
    EXPECT_FALSE(m_sent);
    EXPECT_EQ(m_proxy.Accepted(), 0);
    EXPECT_EQ(m_connection->m_strProxyPassword, L"outdated");
}

TEST(ProxyCredentialPromptShutDown, CloseReleasesAWorkerThatWaitsAndNoDialogFollows)
{
    CWxProxyCredentialPrompt& prompt = CWxProxyCredentialPrompt::Instance();
    prompt.Install();
    // What is queued now is handled first, so that the worker's question is the next thing queued.
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled()) << "the loop did not handle what was queued";
    std::atomic<bool> answered{false};
    std::atomic<bool> retry{true};
    std::thread worker([&] {
        std::wstring user = L"ops";
        std::wstring password;
        retry = prompt.AskProxyCredentials(nullptr, user, password);
        answered = true;
    });
    // No event loop runs here, as after the main loop has ended: only Close ends the wait.
    ASSERT_TRUE(vel::test::PollUntil([] { return wxTheApp->HasPendingEvents(); }, 10s)) << "the worker asked nothing";
    // A worker that did not wait for the answer returns at once: it is given this long to.
    vel::test::QuietPeriod(100ms);
    EXPECT_FALSE(answered);
    prompt.Close();
    worker.join();
    EXPECT_FALSE(retry);

    std::wstring user;
    std::wstring password;
    EXPECT_FALSE(prompt.AskProxyCredentials(nullptr, user, password)) << "a closed prompt asks nobody";
    prompt.Install();
    // The abandoned question is handled now, queued as it is before the loop's marker.
    EXPECT_TRUE(vel::test::RunLoopUntilIdle()) << "the loop did not come to rest";
    EXPECT_EQ(OpenDialog(), nullptr) << "the abandoned question opened a dialog after all";
    SetProxyCredentialPrompt(nullptr);
}

}  // namespace
