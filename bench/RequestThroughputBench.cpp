// Request speed against local servers, over HTTP and over HTTPS (a test CA made at run time),
// with connections kept alive as the program keeps them: raw libcurl on one easy handle as the
// baseline, then the global request service (the callers' order: cancel, connect, path, start;
// the worker, the hand-over on the UI thread, the message to a window) and the request
// framework (synchronous, and batches of asynchronous requests). Answers of 45 bytes (JSON),
// 200 KB and 2 MB (UTF-8 text with umlauts and a character reference every few KB); the
// framework also with the same large answers sent as binary ("application/octet-stream"),
// which it hands over undecoded.
//
// Counters of each case:
//   ms_per_req      milliseconds per request, hand-over included
//   x_raw           that time over raw libcurl's on the same server and answer (1.0 = as fast)
//   x_raw_worker    that time over raw libcurl's on a kept worker thread whose answer is handed
//                   back to the calling thread's message loop (RawLibcurlOnWorker): the least a
//                   request that keeps the window's thread free costs, two thread hand-overs
//                   included
//   ns_per_byte     (large answers) what each answer byte costs beyond the small request
//   x_raw_per_byte  that over raw libcurl's cost per answer byte
//   x_widened_per_byte
//                   that over the cost per byte of raw libcurl whose answer is then made wide
//                   text by a plain loop (RawLibcurlWidened): what a client that keeps its
//                   answers as wide text, four bytes a character, pays when it decodes plainly
//   x_floor_per_byte
//                   that over the cost per byte of raw libcurl whose every answer byte then
//                   becomes one wide character, sixteen at a time (RawLibcurlWidenedFloor):
//                   not a decoding, only the writing of a wide text of the answer's length,
//                   which no client that keeps wide text can do with less
// CancelByRestart: the request service's restart while a request waits for the server, as the
// callers restart (cancel, connect, path, start); us_p50/us_p99/us_max of the cancel's call
// (RequestThreadData without a window) and of the whole restart.
// Ratios compare cases of one run only (the machine's load changes between runs); measure a
// Release build: VEL_BUILD_TYPE=Release VEL_BUILD_DIR=build-release scripts/build, then
// build-release/bin/bench_RequestThroughputBench.

#include "common/RequestService.h"
#include "net/InternetSessionManager.h"
#include "net/SslConnection.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "platform/WindowMessages.h"

#include "support/Median.h"
#include "support/TestCertificates.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include <memory>
#include <string>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

using vel::bench::Median;

constexpr const char* kSmallAnswer = "{\"offers\":[1,2,3],\"text\":\"Gr\xC3\xBC\xC3\x9F"
                                     "e aus K\xC3\xB6ln\"}";
constexpr std::int64_t kKilobyte = 1024;
constexpr std::int64_t kMegabyte = 1024 * kKilobyte;
// The answer sizes: 0 stands for the small JSON answer.
constexpr std::int64_t kSmall = 0;
constexpr std::int64_t kSizes[] = {kSmall, 200 * kKilobyte, 2 * kMegabyte};

enum EScheme : std::int64_t
{
    Http = 0,
    Https = 1
};

// A text answer of exactly `size` bytes, as a list of offers: mostly ASCII, umlauts in UTF-8,
// and now and then a character reference, as the servers send them.
std::string LargeAnswer(std::int64_t size)
{
    static const std::string lines[] = {
        "<offer id=\"%\" hotel=\"Hotel Zur Post\" city=\"K\xC3\xB6ln\" board=\"Halbpension\" price=\"1234.00\"/>\n",
        "<offer id=\"%\" hotel=\"Strandhotel M\xC3\xBCritz\" city=\"Waren\" board=\"Fr\xC3\xBChst\xC3\xBC"
        "ck\" "
        "price=\"899.00\"/>\n",
        "<offer id=\"%\" hotel=\"Grand Hotel Gro\xC3\x9F"
        "e Freiheit\" city=\"Hamburg\" board=\"ohne\" "
        "price=\"2150.50\"/>\n",
    };
    std::string answer;
    answer.reserve(static_cast<size_t>(size));
    for (int number = 0;; ++number) {
        std::string line = lines[number % 3];
        line.replace(line.find('%'), 1, std::to_string(100000 + number));
        if (number % 40 == 39)
            line.insert(line.find("city="), "note=\"Kri&#x17E;ni&#269; &#8364;\" ");
        if (static_cast<std::int64_t>(answer.size() + line.size()) > size)
            break;
        answer += line;
    }
    answer.append(static_cast<size_t>(size) - answer.size(), ' ');
    return answer;
}

