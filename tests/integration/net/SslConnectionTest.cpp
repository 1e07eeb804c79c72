// The synchronous HTTP client against real loopback servers, over HTTP and over HTTPS with a
// test authority made at test time.

#include "net/SslConnection.h"
#include "net/WinInetErrors.h"
#include "platform/CodePage.h"
#include "platform/WideTextWriter.h"

#include "NetTestSupport.h"
#include "support/TempHome.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

using nettest::CLatch;
using nettest::CLoopbackServer;
using namespace std::chrono_literals;

namespace {

// A file that cannot be opened gives an empty string, not an error. A check that some text is
// absent from a log therefore means something only beside one that finds expected text in it.
std::string ReadWhole(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own temporary home, with a work folder inside it as the current folder.
// Tests build their servers and connections as locals, so those are gone again before TearDown()
// runs.
class SslConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be read before the folder changes below, since TearDown() returns to it.
        m_previousFolder = std::filesystem::current_path();
        m_workFolder = m_home.Root() / "work";
        std::filesystem::create_directories(m_workFolder);
        // proxy.ini is read from the current folder.
        std::filesystem::current_path(m_workFolder);
    }
    void TearDown() override
    {
        // Lets go of a handler that may still be waiting when a test has left early through a
        // failed ASSERT.
        m_release.Release();
        // The current folder belongs to the whole process. Without this step the next test in the
        // same process would start in this test's work folder and save that as its previous one.
        std::filesystem::current_path(m_previousFolder);
    }

    // Only builds the server, despite the name. The caller adds its handlers first and then calls
    // Start() itself.
    std::unique_ptr<CLoopbackServer> StartServer(bool secure)
    {
        const auto& certificates = vel::test::TestCertificates::Shared();
        auto server = secure ? CLoopbackServer::Https(certificates.Server().certFile, certificates.Server().keyFile)
                             : CLoopbackServer::Http();
        return server;
    }

    // Reads the port from the server, so the tests call it after Start(). The extra CA file is set
    // for plain HTTP as well, which lets both schemes share this one path.
    void Aim(CSslConnection& connection, const CLoopbackServer& server, bool secure)
    {
        connection.SetSecure(secure);
        connection.m_strServerName = L"127.0.0.1";
        connection.m_nPort = server.Port();
        connection.m_strExtraCaFile = vel::test::TestCertificates::Shared().CaFile();
        connection.m_receiveTimeout = 5s;
    }

    // Path, connect, send, read: the callers' order for one request.
    bool Request(
        CSslConnection& connection, const std::wstring& path, std::wstring& answer, const std::wstring& body = L"")
    {
        connection.SetRequestPath(path);
        if (!connection.Connect())
            return false;
        // An empty body selects GET, so this helper cannot send a POST without content.
        if (!connection.SendHttpRequest(body.empty() ? L"GET" : L"POST", body))
            return false;
        // True means only that the send succeeded: an answer with status 500 gets here too. On a
        // false return the helper has not touched `answer`, so it still holds what an earlier
        // request left there.
        connection.ReadResponse(answer);
        return true;
    }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file. Call this before constructing the CSslConnection, because the constructor is what
    // reads the file.
    void WriteProxyIni(const std::string& text) { std::ofstream(m_workFolder / "proxy.ini") << text; }

    vel::test::TempHome m_home;
    std::filesystem::path m_previousFolder;
    std::filesystem::path m_workFolder;
    CLatch m_release;  // handlers that hold their answer wait for it
};

// The parameter is the `secure` flag: false runs the test over HTTP, true over HTTPS.
class SslConnectionOverBothSchemes : public SslConnectionTest, public ::testing::WithParamInterface<bool>
{ };

