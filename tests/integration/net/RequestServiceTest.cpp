// The global request service end to end: the shared connection against a loopback server,
// the worker, the hand-over on the UI thread (this test's thread, pumped by hand), the
// messages to the windows, and cancelling.

#include "common/AppPaths.h"
#include "common/ApplicationLog.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "net/SslConnection.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"

#include "NetTestSupport.h"
#include "support/TempHome.h"
#include "support/Patience.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using nettest::CKeepAliveServer;
using nettest::CLatch;
using nettest::CLoopbackServer;
using namespace std::chrono_literals;

namespace {

// The tests start requests with RequestThreadData or its twin RequestThreadDataCallback on the
// shared g_sslConnection and check what windows and target objects are told. A worker does the
// transfer, and its result for a window waits in the CMessageRouter queue until the test's thread
// pumps it. CRecordingWindow notes each message with g_strResponse as it was then;
// CRecordingTarget notes answers and the thread that brought them. Connection, request body and
// response are globals, so SetUp gives them known values, and TearDown frees held handlers before
// it cancels, pumps, stops the server and ends the service.
struct SMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::wstring response;  // g_strResponse when the handler ran
};

// A window as far as the service is concerned: it records what it is told.
class CRecordingWindow
{
public:
    CRecordingWindow()
        : m_target([this](UINT message, WPARAM wParam, LPARAM lParam) {
            // The response is copied while the handler runs, because the next request may change
            // g_strResponse before the test looks at this message.
            m_messages.push_back({message, wParam, lParam, g_strResponse.Std()});
            return LRESULT{0};
        })
    { }
    HWND Hwnd() const { return m_target.GetSafeHwnd(); }
    const std::vector<SMessage>& Messages() const { return m_messages; }
    void Destroy() { m_target.Destroy(); }

private:
    // Declared before m_target, so the list exists before the handler that appends to it and is
    // destroyed after it.
    std::vector<SMessage> m_messages;
    CMessageTarget m_target;
};

