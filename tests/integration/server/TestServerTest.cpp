/*
 * Exercises the test server with real HTTP clients, both as a separate program and as an object
 * inside the test process. Most tests follow one path: set options, start the server, take a
 * client for its address, send requests and judge the status, body or transport error. Where both
 * forms must behave alike, a parameterized test runs the same body against each. Servers are
 * started before a client is made for them, and folders they read or write are declared before
 * them, so that they are deleted after them.
 */
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/ChildProcess.h"
#include "support/TestCertificates.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "server/RequestLog.h"
#include "server/TestServer.h"

namespace {

using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::TestCertificates;
using vel::test::TestServerProcess;

const TestCertificates& Certificates()
{
    return TestCertificates::Shared();
}

// Over HTTPS the client trusts the test CA only and checks the host name.
std::unique_ptr<httplib::Client> ClientFor(const CTestServer& server)
{
    auto client = std::make_unique<httplib::Client>(server.BaseUrl());
    if (server.IsHttps()) {
        client->set_ca_cert_path(Certificates().CaFile());
        client->enable_server_certificate_verification(true);
    }
    // Long enough for the 400 ms delay fault to be answered, and a bound on how long a client can
    // hang when a server does not answer.
    client->set_read_timeout(10s);
    return client;
}

// The two files are passed on without checking that they belong together, so a mismatched pair
// gets as far as Start().
CTestServer::SOptions HttpsOptions(const TestCertificates::SPair& pair)
{
    CTestServer::SOptions options;
    options.certFile = pair.certFile;
    options.keyFile = pair.keyFile;
    return options;
}

// Owns a folder for one scope and deletes it with all its content at the end. Declare it before
// the server that uses it.
class CTemporaryFolder
{
public:
    CTemporaryFolder()
    {
        // mkdtemp replaces the six X in place, which is why the pattern is a modifiable string and
        // ends in them.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-server-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data());
    }
    ~CTemporaryFolder() { std::filesystem::remove_all(m_path); }
    const std::filesystem::path& Path() const { return m_path; }
    void Write(const std::string& relative, const std::string& content) const
    {
        // Callers name files in folders that do not exist yet, such as www/vr-scripts/dummy.html,
        // so the helper has to create them.
        vel::test::WriteFileBytes(m_path / relative, content);
    }

private:
    std::filesystem::path m_path;
};

}  // namespace

// --- the program -------------------------------------------------------------

TEST(TestServerProgram, StartsOnAFreePortOverHttp)
{
    TestServerProcess process;
    process.Start();

    EXPECT_GT(process.Port(), 0);
    const auto result = process.NewClient()->Get(CTestServer::kHealthPath);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "ok\n");
}

TEST(TestServerProgram, ServesHttpsThatOnlyAClientTrustingTheTestCaAccepts)
{
    // The certificate and key are for the program; the CA file lets the client from NewClient()
    // accept them.
    TestServerProcess process({.certFile = Certificates().Server().certFile,
        .keyFile = Certificates().Server().keyFile,
        .caFile = Certificates().CaFile()});
    process.Start();

    const auto trusting = process.NewClient()->Get(CTestServer::kHealthPath);
    ASSERT_TRUE(trusting) << httplib::to_string(trusting.error());
    EXPECT_EQ(trusting->body, "ok\n");

    // This client is given no CA file and falls back on the default trust store, which does not
    // hold the test CA.
    httplib::Client systemStoreOnly(process.BaseUrl());
    systemStoreOnly.enable_server_certificate_verification(true);
    const auto refused = systemStoreOnly.Get(CTestServer::kHealthPath);
    ASSERT_FALSE(refused);
    // The exact error tells a rejected certificate from a server that simply could not be reached.
    EXPECT_EQ(refused.error(), httplib::Error::SSLServerVerification);
}