// Sends two requests on one connection. The first checks the path, the headers and the decoding;
// the second shows that the cookie set by the first answer is not sent back.
TEST_P(SslConnectionOverBothSchemes, SendsThePreparedRequestAndReadsTheAnswer)
{
    const bool secure = GetParam();
    auto server = StartServer(secure);
    // The handler runs on a thread of the server while the test thread reads `seen`, so both sides
    // take this lock.
    std::mutex seenMutex;
    std::vector<httplib::Request> seen;
    (*server)->Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        {
            std::lock_guard lock(seenMutex);
            seen.push_back(request);
        }
        response.set_header("Set-Cookie", "session=abc");
        // The literal is split because a hex escape takes in as many hex digits as follow: `\x9F`
        // directly before `e` would be read as `\x9Fe`. The bytes are "Grüße" in UTF-8.
        response.set_content("Gr\xC3\xBC\xC3\x9F"
                             "e",
            "text/plain; charset=utf-8");
    });
    server->Start();

    CSslConnection connection;
    Aim(connection, *server, secure);
    connection.m_strAgentName = L"Korvell Velmora test";
    // Several headers travel in one string, each ended by its own CRLF.
    connection.m_strExtraHeaders = L"X-First: 1\r\nX-Second: two\r\n";
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/offers/a#b?x=1", answer)) << connection.GetLastErrorText();
    EXPECT_EQ(answer, L"Grüße");
    EXPECT_EQ(connection.m_dwLastErrorCode, 0u);
    // A bare `#` would start a fragment and cut the rest, query included, off the request. It is
    // therefore escaped to `%23`, while `?` still opens the query. The member already holds the
    // escaped form, and the server sees the same target.
    EXPECT_EQ(connection.m_strRequestPath, L"/offers/a%23b?x=1");
    // The first request is still open after its answer has been read, and a second send on an open
    // request is refused. Closing the handles makes room for the next one, while server name, port
    // and headers stay set.
    connection.CloseHandles();
    ASSERT_TRUE(Request(connection, L"/again", answer));

    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].target, "/offers/a%23b?x=1");
    EXPECT_EQ(seen[0].get_header_value("User-Agent"), "Korvell Velmora test");
    EXPECT_EQ(seen[0].get_header_value("X-First"), "1");
    EXPECT_EQ(seen[0].get_header_value("X-Second"), "two");
    EXPECT_EQ(seen[0].get_header_value("Cache-Control"), "no-cache");
    EXPECT_FALSE(seen[1].has_header("Cookie")) << "a cookie of the server went back to it";
}

INSTANTIATE_TEST_SUITE_P(HttpAndHttps, SslConnectionOverBothSchemes, ::testing::Values(false, true),
    [](const auto& info) { return info.param ? "Https" : "Http"; });

TEST_F(SslConnectionTest, PostsTheBodyInWindows1252WithoutAnInventedContentType)
{
    auto server = StartServer(false);
    std::string body;
    // Starts as true so that the check below fails if the handler never runs.
    bool hadContentType = true;
    (*server)->Post("/form", [&](const httplib::Request& request, httplib::Response& response) {
        body = request.body;
        hadContentType = request.has_header("Content-Type");
        response.set_content("ok", "text/plain");
    });
    server->Start();

    CSslConnection connection;
    Aim(connection, *server, false);
    std::wstring answer;
    // Covers three ways a character can go: ü (U+00FC) has the same value as a byte, € (U+20AC)
    // moves to 0x80, and the check mark U+2713 has no Windows-1252 byte and becomes `?`. Cutting
    // to the low 8 bits would have given 0xAC and 0x13 for the last two.
    ASSERT_TRUE(Request(connection, L"/form", answer, L"Zürich € \u2713"));
    EXPECT_EQ(body, "Z\xFCrich \x80 ?") << "each character must become its Windows-1252 byte, never its low 8 bits";
    EXPECT_FALSE(hadContentType);
    EXPECT_EQ(answer, L"ok");
}