// The service calls OnServerResponse on its worker while the test polls from its own thread, so
// the lists are locked and the getters return copies instead of references.
class CRecordingTarget : public CServerCommunication
{
public:
    void OnServerResponse(LPCWSTR answer) override
    {
        std::lock_guard lock(m_mutex);
        m_answers.emplace_back(answer);
        m_threads.push_back(std::this_thread::get_id());
    }
    void OnProgress(WPARAM) override { }
    std::vector<std::wstring> Answers()
    {
        std::lock_guard lock(m_mutex);
        return m_answers;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    std::mutex m_mutex;
    std::vector<std::wstring> m_answers;
    std::vector<std::thread::id> m_threads;
};

class RequestServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMessageRouter::Global().AttachToCurrentThread();
        m_server = CLoopbackServer::Http();
        (*m_server)->Get("/hello", [this](const httplib::Request&, httplib::Response& response) {
            ++m_helloRequests;
            response.set_content("hello", "text/plain");
        });
        (*m_server)->Get(R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            // The digits of the path are the status to answer with, so /status/503 gives 503, each
            // time with the same error page.
            response.status = std::stoi(request.matches[1]);
            response.set_content("<html>error page</html>", "text/html");
        });
        (*m_server)->Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("GET " + request.get_header_value("Authorization"), "text/plain");
        });
        (*m_server)->Post("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content("POST " + request.body, "text/plain");
        });
        (*m_server)->Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Telling of the arrival first lets a test act while the request is surely in flight.
            // The wait is limited to 10 s, so a test that never releases the latch cannot block
            // the server thread for good.
            m_heldArrived.Release();
            m_release.WaitFor(10s);
            response.set_content("late answer", "text/plain");
        });
        (*m_server)->Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // The first call sends 11 bytes and reports the arrival; the next comes with
                // offset 11 and waits. A cancel in between therefore hits a transfer that has
                // already begun.
                if (offset == 0) {
                    sink.write("first part ", 11);
                    m_heldArrived.Release();
                    return true;
                }
                m_release.WaitFor(10s);
                sink.write("rest", 4);
                sink.done();
                return true;
            });
        });
        // The answer in pieces of one to seven bytes, each sent on its own.
        (*m_server)->Get("/pieces", [this](const httplib::Request&, httplib::Response& response) {
            std::string answer;
            std::string contentType;
            {
                // The provider below runs after this handler has returned, so it works on its own
                // copy of the answer and needs no lock.
                std::lock_guard lock(m_answerMutex);
                answer = m_answer;
                contentType = m_contentType;
            }
            response.set_chunked_content_provider(contentType, [answer](size_t offset, httplib::DataSink& sink) {
                // The size follows from the offset: 1 byte at 0, 2 at 1, 4 at 3, then 1 again at
                // 7. The cuts thus fall at 0, 1, 3, 7, 8, 10, 14 and so on, and the last piece is
                // only what is left.
                const size_t size = std::min(answer.size() - offset, offset % 7 + 1);
                if (size > 0)
                    sink.write(answer.data() + offset, size);
                if (offset + size == answer.size())
                    sink.done();
                std::this_thread::sleep_for(1ms);
                return true;
            });
        });
        // Answers beyond the transport's limit: one streamed without a length, one announced.
        (*m_server)->Get("/huge", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                static const std::string piece(1024 * 1024, 'x');
                if (offset >= kHugeBytes) {
                    sink.done();
                    return true;
                }
                // Noted before the write, so the count includes the piece now being sent and is
                // never lower than what went out.
                m_hugeBytesSent = offset + piece.size();
                return sink.write(piece.data(), piece.size());
            });
        });
        (*m_server)->Get("/huge-announced", [this](const httplib::Request&, httplib::Response& response) {
            // Passing the total size makes the server announce a Content-Length, so the client can
            // refuse the answer before it reads the body; /huge gives no such hint.
            response.set_content_provider(
                kHugeBytes, "application/json", [this](size_t offset, size_t length, httplib::DataSink& sink) {
                    static const std::string piece(1024 * 1024, ' ');
                    m_hugeBytesSent = offset + std::min(length, piece.size());
                    return sink.write(piece.data(), std::min(length, piece.size()));
                });
        });
        (*m_server)->Get("/answer", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(m_answerMutex);
            response.set_content(m_answer, "text/plain; charset=utf-8");
        });
        m_server->Start();

        SetRequestTransport(&g_sslConnection);
        g_sslConnection.SetSecure(false);
        g_sslConnection.m_strServerName = L"127.0.0.1";
        g_sslConnection.m_nPort = m_server->Port();
        // Shorter than the 10 s the held handlers wait, so a request nobody cancels or releases
        // fails by itself.
        g_sslConnection.m_receiveTimeout = 5s;
        g_sslConnection.m_strExtraHeaders.clear();
        g_sslConnection.m_strExtraCaFile.clear();
        g_strRequestBody.Empty();
        // A marker no handler sends: if it is still there, no answer was stored.
        g_strResponse = L"untouched";
    }

    void TearDown() override
    {
        // The release must come first: a handler still waiting on the latch would keep Stop from
        // joining the server thread until its 10 s are over.
        m_release.Release();
        RequestThreadData(nullptr, false, false);
        // Delivers what the cancel has posted, so that nothing from this test is left in the
        // router's queue for the next one.
        CMessageRouter::Global().PumpPending();
        m_server->Stop();
        // As the program ends: no worker outlives the test.
        ShutdownRequestService();
    }

    // The callers' order: cancel, connect, path, (body), start.
    void Start(HWND window, const std::wstring& path, bool synchronous = false)
    {
        RequestThreadData(nullptr, false, false);
        ASSERT_TRUE(g_sslConnection.Connect());
        g_sslConnection.SetRequestPath(path);
        RequestThreadData(window, false, synchronous);
    }

    bool PumpUntilMessages(const CRecordingWindow& window, size_t count, std::chrono::milliseconds limit = 5s)
    {
        // True as soon as at least count messages are there. A test that wants exactly that many
        // pumps for a while longer and then compares the size.
        return CMessageRouter::Global().PumpUntil([&] { return window.Messages().size() >= count; }, limit);
    }

    // Lets any message that should not come have its chance to arrive.
    void PumpForAWhile()
    {
        // The condition never holds, so this pumps for the full 300 ms, and each test that calls
        // it takes at least that long.
        CMessageRouter::Global().PumpUntil([] { return false; }, 300ms);
    }

    void SetAnswer(const std::string& answer)
    {
        std::lock_guard lock(m_answerMutex);
        m_answer = answer;
    }

    vel::test::TempHome m_home;
    std::unique_ptr<CLoopbackServer> m_server;
    CLatch m_release;
    CLatch m_heldArrived;
    std::mutex m_answerMutex;
    std::string m_answer;
    std::string m_contentType = "text/plain; charset=utf-8";  // of the pieces
    std::atomic<int> m_helloRequests{0};
    // 104,857,600 bytes, a little over three times the limit of 33,554,432 that the log line
    // names.
    static constexpr std::size_t kHugeBytes = 100 * 1024 * 1024;
    std::atomic<std::size_t> m_hugeBytesSent{0};
};

TEST_F(RequestServiceTest, DeliversTheAnswerToTheWindowThatAskedForIt)
{
    CRecordingWindow window;
    Start(window.Hwnd(), L"/hello");
    // Nothing has been pumped since the start, so the hand-over is still to come and the request
    // counts as running even if the worker is done.
    EXPECT_TRUE(IsRequestRunning());
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    PumpForAWhile();
    ASSERT_EQ(window.Messages().size(), 1u);
    const SMessage& message = window.Messages()[0];
    EXPECT_EQ(message.message, UM_REQUESTDATA);
    EXPECT_EQ(message.wParam, REQUESTDATA_COMPLETE);
    EXPECT_EQ(message.response, L"hello");
    EXPECT_FALSE(IsRequestRunning());
    EXPECT_EQ(g_hRequestThread.load(), -1);
    // This is the session object, not the socket: a later test sees request after request travel
    // over one kept connection.
    EXPECT_FALSE(g_sslConnection.IsSessionOpen()) << "the worker closes the connection after the answer";
}

