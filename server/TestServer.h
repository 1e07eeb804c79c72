#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "server/FaultSwitch.h"
#include "server/RequestLog.h"
#include "server/StateStore.h"
#include "server/StaticFiles.h"

// Our stand-in for the maker's web services, on 127.0.0.1 only — and on
// 127.0.0.2 at the same port, a second loopback address that the client does
// not count among its own hosts, so tests can show what reaches a foreign host.
//
// Endpoints are handlers per request path (exact match, no patterns); the
// handler reads the query or form fields itself, since one path often serves
// several jobs ("?job=..."). A path without a handler answers from the data
// folder's "www" tree for GET, else 404. Tests arm faults per path; the
// control paths under /__control/ exist only when `control` is set.
//
// Handlers may be added while the server runs; they must be thread-safe, as
// requests run on a pool of workers.
class CTestServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // The fault key of a request's job ("<path>#<job>"), empty for none.
    using JobKeyOf = std::function<std::string(const httplib::Request&)>;

    struct SOptions
    {
        int port = 0;  // 0 = any free port
        // Both set = HTTPS with this certificate chain (PEM) and key; else plain HTTP.
        std::string certFile{};
        std::string keyFile{};
        std::filesystem::path dataDir = DefaultDataDir();
        // Where the stores outlive a restart (CStateStore); empty = in memory only.
        std::filesystem::path stateDir{};
        bool control = false;
        // Off: answers go out as they are, whatever Accept-Encoding says. cpp-httplib would
        // compress text and JSON for every client that accepts it, and at its brotli level that
        // costs seconds per megabyte; a test that wants compressed answers asks for it.
        bool compression = false;
        CRequestLog::Sink log{};  // one call per request; none = no log
        // Another loopback address serves as a host that is not the program's own.
        std::string host = kHost;
        // What endpoints that want the program's Basic authorisation accept after "Basic ".
        std::string basicCredential = kDefaultBasicCredential;
    };

    static constexpr const char* kHost = "127.0.0.1";
    static constexpr const char* kForeignHost = "127.0.0.2";
    static constexpr const char* kHealthPath = "/__health";
    // The program's deployment credential, "Ravenholm:tq57k" in Base64.
    static constexpr const char* kDefaultBasicCredential = "UmF2ZW5ob2xtOnRxNTdr";

    CTestServer();
    explicit CTestServer(SOptions options);
    ~CTestServer();
    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    void OnGet(const std::string& path, Handler handler);
    void OnPost(const std::string& path, Handler handler);
    void OnAny(const std::string& path, Handler handler);
    // For a path that serves several jobs: faults armed for a job's key come
    // before those of the path (CFaultSwitch).
    void SetJobKeyOf(const std::string& path, JobKeyOf jobKeyOf);

    // Binds and serves on a thread of its own; returns the bound port. Throws
    // std::runtime_error when the port or the certificate cannot be used.
    int Start();
    void Stop();

    int Port() const { return m_port; }
    bool IsHttps() const { return !m_options.certFile.empty(); }
    std::string BaseUrl() const;
    // The same server under the foreign address; empty when that address could not be bound.
    std::string ForeignBaseUrl() const;

    CFaultSwitch& Faults() { return m_faults; }
    // Whether the control paths under /__control/ are served.
    bool HasControl() const { return m_options.control; }
    const std::string& BasicCredential() const { return m_options.basicCredential; }
    void SetFault(const std::string& path, const SFault& fault) { m_faults.Set(path, fault); }
    void ClearFault(const std::string& path) { m_faults.Clear(path); }
    void ClearFaults() { m_faults.ClearAll(); }

    // Adds `note` to the log line of the request being answered (on the handler's thread).
    static void NoteOnLogLine(const httplib::Request& request, const std::string& note);

    const std::filesystem::path& DataDir() const { return m_options.dataDir; }
    // The stores' documents of SOptions::stateDir; keeps nothing without one.
    std::shared_ptr<const CStateStore> State() const { return m_state; }
    // A fixture file below the data folder; nothing for a missing file or a
    // path that climbs out of the folder.
    std::optional<std::string> ReadDataFile(const std::string& relativePath) const;

    // "testserver-data" beside the running program when present (a copied tree), else
    // <prefix>/share/velmora-testserver/data of an install in <prefix>/bin, else the fixture
    // folder of the source tree.
    static std::filesystem::path DefaultDataDir();

private:
    void Add(const std::string& method, const std::string& path, Handler handler);
    std::unique_ptr<httplib::Server> CreateServer() const;
    void Configure(httplib::Server& server);
    static void WaitUntilRunning(const httplib::Server& server);
    void Dispatch(const httplib::Request& request, httplib::Response& response);
    void DeclineCompression(const httplib::Request& request) const;
    void Answer(const httplib::Request& request, httplib::Response& response);
    Handler FindHandler(const std::string& method, const std::string& path) const;
    std::string JobKeyOfRequest(const httplib::Request& request) const;
    void ApplyFault(const SFault& fault, const httplib::Request& request, httplib::Response& response);
    void Pause(std::chrono::milliseconds delay);

    SOptions m_options;
    CStaticFiles m_staticFiles;
    CFaultSwitch m_faults;
    CRequestLog m_log;
    std::shared_ptr<const CStateStore> m_state;

    mutable std::shared_mutex m_handlersMutex;
    std::map<std::pair<std::string, std::string>, Handler> m_handlers;  // (method or "*", path)
    std::map<std::string, JobKeyOf> m_jobKeys;                          // by path

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    std::unique_ptr<httplib::Server> m_foreignServer;  // null when 127.0.0.2 could not be bound
    std::thread m_foreignThread;
    int m_port = 0;

    // Lets Stop() cut a delay fault short instead of waiting it out.
    std::mutex m_stopMutex;
    std::condition_variable m_stopSignal;
    bool m_stopping = false;
};