// Two rounds against the same path. In the first the server accepts the default credentials, so
// the retry succeeds inside a single SendHttpRequest() call. In the second it refuses them as
// well, and the send has to give up.
TEST_F(SslConnectionTest, RetriesOnceWithTheDefaultCredentialsAfter401)
{
    auto server = StartServer(false);
    // Atomic because the test thread sets it while the server's threads read it.
    std::atomic<bool> alwaysRefuse{false};
    const std::string expected = nettest::BasicCredential("agent", "secret");
    (*server)->Get("/private", [&](const httplib::Request& request, httplib::Response& response) {
        if (alwaysRefuse || request.get_header_value("Authorization") != expected) {
            response.status = 401;
            response.set_header("WWW-Authenticate", "Basic realm=\"velmora\"");
            return;
        }
        response.set_content("inside", "text/plain");
    });
    server->Start();

    CSslConnection connection;
    Aim(connection, *server, false);
    connection.SetLogFile((m_home.Root() / "ssl.log").wstring(), true);
    connection.SetDefaultUserName(L"agent", false);
    connection.SetDefaultPassword(L"secret", false);
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/private", answer));
    EXPECT_EQ(answer, L"inside");

    alwaysRefuse = true;
    // Ends the successful first request; otherwise the second round would fail for being already
    // open and not for the 401.
    connection.CloseHandles();
    EXPECT_FALSE(Request(connection, L"/private", answer));
    // A 401 is an answer from the server, not a failure of the transport, so the send returns
    // false while the error code stays 0.
    EXPECT_EQ(connection.m_dwLastErrorCode, 0u);

    const std::string log = ReadWhole(m_home.Root() / "ssl.log");
    // The two expected lines come from the two rounds: the first from the retry with the default
    // credentials, the second from giving up. Finding them also shows that the log was written,
    // which the password check below depends on.
    EXPECT_NE(log.find("HTTP_STATUS_DENIED => Set Default VR USer & PW (continue)"), std::string::npos);
    EXPECT_NE(log.find("HTTP_STATUS_DENIED => CANCEL"), std::string::npos);
    EXPECT_EQ(log.find("secret"), std::string::npos) << "a password reached the log";
}

// Unlike a 401 that stays refused, a 500 lets SendHttpRequest() return true. Callers have to look
// at GetStatusCode() to tell an error page from a real answer.
TEST_F(SslConnectionTest, AnErrorStatusStillCountsAsSentAndItsBodyIsRead)
{
    auto server = StartServer(false);
    (*server)->Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("<html>failed</html>", "text/html");
    });
    server->Start();

    CSslConnection connection;
    Aim(connection, *server, false);
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/broken", answer));
    EXPECT_EQ(connection.GetStatusCode(), 500);
    EXPECT_EQ(answer, L"<html>failed</html>");
}

// One way for a send to fail. The factory gets the fixture's latch so that its handler can hold
// the answer back until the test is done measuring.
struct SFailureCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::function<std::unique_ptr<CLoopbackServer>(CLatch&)> server;  // null: nobody listens
    bool secure;
    DWORD expectedCode;
    const wchar_t* expectedText;
};

class SslConnectionFailures : public SslConnectionTest, public ::testing::WithParamInterface<SFailureCase>
{ };

// The handler would answer any GET. A certificate accepted by mistake would thus make the send
// succeed and fail the test, instead of passing as some other error.
std::unique_ptr<CLoopbackServer> TlsServerWith(const vel::test::TestCertificates::SPair& pair)
{
    auto server = CLoopbackServer::Https(pair.certFile, pair.keyFile);
    (*server)->Get(
        ".*", [](const httplib::Request&, httplib::Response& response) { response.set_content("x", "text/plain"); });
    return server;
}

TEST_P(SslConnectionFailures, ReportsTheWinInetNumberAndText)
{
    const SFailureCase& failure = GetParam();
    std::unique_ptr<CLoopbackServer> server;
    int port = 0;
    if (failure.server) {
        server = failure.server(m_release);
        port = server->Start();
    } else {
        // A port that was free a moment ago: nobody accepts there.
        auto closed = CLoopbackServer::Http();
        port = closed->Start();
        closed->Stop();
    }

    CSslConnection connection;
    connection.SetSecure(failure.secure);
    connection.m_strServerName = L"127.0.0.1";
    connection.m_nPort = port;
    // With the test authority known to the client, a certificate can be refused for its host name
    // or its date and not merely for its issuer.
    connection.m_strExtraCaFile = vel::test::TestCertificates::Shared().CaFile();
    // Short only where the time-out is the case: a loaded machine may need longer than that for
    // a handshake that is then refused.
    connection.m_receiveTimeout = failure.expectedCode == wininet::ERROR_INTERNET_TIMEOUT ? 300ms : 10s;
    connection.SetLogFile((m_home.Root() / "failure.log").wstring(), true);
    connection.SetRequestPath(L"/");
    // Connect() is expected to succeed even where nobody listens. The failures in this table show
    // up only in SendHttpRequest().
    ASSERT_TRUE(connection.Connect());
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(connection.SendHttpRequest(L"GET", L""));
    // The limit lies between the two time-outs: a refusal that waited out its 10 s would exceed 8
    // s, while the time-out case should end after about 300 ms.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 8s) << "a refusal must not wait for the time-out";
    EXPECT_EQ(connection.m_dwLastErrorCode, failure.expectedCode);
    EXPECT_EQ(connection.GetLastErrorText(), failure.expectedText) << ReadWhole(m_home.Root() / "failure.log");
    // The server is a local and is destroyed before TearDown() runs, so a held handler is let go
    // here and need not sit out its 5 s.
    m_release.Release();
}