TEST_F(RequestServiceTest, SendsTheBodyAsPostAndEmptiesIt)
{
    // An empty body makes the request a GET, a single character already a POST. The ü must survive
    // both ways: the echo carries no charset, so it is read in the same code page the body was
    // sent in.
    struct SCase
    {
        const wchar_t* body;
        const wchar_t* expected;
    } cases[] = {{L"", L"GET "}, {L"x", L"POST x"}, {L"job=add&name=M\u00FCller", L"POST job=add&name=M\u00FCller"}};
    for (const SCase& testCase : cases) {
        CRecordingWindow window;
        // The steps of Start are written out here because the body has to be set between the path
        // and the start.
        RequestThreadData(nullptr, false, false);
        ASSERT_TRUE(g_sslConnection.Connect());
        g_sslConnection.SetRequestPath(L"/echo");
        g_strRequestBody = testCase.body;
        RequestThreadData(window.Hwnd(), false, false);
        // Checked before anything is pumped: the start itself takes the body over, so a following
        // request cannot send it a second time.
        EXPECT_TRUE(g_strRequestBody.IsEmpty());
        ASSERT_TRUE(PumpUntilMessages(window, 1));
        EXPECT_EQ(window.Messages()[0].response, testCase.expected);
    }
}

TEST_F(RequestServiceTest, SendsTheBuiltInAuthorisationWhenAsked)
{
    CRecordingWindow window;
    SetBuiltInCredential(L"dGVzdDp0ZXN0");
    RequestThreadData(nullptr, false, false);
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/echo");
    RequestThreadData(window.Hwnd(), true, false);
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    EXPECT_EQ(window.Messages()[0].response, L"GET Basic dGVzdDp0ZXN0");
    // The credential stays set after the test, so the one used above is replaced here before other
    // tests run.
    SetBuiltInCredential(L"UmI5CR5oz3bmSwHuMDeo");
}

TEST_F(RequestServiceTest, DecodesOnlyReferencesThatCannotBecomeSyntax)
{
    // References above ASCII are decoded, so &#223; gives ß; those to ASCII characters such as
    // &#34;, &#60;, &#124; and &#10; stay as written. The halves &#xd83d;&#xde00; join to one
    // character, and a first half without its partner becomes U+FFFD. References without a
    // semicolon or digits remain text, and so does &#12345;.
    struct SCase
    {
        const char* answer;
        const wchar_t* expected;
    } cases[] = {
        {"Stra&#223;e &#xe4;", L"Straße ä"},
        // Escaped quotes and brackets stay escaped: decoded, they would end a JSON string or
        // open an XML element; the parser decodes them inside the value.
        {"{\"name\":\"A&#34;B\"}", L"{\"name\":\"A&#34;B\"}"},
        {"<v>&#60;b&#62; &#x26;</v>", L"<v>&#60;b&#62; &#x26;</v>"},
        {"a&#124;b&#10;c", L"a&#124;b&#10;c"},
        {"&#xd83d;&#xde00; &#1234; &#12345; &#xd83d;x", L"\U0001F600 \u04D2 &#12345; \uFFFDx"},
        {"&amp; &#228", L"&amp; &#228"},
        // Characters between the digits and ";" are text, never swallowed by a reference.
        {"&#200|;x &#x;", L"&#200|;x &#x;"},
    };
    for (const SCase& testCase : cases) {
        SetAnswer(testCase.answer);
        CRecordingWindow window;
        Start(window.Hwnd(), L"/answer");
        ASSERT_TRUE(PumpUntilMessages(window, 1));
        EXPECT_EQ(window.Messages()[0].response, testCase.expected) << testCase.answer;
    }
}

TEST_F(RequestServiceTest, ReferencesAcrossTheDecodersBlocksDecodeAsInOnePiece)
{
    // The answer is decoded in blocks of a few thousand characters, its references with it:
    // references and their pieces land on every offset of a block (plain ASCII goes in steps of
    // sixteen, so the pieces' lengths vary against that).
    const char* const pieces[] = {
        "&#228;", "&#xd83d;&#xde00;", "&#xd83d;", "&#12;", "&#", "&", "&#x;", "&#1234567;", "&#x20AC;x", "&#8364;"};
    std::string answer;
    // The run of a's has 0 to 18 characters and the pieces repeat every 10 units, so a pair of run
    // length and piece recurs only after 190 units. The 8000 units give 126,391 characters, many
    // times the size of a block.
    for (int unit = 0; unit < 8000; ++unit)
        answer += std::string(static_cast<size_t>(unit % 19), 'a') + pieces[unit % std::size(pieces)];
    SetAnswer(answer);
    std::wstring expected = Utf8ToWide(answer);
    // The expected text comes from the same decoder run once over the whole answer. This test
    // therefore only proves that blocks make no difference; which references are decoded is the
    // subject of the table in the test before.
    DecodeNonAsciiCharacterReferences(expected);

    CRecordingWindow window;
    Start(window.Hwnd(), L"/answer");
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    ASSERT_EQ(window.Messages()[0].message, UM_REQUESTDATA);
    EXPECT_EQ(window.Messages()[0].response, expected);
}