std::string PathOf(std::int64_t size)
{
    return size == kSmall ? "/small" : "/answer/" + std::to_string(size);
}

// The same answers as binary; the small answer stays the JSON one.
std::string BinaryPathOf(std::int64_t size)
{
    return size == kSmall ? PathOf(size) : "/binary/" + std::to_string(size);
}

std::int64_t BytesOf(std::int64_t size)
{
    return size == kSmall ? static_cast<std::int64_t>(std::string(kSmallAnswer).size()) : size;
}

// The two loopback servers, one of each scheme, keeping connections open as real ones do.
class CBenchServers
{
public:
    CBenchServers()
        : m_https(m_certificates.Server().certFile.c_str(), m_certificates.Server().keyFile.c_str())
    {
        Start(m_http, m_httpPort, m_httpThread);
        Start(m_https, m_httpsPort, m_httpsThread);
    }
    int Port(EScheme scheme) const { return scheme == Https ? m_httpsPort : m_httpPort; }
    std::string Url(EScheme scheme, const std::string& path) const
    {
        return std::string(scheme == Https ? "https" : "http") + "://127.0.0.1:" + std::to_string(Port(scheme)) + path;
    }
    const std::string& CaFile() const { return m_certificates.CaFile(); }

private:
    void Start(httplib::Server& server, int& port, std::thread& thread)
    {
        server.Get("/small", [](const httplib::Request& request, httplib::Response& response) {
            DeclineCompression(request);
            response.set_content(kSmallAnswer, "application/json; charset=utf-8");
        });
        for (const std::int64_t size : kSizes) {
            if (size == kSmall)
                continue;
            auto answer = std::make_shared<const std::string>(LargeAnswer(size));
            server.Get(PathOf(size), [answer](const httplib::Request& request, httplib::Response& response) {
                DeclineCompression(request);
                response.set_content(*answer, "text/plain; charset=utf-8");
            });
            server.Get(BinaryPathOf(size), [answer](const httplib::Request& request, httplib::Response& response) {
                DeclineCompression(request);
                response.set_content(*answer, "application/octet-stream");
            });
        }
        // Holds its answer a while; the restarts cancel it before.
        server.Get("/held", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            response.set_content("late", "text/plain");
        });
        server.set_keep_alive_max_count(1000000);
        server.set_keep_alive_timeout(300);
        // Header and body go out as two writes; without this the second waits for a delayed ACK.
        server.set_tcp_nodelay(true);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([&server] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // cpp-httplib would compress the framework's answers (it asks for gzip): the client's
    // decoding is measured here, not the server's compressing.
    static void DeclineCompression(const httplib::Request& request)
    {
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
    }

    vel::test::TestCertificates m_certificates;
    httplib::Server m_http;
    httplib::SSLServer m_https;
    int m_httpPort = 0;
    int m_httpsPort = 0;
    std::thread m_httpThread;
    std::thread m_httpsThread;
};

CBenchServers& Servers()
{
    // Runs until the program ends.
    static CBenchServers* const servers = new CBenchServers();
    return *servers;
}

// Seconds per request of each case measured so far, by path, scheme and answer size.
std::map<std::string, double>& Measured()
{
    static std::map<std::string, double> measured;
    return measured;
}

std::string CaseKey(const std::string& path, std::int64_t scheme, std::int64_t size)
{
    return path + "/" + std::to_string(scheme) + "/" + std::to_string(size);
}

// Times the loop itself, so that a request counts whole, hand-over included, and reports it
// beside raw libcurl's time for the same server and answer.
class CRequestMeter
{
public:
    CRequestMeter(benchmark::State& state, std::string path)
        : m_state(state)
        , m_path(std::move(path))
        , m_scheme(state.range(0))
        , m_size(state.range(1))
        , m_started(std::chrono::steady_clock::now())
    { }