// The texts follow the cause. Only the unknown authority adds the words about client
// authentication; the other cases share the general sentence and differ in their number alone.
const SFailureCase kFailures[] = {
    {"ConnectionRefused", nullptr, false, wininet::ERROR_INTERNET_CANNOT_CONNECT, L"Cannot perform http request"},
    {"SlowAnswerTimesOut",
        [](CLatch& release) {
            auto server = CLoopbackServer::Http();
            (*server)->Get(".*", [&release](const httplib::Request&, httplib::Response& response) {
                // Far longer than the 300 ms the client waits, so the answer is certain to be
                // late, yet bounded in case the latch is not released.
                release.WaitFor(5s);
                response.set_content("late", "text/plain");
            });
            return server;
        },
        false, wininet::ERROR_INTERNET_TIMEOUT, L"Cannot perform http request"},
    {"UnknownAuthorityRefused",
        [](CLatch&) { return TlsServerWith(vel::test::TestCertificates::Shared().UnknownCa()); }, true,
        wininet::ERROR_INTERNET_INVALID_CA,
        L"Cannot perform http request, client authentication needed, invalid client certificate is used"},
    {"HostNameMismatchRefused",
        [](CLatch&) { return TlsServerWith(vel::test::TestCertificates::Shared().WrongHost()); }, true,
        wininet::ERROR_INTERNET_SEC_CERT_CN_INVALID, L"Cannot perform http request"},
    {"ExpiredCertificateRefused",
        [](CLatch&) { return TlsServerWith(vel::test::TestCertificates::Shared().Expired()); }, true,
        wininet::ERROR_INTERNET_SEC_CERT_DATE_INVALID, L"Cannot perform http request"},
};

INSTANTIATE_TEST_SUITE_P(
    Transport, SslConnectionFailures, ::testing::ValuesIn(kFailures), [](const auto& info) { return info.param.name; });

TEST_F(SslConnectionTest, ASecondSendWithoutClosingTheRequestIsRefused)
{
    auto server = StartServer(false);
    (*server)->Get("/one",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("first", "text/plain"); });
    server->Start();

    CSslConnection connection;
    Aim(connection, *server, false);
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/one", answer));
    // The answer has been read but the request is still open, so this send is refused. The error
    // code stays 0 because nothing went wrong on the network.
    EXPECT_FALSE(connection.SendHttpRequest(L"GET", L""));
    EXPECT_EQ(connection.GetLastErrorText(), L"Request already open");
    EXPECT_EQ(connection.m_dwLastErrorCode, 0u);
    // Reading a second time gives the same text again, which shows that the refused send did not
    // disturb the stored answer.
    connection.ReadResponse(answer);
    EXPECT_EQ(answer, L"first") << "the open request must stay as it was";

    // Closing just the request is enough here: the next send needs neither a new Connect() nor a
    // new path and fetches /one again.
    connection.CloseRequest();
    ASSERT_TRUE(connection.SendHttpRequest(L"GET", L""));
    connection.ReadResponse(answer);
    EXPECT_EQ(answer, L"first");
}

TEST_F(SslConnectionTest, RefusesAHostThatWouldChangeTheUrl)
{
    CSslConnection connection;
    // An empty name gives no host at all, a slash would push part of the name into the path, and
    // an `@` would turn the front part into user information. Connect() must refuse them without
    // opening a session, so no server is needed.
    for (const wchar_t* host : {L"", L"evil.example/path", L"user@host", L"host name"}) {
        connection.m_strServerName = host;
        EXPECT_FALSE(connection.Connect()) << "host: " << WideToUtf8(host);
        EXPECT_EQ(connection.GetLastErrorText(), L"Cannot connect to internet");
        EXPECT_FALSE(connection.IsSessionOpen());
    }
}