TEST(TestServerProgram, LogsOneLinePerRequestWithSecretsMasked)
{
    CTemporaryFolder folder;
    const auto logFile = folder.Path() / "requests.log";
    TestServerProcess process({.control = false, .logFile = logFile.string()});
    process.Start();
    const auto client = process.NewClient();
    // One connection: each line is written once its answer is out, so requests on connections
    // of their own could log in either order.
    client->set_keep_alive(true);

    client->Get("/__health?password=geheim1&user=anna&SID=abc123sid&SIDkey%5B0%5D=SID_MESSE");
    client->Post("/vr-scripts/api/littlejobs.php", "job=addSCOFFER&Passwort=geheim2&angebote=x",
        "application/x-www-form-urlencoded");
    // The program has to end before the log is read; only then are both lines sure to be in the
    // file.
    ASSERT_EQ(process.Stop(), 0);

    const auto lines = vel::test::ReadFileLines(logFile);
    ASSERT_EQ(lines.size(), 2u);
    // Values are masked by field name while the rest stays as sent: SIDkey%5B0%5D keeps its coding
    // and its value. The 3 bytes are the body "ok\n". The duration varies, so only its unit is
    // looked for.
    EXPECT_NE(lines[0].find("GET /__health?password=***&user=anna&SID=***&SIDkey%5B0%5D=SID_MESSE -> 200 3 bytes"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(" ms"), std::string::npos) << lines[0];
    // Form fields are masked like query fields, and a request that ends in 404 is logged as well.
    EXPECT_NE(lines[1].find("POST /vr-scripts/api/littlejobs.php form{job=addSCOFFER&Passwort=***&angebote=x} -> 404"),
        std::string::npos)
        << lines[1];
    for (const auto& line : lines) {
        for (const char* secret : {"geheim1", "geheim2", "abc123sid"}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

struct SCommandLineCase
{
    std::vector<std::string> arguments;
    int exitCode;
    bool printsUsage;  // on stdout; a refusal goes to stderr
};

TEST(TestServerProgram, HelpPrintsTheUsageAndRefusalsExitWithTwo)
{
    // Help wins even after other valid arguments. The refusals cover an option without its value,
    // a port above 65535, an unknown option and a certificate without a key.
    const std::vector<SCommandLineCase> cases{
        {{"--help"}, 0, true},
        {{"-h"}, 0, true},
        {{"--port", "0", "--help"}, 0, true},
        {{"--port"}, 2, false},
        {{"--port", "70000"}, 2, false},
        {{"--verbose", "1"}, 2, false},
        {{"--cert", "server.pem"}, 2, false},
        {{"--state"}, 2, false},
        {{"--stand-ins"}, 2, false},
    };
    for (const auto& [arguments, exitCode, printsUsage] : cases) {
        const std::string shown = testing::PrintToString(arguments);
        ChildProcess program(TestServerProcess::ProgramPath(), {.arguments = arguments, .captureStdout = true});
        // Output is read to its end before waiting for the exit; a program blocked on a full pipe
        // would never get there.
        const std::string output = program.ReadStdoutToEnd(10s);
        EXPECT_EQ(program.Wait(10s), exitCode) << shown;
        if (!printsUsage) {
            EXPECT_EQ(output, "") << shown;
            continue;
        }
        // Each part is searched on its own, so the usage text may be reordered or laid out anew,
        // but an option or fault kind must not vanish from it.
        for (const char* part : {"Usage: velmora-testserver", "--control", "--compress", "POST /__control/fault",
                 "DELETE /__control/fault", "path=", "kind=", "delay", "status500", "truncated", "garbage", "reset",
                 "count=", "delay_ms=", "content_type=", "--state DIR", "--stand-ins DIR", "standin-sabre.log",
                 "standin-jackplus.log"}) {
            EXPECT_NE(output.find(part), std::string::npos) << shown << " lacks " << part;
        }
    }
}

// Two megabytes of JSON, as large reference answers come.
std::string LargeJson()
{
    std::string json = "[";
    for (int i = 0; json.size() < 2'000'000; ++i)
        json += "{\"code\":\"OP" + std::to_string(i) + "\",\"name\":\"Reiseveranstalter " + std::to_string(i) + "\"},";
    // Every pass ends in a comma, so the last character can be overwritten to close the array:
    // "...},{...}," becomes "...},{...}]".
    json.back() = ']';
    return json;
}

struct SCompressionCase
{
    const char* name;
    bool program;  // the program, else the server in-process
    bool compression;
    const char* acceptEncoding;
    const char* expectedEncoding;  // "" = sent as it is
};

class TestServerCompression : public testing::TestWithParam<SCompressionCase>
{ };

TEST_P(TestServerCompression, CompressesOnlyWhenTheTestAsksForIt)
{
    const SCompressionCase& compressionCase = GetParam();
    // The program needs its own fixtures to start.
    CTemporaryFolder data;
    std::filesystem::copy(CTestServer::DefaultDataDir(), data.Path(), std::filesystem::copy_options::recursive);
    const std::string json = LargeJson();
    data.Write("www/reference/operators.json", json);
    // Either process or server is filled, never both. The client is declared last and therefore
    // goes first, while its server still exists.
    std::unique_ptr<TestServerProcess> process;
    std::unique_ptr<CTestServer> server;
    std::unique_ptr<httplib::Client> client;
    if (compressionCase.program) {
        process = std::make_unique<TestServerProcess>(TestServerProcess::SOptions{.dataDir = data.Path().string(),
            .extraArguments =
                compressionCase.compression ? std::vector<std::string>{"--compress"} : std::vector<std::string>{}});
        process->Start();
        client = process->NewClient();
    } else {
        CTestServer::SOptions options;
        options.dataDir = data.Path();
        options.compression = compressionCase.compression;
        server = std::make_unique<CTestServer>(options);
        server->Start();
        client = ClientFor(*server);
    }
    // Otherwise the client would unpack the body itself and the size check below would measure the
    // unpacked text.
    client->set_decompress(false);

    const auto result = client->Get("/reference/operators.json", {{"Accept-Encoding", compressionCase.acceptEncoding}});

    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    // A missing header reads as an empty string, which is how the cases describe an answer sent as
    // it is.
    EXPECT_EQ(result->get_header_value("Content-Encoding"), compressionCase.expectedEncoding);
    if (std::string(compressionCase.expectedEncoding).empty()) {
        // Comparing inside EXPECT_TRUE keeps two megabytes of JSON out of the failure message.
        EXPECT_TRUE(result->body == json) << "body of " << result->body.size() << " bytes";
    } else {
        // The entries differ only in their numbers, so gzip must get the 2,000,000 bytes below
        // about 500,000.
        EXPECT_LT(result->body.size(), json.size() / 4);
    }
}

// Accepting gzip is not enough without the option, and the option is not enough when the client
// accepts only identity. The names become part of the test names, where gtest takes only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Servers, TestServerCompression,
    testing::Values(SCompressionCase{"ProgramGzipByDefault", true, false, "gzip", ""},
        SCompressionCase{"ProgramAnyByDefault", true, false, "gzip, deflate, br", ""},
        SCompressionCase{"ProgramGzipAskedFor", true, true, "gzip", "gzip"},
        SCompressionCase{"InProcessGzipByDefault", false, false, "gzip", ""},
        SCompressionCase{"InProcessGzipAskedFor", false, true, "gzip", "gzip"},
        SCompressionCase{"InProcessNoneAccepted", false, true, "identity", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class TestServerStopSignal : public testing::TestWithParam<int>
{ };

TEST_P(TestServerStopSignal, StopsCleanlyWhileAClientHoldsAConnection)
{
    TestServerProcess process;
    process.Start();
    const auto client = process.NewClient();
    // The connection stays open after the answer, so the shutdown has to cope with an idle client
    // instead of waiting for it to leave.
    client->set_keep_alive(true);
    ASSERT_TRUE(client->Get(CTestServer::kHealthPath));
    // Taken while the program still runs, for the check after its end.
    const std::string baseUrl = process.BaseUrl();

    const auto start = std::chrono::steady_clock::now();
    kill(process.Pid(), GetParam());
    const int exitCode = process.Stop(10s);

    // Exit code 0 shows that the signal was handled and led to an orderly end, not to the process
    // being killed by it.
    EXPECT_EQ(exitCode, 0);
    // Well below the 10 s that Stop() is given, so a shutdown that merely runs into that limit
    // fails.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    // A new client is used so that the old open connection plays no part.
    EXPECT_FALSE(httplib::Client(baseUrl).Get(CTestServer::kHealthPath));
}

INSTANTIATE_TEST_SUITE_P(Signals, TestServerStopSignal, testing::Values(SIGTERM, SIGINT),
    [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

// --- faults ------------------------------------------------------------------

namespace {

// The same switch reached three ways: the program over its control path, and
// the in-process server over plain HTTP (its client's socket lives in the same
// process) and over HTTPS (faults must work beneath TLS).
enum class ETransport
{
    ProgramHttp,
    InProcessHttp,
    InProcessHttps
};

// Lets one test body drive either form of the server. The constructor starts exactly one of the
// two and leaves the other pointer null; every method picks its target by testing m_process.
class CFaultTarget
{
public:
    explicit CFaultTarget(ETransport transport)
    {
        if (transport == ETransport::ProgramHttp) {
            m_process = std::make_unique<TestServerProcess>();
            m_process->Start();
        } else {
            m_server = std::make_unique<CTestServer>(transport == ETransport::InProcessHttps
                    ? HttpsOptions(Certificates().Server())
                    : CTestServer::SOptions{});
            m_server->Start();
        }
    }
    std::unique_ptr<httplib::Client> NewClient() const
    {
        return m_process ? m_process->NewClient() : ClientFor(*m_server);
    }
    void SetFault(const std::string& path, const SFault& fault) const
    {
        m_process ? m_process->SetFault(path, fault) : m_server->SetFault(path, fault);
    }
    void ClearFault(const std::string& path) const
    {
        m_process ? m_process->ClearFault(path) : m_server->ClearFault(path);
    }
    void ClearFaults() const { m_process ? m_process->ClearFaults() : m_server->ClearFaults(); }

private:
    std::unique_ptr<TestServerProcess> m_process;
    std::unique_ptr<CTestServer> m_server;
};

// Pairs a fault with the check of what a client sees while it is set.
struct SFaultCase
{
    const char* name;
    EFaultKind kind;
    std::function<void(const httplib::Result&)> expectSpoiled;
};

// A cut body or a reset connection leaves the client with an error and no response at all, so
// there is no status to compare. The message tests the result again because it is only built when
// a response did arrive.
void ExpectTransportError(const httplib::Result& result)
{
    EXPECT_FALSE(result) << "got status " << (result ? result->status : 0);
}

const SFaultCase kFaultCases[] = {
    {"Status500", EFaultKind::Status500,
        [](const httplib::Result& result) {
            ASSERT_TRUE(result);
            EXPECT_EQ(result->status, 500);
        }},
    {"Truncated", EFaultKind::TruncatedBody, ExpectTransportError},
    {"Garbage", EFaultKind::GarbageBody,
        [](const httplib::Result& result) {
            ASSERT_TRUE(result);
            // Garbage spoils the body alone: the status stays 200 and the content type is the one
            // the test put into the fault.
            EXPECT_EQ(result->status, 200);
            EXPECT_GE(result->body.size(), 256u);
            EXPECT_EQ(result->get_header_value("Content-Type"), "application/json");
        }},
    {"Reset", EFaultKind::ConnectionReset, ExpectTransportError},
};

const ETransport kTransports[] = {ETransport::ProgramHttp, ETransport::InProcessHttp, ETransport::InProcessHttps};

std::string TransportName(ETransport transport)
{
    switch (transport) {
    case ETransport::ProgramHttp:
        return "ProgramHttp";
    case ETransport::InProcessHttp:
        return "InProcessHttp";
    case ETransport::InProcessHttps:
        return "InProcessHttps";
    }
    // Reached only by a value outside the enumeration; the switch covers every named one.
    return "unknown";
}

// ASSERT_TRUE leaves only this helper, so the calling test goes on after a failure here.
void ExpectHealthy(httplib::Client& client)
{
    const auto result = client.Get(CTestServer::kHealthPath);
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "ok\n");
}

}  // namespace

// Combines 4 fault kinds with 3 transports into 12 tests. The delay is not among them because its
// answer arrives intact.
class TestServerFault : public testing::TestWithParam<std::tuple<SFaultCase, ETransport>>
{ };

TEST_P(TestServerFault, SpoilsTheAnswerUntilCleared)
{
    const auto& [faultCase, transport] = GetParam();
    CFaultTarget target(transport);
    const auto client = target.NewClient();
    // No count is given, so the fault must last until it is cleared; the two requests below check
    // that it is not used up by the first.
    SFault fault{.kind = faultCase.kind, .contentType = "application/json"};
    target.SetFault(CTestServer::kHealthPath, fault);

    faultCase.expectSpoiled(client->Get(CTestServer::kHealthPath));
    faultCase.expectSpoiled(client->Get(CTestServer::kHealthPath));

    target.ClearFault(CTestServer::kHealthPath);
    // The same client must recover, even after a reset has cost it its connection.
    ExpectHealthy(*client);
}

// Gives names such as Truncated_InProcessHttps.
INSTANTIATE_TEST_SUITE_P(Kinds, TestServerFault,
    testing::Combine(testing::ValuesIn(kFaultCases), testing::ValuesIn(kTransports)), [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + TransportName(std::get<1>(info.param));
    });

class TestServerFaultSwitch : public testing::TestWithParam<ETransport>
{ };

TEST_P(TestServerFaultSwitch, DelaysTheAnswer)
{
    CFaultTarget target(GetParam());
    const auto client = target.NewClient();
    target.SetFault(CTestServer::kHealthPath, {.kind = EFaultKind::Delay, .delay = 400ms});

    const auto start = std::chrono::steady_clock::now();
    ExpectHealthy(*client);
    // The bound lies 50 ms below the delay to leave room for timing differences. ExpectHealthy has
    // already shown that the late answer is complete.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 350ms);
}

TEST_P(TestServerFaultSwitch, SpoilsOnlyTheNextNRequests)
{
    CFaultTarget target(GetParam());
    const auto client = target.NewClient();
    // With a count of 2 the fault ends by itself: two answers of 500, then a healthy one without
    // any clearing.
    target.SetFault(CTestServer::kHealthPath, {.kind = EFaultKind::Status500, .count = 2});

    EXPECT_EQ(client->Get(CTestServer::kHealthPath)->status, 500);
    EXPECT_EQ(client->Get(CTestServer::kHealthPath)->status, 500);
    ExpectHealthy(*client);
}

TEST_P(TestServerFaultSwitch, AnyPathFaultLeavesOwnPathFaultsAndClearingWorking)
{
    CFaultTarget target(GetParam());
    const auto client = target.NewClient();
    target.SetFault(CFaultSwitch::kAnyPath, {.kind = EFaultKind::Status500});
    // The fault on the path itself must win over the one for any path: health answers 200 with
    // garbage, while /elsewhere gets the 500.
    target.SetFault(CTestServer::kHealthPath, {.kind = EFaultKind::GarbageBody, .contentType = "text/plain"});

    EXPECT_EQ(client->Get("/elsewhere")->status, 500);
    const auto own = client->Get(CTestServer::kHealthPath);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 200);
    EXPECT_NE(own->body, "ok\n");

    target.ClearFaults();  // over the control path, which the "*" fault must spare
    ExpectHealthy(*client);
    // Back to 404, the normal answer for a path that nothing serves; a 500 would mean the "*"
    // fault had survived.
    EXPECT_EQ(client->Get("/elsewhere")->status, 404);
}

INSTANTIATE_TEST_SUITE_P(Transports, TestServerFaultSwitch, testing::ValuesIn(kTransports),
    [](const auto& info) { return TransportName(info.param); });

TEST(TestServerControl, RefusesAFaultItCannotUnderstand)
{
    TestServerProcess process;
    process.Start();
    const auto client = process.NewClient();
    // In turn: an unknown kind, a path without its leading slash, a delay without a duration and a
    // negative count.
    const std::vector<httplib::Params> refused{
        {{"path", "/x"}, {"kind", "explode"}},
        {{"path", "x"}, {"kind", "status500"}},
        {{"path", "/x"}, {"kind", "delay"}},
        {{"path", "/x"}, {"kind", "status500"}, {"count", "-1"}},
    };
    for (const auto& fields : refused) {
        const auto result = client->Post("/__control/fault", fields);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 400) << httplib::detail::params_to_query_str(fields);
    }
    ExpectHealthy(*client);
}

TEST(TestServerControl, ControlPathIsAbsentUnlessAskedFor)
{
    // Default options leave the control path off.
    CTestServer server;
    server.Start();
    const auto result =
        ClientFor(server)->Post("/__control/fault", "path=/__health&kind=reset", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
    // Had the post been obeyed, the reset fault would break this request.
    ExpectHealthy(*ClientFor(server));
}

TEST(TestServerInProcess, StopCutsALongDelayShort)
{
    CTestServer server;
    server.Start();
    server.SetFault(CTestServer::kHealthPath, {.kind = EFaultKind::Delay, .delay = 60s});
    // The client is created on this thread and moved into the new one, which then blocks in Get()
    // for the delay.
    std::thread waitingClient([client = ClientFor(server)] { client->Get(CTestServer::kHealthPath); });
    // Gives the request time to reach the server and enter its delay; stopping earlier would not
    // test the interruption.
    std::this_thread::sleep_for(200ms);

    const auto start = std::chrono::steady_clock::now();
    server.Stop();
    // Far below the 60 s delay, so Stop() must wake the waiting handler and not sit it out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    // The client's result is not looked at, but the thread has to be joined before its std::thread
    // object is destroyed.
    waitingClient.join();
}

// --- endpoints ---------------------------------------------------------------

TEST(TestServerInProcess, HandlersMatchExactPathsAndSeeQueryAndFormFields)
{
    CTestServer server;
    // One registration serves both GET and POST. The handler reads "job" the same way from the
    // query and from the form body.
    server.OnAny("/vr-scripts/api/littlejobs.php", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(request.method + " job=" + request.get_param_value("job"), "text/plain");
    });
    server.Start();
    const auto client = ClientFor(server);

    EXPECT_EQ(client->Get("/vr-scripts/api/littlejobs.php?job=getSCOffers&SID=1")->body, "GET job=getSCOffers");
    EXPECT_EQ(
        client->Post("/vr-scripts/api/littlejobs.php", "job=addSCOFFER&SID=1", "application/x-www-form-urlencoded")
            ->body,
        "POST job=addSCOFFER");
    // A path is a name, not a pattern: the dot matches only a dot.
    EXPECT_EQ(client->Get("/vr-scripts/api/littlejobsXphp")->status, 404);
    EXPECT_EQ(client->Get("/vr-scripts/api/littlejobs.php/more")->status, 404);
}

TEST(TestServerInProcess, ServesDataFilesButNothingOutsideTheirFolder)
{
    CTemporaryFolder data;
    data.Write("www/index.html", "<p>start</p>");
    data.Write("www/vr-scripts/dummy.html", "<p>dummy</p>");
    // Lies inside the data folder but beside www, the only part that clients may reach.
    data.Write("private.txt", "not for clients");
    CTestServer::SOptions options;
    options.dataDir = data.Path();
    CTestServer server(options);
    server.Start();
    const auto client = ClientFor(server);

    const auto index = client->Get("/");
    ASSERT_TRUE(index);
    EXPECT_EQ(index->body, "<p>start</p>");
    EXPECT_EQ(index->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(client->Get("/vr-scripts/dummy.html")->body, "<p>dummy</p>");
    // The step upwards is tried plainly, percent-coded and from within a subfolder; each must give
    // 404 and not the file.
    for (const char* outside : {"/../private.txt", "/%2e%2e/private.txt", "/vr-scripts/../../private.txt"}) {
        const auto result = client->Get(outside);
        ASSERT_TRUE(result) << outside;
        EXPECT_EQ(result->status, 404) << outside;
    }
    // Test code may read the whole data folder, so private.txt is found here. The second path
    // climbs out of that folder and gives no value.
    EXPECT_EQ(server.ReadDataFile("private.txt"), "not for clients");
    EXPECT_EQ(server.ReadDataFile("www/../../etc/passwd"), std::nullopt);
}

TEST(TestServerInProcess, RefusesToStartWithAnUnusableCertificate)
{
    // The certificate comes from one pair and the key from another. Constructing the server still
    // succeeds; the mismatch surfaces in Start().
    CTestServer server(HttpsOptions({Certificates().Server().certFile, Certificates().UnknownCa().keyFile}));
    EXPECT_THROW(server.Start(), std::runtime_error);
}

// --- test certificates -------------------------------------------------------

struct SCertificateCase
{
    const char* name;
    // A function instead of a pair, so that the certificates are asked for when the test runs and
    // not when its parameters are listed.
    TestCertificates::SPair (*pair)();
    bool accepted;
};

class TestServerCertificate : public testing::TestWithParam<SCertificateCase>
{ };

TEST_P(TestServerCertificate, IsJudgedByAVerifyingClientAsIntended)
{
    CTestServer server(HttpsOptions(GetParam().pair()));
    server.Start();

    const auto result = ClientFor(server)->Get(CTestServer::kHealthPath);

    EXPECT_EQ(static_cast<bool>(result), GetParam().accepted) << httplib::to_string(result.error());
    if (!GetParam().accepted) {
        // All refused pairs must fail at verification; a server that did not answer would also
        // give no result, but another error.
        EXPECT_EQ(result.error(), httplib::Error::SSLServerVerification);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, TestServerCertificate,
    testing::Values(SCertificateCase{"Server", [] { return Certificates().Server(); }, true},
        SCertificateCase{"WrongHost", [] { return Certificates().WrongHost(); }, false},
        SCertificateCase{"UnknownCa", [] { return Certificates().UnknownCa(); }, false},
        SCertificateCase{"Expired", [] { return Certificates().Expired(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- secret names ------------------------------------------------------------

TEST(TestServerRequestLog, TakesNamesThatLookLikeSecretsForSecrets)
{
    // Case does not matter, percent-coding is undone and an index is ignored: secret%5B0%5D counts
    // as "secret". Matching a mere beginning would be wrong, since "pass" is secret and
    // "passagiere" is not. "key" is secret too, yet SIDkey[0] stays readable, as the request log
    // test expects.
    const std::vector<std::pair<std::string, bool>> cases{
        {"password", true},
        {"PASSWORT", true},
        {"user_passwd", true},
        {"pwd", true},
        {"pass", true},
        {"SID", true},
        {"VRSID", true},
        {"bst", true},
        {"sessionid", true},
        {"session_id", true},
        {"token", true},
        {"key", true},
        {"api%5Fkey", true},
        {"secret%5B0%5D", true},
        {"user", false},
        {"agent", false},
        {"job", false},
        {"KID", false},
        {"SIDkey%5B0%5D", false},
        {"SIDvalue[0]", false},
        {"passagiere", false},
        {"", false},
    };
    for (const auto& [name, secret] : cases)
        EXPECT_EQ(CRequestLog::IsSecretName(name), secret) << name;
}