    void Report(double requests)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        if (requests <= 0 || seconds <= 0)
            return;
        const double perRequest = seconds / requests;
        Measured()[CaseKey(m_path, m_scheme, m_size)] = perRequest;
        m_state.counters["ms_per_req"] = perRequest * 1e3;
        m_state.SetBytesProcessed(static_cast<std::int64_t>(requests) * BytesOf(m_size));
        m_state.SetLabel(std::string(m_scheme == Https ? "https" : "http") + " " +
            (m_size == kSmall ? std::to_string(BytesOf(kSmall)) + "B" : std::to_string(m_size / kKilobyte) + "KB"));
        if (const double raw = Lookup("raw", m_size); raw > 0)
            m_state.counters["x_raw"] = perRequest / raw;
        if (const double onWorker = Lookup("raw_worker", m_size); onWorker > 0 && m_path != "raw_worker")
            m_state.counters["x_raw_worker"] = perRequest / onWorker;
        if (m_size == kSmall)
            return;
        const double small = Lookup(m_path, kSmall);
        if (small <= 0)
            return;
        const double extraBytes = static_cast<double>(BytesOf(m_size) - BytesOf(kSmall));
        const double perByte = (perRequest - small) / extraBytes;
        m_state.counters["ns_per_byte"] = perByte * 1e9;
        const double rawSmall = Lookup("raw", kSmall);
        const double raw = Lookup("raw", m_size);
        if (rawSmall > 0 && raw > rawSmall)
            m_state.counters["x_raw_per_byte"] = perByte / ((raw - rawSmall) / extraBytes);
        const double widenedSmall = Lookup("raw_widened", kSmall);
        const double widened = Lookup("raw_widened", m_size);
        if (m_path != "raw" && widenedSmall > 0 && widened > widenedSmall)
            m_state.counters["x_widened_per_byte"] = perByte / ((widened - widenedSmall) / extraBytes);
        const double floorSmall = Lookup("raw_floor", kSmall);
        const double floor = Lookup("raw_floor", m_size);
        if (m_path != "raw" && floorSmall > 0 && floor > floorSmall)
            m_state.counters["x_floor_per_byte"] = perByte / ((floor - floorSmall) / extraBytes);
    }

private:
    double Lookup(const std::string& path, std::int64_t size) const
    {
        const auto found = Measured().find(CaseKey(path, m_scheme, size));
        return found == Measured().end() ? 0 : found->second;
    }

    benchmark::State& m_state;
    std::string m_path;
    std::int64_t m_scheme;
    std::int64_t m_size;
    std::chrono::steady_clock::time_point m_started;
};

size_t Collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// The answer's UTF-8 as wide characters by the plainest loop, into a text sized once: what any
// client that keeps answers as wide text pays on top of raw libcurl. Invalid sequences are not
// looked at; the answers here have none.
void WidenPlainly(const std::string& bytes, std::wstring& text)
{
    text.resize(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = in + bytes.size();
    wchar_t* out = text.data();
    while (in < end) {
        const unsigned char lead = *in++;
        if (lead < 0x80) {
            *out++ = lead;
        } else if (lead < 0xE0 && in < end) {
            *out++ = static_cast<wchar_t>(((lead & 0x1F) << 6) | (*in++ & 0x3F));
        } else if (end - in >= 2) {
            *out++ = static_cast<wchar_t>(((lead & 0x0F) << 12) | ((in[0] & 0x3F) << 6) | (in[1] & 0x3F));
            in += 2;
        } else {
            break;
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
}

// Each byte as one wide character, sixteen at a time, into a text sized once: the least a
// wide text of the answer costs to write (umlauts come out as two characters; nothing reads
// them).
void WidenEveryByte(const std::string& bytes, std::wstring& text)
{
    text.resize(bytes.size());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    wchar_t* out = text.data();
    std::size_t at = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(wchar_t) == 4) {
        const __m128i zero = _mm_setzero_si128();
        for (; at + 16 <= bytes.size(); at += 16) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + at));
            const __m128i low = _mm_unpacklo_epi8(block, zero);
            const __m128i high = _mm_unpackhi_epi8(block, zero);
            auto* target = reinterpret_cast<__m128i*>(out + at);
            _mm_storeu_si128(target, _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(high, zero));
            _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(high, zero));
        }
    }
