// The request framework against loopback servers: which callback an answer reaches, the
// retries after 401 and 407, the transport's failures, and that every request is deleted
// right after its last callback, on every path and from many threads at once.

#include "net/InternetSessionManager.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/ProtectedStore.h"

#include "NetTestSupport.h"
#include "support/PrivateKeyring.h"
#include "support/PrivateSessionBus.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

using nettest::CKeepAliveServer;
using nettest::CLatch;
using nettest::CLoopbackServer;
using namespace std::chrono_literals;

namespace {

// What happened to one request; outlives the request, so the test can look after deletion.
struct SJournal
{
    // Guards events and threads. The fields below are written without it, but before the Note of
    // the same callback, so a reader that has seen the event through Events() also sees its
    // values.
    std::mutex mutex;
    std::vector<std::string> events;  // callbacks in order, "deleted" last
    // Runs parallel to events: threads[i] is the thread that noted events[i]. The tests read it
    // without the lock, so they do so after the request has ended.
    std::vector<std::thread::id> threads;
    // Holds the transport's error number after OnError and the HTTP status after OnHttpStatus; the
    // name in events tells which of the two it is.
    DWORD code = 0;
    int failure = 0;
    Json::Value json;
    std::wstring text;
    std::wstring contentType;
    std::string binary;

    // Adds the name and the thread under one lock, so that the two lists keep the same length and
    // order even if callbacks came from different threads.
    void Note(const std::string& event)
    {
        std::lock_guard lock(mutex);
        events.push_back(event);
        threads.push_back(std::this_thread::get_id());
    }
    // Returns a copy, so a test can compare the list after the lock is released while a worker may
    // still add to it.
    std::vector<std::string> Events()
    {
        std::lock_guard lock(mutex);
        return events;
    }
};

// Writes each callback into a journal that it shares with the test. Every callback stores its
// values first and calls Note last, because the lock in Note is what makes them visible to the
// test's thread. The request is created with new and handed to the session manager, which deletes
// it.
class CProbeRequest : public CInternetSessionManager::CRequestBase
{
public:
    CProbeRequest(std::shared_ptr<SJournal> journal, const std::string& url, const CString& headers = L"")
        : m_journal(std::move(journal))
    {
        SetUrl(CString(Utf8ToWide(url)));
        m_strHeaders = headers;
    }
    // Deletion is noted like a callback, so its place in the list shows that nothing was called
    // afterwards, and a second "deleted" would show up too.
    ~CProbeRequest() override { m_journal->Note("deleted"); }

