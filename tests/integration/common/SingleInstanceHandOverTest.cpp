// Two real processes: this test program is the running instance, and starts itself as the second
// start ("SecondStart" mode) with a command line, exactly as velmain's start-up decides.
#include "common/SingleInstance.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ProtocolUrl.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Exit codes of the second start.
constexpr int kEnded = 0;
// The two codes for a start that goes on differ from each other and from 0, so the parent can read
// the decision from the exit code alone.
constexpr int kRunsAsInstance = 10;
constexpr int kRunsAsDevelopmentInstance = 11;

// Base64 of "jan:Geheim!42"; it must never show in the log.
constexpr const char* kCredentials = "amAfQyezzVBimGS6Rj==";

// Builds a URL of exactly 1000 characters. Fields such as F0= with twenty letters a are added
// until the length is reached, then the text is cut to size. The final Z occurs in no filler
// field, so a URL that loses its end on the way can't compare equal.
std::string ThousandCharacterUrl()
{
    std::string url = std::string("velmora://webstart_useuser|RBS01|") + kCredentials + "|1|";
    for (int field = 0; url.size() < 1000; ++field)
        url += "F" + std::to_string(field) + "=" + std::string(20, static_cast<char>('a' + field % 26)) + "|";
    url.resize(1000);
    url.back() = 'Z';
    return url;
}

}  // namespace

// Runs in the child process and takes the command line as its only argument, empty for a plain
// start. The decision goes back through the exit code; the pending URL and the lock state are
// printed only if the start goes on.
VEL_TEST_CHILD_MODE(SecondStart)
{
    CSingleInstance instance;  // the home and runtime folder of the environment, as velmain finds them
    const SStartDecision decision = instance.DecideStart(CString(Utf8ToWide(arguments.at(0))));
    if (!decision.proceed)
        return kEnded;
    std::cout << "pending=" << WideToUtf8(decision.pendingUrl.Std()) << std::endl;
    std::cout << "lock=" << (instance.HoldsInstanceLock() ? 1 : 0) << std::endl;
    return decision.development ? kRunsAsDevelopmentInstance : kRunsAsInstance;
}

namespace {

struct Received
{
    UINT message;
    WPARAM wParam;
    std::string text;
};

// One home for the whole suite: the application log keeps the path it found first.
class SingleInstanceHandOverTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_home = std::make_unique<vel::test::TempHome>(); }
    static void TearDownTestSuite() { s_home.reset(); }

    // The router is attached to the test's thread, so messages arrive when a test pumps them.
    // Deciding a start with an empty command line then makes this process the running instance.
    SingleInstanceHandOverTest()
    {
        CMessageRouter::Global().AttachToCurrentThread();
        m_decision = m_running->DecideStart(CString());
    }

    // Not part of the constructor, because one test gives up the running instance instead of
    // publishing a window for it.
    bool Publish()
    {
        return m_running->PublishMainWindow(m_window.GetSafeHwnd(), [this] { ++m_activations; });
    }

    static vel::test::ChildProcess StartSecond(const std::string& commandLine,
        std::vector<std::pair<std::string, std::optional<std::string>>> environment = {})
    {
        return vel::test::StartChildMode(
            "SecondStart", {commandLine}, {.environment = std::move(environment), .captureStdout = true});
    }

    static fs::path ApplicationLog() { return s_home->DataHome() / "Korvell" / "Velmora" / "Application.log"; }

    static inline std::unique_ptr<vel::test::TempHome> s_home;
    std::vector<Received> m_received;
    int m_activations = 0;
    // Records each message with the text its payload carries. The records and the counter are
    // declared before the window, so they outlive it.
    CMessageTarget m_window{[this](UINT message, WPARAM wParam, LPARAM lParam) {
        m_received.push_back({message, wParam, WideToUtf8(CMessagePayload::Get<CString>(lParam).Std())});
        return LRESULT{0};
    }};
    // Optional so that a test can give up the instance early. It is declared after the window and
    // therefore destroyed before it.
    std::optional<CSingleInstance> m_running{std::in_place};
    SStartDecision m_decision;
};

TEST_F(SingleInstanceHandOverTest, SecondStartHandsAThousandCharacterUrlOverOnceAndEnds)
{
    ASSERT_TRUE(m_decision.proceed);
    ASSERT_TRUE(m_running->HoldsInstanceLock());
    ASSERT_TRUE(Publish());
    const std::string url = ThousandCharacterUrl();
    ASSERT_EQ(url.size(), 1000u);

    vel::test::ChildProcess second = StartSecond(url);
    // This thread is not pumping messages while it waits, so the second start has to be able to
    // finish before the URL is handled here.
    EXPECT_EQ(second.Wait(30s), kEnded);

    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_activations > 0; }, 10s));
    // The condition is never true, so this pumps for the full 100 ms and gives a second delivery
    // time to show up before the count is checked.
    CMessageRouter::Global().PumpUntil([] { return false; }, 100ms);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].message, WM_VRWEBSTART);
    EXPECT_EQ(m_received[0].wParam, HANDOVER_FROM_SECOND_INSTANCE);
    EXPECT_EQ(m_received[0].text, url);
    EXPECT_EQ(m_activations, 1);

    // Both processes logged the hand-over, neither with the login in it.
    const std::string log = vel::test::ReadFileBytes(ApplicationLog());
    EXPECT_NE(log.find("Protocol URL handed over to the running instance: velmora://webstart_useuser|RBS01|***|1|"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Protocol URL received from a second start: velmora://webstart_useuser|RBS01|***|1|"),
        std::string::npos)
        << log;
    EXPECT_EQ(log.find(kCredentials), std::string::npos);
}