#endif
    for (; at < bytes.size(); ++at)
        out[at] = in[at];
}

enum class EWiden
{
    None,
    Plainly,    // WidenPlainly
    EveryByte,  // WidenEveryByte
};

// Raw libcurl on one easy handle, each answer then made wide text as `widen` says.
void RunRawLibcurl(benchmark::State& state, EWiden widen)
{
    const auto scheme = static_cast<EScheme>(state.range(0));
    const std::string url = Servers().Url(scheme, PathOf(state.range(1)));
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, Servers().CaFile().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // The connection is open before the clock starts, as it is for the other cases.
    curl_easy_perform(easy);
    std::wstring text;
    CRequestMeter meter(state,
        widen == EWiden::Plainly         ? "raw_widened"
            : widen == EWiden::EveryByte ? "raw_floor"
                                         : "raw");
    for (auto _ : state) {
        body.clear();
        if (curl_easy_perform(easy) != CURLE_OK || static_cast<std::int64_t>(body.size()) != BytesOf(state.range(1))) {
            state.SkipWithError("raw request failed");
            break;
        }
        if (widen != EWiden::None) {
            // A new text for each answer, as each answer of the program is a text of its own.
            std::wstring().swap(text);
            if (widen == EWiden::Plainly)
                WidenPlainly(body, text);
            else
                WidenEveryByte(body, text);
            benchmark::DoNotOptimize(text.data());
        }
        benchmark::DoNotOptimize(body);
    }
    meter.Report(static_cast<double>(state.iterations()));
    curl_easy_cleanup(easy);
}

void RawLibcurl(benchmark::State& state)
{
    RunRawLibcurl(state, EWiden::None);
}

void RawLibcurlWidened(benchmark::State& state)
{
    RunRawLibcurl(state, EWiden::Plainly);
}

void RawLibcurlWidenedFloor(benchmark::State& state)
{
    RunRawLibcurl(state, EWiden::EveryByte);
}

// One kept thread that runs the jobs handed to it, one at a time, as a request service's worker.
class CBenchWorker
{
public:
    CBenchWorker()
        : m_thread([this] { Serve(); })
    { }
    ~CBenchWorker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_arrived.notify_one();
        m_thread.join();
    }
    void Submit(std::function<void()> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_job = std::move(job);
        }
        m_arrived.notify_one();
    }

private:
    void Serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_arrived.wait(lock, [this] { return m_stop || m_job; });
            if (m_stop)
                return;
            std::function<void()> job = std::move(m_job);
            m_job = nullptr;
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::function<void()> m_job;
    bool m_stop = false;
    std::thread m_thread;
};

