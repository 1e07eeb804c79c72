// Web-start links from outside the program, with the real velmain against velmora-testserver: a
// later start that hands over a link naming another agent (what a browser does after a click on
// any web page), and a start with a link on its command line. The agent is asked before the link
// logs anybody in; No leaves the session, the title and the server alone. The link's login runs
// alone, without a second login dialog behind it; an Escape after it leaves the program running,
// and a cancel of the link's own login ends it in order.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "net/Base64.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::CountWindows;
using vel::test::Focus;
using vel::test::PressKey;
using vel::test::Screenshot;
using vel::test::SWindow;
using vel::test::WaitForWindow;

namespace {

constexpr const char* kLoginScript = "/vr-scripts/api/login.php";
// The program's question boxes carry its name as their title.
const std::string kQuestionTitle = "^Velmora$";

std::string Base64Of(const std::string& text)
{
    std::string encoded;
    Base64Encode(text, encoded, false);
    return encoded;
}

// A hotel search for Palma that logs in as `user` of SONNE.
std::string SearchLinkFor(const std::string& user, const std::string& password)
{
    return "velmora://webstart|SONNE|" + Base64Of(user + ":" + password) + "|3|x|01082030|15082030|y|Palma|z";
}

int CountOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

class WebStartLinkProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
    }

    ChildProcess StartVelmain(std::vector<std::string> arguments = {})
    {
        return vel::test::StartVelmain(m_home, std::move(arguments));
    }

    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }
    int LoginRequests() const { return CountOf(vel::test::ReadWholeFile(m_home.Root() / "server.log"), kLoginScript); }

    // The question a link asks before it logs in.
    std::optional<SWindow> WaitForQuestion(const std::string& screenshot)
    {
        auto question = WaitForWindow(kQuestionTitle, vel::test::IsMessageBox, 20s);
        if (question) {
            Focus(*question);
            vel::test::WaitForFocus(*question);
            Screenshot(screenshot);
        }
        return question;
    }

    // Yes is the box's second button; No, the first, has the focus.
    static void AnswerYes() { PressKey("alt+j"); }
    static void AnswerNo() { PressKey("Return"); }

    vel::test::TempHome m_home;
    std::optional<vel::test::TestServerProcess> m_server;
};

TEST_F(WebStartLinkProgram, ALaterStartWithAnotherAgentsLinkAsksAndOnlyYesSwitchesTheAgent)
{
    ChildProcess velmain = StartVelmain();
    const auto dialog = WaitForWindow(vel::test::kLoginDialogTitle);
    ASSERT_TRUE(dialog) << "no login dialog";
    vel::test::TypeLogin(*dialog, vel::test::kFixtureUser, vel::test::kFixturePassword, vel::test::kFixtureAgency);
    ASSERT_TRUE(WaitForWindow(vel::test::kFixtureAgentTitle)) << "the main window does not name the agent";
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << "the set-up for the agent did not end";
    const int logins = LoginRequests();

    const std::string link = SearchLinkFor(vel::test::kDemoUser, vel::test::kDemoPassword);
    ChildProcess refused = StartVelmain({link});
    EXPECT_EQ(refused.Wait(15s), std::optional<int>(0)) << "the later start did not hand its link over";
    ASSERT_TRUE(WaitForQuestion("link-question-later-start")) << "the link logs in without a question";
    AnswerNo();
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Anmeldung vom Agenten abgelehnt")) << "the refusal was not logged";
    EXPECT_TRUE(vel::test::WaitForNoWindow(kQuestionTitle)) << "the question stays";
    // Nothing follows a refusal that could be waited for: the program is given a while to act.
    vel::test::QuietPeriod(1500ms);
    EXPECT_TRUE(WaitForWindow(vel::test::kFixtureAgentTitle, 2s)) << "the title no longer names the agent";
    EXPECT_EQ(CountWindows(vel::test::kLoginDialogTitle), 0);
    EXPECT_EQ(LoginRequests(), logins) << "a login request went out after No";

    ChildProcess agreed = StartVelmain({link});
    EXPECT_EQ(agreed.Wait(15s), std::optional<int>(0));
    ASSERT_TRUE(WaitForQuestion("link-question-later-start-again")) << "the second link asks no question";
    AnswerYes();
    EXPECT_TRUE(WaitForWindow(vel::test::kDemoAgentTitle, 30s)) << "Yes did not log in the link's agent";
    EXPECT_GT(LoginRequests(), logins);
    EXPECT_EQ(
        Log().find(Base64Of(std::string(vel::test::kDemoUser) + ":" + vel::test::kDemoPassword)), std::string::npos)
        << "the link's credentials reached the log";
    EXPECT_FALSE(velmain.HasEnded());
}