TEST_F(RequestServiceTest, AnAnswerDecodedWhileItArrivesInPiecesIsTheWholeAnswersText)
{
    // The answer is decoded piece by piece as it arrives: sequences, references and a broken
    // sequence cut at every place give the text of the whole answer, and an unfinished sequence
    // at its end is dropped.
    struct SCase
    {
        const char* contentType;
        // The second unit contains a zero byte, so its length of 18 is given; without it the
        // string would end there. The expected text has no trace of that byte, and 0x80 reads as €
        // because text/html without a charset is taken as Windows-1252.
        std::string unit;
        std::wstring expected;
    } cases[] = {
        {"text/plain; charset=utf-8",
            "Z\xC3\xBCrich \xE2\x82\xAC \xF0\x9F\x98\x80 &#228;&#xd83d;&#xde00; \xE9"
            "a|",
            L"Zürich \u20AC \U0001F600 \u00E4\U0001F600 \uFFFDa|"},
        {"text/html",
            std::string("Stra\xDF"
                        "e \x80 &#8364;\0|",
                18),
            L"Straße \u20AC \u20AC|"},
    };
    for (const SCase& testCase : cases) {
        std::string answer;
        std::wstring expected;
        // The cuts of /pieces repeat every 7 bytes. The units are 43 and 18 bytes long, which
        // leaves 1 and 4 over, so each repetition meets the cuts at another place and 7 of them
        // cover all shifts; 15 go round twice.
        for (int unit = 0; unit < 15; ++unit) {
            answer += testCase.unit;
            expected += testCase.expected;
        }
        // The first two of the three bytes of €. The sequence never ends, and nothing is added to
        // the expected text, since it has to be dropped without a replacement character.
        if (std::string(testCase.contentType).find("utf-8") != std::string::npos)
            answer += "\xE2\x82";
        SetAnswer(answer);
        {
            std::lock_guard lock(m_answerMutex);
            m_contentType = testCase.contentType;
        }
        CRecordingWindow window;
        Start(window.Hwnd(), L"/pieces");
        ASSERT_TRUE(PumpUntilMessages(window, 1));
        ASSERT_EQ(window.Messages()[0].message, UM_REQUESTDATA) << testCase.contentType;
        EXPECT_EQ(window.Messages()[0].response, expected) << testCase.contentType;
    }
}

TEST_F(RequestServiceTest, ReportsATransportErrorWithItsNumber)
{
    CRecordingWindow window;
    const int port = m_server->Port();
    m_server->Stop();
    RequestThreadData(nullptr, false, false);
    g_sslConnection.m_nPort = port;
    // Connect succeeds although nobody listens on the port any more; the connection is only tried
    // when the request is sent, so the error arrives as a message.
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/hello");
    g_strRequestBody = L"data";
    RequestThreadData(window.Hwnd(), false, false);
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    const SMessage& message = window.Messages()[0];
    EXPECT_EQ(message.message, UM_REQUESTDONE);
    EXPECT_EQ(message.wParam, REQUESTDONE_WININET_ERROR);
    EXPECT_EQ(message.lParam, static_cast<LPARAM>(wininet::ERROR_INTERNET_CANNOT_CONNECT));
    EXPECT_EQ(message.response, L"untouched");
    EXPECT_TRUE(g_strRequestBody.IsEmpty()) << "the body is emptied after a failed request too";
}

TEST_F(RequestServiceTest, AnErrorPageIsAFailureWithItsHttpStatusAndNeverTheAnswer)
{
    // The 302 comes without a Location, so there is nowhere to follow it to, and it has to count
    // as a failure like the others.
    for (const int status : {500, 503, 404, 302}) {
        SCOPED_TRACE(status);
        CRecordingWindow window;
        g_strResponse = L"untouched";
        Start(window.Hwnd(), L"/status/" + std::to_wstring(status));
        ASSERT_TRUE(PumpUntilMessages(window, 1));
        const SMessage& message = window.Messages()[0];
        EXPECT_EQ(message.message, UM_REQUESTDONE);
        // An HTTP status is told as REQUESTDONE_OTHER_ERROR and a transport error as
        // REQUESTDONE_WININET_ERROR. The number is in lParam both times, so wParam must be looked
        // at first.
        EXPECT_EQ(message.wParam, REQUESTDONE_OTHER_ERROR);
        EXPECT_EQ(message.lParam, static_cast<LPARAM>(status));
        EXPECT_EQ(message.response, L"untouched") << "the error page never becomes the answer";
        EXPECT_FALSE(IsRequestRunning());
    }

    CRecordingWindow owner;
    CRecordingTarget target;
    RequestThreadData(nullptr, false, false);
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/status/500");
    RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
    ASSERT_TRUE(PumpUntilMessages(owner, 1));
    EXPECT_EQ(owner.Messages()[0].message, UM_REQUESTDONE);
    // The twin puts the number itself into wParam, where the window form has the kind of failure.
    EXPECT_EQ(owner.Messages()[0].wParam, 500u) << "the twin's owner hears the status";
    EXPECT_TRUE(target.Answers().empty());
}

TEST_F(RequestServiceTest, WithoutAWindowTheAnswerIsKeptAndNothingPosted)
{
    CRecordingWindow bystander;
    Start(REQUEST_NO_WINDOW, L"/hello");
    // No message will come for such a request, so the end of the running state is the only thing
    // to wait for.
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
    EXPECT_EQ(g_strResponse, L"hello");
    EXPECT_TRUE(bystander.Messages().empty());
}