// Raw libcurl on a kept worker thread; the answer goes back to this thread's message loop as a
// message whose payload is the body, and the loop runs until a window has it.
void RawLibcurlOnWorker(benchmark::State& state)
{
    constexpr UINT kAnswer = WM_USER + 1;
    const auto scheme = static_cast<EScheme>(state.range(0));
    const std::string url = Servers().Url(scheme, PathOf(state.range(1)));
    CMessageRouter::Global().AttachToCurrentThread();
    std::size_t answered = 0;
    std::size_t lastSize = 0;
    CMessageTarget window([&](UINT message, WPARAM, LPARAM lParam) {
        if (message == kAnswer) {
            lastSize = CMessagePayload::Get<std::string>(lParam).size();
            ++answered;
        }
        return LRESULT{0};
    });
    const HWND hwnd = window.GetSafeHwnd();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_CAINFO, Servers().CaFile().c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    CBenchWorker worker;
    const auto request = [&] {
        const std::size_t expected = answered + 1;
        worker.Submit([easy, hwnd] {
            std::string body;
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
            curl_easy_perform(easy);
            PostMessage(hwnd, kAnswer, 0, CMessagePayload::Of(std::move(body)));
        });
        return CMessageRouter::Global().PumpUntil([&] { return answered >= expected; }, std::chrono::seconds(10)) &&
            static_cast<std::int64_t>(lastSize) == BytesOf(state.range(1));
    };
    // The connection is open before the clock starts, as it is for the other cases.
    if (!request()) {
        state.SkipWithError("raw request failed");
        curl_easy_cleanup(easy);
        return;
    }
    CRequestMeter meter(state, "raw_worker");
    for (auto _ : state) {
        if (!request()) {
            state.SkipWithError("raw request failed");
            break;
        }
    }
    meter.Report(static_cast<double>(state.iterations()));
    curl_easy_cleanup(easy);
}

// A window as far as the service is concerned: it counts the answers it is told of. One that
// takes its answers takes each over as a grid takes its page, and lets it go at once: the
// text's memory is given back before the next request, as in the program.
class CAnswerCounter
{
public:
    explicit CAnswerCounter(bool takesAnswers = false)
        : m_target([this, takesAnswers](UINT message, WPARAM, LPARAM) {
            if (message == UM_REQUESTDATA && !g_strResponse.IsEmpty()) {
                m_lastLength = takesAnswers ? TakeRequestAnswer().Std().size() : g_strResponse.Std().size();
                ++m_answers;
            } else if (message == UM_REQUESTDONE) {
                m_failed = true;
            }
            return LRESULT{0};
        })
    { }
    HWND Hwnd() const { return m_target.GetSafeHwnd(); }
    int Answers() const { return m_answers; }
    bool Failed() const { return m_failed; }
    // The length of the last answer in characters.
    std::size_t LastLength() const { return m_lastLength; }

private:
    int m_answers = 0;
    bool m_failed = false;
    std::size_t m_lastLength = 0;
    CMessageTarget m_target;
};

bool RunServiceRequest(CAnswerCounter& window, const std::wstring& path)
{
    const int expected = window.Answers() + 1;
    RequestThreadData(nullptr, false, false);
    g_sslConnection.Connect();
    g_sslConnection.SetRequestPath(path);
    RequestThreadData(window.Hwnd(), false, false);
    return CMessageRouter::Global().PumpUntil(
               [&] { return window.Answers() >= expected || window.Failed(); }, std::chrono::seconds(10)) &&
        !window.Failed();
}

void GlobalRequestService(benchmark::State& state)
{
    const auto scheme = static_cast<EScheme>(state.range(0));
    CMessageRouter::Global().AttachToCurrentThread();
    CAnswerCounter window;
    SetRequestTransport(&g_sslConnection);
    g_sslConnection.SetSecure(scheme == Https);
    g_sslConnection.m_strServerName = L"127.0.0.1";
    g_sslConnection.m_nPort = Servers().Port(scheme);
    g_sslConnection.m_strExtraCaFile = Servers().CaFile();
    const std::string path = PathOf(state.range(1));
    const std::wstring widePath(path.begin(), path.end());
    if (!RunServiceRequest(window, widePath)) {
        state.SkipWithError("no answer");
        return;
    }
    const size_t answerLength = g_strResponse.Std().size();
    CRequestMeter meter(state, "service");
    for (auto _ : state) {
        if (!RunServiceRequest(window, widePath) || g_strResponse.Std().size() != answerLength) {
            state.SkipWithError("no answer");
            break;
        }
    }
    meter.Report(static_cast<double>(state.iterations()));
}