TEST_F(SslConnectionTest, LogsEveryStepOnlyWhenLoggingIsOnAndKeepsSecretsOut)
{
    auto server = StartServer(false);
    (*server)->Get("/q",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("answer", "text/html"); });
    server->Start();

    CSslConnection silent;
    Aim(silent, *server, false);
    // No log file was set on this connection, so WriteLog() has nothing to do and reports success.
    EXPECT_TRUE(silent.WriteLog(L"nothing"));

    CSslConnection connection;
    Aim(connection, *server, false);
    const auto logFile = m_home.Root() / "logging" / "vr_SSLCon.log";
    connection.SetLogFile(logFile.wstring(), true);
    // With logging on, a missing folder makes WriteLog() return false. The requests below are
    // logged only because the test then creates the folder itself.
    EXPECT_FALSE(connection.WriteLog(L"no folder yet")) << "the log's folder is never created";
    std::filesystem::create_directories(logFile.parent_path());

    // The user name may appear in the log and the password may not; both are checked below.
    connection.m_strUserName = L"agent7";
    connection.m_strPassword = L"pa55word";
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/q?SID=s3cr3tsession&job=list", answer));
    const std::string log = ReadWhole(logFile);
    // Only the value of SID is masked. The parameter name and the rest of the query stay readable.
    EXPECT_NE(log.find("/q?SID=***&job=list"), std::string::npos) << log;
    EXPECT_NE(log.find("SendHttpRequest USER+PW => agent7"), std::string::npos);
    // All counters are 0 because the server answered the first send without any challenge.
    EXPECT_NE(log.find("tries: 0 | ProxyTried: 0 | Auth: 0"), std::string::npos);
    EXPECT_EQ(log.find("s3cr3tsession"), std::string::npos);
    EXPECT_EQ(log.find("pa55word"), std::string::npos);
}

// ---- proxy authentication ----------------------------------------------------------------

class SslConnectionProxyTest : public SslConnectionTest
{
protected:
    // Leaves out Aim() because there is no target server, only the proxy. Connections used here
    // therefore keep their default receive time-out.
    bool RequestThroughProxy(CSslConnection& connection, nettest::CProxyStandIn& proxy, std::wstring& answer)
    {
        connection.SetSecure(false);
        connection.m_strServerName = L"127.0.0.1";
        connection.m_nPort = 9;  // never reached: the stand-in answers for every target
        connection.m_strProxy = Utf8ToWide(proxy.Url());
        return Request(connection, L"/through", answer);
    }
};

TEST_F(SslConnectionProxyTest, AnswersTheFirstChallengeWithTheProxyFile)
{
    // The section line, the spaces around the user name and the tab before the password must not
    // end up in the values: `  ops ` has to be read as `ops`.
    WriteProxyIni("[proxy]\nproxy_user:  ops \nproxy_pw:\thunter2\n");
    nettest::CProxyStandIn proxy("ops", "hunter2");
    // These credentials would be refused by the proxy. The request can succeed only with those of
    // the file, and Asked() confirms that no prompt came up.
    nettest::CScriptedProxyPrompt prompt(true, L"never", L"used");

    CSslConnection connection;  // reads proxy.ini of the current folder
    EXPECT_EQ(connection.m_strProxyUserName, L"ops");
    std::wstring answer;
    ASSERT_TRUE(RequestThroughProxy(connection, proxy, answer)) << connection.GetLastErrorText();
    EXPECT_EQ(answer, L"via proxy http://127.0.0.1:9/through");
    EXPECT_EQ(prompt.Asked(), 0);
    EXPECT_GE(proxy.Challenges(), 1);
}