TEST_F(RequestServiceTest, ADestroyedWindowGetsNothing)
{
    auto window = std::make_unique<CRecordingWindow>();
    Start(window->Hwnd(), L"/hello");
    // The window goes after the start but before any pumping, so the answer cannot have been
    // delivered yet and must be dropped at the hand-over.
    window->Destroy();
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
    EXPECT_TRUE(window->Messages().empty());
}

TEST_F(RequestServiceTest, RunsSynchronouslyOnTheCallingThread)
{
    CRecordingWindow window;
    Start(window.Hwnd(), L"/hello", true);
    EXPECT_EQ(g_strResponse, L"hello") << "the answer is there when the call returns";
    EXPECT_FALSE(IsRequestRunning());
    // The message still goes through the queue in synchronous mode: the answer is in g_strResponse
    // at once, but the window hears of it only when this thread pumps.
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    EXPECT_EQ(window.Messages()[0].message, UM_REQUESTDATA);
}

// ---- cancelling ----------------------------------------------------------------------------

class RequestServiceCancelTest : public RequestServiceTest, public ::testing::WithParamInterface<const wchar_t*>
{ };

TEST_P(RequestServiceCancelTest, EscapeEndsTheRequestAtOnceAndNothingLateArrives)
{
    CRecordingWindow window;
    bool arrowRestored = false;
    // The hook refers to a local variable, so it is taken out again below, right after the cancel
    // and before the variable goes.
    SetArrowCursorHook([&] { arrowRestored = true; });
    Start(window.Hwnd(), GetParam());
    // Waits until the server is holding the request; cancelling earlier might end it before it was
    // ever sent.
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));

    const auto started = std::chrono::steady_clock::now();
    RequestThreadData(nullptr, false, false);
    const auto took = std::chrono::steady_clock::now() - started;
    SetArrowCursorHook(nullptr);
    RecordProperty("cancel_us", std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
    // The handler would hold the answer for up to 10 s, so a cancel that waits for the server
    // cannot stay below one second.
    EXPECT_LT(took, 1s) << "the cancel waited for the server";
    EXPECT_TRUE(arrowRestored);
    EXPECT_FALSE(IsRequestRunning());

    // Only now may the server finish. If the cancelled request were still listened to, its answer
    // would arrive during the pumping that follows.
    m_release.Release();
    PumpForAWhile();
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0].message, UM_REQUESTDONE);
    EXPECT_EQ(window.Messages()[0].wParam, REQUESTDONE_CANCELLED);
    EXPECT_EQ(g_strResponse, L"untouched") << "the cancelled request's answer reached g_strResponse";
    EXPECT_TRUE(g_sslConnection.IsSessionOpen()) << "the cancel connects again";
}

// One run is cancelled before any byte of the answer has come, the other after the first part of
// the body.
INSTANTIATE_TEST_SUITE_P(WhileWaitingAndWhileReading, RequestServiceCancelTest,
    ::testing::Values(L"/held", L"/trickle"),
    [](const auto& info) { return std::wstring(info.param) == L"/held" ? "BeforeTheAnswer" : "MidTransfer"; });

TEST_F(RequestServiceTest, AnAnswerThatWasNotHandedOverYetIsDroppedByACancel)
{
    CRecordingWindow window;
    Start(window.Hwnd(), L"/hello");
    // The worker is done and its answer waits in the queue, not yet on the UI thread.
    vel::test::PollUntil([] { return CMessageRouter::Global().HasPendingMessages(); }, 5s);
    ASSERT_TRUE(CMessageRouter::Global().HasPendingMessages());

    // The finished answer is already in the queue, so the cancel has to make that entry void;
    // stopping the worker would not be enough.
    RequestThreadData(nullptr, false, false);
    PumpForAWhile();
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0].message, UM_REQUESTDONE);
    EXPECT_EQ(window.Messages()[0].wParam, REQUESTDONE_CANCELLED);
    EXPECT_EQ(g_strResponse, L"untouched");
}

TEST_F(RequestServiceTest, ASecondStartCancelsTheFirstAndGetsTheRealAnswer)
{
    CRecordingWindow first;
    CRecordingWindow second;
    Start(first.Hwnd(), L"/held");
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));
    // A caller that skips the cancel and reuses the connection at once.
    ASSERT_TRUE(g_sslConnection.Connect());
    // The path is set while the first request still uses the connection. The start below cancels
    // that request and reconnects, and must still send this path.
    g_sslConnection.SetRequestPath(L"/hello");
    RequestThreadData(second.Hwnd(), false, false);
    m_release.Release();

    ASSERT_TRUE(PumpUntilMessages(second, 1));
    PumpForAWhile();
    ASSERT_EQ(first.Messages().size(), 1u);
    EXPECT_EQ(first.Messages()[0].message, UM_REQUESTDONE);
    EXPECT_EQ(first.Messages()[0].wParam, REQUESTDONE_CANCELLED);
    ASSERT_EQ(second.Messages().size(), 1u);
    EXPECT_EQ(second.Messages()[0].message, UM_REQUESTDATA);
    EXPECT_EQ(second.Messages()[0].response, L"hello");
}

