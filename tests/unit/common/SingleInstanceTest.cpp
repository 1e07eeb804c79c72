// The single-instance decision and the hand-over socket within one process: flock treats every
// opened lock file as its own holder, so two CSingleInstance objects behave like two starts. The
// lock lies in the home's data (LockFolder), the socket in a runtime folder (Folder, or another one
// of the same home).
#include "common/SingleInstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <string>
#include <thread>
#include <vector>

#include "common/HandOverClient.h"
#include "common/HandOverServer.h"
#include "common/ProtocolUrl.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Received
{
    UINT message;
    WPARAM wParam;
    std::wstring text;
};

// The running instance: its main window records what arrives, its activation is counted.
class RunningInstance
{
public:
    RunningInstance(const fs::path& lockFolder, const fs::path& runtimeFolder, const CString& commandLine = CString())
        : m_instance(lockFolder, runtimeFolder)
    {
        m_decision = m_instance.DecideStart(commandLine);
    }

    bool Publish()
    {
        return m_instance.PublishMainWindow(m_window.GetSafeHwnd(), [this] { ++activations; });
    }

    CSingleInstance& Instance() { return m_instance; }
    const SStartDecision& Decision() const { return m_decision; }
    void CloseWindow() { m_window.Destroy(); }

    std::vector<Received> received;
    int activations = 0;

private:
    CMessageTarget m_window{[this](UINT message, WPARAM wParam, LPARAM lParam) {
        received.push_back({message, wParam, CMessagePayload::Get<CString>(lParam).Std()});
        return LRESULT{0};
    }};
    CSingleInstance m_instance;
    SStartDecision m_decision;
};

class SingleInstanceTest : public ::testing::Test
{
protected:
    SingleInstanceTest()
    {
        CMessageRouter::Global().AttachToCurrentThread();
        fs::create_directories(LockFolder());
    }
    ~SingleInstanceTest() override { CMessageRouter::Global().PumpPending(); }

    // The session's runtime folder, and the home's maker folder that holds the lock.
    fs::path Folder() const { return m_home.RuntimeDir(); }
    fs::path LockFolder() const { return m_home.DataHome() / "Korvell"; }

    // Another runtime folder of the same home (a second session, another XDG_RUNTIME_DIR).
    fs::path OtherRuntimeFolder() const
    {
        const fs::path folder = m_home.Root() / "runtime-2";
        fs::create_directories(folder);
        fs::permissions(folder, fs::perms::owner_all);
        return folder;
    }

    SStartDecision SecondStart(const CString& commandLine) { return SecondStartIn(Folder(), commandLine); }
    SStartDecision SecondStartIn(const fs::path& runtimeFolder, const CString& commandLine)
    {
        CSingleInstance second(LockFolder(), runtimeFolder);
        return second.DecideStart(commandLine);
    }

    // A socket file nobody listens on, as a crashed instance leaves it.
    static void LeaveDeadSocket(const fs::path& path)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        ASSERT_TRUE(handover::MakeAddress(path, address));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
    }

    static void PumpFor(std::chrono::milliseconds time)
    {
        CMessageRouter::Global().PumpUntil([] { return false; }, time);
    }

    vel::test::TempHome m_home;
};

TEST(SingleInstanceNumber, ReadsTheCommandLineLikePercentD)
{
    const std::vector<std::pair<const wchar_t*, int>> cases = {
        {L"7", 7},
        {L"  7", 7},
        {L"7abc", 7},
        {L"+12", 12},
        {L"-3", -3},
        {L"0", 0},
        {L"", 0},
        {L"abc", 0},
        {L"Embedding", 0},
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ(CSingleInstance::ReadNumber(text), number) << WideToUtf8(text);
    EXPECT_NE(CSingleInstance::ReadNumber(L"99999999999999999999"), 0);
    EXPECT_NE(CSingleInstance::ReadNumber(L"-99999999999999999999"), 0);
}

TEST_F(SingleInstanceTest, FirstStartRunsAndKeepsItsUrlForTheIdlePass)
{
    CSingleInstance first(LockFolder(), Folder());
    const SStartDecision decision = first.DecideStart(L"velmora://webstart|AG||0");
    EXPECT_TRUE(decision.proceed);
    EXPECT_FALSE(decision.development);
    EXPECT_FALSE(decision.anotherInstanceRunning);
    EXPECT_EQ(decision.pendingUrl, CString(L"velmora://webstart|AG||0"));
    EXPECT_TRUE(first.HoldsInstanceLock());
}

TEST_F(SingleInstanceTest, SecondStartHandsItsUrlOverOnceAndEnds)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    const CString url = L"velmora:mwxml=TUI%7CX%7C" + CString(L'a', 600);

    const SStartDecision decision = SecondStart(url);
    EXPECT_FALSE(decision.proceed);
    EXPECT_TRUE(decision.anotherInstanceRunning);
    EXPECT_TRUE(decision.pendingUrl.IsEmpty());

    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return running.activations > 0; }, 5s));
    PumpFor(50ms);
    ASSERT_EQ(running.received.size(), 1u);
    EXPECT_EQ(running.received[0].message, WM_WEBMW);
    EXPECT_EQ(running.received[0].wParam, HANDOVER_FROM_SECOND_INSTANCE);
    EXPECT_EQ(running.received[0].text, url.Std());
    EXPECT_EQ(running.activations, 1);
}