    void OnError(DWORD code) override
    {
        m_journal->code = code;
        m_journal->Note("OnError");
    }
    void OnFailure(int code) override
    {
        m_journal->failure = code;
        m_journal->Note("OnFailure");
    }
    void OnHttpStatus(DWORD status, CHttpFile&) override
    {
        // Shares the field with OnError, which works because a test compares the events before or
        // together with the number.
        m_journal->code = status;
        m_journal->Note("OnHttpStatus");
    }
    void OnJson(CHttpFile&, const Json::Value& root) override
    {
        m_journal->json = root;
        m_journal->Note("OnJson");
    }
    void OnText(CHttpFile&, const CString& text, const CString& contentType) override
    {
        m_journal->text = text.Std();
        m_journal->contentType = contentType.Std();
        m_journal->Note("OnText");
    }
    void OnBinary(CHttpFile&, const std::string& body, const CString& contentType) override
    {
        m_journal->binary = body;
        m_journal->contentType = contentType.Std();
        m_journal->Note("OnBinary");
    }

private:
    // The test holds the other reference, so the journal is still there when the request has been
    // deleted.
    std::shared_ptr<SJournal> m_journal;
};

using Events = std::vector<std::string>;

class InternetSessionManagerTest : public ::testing::Test
{
protected:
    // Handlers are added before Start, and the settings are put back to known values because the
    // session manager is one instance for the whole process: a timeout, proxy or login set by an
    // earlier test would otherwise still apply here. The extra CA file is not among them, so a
    // test that sets it has to clear it itself.
    void SetUp() override
    {
        m_server = CLoopbackServer::Http();
        (*m_server)->Get("/json", [this](const httplib::Request&, httplib::Response& response) {
            // Counted in the handler, so a test can tell how often a request really reached the
            // server, retries included.
            ++m_requests;
            response.set_content("{\"tags\":[1,2]}", "application/json; charset=utf-8");
        });
        (*m_server)->Post("/json", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_requests;
            // The received body goes between the quotes unchanged. A body that contains quotes
            // must therefore arrive already escaped, or the answer is not valid JSON.
            response.set_content("{\"method\":\"POST\",\"body\":\"" + request.body + "\",\"type\":\"" +
                    request.get_header_value("Content-Type") + "\"}",
                "application/json");
        });
        (*m_server)->Get("/status/(\\d+)", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_requests;
            // The path chooses the answer's status: /status/404 gives a 404, whatever headers the
            // request carried. With 401 even a correct login is refused, which lets a test count
            // the sends.
            response.status = std::stoi(request.matches[1]);
            if (response.status == 401)
                response.set_header("WWW-Authenticate", "Basic realm=\"velmora\"");
            response.set_content("status", "text/plain");
        });
        (*m_server)->Get("/login", [this](const httplib::Request& request, httplib::Response& response) {
            ++m_requests;
            // Compares the whole header with the login server/pw, so a first send without
            // credentials gets the 401 and its challenge, and a repeat with them gets the JSON.
            if (request.get_header_value("Authorization") != nettest::BasicCredential("server", "pw")) {
                response.status = 401;
                response.set_header("WWW-Authenticate", "Basic realm=\"velmora\"");
                return;
            }
            response.set_content("{}", "application/json");
        });
        (*m_server)->Get("/held", [this](const httplib::Request&, httplib::Response& response) {
            // Tells the test that the request has arrived, then holds the answer until the test
            // releases it. The 10 seconds keep a failed test from blocking this handler for good.
            m_heldArrived.Release();
            m_release.WaitFor(10s);
            response.set_content("{}", "application/json");
        });
        // 100 MB of JSON without a length: more than any answer of the program's servers.
        (*m_server)->Get("/huge", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/json", [](size_t offset, httplib::DataSink& sink) {
                // One piece of spaces is built once and sent again and again. Spaces may stand
                // before a JSON value, so the body is not wrong JSON early on; its size is what
                // ends the transfer.
                static const std::string piece(1024 * 1024, ' ');
                // The offset is the number of bytes sent so far: after 100 pieces of 1,048,576
                // bytes it is 104,857,600 and the body ends.
                if (offset >= 100u * piece.size()) {
                    sink.done();
                    return true;
                }
                // The result is false once the client has gone, which ends the sending early when
                // the transport gives up at its limit.
                return sink.write(piece.data(), piece.size());
            });
        });
        m_server->Start();
        CInternetSessionManager::Instance().SetReceiveTimeout(5s);
        CInternetSessionManager::Instance().SetProxy(L"");
        CInternetSessionManager::Instance().SetServerCredentials(L"", L"");
    }

    // Opens /held before waiting, because a handler still holding its answer could keep a request
    // running. The wait then makes sure that no request outlives the server and the fixture whose
    // members the handlers use.
    void TearDown() override
    {
        m_release.Release();
        EXPECT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(10s));
    }

    // Sends synchronously, so the journal is complete when this returns. The request pointer must
    // not be used after SendRequest, since the request is deleted by then; the journal is what
    // remains of it.
    std::shared_ptr<SJournal> Send(const std::string& url, const CString& headers = L"", const std::string& body = {})
    {
        auto journal = std::make_shared<SJournal>();
        auto* request = new CProbeRequest(journal, url, headers);
        // An empty body leaves the request a GET: the tests that pass none are answered by the Get
        // handlers.
        request->SetBody(body);
        CInternetSessionManager::Instance().SendRequest(request);
        return journal;
    }

    vel::test::TempHome m_home;
    std::unique_ptr<CLoopbackServer> m_server;
    // Atomic because the server's threads count while the test's thread reads.
    std::atomic<int> m_requests{0};
    // Opens the /held handler. Some tests release it themselves to let the handler finish early;
    // TearDown then releases it once more.
    CLatch m_release;
    CLatch m_heldArrived;
};