// The callers' restart while the request before waits for the server: its cancel's call alone
// and the whole restart, in microseconds, as p50, p99 and the slowest.
void CancelByRestart(benchmark::State& state)
{
    CMessageRouter::Global().AttachToCurrentThread();
    CAnswerCounter window;
    SetRequestTransport(&g_sslConnection);
    g_sslConnection.SetSecure(false);
    g_sslConnection.m_strServerName = L"127.0.0.1";
    g_sslConnection.m_nPort = Servers().Port(Http);
    const auto startHeld = [&] {
        g_sslConnection.Connect();
        g_sslConnection.SetRequestPath(L"/held");
        RequestThreadData(window.Hwnd(), false, false);
    };
    std::vector<double> cancels;
    std::vector<double> restarts;
    startHeld();
    for (auto _ : state) {
        // The request waits for the server by now.
        CMessageRouter::Global().PumpUntil([] { return false; }, std::chrono::milliseconds(5));
        const auto start = std::chrono::steady_clock::now();
        RequestThreadData(nullptr, false, false);
        const auto cancelled = std::chrono::steady_clock::now();
        startHeld();
        const auto restarted = std::chrono::steady_clock::now();
        cancels.push_back(std::chrono::duration<double, std::micro>(cancelled - start).count());
        restarts.push_back(std::chrono::duration<double, std::micro>(restarted - start).count());
    }
    RequestThreadData(nullptr, false, false);
    CMessageRouter::Global().PumpPending();
    const auto report = [&state](std::vector<double>& times, const std::string& name) {
        if (times.empty())
            return;
        std::sort(times.begin(), times.end());
        state.counters[name + "_us_p50"] = times[times.size() / 2];
        state.counters[name + "_us_p99"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters[name + "_us_max"] = times.back();
    };
    report(cancels, "cancel");
    report(restarts, "restart");
}

// One raw libcurl client of one answer, kept alive between its requests, whose answer then
// becomes wide text as `widen` says (RunRawLibcurl's requests, one at a time).
class CRawClient
{
public:
    CRawClient(const std::string& url, std::int64_t size, EWiden widen)
        : m_easy(curl_easy_init())
        , m_bytes(BytesOf(size))
        , m_widen(widen)
    {
        m_url = url;
        curl_easy_setopt(m_easy, CURLOPT_URL, m_url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, Servers().CaFile().c_str());
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &Collect);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_body);
    }
    ~CRawClient() { curl_easy_cleanup(m_easy); }
    CRawClient(const CRawClient&) = delete;
    CRawClient& operator=(const CRawClient&) = delete;

    bool Fetch()
    {
        m_body.clear();
        if (curl_easy_perform(m_easy) != CURLE_OK || static_cast<std::int64_t>(m_body.size()) != m_bytes)
            return false;
        if (m_widen != EWiden::None) {
            std::wstring().swap(m_text);
            if (m_widen == EWiden::Plainly)
                WidenPlainly(m_body, m_text);
            else
                WidenEveryByte(m_body, m_text);
            benchmark::DoNotOptimize(m_text.data());
        }
        return true;
    }

private:
    CURL* m_easy;
    std::string m_url;
    std::int64_t m_bytes;
    EWiden m_widen;
    std::string m_body;
    std::wstring m_text;
};