TEST_F(SingleInstanceTest, PlainSecondStartOnlyBringsTheRunningWindowForward)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    for (const wchar_t* commandLine : {L"", L"0", L"Embedding"}) {
        const SStartDecision decision = SecondStart(commandLine);
        EXPECT_FALSE(decision.proceed) << "command line \"" << WideToUtf8(commandLine) << "\"";
    }
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return running.activations == 3; }, 5s));
    EXPECT_TRUE(running.received.empty());
}

TEST_F(SingleInstanceTest, DevelopmentNumberRunsBesideAnotherInstanceWithoutTheLock)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    CSingleInstance development(LockFolder(), Folder());
    const SStartDecision decision = development.DecideStart(L"7");
    EXPECT_TRUE(decision.proceed);
    EXPECT_TRUE(decision.development);
    EXPECT_FALSE(development.HoldsInstanceLock());
    PumpFor(50ms);
    EXPECT_EQ(running.activations, 0);
}

TEST_F(SingleInstanceTest, InstanceWithoutPublishedWindowLetsTheSecondStartRunWithTheUrl)
{
    RunningInstance running(LockFolder(), Folder());  // holds the lock, no window yet
    const SStartDecision decision = SecondStart(L"velmora://webstart|AG||1");
    EXPECT_TRUE(decision.proceed);
    EXPECT_TRUE(decision.anotherInstanceRunning);
    EXPECT_EQ(decision.pendingUrl, CString(L"velmora://webstart|AG||1"));
}

TEST_F(SingleInstanceTest, ClosedMainWindowRefusesTheHandOverSoTheUrlIsNotLost)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    running.CloseWindow();
    const SStartDecision decision = SecondStart(L"velmora://webstart|AG||1");
    EXPECT_TRUE(decision.proceed);
    EXPECT_EQ(decision.pendingUrl, CString(L"velmora://webstart|AG||1"));
}

TEST_F(SingleInstanceTest, LeftoversOfACrashedInstanceDoNotBlockTheNextStart)
{
    // A lock file nobody holds, a socket file nobody listens on, and the address naming it.
    vel::test::WriteFileBytes(LockFolder() / CSingleInstance::LockFileName, "");
    const fs::path socket = CSingleInstance(LockFolder(), Folder()).SocketPath();
    LeaveDeadSocket(socket);
    vel::test::WriteFileBytes(LockFolder() / CSingleInstance::AddressFileName, socket.string() + "\n");
    RunningInstance running(LockFolder(), Folder());
    EXPECT_TRUE(running.Decision().proceed);
    EXPECT_FALSE(running.Decision().anotherInstanceRunning);
    ASSERT_TRUE(running.Publish());

    EXPECT_FALSE(SecondStart(L"velmora://webstart|x").proceed);
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return running.received.size() == 1; }, 5s));
}

TEST_F(SingleInstanceTest, StaleSocketBehindALiveLockDoesNotSwallowTheUrl)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    running.Instance().WithdrawMainWindow();
    // The socket file of a published window whose owner died: leave one behind.
    LeaveDeadSocket(running.Instance().SocketPath());
    const SStartDecision decision = SecondStart(L"velmora:D|1||2||");
    EXPECT_TRUE(decision.proceed);
    EXPECT_EQ(decision.pendingUrl, CString(L"velmora:D|1||2||"));
}

TEST_F(SingleInstanceTest, SocketIsPrivateAndGoesAwayWithTheWindow)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    const fs::path socket = running.Instance().SocketPath();
    struct stat info
    { };
    ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    running.Instance().WithdrawMainWindow();
    EXPECT_FALSE(fs::exists(socket));
}