// The exact list matters more than the single names: it proves one callback, then the deletion,
// and nothing else.
TEST_F(InternetSessionManagerTest, AJsonAnswerReachesOnJsonAndTheRequestIsDeletedRightAfter)
{
    auto journal = Send(m_server->Url("/json"));
    EXPECT_EQ(journal->Events(), (Events{"OnJson", "deleted"}));
    EXPECT_EQ(journal->json["tags"][1].asInt(), 2);
    EXPECT_EQ(journal->threads[0], std::this_thread::get_id())
        << "a synchronous request calls back on its caller's thread";
}

TEST_F(InternetSessionManagerTest, SendsItsBodyAsPostWithItsOwnHeaders)
{
    // The body sent is {\"a\":1} with its backslashes. The server sets it between quotes in its
    // JSON answer, and parsing that answer turns it back into {"a":1}, the text compared below.
    auto journal = Send(m_server->Url("/json"), L"Content-Type: application/json\r\nAccept-Encoding: gzip, deflate\r\n",
        "{\\\"a\\\":1}");
    ASSERT_EQ(journal->Events(), (Events{"OnJson", "deleted"}));
    EXPECT_EQ(journal->json["method"].asString(), "POST");
    EXPECT_EQ(journal->json["body"].asString(), "{\"a\":1}");
    EXPECT_EQ(journal->json["type"].asString(), "application/json");
}

struct SDispatchCase
{
    // Becomes the test's name through the generator below, so it must be unique in the table and
    // consist of letters, digits and underscores.
    const char* name;
    const char* contentType;  // null: none sent
    // A std::string and not a char pointer, because a body may contain a zero byte, as the image's
    // five bytes do.
    std::string body;
    const char* contentEncoding;  // null: none
    Events events;
};

class InternetSessionManagerDispatch : public InternetSessionManagerTest,
                                       public ::testing::WithParamInterface<SDispatchCase>
{ };

// {"zipped":true} in the zlib format of Content-Encoding "deflate".
const std::string kDeflatedJson(
    "\x78\xda\xab\x56\xaa\xca\x2c\x28\x48\x4d\x51\xb2\x2a\x29\x2a\x4d\xad\x05\x00\x2d\x17\x05\xc3", 23);

TEST_P(InternetSessionManagerDispatch, ChoosesTheCallbackByTheContentType)
{
    const SDispatchCase& dispatch = GetParam();
    (*m_server)->Get("/typed", [&dispatch](const httplib::Request&, httplib::Response& response) {
        // Only labels the body: the bytes in the table are already compressed, so it is the client
        // that has to unpack them before it parses the JSON.
        if (dispatch.contentEncoding)
            response.set_header("Content-Encoding", dispatch.contentEncoding);
        const std::string& body = dispatch.body;
        // set_content would write a Content-Type of its own, so a case without one assigns the
        // body directly.
        if (dispatch.contentType)
            response.set_content(body, dispatch.contentType);
        else
            response.body = body;
    });
    auto journal = Send(m_server->Url("/typed"));
    EXPECT_EQ(journal->Events(), dispatch.events);
}

// A JSON type leads to OnJson, or to OnFailure if the body is empty or cannot be parsed. Text
// needs a charset to reach OnText, otherwise it is handed over as binary. Bytes that are not valid
// UTF-8 end in OnError: C3 must be followed by a continuation byte, and ED A0 80 encodes a
// surrogate. The long ASCII run before it checks that decoding still notices a bad byte far into
// the text. The literal is split after \x9F because the "e" would otherwise count as part of the
// hex escape.
const SDispatchCase kDispatches[] = {
    {"EmptyJsonObject", "application/json; charset=utf-8", "{}", nullptr, {"OnJson", "deleted"}},
    {"EmptyJsonBody", "application/json; charset=utf-8", "", nullptr, {"OnFailure", "deleted"}},
    {"BrokenJson", "application/json", "{\"a\":", nullptr, {"OnFailure", "deleted"}},
    {"Utf8Text", "text/plain; charset=utf-8",
        "Gr\xC3\xBC\xC3\x9F"
        "e",
        nullptr, {"OnText", "deleted"}},
    {"TextWithoutCharset", "text/plain", "x", nullptr, {"OnBinary", "deleted"}},
    {"Image", "image/png", std::string("\x89PNG\0", 5), nullptr, {"OnBinary", "deleted"}},
    {"BrokenUtf8Text", "text/xml; charset=utf-8", "\xC3(", nullptr, {"OnError", "deleted"}},
    {"BrokenUtf8AfterALongAsciiRun", "text/plain; charset=utf-8", "Hotel Zur Post, Hamburg \xED\xA0\x80 Zimmer",
        nullptr, {"OnError", "deleted"}},
    {"CompressedJson", "application/json", kDeflatedJson, "deflate", {"OnJson", "deleted"}},
};