TEST_F(RequestServiceTest, AFailedReconnectAfterACancelStillTellsTheNewWindow)
{
    CRecordingWindow first;
    CRecordingWindow second;
    Start(first.Hwnd(), L"/held");
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));
    g_sslConnection.m_strServerName = L"";  // the reconnect cannot succeed

    // The start fails because the reconnect after the cancel has no server name. The caller gets
    // FALSE and the new window its own message as well, so a window that waits only for messages
    // is not left hanging.
    EXPECT_FALSE(RequestThreadData(second.Hwnd(), false, false));
    m_release.Release();
    PumpForAWhile();
    ASSERT_EQ(first.Messages().size(), 1u);
    EXPECT_EQ(first.Messages()[0].wParam, REQUESTDONE_CANCELLED);
    ASSERT_EQ(second.Messages().size(), 1u);
    EXPECT_EQ(second.Messages()[0].message, UM_REQUESTDONE);
    EXPECT_EQ(second.Messages()[0].wParam, REQUESTDONE_WININET_ERROR);
    EXPECT_EQ(second.Messages()[0].lParam, static_cast<LPARAM>(wininet::ERROR_INTERNET_INVALID_URL));
    EXPECT_FALSE(IsRequestRunning());
}

TEST_F(RequestServiceTest, AThousandRequestsInARow)
{
    CRecordingWindow window;
    for (int i = 0; i < 1000; ++i) {
        Start(window.Hwnd(), L"/hello");
        // The window keeps all messages of the loop, so request i is answered once i + 1 of them
        // are there.
        ASSERT_TRUE(PumpUntilMessages(window, static_cast<size_t>(i + 1))) << "request " << i;
    }
    for (const SMessage& message : window.Messages()) {
        ASSERT_EQ(message.message, UM_REQUESTDATA);
        ASSERT_EQ(message.response, L"hello");
    }
}

// ---- the twin for objects ------------------------------------------------------------------

TEST_F(RequestServiceTest, TheTwinHandsTheAnswerToTheObjectOnTheWorker)
{
    CRecordingWindow owner;
    CRecordingTarget target;
    SetAnswer("Vacancy &#228;");
    RequestThreadData(nullptr, false, false);
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/answer");
    RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
    // The target is called on the worker before the request has ended on this thread, so the test
    // waits for the answer first and then for the end of the running state.
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([&] { return !target.Answers().empty(); }, 5s));
    ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
    EXPECT_EQ(target.Answers(), std::vector<std::wstring>{L"Vacancy ä"});
    EXPECT_NE(target.Threads()[0], std::this_thread::get_id());
    EXPECT_TRUE(owner.Messages().empty());
}

TEST_F(RequestServiceTest, TheTwinTellsTheOwnerOfAFailureAndNothingOfACancel)
{
    CRecordingWindow owner;
    CRecordingTarget target;
    RequestThreadData(nullptr, false, false);
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/held");
    RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));
    // Without a target and an owner the twin only cancels. The window form would tell its window
    // REQUESTDONE_CANCELLED; here the owner hears nothing.
    RequestThreadDataCallback(nullptr, nullptr, false, false);  // cancels
    m_release.Release();
    PumpForAWhile();
    EXPECT_TRUE(owner.Messages().empty()) << "a cancel is not reported to the owner";
    EXPECT_TRUE(target.Answers().empty());

    const int port = m_server->Port();
    m_server->Stop();
    g_sslConnection.m_nPort = port;
    ASSERT_TRUE(g_sslConnection.Connect());
    g_sslConnection.SetRequestPath(L"/hello");
    RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
    ASSERT_TRUE(PumpUntilMessages(owner, 1));
    EXPECT_EQ(owner.Messages()[0].message, UM_REQUESTDONE);
    // The error number is in wParam and lParam is 0, the reverse of what a reader of the window
    // form would expect.
    EXPECT_EQ(owner.Messages()[0].wParam, static_cast<WPARAM>(wininet::ERROR_INTERNET_CANNOT_CONNECT));
    EXPECT_EQ(owner.Messages()[0].lParam, 0);
    EXPECT_TRUE(target.Answers().empty());
}

TEST_F(RequestServiceTest, TheTwinForNoTargetRunsButNobodyHearsOfIt)
{
    CRecordingWindow owner;
    for (const bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "on the worker");
        // With this target neither object nor owner is told anything, so the server's own count is
        // the only proof that the request went out. It is taken anew for each round.
        const int requestsBefore = m_helloRequests.load();
        RequestThreadData(nullptr, false, false);
        ASSERT_TRUE(g_sslConnection.Connect());
        g_sslConnection.SetRequestPath(L"/hello");
        RequestThreadDataCallback(REQUEST_NO_TARGET, owner.Hwnd(), false, synchronous);
        ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
        EXPECT_EQ(m_helloRequests.load(), requestsBefore + 1) << "the request was not sent";
    }

    const int port = m_server->Port();
    m_server->Stop();
    for (const bool synchronous : {false, true}) {
        SCOPED_TRACE(synchronous ? "failure, synchronous" : "failure, on the worker");
        RequestThreadData(nullptr, false, false);
        g_sslConnection.m_nPort = port;
        ASSERT_TRUE(g_sslConnection.Connect());
        g_sslConnection.SetRequestPath(L"/hello");
        RequestThreadDataCallback(REQUEST_NO_TARGET, owner.Hwnd(), false, synchronous);
        ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
    }
    PumpForAWhile();
    EXPECT_TRUE(owner.Messages().empty()) << "a failure of the target -1 reached its owner";
}

