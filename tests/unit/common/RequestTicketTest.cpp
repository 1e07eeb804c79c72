// The request ticket: the outcome of a client's request comes back owned to that client, on the
// UI thread (this test's, pumped by hand), never during the start; an outcome of an earlier
// request of the same ticket is dropped; a client that went hears nothing; g_strResponse stays.
// A scripted connection stands in for the network.
#include "common/RequestService.h"
#include "common/RequestTicket.h"
#include "common/RequestTransport.h"
#include "common/WinInetErrorCodes.h"
#include "platform/MessageRouter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Answers each request with the scripted status and text; while `hold` is set a request waits
// for Release or Abort (a cancel), which ends it as the real connection does.
class CScriptedTransport final : public IRequestTransport
{
public:
    // The switches are atomic because the test's thread sets them while the service's worker may
    // be reading them.
    std::atomic<bool> connects{true};
    std::atomic<bool> sessionStaysOpen{true};
    std::atomic<DWORD> sendError{0};
    std::atomic<long> status{200};
    std::atomic<bool> hold{false};
    std::atomic<int> answered{0};
    std::wstring answer = L"OK";

    bool Connect() override
    {
        // Only a failure writes the last error; a later success leaves the old code standing.
        if (!connects)
            m_lastError = wininet::ERROR_INTERNET_CANNOT_CONNECT;
        return connects;
    }
    bool SendHttpRequest(const std::wstring&, const std::wstring&) override
    {
        // Read once on entry. Clearing hold afterwards does not wake a request that is already
        // waiting; that takes Release or Abort.
        if (hold) {
            std::unique_lock lock(m_mutex);
            // The predicate looks at flags that stay set, so a Release or Abort that arrives
            // before the wait begins is not lost.
            m_wake.wait(lock, [this] { return m_released || m_aborted; });
            const bool aborted = m_aborted;
            // Both flags are used up here, so the next held request waits again. If both were set,
            // the abort wins, as it was saved first.
            m_released = m_aborted = false;
            if (aborted) {
                m_lastError = wininet::ERROR_INTERNET_OPERATION_CANCELLED;
                return false;
            }
        }
        // Checked after the wait, so a released request can still end in the scripted error.
        if (sendError != 0) {
            // The explicit load is needed: one atomic cannot be assigned from another.
            m_lastError = sendError.load();
            return false;
        }
        return true;
    }
    std::wstring& ReadResponse(std::wstring& out) override
    {
        out = answer;
        // Counted after the text is copied, so whoever sees the new count knows that this read of
        // answer is over.
        ++answered;
        return out;
    }
    bool IsSessionOpen() const override { return sessionStaysOpen; }
    void CloseHandles() override { }
    // Called from outside the waiting request. The flag changes under the mutex, so the waiter
    // cannot miss it between testing the predicate and falling asleep.
    void Abort() override
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
        m_wake.notify_all();
    }
    DWORD GetLastErrorCode() const override { return m_lastError; }
    long GetStatusCode() const override { return status; }
    void SetExtraHeaders(const std::wstring&) override { }

    // Lets a held request go on to its scripted outcome, where Abort would end it as cancelled.
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_wake.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    bool m_aborted = false;
    // Atomic because it is written and read without m_mutex.
    std::atomic<DWORD> m_lastError{0};
};

// Writes into a list owned by the fixture, so a test can still look at what was heard after the
// client is destroyed.
class CRecordingClient : public IRequestClient
{
public:
    explicit CRecordingClient(std::vector<SRequestAnswer>& heard)
        : m_heard(heard)
    { }
    void OnRequestAnswer(SRequestAnswer answer) override { m_heard.push_back(std::move(answer)); }
    // Part of the client, so destroying the client destroys the ticket with it; the test of a
    // client that went relies on this.
    CRequestTicket ticket{*this};

private:
    std::vector<SRequestAnswer>& m_heard;
};

class RequestTicketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ties delivery to the test's thread: outcomes are handed over only while this thread
        // pumps.
        CMessageRouter::Global().AttachToCurrentThread();
        SetRequestTransport(&m_transport);
        // A known value, so that a request writing its answer to the global would be noticed.
        g_strResponse = L"before";
    }
    void TearDown() override
    {
        // The order matters. A request still held must be let go before the service shuts down, or
        // its worker would stay in the wait. What is still queued is then pumped, and the
        // transport is unregistered last, before the fixture that owns it is destroyed.
        m_transport.hold = false;
        m_transport.Release();
        ShutdownRequestService();
        CMessageRouter::Global().PumpPending();
        SetRequestTransport(nullptr);
    }

    // The five-second limit turns an outcome that never comes into a failed assertion instead of a
    // hanging test.
    static bool PumpUntil(const std::function<bool()>& done) { return CMessageRouter::Global().PumpUntil(done, 5s); }
    // Waits, without pumping, until the worker has read `count` answers: their outcomes are then
    // on their way to the UI thread.
    bool WaitForAnswered(int count)
    {
        const auto until = std::chrono::steady_clock::now() + 5s;
        // The counter runs on through the whole test, so callers pass the earlier count plus one,
        // not simply 1.
        while (m_transport.answered < count) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::yield();
        }
        return true;
    }

    CScriptedTransport m_transport;
    std::vector<SRequestAnswer> m_heard;
};

TEST_F(RequestTicketTest, EachOutcomeReachesTheClientOwnedOnceAndNeverDuringTheStart)
{
    // A failure carries its cause in error: the HTTP status 500 under REQUESTDONE_OTHER_ERROR, or
    // the WinInet code under REQUESTDONE_WININET_ERROR. A closed session does not fail the
    // request, it only turns Answered into AnsweredMaybeCut.
    const struct
    {
        const char* name;
        long status;
        bool sessionStaysOpen;
        DWORD sendError;
        ERequestStatus expected;
        WPARAM failureKind;
        DWORD error;
        const wchar_t* text;
    } cases[] = {
        {"answer", 200, true, 0, ERequestStatus::Answered, 0, 0, L"K&#246;ln"},
        {"answer on a closed connection", 200, false, 0, ERequestStatus::AnsweredMaybeCut, 0, 0, L"K&#246;ln"},
        {"error page", 500, true, 0, ERequestStatus::Failed, REQUESTDONE_OTHER_ERROR, 500, L""},
        {"no connection", 200, true, wininet::ERROR_INTERNET_CANNOT_CONNECT, ERequestStatus::Failed,
            REQUESTDONE_WININET_ERROR, wininet::ERROR_INTERNET_CANNOT_CONNECT, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_heard.clear();
        m_transport.status = c.status;
        m_transport.sessionStaysOpen = c.sessionStaysOpen;
        m_transport.sendError = c.sendError;
        m_transport.answer = L"K&#246;ln";
        CRecordingClient client(m_heard);
        const std::uint64_t generation = client.ticket.Start(false);
        // Holds even if the worker has already finished, since nothing has been pumped yet.
        EXPECT_TRUE(m_heard.empty()) << "told during the start";
        // Waits for the service to be idle as well, so that the next row's start finds no request
        // left to cancel.
        ASSERT_TRUE(PumpUntil([&] { return !m_heard.empty() && !IsRequestRunning(); }));
        // One more pump brings out a second delivery, if there is one; without it the count of one
        // would prove little.
        CMessageRouter::Global().PumpPending();
        ASSERT_EQ(m_heard.size(), 1u);
        EXPECT_EQ(m_heard[0].generation, generation);
        EXPECT_EQ(m_heard[0].status, c.expected);
        EXPECT_EQ(m_heard[0].text, c.expected == ERequestStatus::Failed ? CString() : CString(L"K\u00f6ln"));
        EXPECT_EQ(m_heard[0].failureKind, c.failureKind);
        EXPECT_EQ(m_heard[0].error, c.error);
        EXPECT_FALSE(client.ticket.IsRunning());
        EXPECT_EQ(g_strResponse, L"before") << "the answer went to the client only";
    }
}

TEST_F(RequestTicketTest, AnotherStartCancelsTheTicketsRequestAndItsClientHearsSoOnce)
{
    // Keeps the first request in the transport, so that it is still running when the next one
    // arrives.
    m_transport.hold = true;
    CRecordingClient client(m_heard);
    client.ticket.Start(false);
    ASSERT_TRUE(client.ticket.IsRunning());
    // Another request of the program (one nobody hears of) takes over the service.
    m_transport.hold = false;
    RequestThreadData(REQUEST_NO_WINDOW, false, false);
    // The ticket stops counting as running at once, while the notice of the cancel waits for the
    // pump.
    EXPECT_FALSE(client.ticket.IsRunning());
    EXPECT_TRUE(m_heard.empty()) << "told during the cancelling call";
    ASSERT_TRUE(PumpUntil([&] { return !m_heard.empty() && !IsRequestRunning(); }));
    CMessageRouter::Global().PumpPending();
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].status, ERequestStatus::Cancelled);
    EXPECT_EQ(m_heard[0].failureKind, REQUESTDONE_CANCELLED);
    EXPECT_EQ(m_heard[0].error, wininet::ERROR_INTERNET_OPERATION_CANCELLED);
}