TEST_F(WebStartLinkProgram, ACommandLineLinkAsksBeforeItLogsInAndNoLeavesTheLoginToTheAgent)
{
    ChildProcess velmain = StartVelmain({SearchLinkFor(vel::test::kFixtureUser, vel::test::kFixturePassword)});
    ASSERT_TRUE(WaitForQuestion("link-question-cold-start")) << "the link logs in without a question";
    EXPECT_EQ(CountWindows(vel::test::kLoginDialogTitle), 0) << "a login is open behind the question";
    AnswerNo();
    const auto dialog = WaitForWindow(vel::test::kLoginDialogTitle);
    ASSERT_TRUE(dialog) << "no login for the agent after No";
    Screenshot("link-refused-cold-start-login");
    EXPECT_EQ(LoginRequests(), 0) << "the link's login went out after No";
    EXPECT_NE(Log().find("Anmeldung vom Agenten abgelehnt"), std::string::npos);

    // The agent's own login dialog ends the program as ever.
    Focus(*dialog);
    PressKey("Escape");
    EXPECT_EQ(velmain.Wait(20s), std::optional<int>(0)) << "velmain did not end after the cancelled login";
}

TEST_F(WebStartLinkProgram, ACommandLineLinkLogsInOnceAndAnEscapeAfterItLeavesTheProgramRunning)
{
    ChildProcess velmain = StartVelmain({SearchLinkFor(vel::test::kFixtureUser, vel::test::kFixturePassword)});
    ASSERT_TRUE(WaitForQuestion("link-question-cold-start-yes")) << "the link logs in without a question";
    AnswerYes();
    const auto frame = WaitForWindow(vel::test::kFixtureAgentTitle, 30s);
    ASSERT_TRUE(frame) << "the link did not log the agent in";
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << "the set-up for the agent did not end";
    EXPECT_TRUE(vel::test::WaitForNoWindow(vel::test::kLoginDialogTitle)) << "a login dialog stays after the link's";
    vel::test::QuietPeriod(1s);
    EXPECT_EQ(CountWindows(vel::test::kLoginDialogTitle), 0) << "a second login opened after the link's";
    Screenshot("link-logged-in-cold-start");

    Focus(*frame);
    PressKey("Escape");
    vel::test::QuietPeriod(2s);
    EXPECT_FALSE(velmain.HasEnded()) << "Escape after the link's login ended velmain";
    EXPECT_TRUE(WaitForWindow(vel::test::kFixtureAgentTitle, 2s)) << "the agent is no longer logged in";
    EXPECT_EQ(LoginRequests(), 1);
    velmain.Stop();
}

TEST_F(WebStartLinkProgram, CancellingTheLinksOwnLoginEndsTheProgramInOrder)
{
    // The login query waits on the server, so that Escape comes while it runs.
    m_server->SetFault(kLoginScript, SFault{EFaultKind::Delay, 15s, 1});
    ChildProcess velmain = StartVelmain({SearchLinkFor(vel::test::kFixtureUser, vel::test::kFixturePassword)});
    ASSERT_TRUE(WaitForQuestion("link-question-cold-start-cancel")) << "the link logs in without a question";
    AnswerYes();
    const auto dialog = WaitForWindow(vel::test::kLoginDialogTitle);
    ASSERT_TRUE(dialog) << "no login for the link";
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Anfrage abgesetzt")) << "the link's login did not start";
    Focus(*dialog);
    PressKey("Escape");
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Login abgebrochen (Schritt 0")) << Log();
    EXPECT_FALSE(velmain.HasEnded());
    EXPECT_EQ(CountWindows(vel::test::kLoginDialogTitle), 1) << "a second login opened behind the link's";

    Focus(*dialog);
    PressKey("Escape");
    // 0, not 128 + SIGABRT: the frame went once no handler of it was running.
    EXPECT_EQ(velmain.Wait(20s), std::optional<int>(0)) << "velmain did not end in order after the cancelled login";
}

}  // namespace