TEST_F(RequestServiceTest, RequestAfterRequestRunsOnTheSameWorker)
{
    CRecordingWindow owner;
    CRecordingTarget target;
    SetAnswer("answer");
    for (int request = 0; request < 5; ++request) {
        RequestThreadData(nullptr, false, false);
        ASSERT_TRUE(g_sslConnection.Connect());
        g_sslConnection.SetRequestPath(L"/answer");
        RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
        ASSERT_TRUE(CMessageRouter::Global().PumpUntil([] { return !IsRequestRunning(); }, 5s));
    }
    const std::vector<std::thread::id> threads = target.Threads();
    ASSERT_EQ(threads.size(), 5u);
    // Five answers and one distinct thread id: the worker waits for the next request instead of
    // ending with its answer.
    EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), 1u);
}

TEST_F(RequestServiceTest, ShutdownCancelsTheRunningRequestOnceAndTheServiceStartsAgainAfterIt)
{
    CRecordingWindow window;
    Start(window.Hwnd(), L"/held");
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));

    const auto started = std::chrono::steady_clock::now();
    // Called while the handler still holds the answer, so the shut-down has to break off the
    // transfer. The window must hear of the cancel once, not again from the later start.
    ShutdownRequestService();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "the shut-down waited for the server";
    EXPECT_FALSE(IsRequestRunning());
    m_release.Release();
    PumpForAWhile();
    ASSERT_EQ(window.Messages().size(), 1u);
    EXPECT_EQ(window.Messages()[0].message, UM_REQUESTDONE);
    EXPECT_EQ(window.Messages()[0].wParam, REQUESTDONE_CANCELLED);

    CRecordingWindow later;
    // The worker is gone by now, so this start must bring up a new one.
    Start(later.Hwnd(), L"/hello");
    ASSERT_TRUE(PumpUntilMessages(later, 1));
    EXPECT_EQ(later.Messages()[0].response, L"hello");
}

// ---- what a request costs besides its transfer --------------------------------------------

std::string ApplicationLogText()
{
    const wchar_t* path = CAppPaths::GetInstance().GetLogPath();
    // The file is read afresh on each call, and a log that does not exist yet gives an empty text,
    // so the counts start at zero.
    std::ifstream in(std::filesystem::path(WideToUtf8(path)));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountOf(const std::string& text, const std::string& line)
{
    int count = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

TEST_F(RequestServiceTest, BothLogLinesAreWrittenWhileTheServerWorksAndAFailedSendStillHasItsLine)
{
    // The log may hold lines of earlier requests, so the checks compare counts before and after
    // instead of absolute numbers.
    const std::string before = ApplicationLogText();
    CRecordingWindow window;
    Start(window.Hwnd(), L"/held");
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));
    // The answer is still held: the worker wrote its line while it waited, not before sending.
    vel::test::PollUntil(
        [&] { return CountOf(ApplicationLogText(), "start RequestProc") != CountOf(before, "start RequestProc"); }, 5s);
    std::string during = ApplicationLogText();
    EXPECT_EQ(CountOf(during, "start RequestProc"), CountOf(before, "start RequestProc") + 1);
    // Start calls RequestThreadData twice, once to cancel and once to start, and each call writes
    // its line; hence two more.
    EXPECT_EQ(CountOf(during, "End => RequestThreadData"), CountOf(before, "End => RequestThreadData") + 2);
    m_release.Release();
    ASSERT_TRUE(PumpUntilMessages(window, 1));
    EXPECT_EQ(window.Messages()[0].response, L"late answer");

    // A send that fails before any wait (nobody listens) writes the line once all the same.
    const int port = m_server->Port();
    m_server->Stop();
    g_sslConnection.m_nPort = port;
    const std::string beforeRefused = ApplicationLogText();
    CRecordingWindow refused;
    Start(refused.Hwnd(), L"/hello");
    ASSERT_TRUE(PumpUntilMessages(refused, 1));
    EXPECT_EQ(refused.Messages()[0].message, UM_REQUESTDONE);
    // The line was posted before the failure was told; the log's thread writes it a moment later.
    CApplicationLog::Instance().Flush();
    EXPECT_EQ(CountOf(ApplicationLogText(), "start RequestProc"), CountOf(beforeRefused, "start RequestProc") + 1);
}