INSTANTIATE_TEST_SUITE_P(Answers, InternetSessionManagerDispatch, ::testing::ValuesIn(kDispatches),
    [](const auto& info) { return info.param.name; });

TEST_F(InternetSessionManagerTest, TextIsDecodedByItsCharsetAndTheTypeLowerCased)
{
    struct SCase
    {
        // A whole header line with its line end, so that leaving it empty removes the header and
        // the answer stays well formed.
        const char* contentTypeLine;  // empty: the answer has no Content-Type at all
        std::string body;
        const wchar_t* text;
        const wchar_t* reportedType;
    } cases[] = {
        {"Content-Type: Text/HTML; Charset=UTF-8\r\n",
            "Gr\xC3\xBC\xC3\x9F"
            "e",
            L"Grüße", L"text/html; charset=utf-8"},
        {"Content-Type: text/html; charset=ISO-8859-1\r\n", "\xE9\x80", L"\u00E9\u0080",
            L"text/html; charset=iso-8859-1"},
        {"", "\xE4", L"ä", L"text/html; charset=iso-8859-1"},
        {"Content-Type: text/plain; charset=utf-8\r\n",
            "Strandhotel M\xC3\xBCritz, Fr\xC3\xBChst\xC3\xBC"
            "ck inklusive \xF0\x9F\x98\x80 und \xE2\x82\xAC 899,00 pro Person",
            L"Strandhotel Müritz, Frühstück inklusive \U0001F600 und \u20AC 899,00 pro Person",
            L"text/plain; charset=utf-8"},
    };
    // The byte 80 under ISO-8859-1 has to become U+0080 and not the euro sign that Windows-1252
    // has there. Without a Content-Type the answer counts as text/html in iso-8859-1, so the
    // single byte E4 is read as "ä".
    for (const SCase& testCase : cases) {
        // The answer is written out by hand so that the spelling of the header, or its absence,
        // reaches the client unchanged. Content-Length counts the body's bytes, not its
        // characters.
        nettest::CRawAnswerServer server(std::string("HTTP/1.1 200 OK\r\n") + testCase.contentTypeLine +
            "Content-Length: " + std::to_string(testCase.body.size()) + "\r\nConnection: close\r\n\r\n" +
            testCase.body);
        auto journal = Send(server.Url("/text"));
        ASSERT_EQ(journal->Events(), (Events{"OnText", "deleted"})) << testCase.contentTypeLine;
        EXPECT_EQ(journal->text, testCase.text);
        EXPECT_EQ(journal->contentType, testCase.reportedType);
    }
}

TEST_F(InternetSessionManagerTest, RefusesUrlsItCannotSendWithoutConnecting)
{
    // A scheme other than the web's gives 1001; an address without a scheme or without a host
    // gives 1000. The ftp address names the running server's port, so a connection made in spite
    // of the scheme would have somewhere to go.
    struct SCase
    {
        std::string url;
        int failure;
    } cases[] = {{"ftp://127.0.0.1:" + std::to_string(m_server->Port()) + "/json", 1001}, {"127.0.0.1/json", 1000},
        {"http://", 1000}};
    for (const SCase& testCase : cases) {
        auto journal = Send(testCase.url);
        EXPECT_EQ(journal->Events(), (Events{"OnFailure", "deleted"})) << testCase.url;
        EXPECT_EQ(journal->failure, testCase.failure) << testCase.url;
    }
    EXPECT_EQ(m_requests.load(), 0);
}