// The request service's cost per answer byte against raw libcurl's and the floor's, all
// measured in each iteration, one kind after the other: an iteration is a round of a few
// requests of every kind (small and large answers of raw libcurl, of the floor and of the
// service), so that a change of the machine's load between rounds weighs on every kind alike,
// and the counters are the medians of the rounds' ratios, which a round slowed by a neighbour
// does not move. Counters: x_floor_per_byte, x_raw_per_byte (medians), ms_per_req (the
// service's large answer, median), us_large_service and us_large_floor (what the large answer
// costs the service and the floor beyond their small one, medians: the ratio's two sides),
// rounds.
void ServicePerByteInterleaved(benchmark::State& state)
{
    const auto scheme = static_cast<EScheme>(state.range(0));
    const std::int64_t size = state.range(1);
    CMessageRouter::Global().AttachToCurrentThread();
    CAnswerCounter window(true);
    SetRequestTransport(&g_sslConnection);
    g_sslConnection.SetSecure(scheme == Https);
    g_sslConnection.m_strServerName = L"127.0.0.1";
    g_sslConnection.m_nPort = Servers().Port(scheme);
    g_sslConnection.m_strExtraCaFile = Servers().CaFile();
    const auto wide = [](const std::string& path) { return std::wstring(path.begin(), path.end()); };
    const std::wstring smallPath = wide(PathOf(kSmall));
    const std::wstring largePath = wide(PathOf(size));
    CRawClient rawSmall(Servers().Url(scheme, PathOf(kSmall)), kSmall, EWiden::None);
    CRawClient rawLarge(Servers().Url(scheme, PathOf(size)), size, EWiden::None);
    CRawClient floorSmall(Servers().Url(scheme, PathOf(kSmall)), kSmall, EWiden::EveryByte);
    CRawClient floorLarge(Servers().Url(scheme, PathOf(size)), size, EWiden::EveryByte);
    std::size_t largeLength = 0;
    const auto serviceSmall = [&] { return RunServiceRequest(window, smallPath); };
    const auto serviceLarge = [&] {
        return RunServiceRequest(window, largePath) && window.LastLength() == largeLength;
    };
    // Every connection is open and every answer's length known before the first round.
    if (!rawSmall.Fetch() || !rawLarge.Fetch() || !floorSmall.Fetch() || !floorLarge.Fetch() || !serviceSmall() ||
        !RunServiceRequest(window, largePath)) {
        state.SkipWithError("no answer");
        return;
    }
    largeLength = window.LastLength();
    // Enough requests a kind that the difference of a large and a small answer stands out of the
    // scheduling noise of a shared machine.
    const int perKind = size >= kMegabyte ? 4 : 30;
    bool failed = false;
    // Seconds per request of `request`, over `perKind` requests.
    const auto timeOf = [&](const auto& request) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < perKind; ++k)
            failed = failed || !request();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / perKind;
    };
    std::vector<double> overFloor;
    std::vector<double> overRaw;
    std::vector<double> serviceTimes;
    std::vector<double> serviceExtra;
    std::vector<double> floorExtra;
    for (auto _ : state) {
        const double rawS = timeOf([&] { return rawSmall.Fetch(); });
        const double floorS = timeOf([&] { return floorSmall.Fetch(); });
        const double serviceS = timeOf(serviceSmall);
        const double rawL = timeOf([&] { return rawLarge.Fetch(); });
        const double floorL = timeOf([&] { return floorLarge.Fetch(); });
        const double serviceL = timeOf(serviceLarge);
        if (failed) {
            state.SkipWithError("request failed");
            break;
        }
        serviceTimes.push_back(serviceL);
        serviceExtra.push_back(serviceL - serviceS);
        floorExtra.push_back(floorL - floorS);
        if (floorL > floorS)
            overFloor.push_back((serviceL - serviceS) / (floorL - floorS));
        if (rawL > rawS)
            overRaw.push_back((serviceL - serviceS) / (rawL - rawS));
    }
    state.counters["x_floor_per_byte"] = Median(overFloor);
    state.counters["x_raw_per_byte"] = Median(overRaw);
    state.counters["ms_per_req"] = Median(serviceTimes) * 1e3;
    state.counters["us_large_service"] = Median(serviceExtra) * 1e6;
    state.counters["us_large_floor"] = Median(floorExtra) * 1e6;
    state.counters["rounds"] = static_cast<double>(serviceTimes.size());
    state.SetLabel(std::string(scheme == Https ? "https" : "http") + " " + std::to_string(size / kKilobyte) + "KB");
}

class CBenchRequest : public CInternetSessionManager::CRequestBase
{
public:
    CBenchRequest(const std::string& url, std::atomic<int>& answers)
        : m_answers(answers)
    {
        SetUrl(CString(Utf8ToWide(url)));
    }
    void OnJson(CHttpFile&, const Json::Value& root) override
    {
        if (root.isObject())
            ++m_answers;
    }
    void OnText(CHttpFile&, const CString& text, const CString&) override
    {
        if (!text.IsEmpty())
            ++m_answers;
    }
    void OnBinary(CHttpFile&, const std::string& body, const CString&) override
    {
        if (!body.empty())
            ++m_answers;
    }

private:
    std::atomic<int>& m_answers;
};