TEST_F(RequestServiceTest, AnswersOfChangingSizesArriveWholeOnTheKeptBuffers)
{
    // The transfer keeps the body buffer of one answer for the next: a longer answer before must
    // never show through a shorter one after, nor a buffer too large to keep lose an answer.
    const auto text = [](std::size_t size, char fill) {
        std::string answer(size, fill);
        // Newlines at 0, 997, 1994 and so on give the text a pattern, so that a block put in the
        // wrong place shows; a uniform fill would look the same.
        for (std::size_t at = 0; at < size; at += 997)
            answer[at] = '\n';
        return answer;
    };
    // The order matters: "kurz" follows 300,000 characters, "x" follows five million, and then
    // comes an empty answer, so remains of a longer predecessor would show at once.
    const std::string answers[] = {
        text(300'000, 'a'), "kurz", text(300'000, 'b'), text(5'000'000, 'c'), "x", std::string(), text(1'000, 'd')};
    CRecordingWindow window;
    std::size_t requests = 0;
    for (const std::string& answer : answers) {
        SetAnswer(answer);
        Start(window.Hwnd(), L"/answer");
        ASSERT_TRUE(PumpUntilMessages(window, ++requests));
        const SMessage& message = window.Messages().back();
        ASSERT_EQ(message.message, UM_REQUESTDATA) << answer.size();
        // Compared with == inside EXPECT_TRUE so that a failure prints the two lengths and not
        // millions of characters.
        EXPECT_TRUE(message.response == Utf8ToWide(answer)) << answer.size() << " " << message.response.size();
    }
}

// ---- kept connections ----------------------------------------------------------------------

TEST_F(RequestServiceTest, RequestAfterRequestUsesOneKeptConnection)
{
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https" : "http");
        // The fixture's server closes each connection after one answer, so this test needs one
        // that keeps them open.
        CKeepAliveServer server(secure);
        g_sslConnection.SetSecure(secure);
        g_sslConnection.m_nPort = server.Port();
        // The TLS round needs the test authority accepted, or the handshake with the loopback
        // certificate would fail. SetUp clears the setting for the next test.
        g_sslConnection.m_strExtraCaFile = vel::test::TestCertificates::Shared().CaFile();
        CRecordingWindow window;
        for (int request = 0; request < 5; ++request) {
            Start(window.Hwnd(), L"/hello");
            ASSERT_TRUE(PumpUntilMessages(window, static_cast<size_t>(request + 1)));
            EXPECT_EQ(window.Messages().back().response, L"hello");
        }
        // The server collects client ports in a set, and a new connection would come from another
        // port, so a size of one means that all five requests shared a connection.
        EXPECT_EQ(server.Connections(), 1u);
    }
}

// ---- answers too large -----------------------------------------------------------------------

// An answer of 100 MB is no result of the program's servers: the transfer ends soon after the
// limit (at once when the length is announced), the window hears a failure of its own number,
// whose text is that of an unreadable answer, and the log says why.
TEST_F(RequestServiceTest, AnAnswerBeyondTheLimitEndsTheTransferAndIsToldAsUnreadable)
{
    for (const wchar_t* path : {L"/huge", L"/huge-announced"}) {
        SCOPED_TRACE(WideToUtf8(path));
        m_hugeBytesSent = 0;
        g_strResponse = L"untouched";
        const std::string before = ApplicationLogText();
        CRecordingWindow window;
        Start(window.Hwnd(), path);
        ASSERT_TRUE(PumpUntilMessages(window, 1, 30s));
        const SMessage& message = window.Messages()[0];
        EXPECT_EQ(message.message, UM_REQUESTDONE);
        EXPECT_EQ(message.wParam, REQUESTDONE_OTHER_ERROR);
        EXPECT_EQ(message.lParam, static_cast<LPARAM>(wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE));
        EXPECT_EQ(message.response, L"untouched");
        EXPECT_EQ(
            ClassifyRequestFailure(message.wParam, static_cast<DWORD>(message.lParam)), ERequestFailure::TooLarge);
        EXPECT_EQ(RequestFailureText(message.wParam, static_cast<DWORD>(message.lParam)), UnreadableAnswerText());
        // The bound is 52,428,800 bytes, about 18 million above the limit. That leaves room for
        // what the server has already pushed into socket buffers when the client stops reading.
        EXPECT_LT(m_hugeBytesSent.load(), kHugeBytes / 2) << "the server was made to send it all";

        CApplicationLog::Instance().Flush();
        // The log only grows during the test, so cutting off the earlier length leaves just the
        // lines of this round, and a refusal from the first path cannot pass for one of the
        // second.
        const std::string log = ApplicationLogText().substr(before.size());
        EXPECT_NE(log.find("Answer of http://127.0.0.1:" + std::to_string(m_server->Port()) + WideToUtf8(path) +
                      " refused: larger than 33554432 bytes"),
            std::string::npos)
            << log;
    }

    // The twin's owner hears the same number; its object gets nothing.
    CRecordingWindow owner;
    CRecordingTarget target;
    RequestThreadData(nullptr, false, false);
    ASSERT_TRUE(g_sslConnection.Connect());
    // The query carries a session value on purpose: the refusal line names the address, and the
    // search below goes through the whole log to show that the value is not in it.
    g_sslConnection.SetRequestPath(L"/huge?SID=secret-session");
    RequestThreadDataCallback(&target, owner.Hwnd(), false, false);
    ASSERT_TRUE(PumpUntilMessages(owner, 1, 30s));
    EXPECT_EQ(owner.Messages()[0].wParam, static_cast<WPARAM>(wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE));
    EXPECT_TRUE(target.Answers().empty());
    CApplicationLog::Instance().Flush();
    EXPECT_EQ(ApplicationLogText().find("secret-session"), std::string::npos) << "the query is no part of the line";

    // The connection serves the next answer as before.
    CRecordingWindow next;
    // The refused transfers were broken off in the middle, so this shows that no remains of them
    // are read as the next answer and that the size limit does not stick to the connection.
    Start(next.Hwnd(), L"/hello");
    ASSERT_TRUE(PumpUntilMessages(next, 1));
    EXPECT_EQ(next.Messages()[0].response, L"hello");
}

}  // namespace
