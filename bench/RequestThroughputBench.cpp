// Requests per second against a local server: plain libcurl as the baseline, then the global
// request service (worker thread, hand-over on the UI thread, message to a window) and the
// request framework (synchronous, and batches of asynchronous workers), all against one
// loopback server. Each reports its rate
// and its ratio to the baseline ("vs_raw").

#include "app/RequestService.h"
#include "net/InternetSessionManager.h"
#include "net/SslConnection.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

constexpr const char* kPath = "/bench";
constexpr const char* kAnswer = "{\"offers\":[1,2,3],\"text\":\"Grüße aus Köln\"}";

// A plain cpp-httplib server on loopback that keeps connections open, as a real one does.
class CBenchServer
{
public:
    CBenchServer()
    {
        m_server.Get(kPath, [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kAnswer, "application/json; charset=utf-8");
        });
        m_server.set_keep_alive_max_count(100000);
        // Header and body go out as two writes; without this the second waits for a delayed ACK.
        m_server.set_tcp_nodelay(true);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    int Port() const { return m_port; }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

CBenchServer& Server()
{
    // Runs until the program ends.
    static CBenchServer* const server = new CBenchServer();
    return *server;
}

std::string Url()
{
    return Server().BaseUrl() + kPath;
}

double g_rawRate = 0;

// Times the loop itself, so that the rate counts whole requests, hand-over included.
class CRateMeter
{
public:
    explicit CRateMeter(benchmark::State& state)
        : m_state(state)
        , m_started(std::chrono::steady_clock::now())
    { }
    void Report(double requests, bool isBaseline = false)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        const double rate = seconds > 0 ? requests / seconds : 0;
        if (isBaseline)
            g_rawRate = rate;
        m_state.counters["req_per_s"] = rate;
        if (g_rawRate > 0)
            m_state.counters["vs_raw"] = rate / g_rawRate;
    }

private:
    benchmark::State& m_state;
    std::chrono::steady_clock::time_point m_started;
};

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void RawLibcurl(benchmark::State& state)
{
    const std::string url = Url();
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    CRateMeter meter(state);
    for (auto _ : state) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK)
            state.SkipWithError("raw request failed");
        benchmark::DoNotOptimize(body);
    }
    meter.Report(static_cast<double>(state.iterations()), true);
    curl_easy_cleanup(easy);
}
BENCHMARK(RawLibcurl)->UseRealTime();

void GlobalRequestService(benchmark::State& state)
{
    CMessageRouter::Global().AttachToCurrentThread();
    std::atomic<int> answers{0};
    CMessageTarget window([&answers](UINT message, WPARAM, LPARAM) {
        if (message == UM_REQUESTDATA)
            ++answers;
        return LRESULT{0};
    });
    SetRequestTransport(&g_sslConnection);
    g_sslConnection.SetSecure(false);
    g_sslConnection.m_strServerName = L"127.0.0.1";
    g_sslConnection.m_nPort = Server().Port();
    CRateMeter meter(state);
    int expected = 0;
    for (auto _ : state) {
        g_sslConnection.Connect();
        g_sslConnection.SetRequestPath(L"/bench");
        RequestThreadData(window.GetSafeHwnd(), false, false);
        ++expected;
        if (!CMessageRouter::Global().PumpUntil([&] { return answers.load() >= expected; }, std::chrono::seconds(5)))
            state.SkipWithError("no answer");
    }
    meter.Report(static_cast<double>(state.iterations()));
}
BENCHMARK(GlobalRequestService)->UseRealTime();

class CBenchRequest : public CInternetSessionManager::CRequestBase
{
public:
    explicit CBenchRequest(std::atomic<int>& answers)
        : m_answers(answers)
    {
        const std::string url = Url();
        SetUrl(CString(std::wstring(url.begin(), url.end())));
    }
    void OnJson(CHttpFile&, const Json::Value&) override { ++m_answers; }

private:
    std::atomic<int>& m_answers;
};

void FrameworkSynchronous(benchmark::State& state)
{
    std::atomic<int> answers{0};
    CRateMeter meter(state);
    for (auto _ : state)
        CInternetSessionManager::Instance().SendRequest(new CBenchRequest(answers));
    if (answers.load() != static_cast<int>(state.iterations()))
        state.SkipWithError("requests without an answer");
    meter.Report(static_cast<double>(state.iterations()));
}
BENCHMARK(FrameworkSynchronous)->UseRealTime();

void FrameworkAsynchronousBatches(benchmark::State& state)
{
    const int batch = static_cast<int>(state.range(0));
    std::atomic<int> answers{0};
    CRateMeter meter(state);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i)
            CInternetSessionManager::Instance().SendRequestAsync(new CBenchRequest(answers));
        CInternetSessionManager::Instance().WaitUntilIdle(std::chrono::seconds(30));
    }
    if (answers.load() != static_cast<int>(state.iterations()) * batch)
        state.SkipWithError("requests without an answer");
    meter.Report(static_cast<double>(state.iterations()) * batch);
}
// Batches stay below the test server's listen backlog (5 in cpp-httplib 0.11): larger ones
// measure dropped connection attempts and their one-second retransmits, not the client.
BENCHMARK(FrameworkAsynchronousBatches)->Arg(4)->UseRealTime();

}  // namespace