// A second login session of the same user (or a terminal with another XDG_RUNTIME_DIR) shares the
// home's caches and log: it must find the running instance all the same.
TEST_F(SingleInstanceHandOverTest, SecondStartWithAnotherRuntimeFolderOfTheHomeHandsOverAndEnds)
{
    ASSERT_TRUE(Publish());
    const fs::path otherRuntime = s_home->Root() / "other-session-runtime";
    fs::create_directories(otherRuntime);
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    fs::permissions(otherRuntime, fs::perms::owner_all);
    const std::string url = "velmora://webstart|SONNE||3|x";

    vel::test::ChildProcess link = StartSecond(url, {{"XDG_RUNTIME_DIR", otherRuntime.string()}});
    EXPECT_EQ(link.Wait(30s), kEnded);
    // A start without a URL only brings the window to the front: two activations are expected
    // below, but just one message.
    vel::test::ChildProcess plain = StartSecond("", {{"XDG_RUNTIME_DIR", otherRuntime.string()}});
    EXPECT_EQ(plain.Wait(30s), kEnded);

    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return m_activations == 2; }, 10s));
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].text, url);
    EXPECT_NE(
        vel::test::ReadFileBytes(ApplicationLog()).find("Velmain already runs: its window was brought to the front."),
        std::string::npos);
}

TEST_F(SingleInstanceHandOverTest, StartWithNumberSevenRunsAsDevelopmentInstanceBesideTheFirst)
{
    ASSERT_TRUE(Publish());
    vel::test::ChildProcess second = StartSecond("7");
    // Reads the output until the child closes it and only then waits for the exit code, so the
    // child can't block on a full pipe.
    const std::string output = second.ReadStdoutToEnd(30s);
    EXPECT_EQ(second.Wait(30s), kRunsAsDevelopmentInstance);
    EXPECT_NE(output.find("lock=0"), std::string::npos) << output;

    // Nothing should arrive, so there is no event to wait for; the pump just leaves time for a
    // wrong hand-over to appear.
    CMessageRouter::Global().PumpUntil([] { return false; }, 100ms);
    EXPECT_EQ(m_activations, 0);
    EXPECT_TRUE(m_received.empty());
}

TEST_F(SingleInstanceHandOverTest, KilledInstanceLeavesNothingThatStopsTheNextStart)
{
    // This process must stop being the running instance first, or the child could not take the
    // lock and publish.
    m_running.reset();
    vel::test::ChildProcess killed = vel::test::StartChildMode("PublishAndWait", {}, {.captureStdout = true});
    std::optional<std::string> line;
    // Skips other output of the child. A missing line ends the loop too, and the assertion after
    // it then reports that the child never published.
    do {
        line = killed.ReadStdoutLine(30s);
    } while (line && *line != "published");
    ASSERT_TRUE(line.has_value());
    // SIGKILL can't be caught, so the child runs no destructor and leaves its lock and published
    // window data as they were. Waiting for its end makes sure the next start meets a dead
    // process, not a dying one.
    killed.Signal(SIGKILL);
    killed.Wait(30s);

    // The URL must not be handed to the dead instance: the new start keeps it as pending, holds
    // the lock and runs on.
    vel::test::ChildProcess next = StartSecond("velmora://webstart|AG||0");
    const std::string output = next.ReadStdoutToEnd(30s);
    EXPECT_EQ(next.Wait(30s), kRunsAsInstance);
    EXPECT_NE(output.find("pending=velmora://webstart|AG||0"), std::string::npos) << output;
    EXPECT_NE(output.find("lock=1"), std::string::npos) << output;
}

}  // namespace

// A first instance that publishes its window and waits to be killed.
VEL_TEST_CHILD_MODE(PublishAndWait)
{
    // Each early return ends the process without printing the line the parent waits for.
    CSingleInstance instance;
    if (!instance.DecideStart(CString()).proceed || !instance.HoldsInstanceLock())
        return 1;
    CMessageTarget window([](UINT, WPARAM, LPARAM) { return LRESULT{0}; });
    if (!instance.PublishMainWindow(window.GetSafeHwnd(), [] {}))
        return 1;
    // The line is flushed at once, since the process never ends by itself and the parent reads it
    // through a pipe.
    std::cout << "published" << std::endl;
    for (;;)
        std::this_thread::sleep_for(1s);
}