TEST_F(InternetSessionManagerTest, AnUnhandledStatusIsReportedOnceAfterOneSend)
{
    auto journal = Send(m_server->Url("/status/500"));
    EXPECT_EQ(journal->Events(), (Events{"OnHttpStatus", "deleted"}));
    EXPECT_EQ(journal->code, 500u);
    // One arrival at the server shows that a 500 is not repeated, unlike the 401 in the next test.
    EXPECT_EQ(m_requests.load(), 1);
}

TEST_F(InternetSessionManagerTest, A401IsSentOnceMoreWithTheServerCredentials)
{
    // SetUp has left the server credentials empty, and the request is still sent a second time
    // before the 401 is reported.
    auto refused = Send(m_server->Url("/status/401"));
    EXPECT_EQ(refused->Events(), (Events{"OnHttpStatus", "deleted"}));
    EXPECT_EQ(refused->code, 401u);
    EXPECT_EQ(m_requests.load(), 2) << "exactly one more send after the first 401";

    CInternetSessionManager::Instance().SetServerCredentials(L"server", L"pw");
    auto admitted = Send(m_server->Url("/login"));
    EXPECT_EQ(admitted->Events(), (Events{"OnJson", "deleted"}));

    // Cleared so that the login in the next address is the only one that can open /login.
    CInternetSessionManager::Instance().SetServerCredentials(L"", L"");
    auto fromUrl = Send("http://server:pw@127.0.0.1:" + std::to_string(m_server->Port()) + "/login");
    EXPECT_EQ(fromUrl->Events(), (Events{"OnJson", "deleted"})) << "the URL's own credentials are used";
}

TEST_F(InternetSessionManagerTest, TransportFailuresReachOnError)
{
    // Far shorter than the handler's 10 seconds, so the client's timeout comes first. SetUp
    // restores 5 seconds for the next test.
    CInternetSessionManager::Instance().SetReceiveTimeout(300ms);
    auto slow = Send(m_server->Url("/held"));
    EXPECT_EQ(slow->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(slow->code, wininet::ERROR_INTERNET_TIMEOUT);
    // Lets the handler return now; it would otherwise still be holding its answer while the server
    // is being stopped.
    m_release.Release();

    // Taken while the server runs. After Stop nothing listens on that port, so the same address
    // now gives a refused connection.
    const std::string url = m_server->Url("/json");
    m_server->Stop();
    auto refused = Send(url);
    EXPECT_EQ(refused->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(refused->code, wininet::ERROR_INTERNET_CANNOT_CONNECT);
}

TEST_F(InternetSessionManagerTest, AnAnswerBeyondTheTransportsLimitReachesOnErrorWithItsOwnNumber)
{
    // The answer is valid as HTTP and names a JSON type, yet neither OnJson nor OnFailure may
    // come: the size limit is the transport's error, with a number different from a timeout or a
    // lost connection.
    auto huge = Send(m_server->Url("/huge"));
    EXPECT_EQ(huge->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(huge->code, wininet::ERROR_MESSAGE_EXCEEDS_MAX_SIZE);
    // The kept transfer serves the next request as before.
    EXPECT_EQ(Send(m_server->Url("/json"))->Events(), (Events{"OnJson", "deleted"}));
}

TEST_F(InternetSessionManagerTest, ValidatesServerCertificatesInFull)
{
    const auto& certificates = vel::test::TestCertificates::Shared();
    auto trusted = CLoopbackServer::Https(certificates.Server().certFile, certificates.Server().keyFile);
    (*trusted)->Get("/json",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("{}", "application/json"); });
    trusted->Start();
    auto unknown = CLoopbackServer::Https(certificates.UnknownCa().certFile, certificates.UnknownCa().keyFile);
    (*unknown)->Get("/json",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("{}", "application/json"); });
    unknown->Start();

    // Adds the test authority for the first two requests. The first server's certificate comes
    // from it and is accepted; the second server's does not and must be refused although an extra
    // authority is set.
    CInternetSessionManager::Instance().SetExtraCaFile(certificates.CaFile());
    auto accepted = Send(trusted->Url("/json"));
    auto refused = Send(unknown->Url("/json"));
    // Without the extra authority the server accepted a moment ago must be refused as well, which
    // shows that the first success came from the CA file. The reset also keeps the setting from
    // reaching later tests.
    CInternetSessionManager::Instance().SetExtraCaFile("");
    auto withoutTestAuthority = Send(trusted->Url("/json"));

    EXPECT_EQ(accepted->Events(), (Events{"OnJson", "deleted"}));
    EXPECT_EQ(refused->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(refused->code, wininet::ERROR_INTERNET_INVALID_CA);
    EXPECT_EQ(withoutTestAuthority->Events(), (Events{"OnError", "deleted"}));
}

TEST_F(InternetSessionManagerTest, AsynchronousRequestsCallBackOnTheirOwnWorker)
{
    auto journal = std::make_shared<SJournal>();
    ASSERT_TRUE(
        CInternetSessionManager::Instance().SendRequestAsync(new CProbeRequest(journal, m_server->Url("/json"))));
    // The call above returns before the request has ended. Waiting here makes it right to read the
    // journal's threads without its lock.
    ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(5s));
    ASSERT_EQ(journal->Events(), (Events{"OnJson", "deleted"}));
    EXPECT_NE(journal->threads[0], std::this_thread::get_id());
    EXPECT_EQ(journal->threads[0], journal->threads[1]) << "callbacks and deletion on one thread";
}

TEST_F(InternetSessionManagerTest, FiftyConcurrentRequestsAllEndAndDeleteThemselves)
{
    constexpr int kRequests = 50;
    std::vector<std::shared_ptr<SJournal>> journals;
    for (int i = 0; i < kRequests; ++i) {
        journals.push_back(std::make_shared<SJournal>());
        // Every fifth request, 4, 9 and so on up to 49, asks for a missing page: 10 of the 50 end
        // in OnHttpStatus and 40 in OnJson, so both paths run at the same time.
        const std::string path = i % 5 == 4 ? "/status/404" : "/json";
        ASSERT_TRUE(CInternetSessionManager::Instance().SendRequestAsync(
            new CProbeRequest(journals.back(), m_server->Url(path))));
    }
    ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(30s));
    for (int i = 0; i < kRequests; ++i) {
        // Each request has its own journal, so a callback delivered to the wrong request, a
        // doubled one or a missing deletion shows up under that request's number.
        const Events expected = i % 5 == 4 ? Events{"OnHttpStatus", "deleted"} : Events{"OnJson", "deleted"};
        EXPECT_EQ(journals[i]->Events(), expected) << "request " << i;
    }
}