TEST_F(RequestTicketTest, ALateOutcomeOfTheTicketsEarlierRequestIsDropped)
{
    m_transport.hold = true;
    CRecordingClient client(m_heard);
    const std::uint64_t first = client.ticket.Start(false);
    // The second start cancels the first; the first's cancel notice is still on its way.
    m_transport.hold = false;
    m_transport.answer = L"second";
    const std::uint64_t second = client.ticket.Start(false);
    ASSERT_NE(first, second);
    ASSERT_TRUE(PumpUntil([&] { return !m_heard.empty() && !IsRequestRunning(); }));
    CMessageRouter::Global().PumpPending();
    // Had the first request's cancel notice been delivered too, there would be two entries. The
    // generation below shows that the one heard belongs to the second start.
    ASSERT_EQ(m_heard.size(), 1u);
    EXPECT_EQ(m_heard[0].generation, second);
    EXPECT_EQ(m_heard[0].status, ERequestStatus::Answered);
    EXPECT_EQ(m_heard[0].text, L"second");
}

TEST_F(RequestTicketTest, AClientThatWentHearsNothing)
{
    // Gone while its request runs, and gone while its answer waits in the queue.
    for (const bool answerQueued : {false, true}) {
        SCOPED_TRACE(answerQueued ? "answer queued" : "request running");
        m_heard.clear();
        // The first round holds the request so that it is running when the client goes; the second
        // lets it through so that its answer is already read.
        m_transport.hold = !answerQueued;
        const int answeredBefore = m_transport.answered;
        auto client = std::make_unique<CRecordingClient>(m_heard);
        client->ticket.Start(false);
        if (answerQueued) {
            // Waiting without pumping matters: a pump here would deliver the answer while the
            // client still exists.
            ASSERT_TRUE(WaitForAnswered(answeredBefore + 1));
        }
        client.reset();
        // Ends the held request of the first round; in the second round nothing is waiting for it.
        m_transport.Release();
        ASSERT_TRUE(PumpUntil([] { return !IsRequestRunning(); }));
        CMessageRouter::Global().PumpPending();
        EXPECT_TRUE(m_heard.empty());
        m_transport.hold = false;
    }
    // The service goes on serving the next client.
    CRecordingClient next(m_heard);
    next.ticket.Start(false);
    ASSERT_TRUE(PumpUntil([&] { return !m_heard.empty(); }));
    EXPECT_EQ(m_heard[0].status, ERequestStatus::Answered);
}

TEST_F(RequestTicketTest, AStartWhoseReconnectFailsIsToldAsAFailureAfterTheStart)
{
    // A request runs; the start cancels it and cannot open the connection again.
    m_transport.hold = true;
    RequestThreadData(REQUEST_NO_WINDOW, false, false);
    // Set while the first request is held, so the connection is refused only when the start tries
    // to open it again. sendError carries the same code, so a failed connect and a failed send
    // both report ERROR_INTERNET_CANNOT_CONNECT.
    m_transport.connects = false;
    m_transport.sendError = wininet::ERROR_INTERNET_CANNOT_CONNECT;
    CRecordingClient client(m_heard);
    // Even a start that fails returns a generation, and the failure told later carries it, so the
    // client can match the two.
    const std::uint64_t generation = client.ticket.Start(false);
    EXPECT_FALSE(client.ticket.IsRunning());
    EXPECT_TRUE(m_heard.empty());
    ASSERT_TRUE(PumpUntil([&] { return !m_heard.empty(); }));
    EXPECT_EQ(m_heard[0].generation, generation);
    EXPECT_EQ(m_heard[0].status, ERequestStatus::Failed);
    EXPECT_EQ(m_heard[0].error, wininet::ERROR_INTERNET_CANNOT_CONNECT);
}

}  // namespace