void PrepareFramework()
{
    CInternetSessionManager::Instance().SetExtraCaFile(Servers().CaFile());
}

// Synchronous requests for the answers at `pathOf`, measured as the case `caseName`.
void RunFrameworkSynchronous(benchmark::State& state, std::string (*pathOf)(std::int64_t), const std::string& caseName)
{
    const auto scheme = static_cast<EScheme>(state.range(0));
    const std::string url = Servers().Url(scheme, pathOf(state.range(1)));
    PrepareFramework();
    std::atomic<int> answers{0};
    CInternetSessionManager::Instance().SendRequest(new CBenchRequest(url, answers));
    CRequestMeter meter(state, caseName);
    for (auto _ : state)
        CInternetSessionManager::Instance().SendRequest(new CBenchRequest(url, answers));
    if (answers.load() != static_cast<int>(state.iterations()) + 1)
        state.SkipWithError("requests without an answer");
    meter.Report(static_cast<double>(state.iterations()));
}

void FrameworkSynchronous(benchmark::State& state)
{
    RunFrameworkSynchronous(state, &PathOf, "framework");
}

void FrameworkSynchronousBinary(benchmark::State& state)
{
    RunFrameworkSynchronous(state, &BinaryPathOf, "framework_binary");
}

void FrameworkAsynchronousBatches(benchmark::State& state)
{
    const auto scheme = static_cast<EScheme>(state.range(0));
    const std::string url = Servers().Url(scheme, PathOf(state.range(1)));
    const int batch = static_cast<int>(state.range(2));
    PrepareFramework();
    std::atomic<int> answers{0};
    const auto sendBatch = [&] {
        for (int i = 0; i < batch; ++i)
            CInternetSessionManager::Instance().SendRequestAsync(new CBenchRequest(url, answers));
        CInternetSessionManager::Instance().WaitUntilIdle(std::chrono::seconds(30));
    };
    sendBatch();
    CRequestMeter meter(state, "framework_async");
    for (auto _ : state)
        sendBatch();
    if (answers.load() != (static_cast<int>(state.iterations()) + 1) * batch)
        state.SkipWithError("requests without an answer");
    meter.Report(static_cast<double>(state.iterations()) * batch);
}

// Each family runs all its cases before the next family starts, small answers first, so every
// ratio finds raw libcurl's time and the family's own small-answer time measured before.
void EverySchemeAndSize(benchmark::internal::Benchmark* family)
{
    family->ArgNames({"https", "bytes"});
    for (const std::int64_t scheme : {Http, Https})
        for (const std::int64_t size : kSizes)
            family->Args({scheme, size});
    family->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(RawLibcurl)->Apply(EverySchemeAndSize);
BENCHMARK(RawLibcurlWidened)->Apply(EverySchemeAndSize);
BENCHMARK(RawLibcurlWidenedFloor)->Apply(EverySchemeAndSize);
BENCHMARK(RawLibcurlOnWorker)->Apply(EverySchemeAndSize);
BENCHMARK(GlobalRequestService)->Apply(EverySchemeAndSize);
// Rounds of every kind in each iteration; the figure is the median of the rounds.
BENCHMARK(ServicePerByteInterleaved)
    ->ArgNames({"https", "bytes"})
    ->Args({Http, 200 * kKilobyte})
    ->Args({Http, 2 * kMegabyte})
    ->Args({Https, 200 * kKilobyte})
    ->Args({Https, 2 * kMegabyte})
    ->Iterations(15)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CancelByRestart)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FrameworkSynchronous)->Apply(EverySchemeAndSize);
BENCHMARK(FrameworkSynchronousBinary)->Apply(EverySchemeAndSize);
// Batches stay below the server's listen backlog (5 in cpp-httplib 0.11): larger ones measure
// dropped connection attempts and their one-second retransmits, not the client.
BENCHMARK(FrameworkAsynchronousBatches)
    ->ArgNames({"https", "bytes", "batch"})
    ->Args({Http, kSmall, 4})
    ->Args({Https, kSmall, 4})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