// ---- proxy authentication ----------------------------------------------------------------

class InternetSessionManagerProxyTest : public InternetSessionManagerTest
{
protected:
    // The directory has to exist before the profile's database is opened in it. Each test thus
    // starts with a profile of its own in the temporary home.
    void SetUp() override
    {
        InternetSessionManagerTest::SetUp();
        std::filesystem::create_directories(m_home.ConfigHome());
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
    }
    // The credentials are reloaded after the profile is closed, so that the manager does not take
    // this test's login from it again. The base class comes last, since it waits for running
    // requests.
    void TearDown() override
    {
        CInternetSessionManager::Instance().SetProxy(L"");
        CProfile::Close();
        CInternetSessionManager::Instance().ReloadProxyCredentials();
        InternetSessionManagerTest::TearDown();
    }
};

TEST_F(InternetSessionManagerProxyTest, UsesTheStoredCredentialsOnceAndThenAsksTheAgent)
{
    // An earlier version left the password in the profile; it is still used.
    CProfile::Instance().WriteString(L"ProxyConfig", L"Username", L"ops");
    CProfile::Instance().WriteString(L"ProxyConfig", L"Password", L"hunter2");
    // The login was written straight to the profile, past the manager, so the manager has to be
    // told to read it again.
    CInternetSessionManager::Instance().ReloadProxyCredentials();
    nettest::CProxyStandIn proxy("ops", "hunter2");
    CInternetSessionManager::Instance().SetProxy(CString(Utf8ToWide(proxy.Url())));
    {
        // The dialog is scripted to decline. If the stored login were not used, the request would
        // end without OnText and Asked() would be 1.
        nettest::CScriptedProxyPrompt prompt(false, L"", L"");
        auto journal = Send("http://127.0.0.1:9/through");
        EXPECT_EQ(journal->Events(), (Events{"OnText", "deleted"}));
        EXPECT_EQ(journal->text, L"via proxy http://127.0.0.1:9/through");
        EXPECT_EQ(prompt.Asked(), 0);
    }

    CInternetSessionManager::Instance().SetProxy(L"");
    // A second proxy that wants another login, so the stored ops/hunter2 is refused and the dialog
    // is the next step.
    nettest::CProxyStandIn rotated("ops2", "new");
    CInternetSessionManager::Instance().SetProxy(CString(Utf8ToWide(rotated.Url())));
    {
        nettest::CScriptedProxyPrompt prompt(false, L"", L"");
        auto declined = Send("http://127.0.0.1:9/through");
        EXPECT_EQ(declined->Events(), (Events{"deleted"})) << "a declined dialog ends without a callback";
        EXPECT_EQ(prompt.Asked(), 1);
    }
    {
        // The same request again, now with a dialog that gives the right login. It is asked once,
        // and what was entered replaces the stored user name, as the checks below show.
        nettest::CScriptedProxyPrompt prompt(true, L"ops2", L"new");
        auto admitted = Send("http://127.0.0.1:9/through");
        EXPECT_EQ(admitted->Events(), (Events{"OnText", "deleted"}));
        EXPECT_EQ(prompt.Asked(), 1);
    }
    EXPECT_EQ(CProfile::Instance().GetString(L"ProxyConfig", L"Username", L""), L"ops2");
    EXPECT_EQ(CInternetSessionManager::Instance().GetProxyUserName(), L"ops2");
}