TEST_F(SslConnectionProxyTest, AsksTheAgentWhenTheFileIsRefusedAndKeepsTheAnswerInMemory)
{
    WriteProxyIni("proxy_user:ops\nproxy_pw:outdated\n");
    nettest::CProxyStandIn proxy("ops", "hunter2");
    // The prompt supplies the right password, so one question is enough after the file's outdated
    // one has been refused.
    nettest::CScriptedProxyPrompt prompt(true, L"ops", L"hunter2");

    CSslConnection connection;
    std::wstring answer;
    ASSERT_TRUE(RequestThroughProxy(connection, proxy, answer)) << connection.GetLastErrorText();
    EXPECT_EQ(prompt.Asked(), 1);
    EXPECT_EQ(connection.m_strProxyPassword, L"hunter2");
    EXPECT_NE(ReadWhole(m_workFolder / "proxy.ini").find("outdated"), std::string::npos) << "the file is never written";
}

TEST_F(SslConnectionProxyTest, GivesUpWhenTheAgentCancels)
{
    WriteProxyIni("proxy_user:ops\nproxy_pw:outdated\n");
    nettest::CProxyStandIn proxy("ops", "hunter2");
    // The first argument is the agent's decision, here to cancel. The loop must then end after a
    // single question, with no send accepted by the proxy.
    nettest::CScriptedProxyPrompt prompt(false, L"", L"");

    CSslConnection connection;
    std::wstring answer;
    EXPECT_FALSE(RequestThroughProxy(connection, proxy, answer));
    EXPECT_EQ(prompt.Asked(), 1);
    EXPECT_EQ(proxy.Accepted(), 0);
}

TEST_F(SslConnectionProxyTest, StopsAfterTwentySendsWhileTheAgentKeepsRetrying)
{
    // No proxy.ini is written for this test, so the first send goes out with empty credentials.
    nettest::CProxyStandIn proxy("ops", "hunter2");
    nettest::CScriptedProxyPrompt prompt(true, L"ops", L"wrong");

    CSslConnection connection;
    // An arbitrary value that is not 0, so that the check below proves the send resets the code
    // and did not just find it at 0.
    connection.m_dwLastErrorCode = 77;
    std::wstring answer;
    EXPECT_FALSE(RequestThroughProxy(connection, proxy, answer));
    EXPECT_EQ(connection.m_dwLastErrorCode, 0u);
    EXPECT_EQ(prompt.Asked(), 19) << "send 1 uses the file's (empty) credentials, sends 2 to 20 ask";
}

// ---- client certificates -----------------------------------------------------------------

class SslConnectionClientCertificateTest : public SslConnectionTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first: it sets up the folders and the current folder that its
        // TearDown() later undoes.
        SslConnectionTest::SetUp();
        m_storeRoot = m_home.Root() / "certificates";
        // The second argument is the unit that the tests look for in the certificate's issuer.
        m_certificates = std::make_unique<nettest::CClientCertificates>(m_home.Root() / "client-ca", "Velmora Clients");
        const auto& server = vel::test::TestCertificates::Shared().Server();
        // The third argument makes the server ask for a client certificate from this authority, so
        // a handshake without one cannot succeed.
        m_server = CLoopbackServer::Https(server.certFile, server.keyFile, m_certificates->CaFile());
        (*m_server)->Get(".*", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("client known", "text/plain");
        });
        m_server->Start();
    }

    // A store is a folder of that name below the certificate folder. Call it once per store in a
    // test, since copy_file() throws when the target already exists.
    void PutCertificateIntoStore(const char* store)
    {
        std::filesystem::create_directories(m_storeRoot / store);
        std::filesystem::copy_file(m_certificates->ClientFile(), m_storeRoot / store / "agency.pem");
    }

    // Hands out the fixture's one connection, aimed anew, so anything else a test set on it, such
    // as the store index, carries over to the next call.
    CSslConnection& Connection(const wchar_t* unit)
    {
        Aim(m_connection, *m_server, true);
        m_connection.m_strCertificateFolder = m_storeRoot.wstring();
        m_connection.m_strCertOrganisationalUnit = unit;
        return m_connection;
    }

    std::filesystem::path m_storeRoot;
    std::unique_ptr<nettest::CClientCertificates> m_certificates;
    std::unique_ptr<CLoopbackServer> m_server;
    // Declared last and so destroyed first, before the server it talks to.
    CSslConnection m_connection;
};