TEST_F(SingleInstanceTest, LaterPublisherTakesOverAndTheEarlierLeavesItsSocketAlone)
{
    RunningInstance first(LockFolder(), Folder());
    ASSERT_TRUE(first.Publish());
    RunningInstance development(LockFolder(), Folder(), L"7");
    ASSERT_TRUE(development.Publish());
    first.Instance().WithdrawMainWindow();  // must not remove the development instance's socket

    EXPECT_FALSE(SecondStart(L"velmora://webstart|x").proceed);
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return development.received.size() == 1; }, 5s));
    EXPECT_TRUE(first.received.empty());
}

// One home, two runtime folders: both starts share the home's caches and log, so the rule holds
// per home, and the hand-over finds the running instance's socket through the address file.
TEST_F(SingleInstanceTest, AStartWithAnotherRuntimeFolderOfTheHomeHandsOverAndEnds)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    const fs::path otherRuntime = OtherRuntimeFolder();

    const SStartDecision plain = SecondStartIn(otherRuntime, L"");
    EXPECT_FALSE(plain.proceed);
    EXPECT_TRUE(plain.anotherInstanceRunning);
    const SStartDecision link = SecondStartIn(otherRuntime, L"velmora://webstart|AG||1");
    EXPECT_FALSE(link.proceed);
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return running.activations == 2; }, 5s));
    ASSERT_EQ(running.received.size(), 1u);
    EXPECT_EQ(running.received[0].text, L"velmora://webstart|AG||1");

    // Once the frame is gone nobody takes the link, and the start keeps it for its own idle pass.
    running.CloseWindow();
    running.Instance().WithdrawMainWindow();
    const SStartDecision afterClose = SecondStartIn(otherRuntime, L"velmora://webstart|AG||2");
    EXPECT_TRUE(afterClose.proceed);
    EXPECT_EQ(afterClose.pendingUrl, CString(L"velmora://webstart|AG||2"));
}

TEST_F(SingleInstanceTest, HomesThatShareARuntimeFolderEachKeepTheirOwnInstance)
{
    vel::test::TempHome otherHome;
    const fs::path otherLockFolder = otherHome.DataHome() / "Korvell";
    fs::create_directories(otherLockFolder);
    RunningInstance mine(LockFolder(), Folder());
    RunningInstance theirs(otherLockFolder, Folder());
    EXPECT_FALSE(theirs.Decision().anotherInstanceRunning);
    ASSERT_TRUE(mine.Publish());
    ASSERT_TRUE(theirs.Publish());
    EXPECT_NE(mine.Instance().SocketPath(), theirs.Instance().SocketPath());

    EXPECT_FALSE(SecondStart(L"velmora://webstart|mine").proceed);
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return mine.received.size() == 1; }, 5s));
    PumpFor(50ms);
    EXPECT_TRUE(theirs.received.empty());
}

TEST_F(SingleInstanceTest, WithoutALockInTheDataFolderTheRuntimeFolderKeepsOneInstancePerSession)
{
    // Something that is no file holds the lock's name, so the lock cannot be opened there.
    fs::create_directories(LockFolder() / CSingleInstance::LockFileName);
    RunningInstance running(LockFolder(), Folder());
    EXPECT_TRUE(running.Instance().HoldsInstanceLock());
    ASSERT_TRUE(running.Publish());
    const SStartDecision second = SecondStart(L"");
    EXPECT_TRUE(second.anotherInstanceRunning);
    EXPECT_FALSE(second.proceed);
}

TEST_F(SingleInstanceTest, AnAddressFileThatIsNoAddressIsPassedOver)
{
    RunningInstance running(LockFolder(), Folder());
    ASSERT_TRUE(running.Publish());
    const fs::path address = LockFolder() / CSingleInstance::AddressFileName;
    for (const std::string& content :
        {std::string("relative/path.sock\n"), std::string("/a\n/b\n"), std::string(8192, '/'), std::string()}) {
        vel::test::WriteFileBytes(address, content);
        // The start of the running instance's own runtime folder still finds it.
        EXPECT_FALSE(SecondStart(L"").proceed) << content.substr(0, 40);
    }
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return running.activations == 4; }, 5s));
}

// The receiver side alone, with requests written by hand.
class HandOverServerTest : public SingleInstanceTest
{
protected:
    fs::path SocketPath() const { return Folder() / "test.sock"; }