TEST_F(InternetSessionManagerProxyTest, KeepsTheEnteredPasswordInTheKeyringOnlyAndMovesAnOldOneThere)
{
    // Needs a real keyring service on a session bus. Where the programs are not installed the test
    // is skipped and not failed.
    if (!vel::test::PrivateKeyring::IsInstalled() || !vel::test::PrivateSessionBus::IsInstalled())
        GTEST_SKIP() << "no gnome-keyring-daemon or dbus-daemon";
    vel::test::PrivateSessionBus::Shared().Publish(m_home.Environment());
    // Optional so that the keyring can be stopped by reset at a chosen point, after the store has
    // let go of its connection.
    std::optional<vel::test::PrivateKeyring> keyring(std::in_place, vel::test::PrivateSessionBus::Shared());
    // Drops a connection that an earlier test may have left, so that the store connects to the
    // private bus published above.
    CProtectedStore::Disconnect();
    const CProtectedStore store;
    ASSERT_TRUE(store.IsAvailable());

    CProfile::Instance().WriteString(L"ProxyConfig", L"Password", L"legacy");
    // Reloading is what moves the password: it is found in the profile, put into the keyring and
    // removed from the profile, which the next three checks follow step by step.
    CInternetSessionManager::Instance().ReloadProxyCredentials();
    CString secret;
    EXPECT_EQ(store.Get(L"ProxyConfig", L"Password", secret), CProtectedStore::Status::Ok);
    EXPECT_EQ(secret, L"legacy");
    EXPECT_FALSE(CProfile::Instance().ValueExists(L"ProxyConfig", L"Password")) << "the clear-text copy stayed";

    nettest::CProxyStandIn proxy("agent", "typed");
    CInternetSessionManager::Instance().SetProxy(CString(Utf8ToWide(proxy.Url())));
    // The proxy wants agent/typed while the keyring holds "legacy", so the dialog's answer is
    // needed, and "typed" must then replace the old secret without touching the profile.
    nettest::CScriptedProxyPrompt prompt(true, L"agent", L"typed");
    auto journal = Send("http://127.0.0.1:9/through");
    EXPECT_EQ(journal->Events(), (Events{"OnText", "deleted"}));
    EXPECT_EQ(store.Get(L"ProxyConfig", L"Password", secret), CProtectedStore::Status::Ok);
    EXPECT_EQ(secret, L"typed");
    EXPECT_FALSE(CProfile::Instance().ValueExists(L"ProxyConfig", L"Password"));
    // Disconnects before the keyring stops, so that no later test meets a connection to a service
    // that has gone.
    CProtectedStore::Disconnect();
    keyring.reset();
}