TEST_F(SslConnectionClientCertificateTest, OffersTheCertificateWhoseIssuerHasTheConfiguredUnit)
{
    PutCertificateIntoStore("MY");
    CSslConnection& connection = Connection(L"Velmora Clients");
    std::wstring answer;
    ASSERT_TRUE(Request(connection, L"/", answer)) << WideToUtf8(connection.GetLastErrorText());
    EXPECT_EQ(answer, L"client known");
}

TEST_F(SslConnectionClientCertificateTest, ReportsAMissingCertificate)
{
    PutCertificateIntoStore("MY");
    const std::wstring missing =
        L"Cannot perform http request, client authentication needed but couldnt detect required client certificate";
    // Three near misses: a unit in the wrong case, a unit that is only the beginning of the right
    // one, and the right unit looked up in another store than MY. The unit must match whole and by
    // case.
    struct SCase
    {
        const wchar_t* unit;
        int storeIndex;
    } cases[] = {{L"velmora clients", 0}, {L"Velmora", 0}, {L"Velmora Clients", 1}};
    for (const SCase& testCase : cases) {
        // The same connection serves all passes without being closed, so a failed send must leave
        // it ready for the next one. Otherwise the second pass would report an open request
        // instead of the missing certificate.
        CSslConnection& connection = Connection(testCase.unit);
        connection.m_nStoreIndex = testCase.storeIndex;
        std::wstring answer;
        EXPECT_FALSE(Request(connection, L"/", answer)) << WideToUtf8(testCase.unit);
        EXPECT_EQ(connection.GetLastErrorText(), missing);
        EXPECT_EQ(connection.m_dwLastErrorCode, wininet::ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED);
    }
}

// ---- answer decoding ---------------------------------------------------------------------

struct SDecodingCase
{
    const char* name;
    const char* contentType;  // null: the answer has none
    // A std::string and not a `const char*`, so that a body can contain zero bytes.
    std::string body;
    std::wstring expected;
};

class SslConnectionDecoding : public SslConnectionTest, public ::testing::WithParamInterface<SDecodingCase>
{ };

// Passes every block on as it is: the text of a reader that rewrites nothing.
class CUnchangedText final : public IWideTextFilter
{
public:
    // Appends to `out` without clearing it, so the text of successive blocks adds up to the whole
    // answer.
    std::size_t Filter(const wchar_t* chars, std::size_t count, bool, std::wstring& out) override
    {
        out.append(chars, count);
        return count;
    }
};

// Runs each body through both ways of reading and expects the same text. The answer is written out
// byte by byte so that the test alone decides on the Content-Type line, including leaving it out.
TEST_P(SslConnectionDecoding, DecodesByTheCharsetOfTheAnswer)
{
    const SDecodingCase& decoding = GetParam();
    const std::string contentTypeLine =
        decoding.contentType ? std::string("Content-Type: ") + decoding.contentType + "\r\n" : "";
    // The length comes from the string's size, so zero bytes inside or at the end of a body are
    // counted and sent.
    const std::string answerBytes = "HTTP/1.1 200 OK\r\n" + contentTypeLine +
        "Content-Length: " + std::to_string(decoding.body.size()) + "\r\nConnection: close\r\n\r\n" + decoding.body;
    // Read whole, and decoded while it arrives (the request service's way, whose transfer then
    // keeps no copy of the bytes): the same text.
    for (const bool whileArriving : {false, true}) {
        // Server and connection are new in each pass, so nothing decoded in the first can help the
        // second.
        nettest::CRawAnswerServer server(answerBytes);
        CSslConnection connection;
        connection.SetSecure(false);
        connection.m_strServerName = L"127.0.0.1";
        connection.m_nPort = server.Port();
        CUnchangedText unchanged;
        connection.SetRequestPath(L"/text");
        ASSERT_TRUE(connection.Connect());
        // Decoding on arrival has to be announced before the send, because the transfer happens
        // inside it. The same filter is then passed to ReadFilteredResponse() to collect the text.
        if (whileArriving)
            connection.DecodeNextAnswerWhileReceiving(unchanged);
        ASSERT_TRUE(connection.SendHttpRequest(L"GET", L""));
        std::wstring answer;
        if (whileArriving)
            connection.ReadFilteredResponse(answer, unchanged);
        else
            connection.ReadResponse(answer);
        EXPECT_EQ(answer, decoding.expected) << (whileArriving ? "while arriving" : "whole");
    }
}