    std::string Exchange(const std::string& request) const
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        handover::MakeAddress(SocketPath(), address);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(fd);
            return "no connection";
        }
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        ::shutdown(fd, SHUT_WR);
        char ack = 0;
        const ssize_t got = ::recv(fd, &ack, 1, 0);
        ::close(fd);
        return got == 1 ? std::string(1, ack) : std::string("closed");
    }
};

TEST_F(HandOverServerTest, RepeatedRequestIsAcknowledgedButDeliveredOnce)
{
    std::atomic<int> deliveries{0};
    CHandOverServer server(SocketPath(), [&](UINT, const CString&) {
        ++deliveries;
        return true;
    });
    ASSERT_TRUE(server.Start());
    const handover::RequestId id = CHandOverClient::NewRequestId();
    const std::string request = handover::EncodeRequest(id, WM_VRWEBSTART, "velmora://webstart|x");
    EXPECT_EQ(Exchange(request), "A");
    EXPECT_EQ(Exchange(request), "A");
    EXPECT_EQ(deliveries.load(), 1);
    EXPECT_EQ(Exchange(handover::EncodeRequest(CHandOverClient::NewRequestId(), WM_VRWEBSTART, "y")), "A");
    EXPECT_EQ(deliveries.load(), 2);
}

TEST_F(HandOverServerTest, MalformedOrOversizedRequestsAreNotDelivered)
{
    std::atomic<int> deliveries{0};
    CHandOverServer server(SocketPath(), [&](UINT, const CString&) {
        ++deliveries;
        return true;
    });
    ASSERT_TRUE(server.Start());
    std::string wrongMagic = handover::EncodeRequest(CHandOverClient::NewRequestId(), WM_VRWEBSTART, "x");
    wrongMagic[0] = 'X';
    EXPECT_EQ(Exchange(wrongMagic), "closed");

    std::string oversized = handover::EncodeRequest(CHandOverClient::NewRequestId(), WM_VRWEBSTART, "");
    const std::uint32_t tooLong = handover::MaxTextBytes + 1;
    for (int i = 0; i < 4; ++i)
        oversized[handover::HeaderSize - 4 + i] = static_cast<char>((tooLong >> (8 * i)) & 0xFF);
    EXPECT_EQ(Exchange(oversized), "N");

    std::string cut = handover::EncodeRequest(CHandOverClient::NewRequestId(), WM_VRWEBSTART, "velmora://x");
    cut.resize(cut.size() - 3);
    EXPECT_EQ(Exchange(cut), "closed");
    EXPECT_EQ(deliveries.load(), 0);
}

TEST_F(HandOverServerTest, SenderRetriesAfterALostAnswerWithoutADuplicate)
{
    // The first delivery outlasts the sender's patience, so the sender sends again; the retry
    // carries the same request id and must not be delivered a second time.
    std::atomic<int> deliveries{0};
    CHandOverServer server(SocketPath(), [&](UINT, const CString&) {
        if (++deliveries == 1)
            std::this_thread::sleep_for(400ms);
        return true;
    });
    ASSERT_TRUE(server.Start());
    const CHandOverClient client(SocketPath(), {.ackTimeout = 100ms, .attempts = 10, .retryPause = 50ms});
    EXPECT_EQ(client.HandOver(WM_VRWEBSTART, L"velmora://webstart|once"), CHandOverClient::EResult::Delivered);
    EXPECT_EQ(deliveries.load(), 1);
}

TEST_F(HandOverServerTest, SenderWithoutReceiverReportsNoReceiver)
{
    const CHandOverClient client(SocketPath(), {.ackTimeout = 100ms, .attempts = 3, .retryPause = 10ms});
    EXPECT_EQ(client.HandOver(WM_VRWEBSTART, L"velmora://x"), CHandOverClient::EResult::NoReceiver);
}

TEST_F(HandOverServerTest, SilentReceiverLeavesTheHandOverUnconfirmed)
{
    // Accepts and reads, never answers: the sender must not claim delivery, nor report that
    // nobody is there (which would start a second instance with the same URL).
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    handover::MakeAddress(SocketPath(), address);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 8), 0);
    const CHandOverClient client(SocketPath(), {.ackTimeout = 100ms, .attempts = 2, .retryPause = 10ms});
    EXPECT_EQ(client.HandOver(WM_VRWEBSTART, L"velmora://x"), CHandOverClient::EResult::Unconfirmed);
    ::close(listener);
}

}  // namespace