// ---- kept connections and shut-down ------------------------------------------------------

TEST_F(InternetSessionManagerTest, RequestAfterRequestSharesOneKeptConnectionAndOneWorker)
{
    CInternetSessionManager::Instance().SetExtraCaFile(vel::test::TestCertificates::Shared().CaFile());
    for (const bool secure : {false, true}) {
        SCOPED_TRACE(secure ? "https" : "http");
        CKeepAliveServer server(secure);
        // Three synchronous requests come first and three asynchronous ones follow. The single
        // connection counted at the end therefore has to serve all six, across the caller's thread
        // and the worker's.
        for (int request = 0; request < 3; ++request)
            EXPECT_EQ(Send(server.Url())->Events(), (Events{"OnJson", "deleted"}));
        std::set<std::thread::id> workers;
        for (int request = 0; request < 3; ++request) {
            auto journal = std::make_shared<SJournal>();
            ASSERT_TRUE(CInternetSessionManager::Instance().SendRequestAsync(new CProbeRequest(journal, server.Url())));
            // Waits after each request, so that the worker is free when the next one comes.
            // Requests that overlap could need several workers and would prove nothing about
            // reuse.
            ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(5s));
            ASSERT_EQ(journal->Events(), (Events{"OnJson", "deleted"}));
            workers.insert(journal->threads[0]);
        }
        EXPECT_EQ(server.Connections(), 1u);
        EXPECT_EQ(workers.size(), 1u);
    }
    CInternetSessionManager::Instance().SetExtraCaFile("");
}

TEST_F(InternetSessionManagerTest, AKeptConnectionServesNoRequestThatDoesNotTrustItsAuthority)
{
    CKeepAliveServer server(true);
    CInternetSessionManager::Instance().SetExtraCaFile(vel::test::TestCertificates::Shared().CaFile());
    // Leaves a connection open that was accepted with the extra authority. If the next request
    // simply took it over, its server's certificate would not be checked against the changed
    // trust.
    EXPECT_EQ(Send(server.Url())->Events(), (Events{"OnJson", "deleted"}));
    CInternetSessionManager::Instance().SetExtraCaFile("");
    auto refused = Send(server.Url());
    EXPECT_EQ(refused->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(refused->code, wininet::ERROR_INTERNET_INVALID_CA);
}

TEST_F(InternetSessionManagerTest, ShutdownEndsRunningRequestsAtOnceAndLaterOnesStillRun)
{
    auto held = std::make_shared<SJournal>();
    ASSERT_TRUE(CInternetSessionManager::Instance().SendRequestAsync(new CProbeRequest(held, m_server->Url("/held"))));
    // Makes sure that the request is waiting for its answer at the server, so that the shut-down
    // meets a running transfer and not one that has yet to start.
    ASSERT_TRUE(m_heldArrived.WaitFor(5s));

    const auto started = std::chrono::steady_clock::now();
    CInternetSessionManager::Shutdown(5s);
    // One second is well below the 5 seconds of the receive timeout and of the shut-down's own
    // limit, and below the handler's 10, so only a cancelled transfer can pass.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "the shut-down waited for the server";
    EXPECT_EQ(held->Events(), (Events{"OnError", "deleted"}));
    EXPECT_EQ(held->code, wininet::ERROR_INTERNET_OPERATION_CANCELLED);

    // Frees the handler, then checks that the shut-down is no final state: a synchronous request
    // and one on a worker both succeed afterwards.
    m_release.Release();
    EXPECT_EQ(Send(m_server->Url("/json"))->Events(), (Events{"OnJson", "deleted"}));
    auto later = std::make_shared<SJournal>();
    ASSERT_TRUE(CInternetSessionManager::Instance().SendRequestAsync(new CProbeRequest(later, m_server->Url("/json"))));
    ASSERT_TRUE(CInternetSessionManager::Instance().WaitUntilIdle(5s));
    EXPECT_EQ(later->Events(), (Events{"OnJson", "deleted"}));
}

}  // namespace