// Although decoding on arrival was requested, the page of a 500 answer must still be complete and
// decoded by its charset, so that the caller can show it.
TEST_F(SslConnectionTest, AnErrorPageIsReadWholeThoughTheAnswerWasToBeDecodedWhileArriving)
{
    auto server = StartServer(false);
    (*server)->Get("/broken", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("<html>Gr\xC3\xBC\xC3\x9F"
                             "e</html>",
            "text/html; charset=utf-8");
    });
    server->Start();
    CSslConnection connection;
    Aim(connection, *server, false);
    CUnchangedText unchanged;
    connection.SetRequestPath(L"/broken");
    ASSERT_TRUE(connection.Connect());
    connection.DecodeNextAnswerWhileReceiving(unchanged);
    ASSERT_TRUE(connection.SendHttpRequest(L"GET", L""));
    std::wstring answer;
    connection.ReadFilteredResponse(answer, unchanged);
    EXPECT_EQ(connection.GetStatusCode(), 500);
    EXPECT_EQ(answer, L"<html>Grüße</html>");
}

// Only the charset `utf-8`, in any case, selects UTF-8; otherwise each byte is read as
// Windows-1252, so under `utf8` the bytes C3 BC become two characters. In broken UTF-8, E9
// announces two more bytes but 61 is none, which gives one U+FFFD and keeps the `a`. A lone 80
// becomes U+0080, and an unfinished E2 82 at the end is dropped. Zero bytes vanish in the
// Windows-1252 cases. Bodies with zero bytes give their length, such as 4 for `a\0bc`, because
// construction from a plain literal would stop at the first zero.
const SDecodingCase kDecodings[] = {
    {"MixedCaseCharset", "Text/HTML; Charset=UTF-8", "Z\xC3\xBCrich", L"Zürich"},
    {"CharsetWithoutHyphenIsAnsi", "text/html; charset=utf8", "Z\xC3\xBC", L"Z\u00C3\u00BC"},
    {"FourByteSequence", "text/plain; charset=utf-8", "\xF0\x9F\x98\x80", L"\U0001F600"},
    {"BrokenSequence", "text/plain; charset=utf-8", "\xE9\x61", L"\uFFFDa"},
    {"StrayContinuationByte", "text/plain; charset=utf-8", "\x80", L"\u0080"},
    {"UnfinishedAtTheEnd", "text/plain; charset=utf-8", "ab\xE2\x82", L"ab"},
    {"ByteOrderMarkStays", "text/plain; charset=utf-8", "\xEF\xBB\xBFx", L"\uFEFFx"},
    {"AnsiEuroSign", "text/html", "\x80 5", L"\u20AC 5"},
    {"NoContentTypeIsAnsi", nullptr, "\xE4", L"ä"},
    {"ZeroByteLosesNothingElse", "text/html", std::string("a\0bc", 4), L"abc"},
    // Longer answers, where plain ASCII is taken eight bytes at a time and every other byte
    // is decoded by the rules above, wherever it falls.
    {"LongMixedUtf8", "text/plain; charset=utf-8",
        "Strandhotel M\xC3\xBCritz, Fr\xC3\xBChst\xC3\xBC"
        "ck \xF0\x9F\x98\x80 und \xE2\x82\xAC 899,00",
        L"Strandhotel Müritz, Frühstück \U0001F600 und \u20AC 899,00"},
    {"LongBrokenSequences", "text/plain; charset=utf-8",
        "Hotel Zur Post \xE9"
        "abcdefghij \x80\x80 klmnopqrst \xE2\x82",
        L"Hotel Zur Post \uFFFDabcdefghij \u0080\u0080 klmnopqrst "},
    {"LongAnsiWithZeroBytes", "text/html",
        std::string("Stra\xDF"
                    "e 12345678\0\0 Z\xFCrich \x80 abcdefgh\0",
            36),
        L"Straße 12345678 Zürich € abcdefgh"},
};

INSTANTIATE_TEST_SUITE_P(
    Answers, SslConnectionDecoding, ::testing::ValuesIn(kDecodings), [](const auto& info) { return info.param.name; });

}  // namespace
