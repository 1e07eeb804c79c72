#include "server/TestServer.h"

#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

#include "server/ConnectionReset.h"
#include "server/FaultControl.h"

namespace {

constexpr const char* kAnyMethod = "*";
// A short keep-alive lets Stop() return soon although clients keep idle
// connections open.
constexpr time_t kKeepAliveSeconds = 1;

// What the log line needs beyond request and response. A connection is served
// by one worker thread from start to end, so the trace of its current request
// lives in that thread.
struct SRequestTrace
{
    const httplib::Request* request = nullptr;
    std::chrono::steady_clock::time_point start;
    std::string note;
};
thread_local SRequestTrace t_trace;

void BeginTrace(const httplib::Request& request)
{
    t_trace = SRequestTrace{&request, std::chrono::steady_clock::now(), {}};
}

// A request that failed before routing (a malformed request line) has no
// trace of its own yet.
SRequestTrace& TraceOf(const httplib::Request& request)
{
    if (t_trace.request != &request)
        BeginTrace(request);
    return t_trace;
}

void EndTrace()
{
    t_trace.request = nullptr;
}

std::string GarbageBytes()
{
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> length(256, 1024);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string garbage(static_cast<size_t>(length(random)), '\0');
    for (char& c : garbage)
        c = static_cast<char>(byte(random));
    return garbage;
}

// Sends the first half of the answer under a Content-Length for all of it,
// then fails, which makes cpp-httplib close the connection.
void SetTruncatedBody(httplib::Response& response)
{
    std::string body = response.body.size() >= 2 ? response.body : std::string(64, 'x');
    const std::string contentType =
        response.has_header("Content-Type") ? response.get_header_value("Content-Type") : "text/plain";
    response.body.clear();
    response.headers.erase("Content-Type");
    response.headers.erase("Content-Length");
    const size_t declared = body.size();
    response.set_content_provider(
        declared, contentType, [sent = body.substr(0, declared / 2)](size_t, size_t, httplib::DataSink& sink) {
            sink.write(sent.data(), sent.size());
            return false;
        });
}

bool ClimbsOut(const std::filesystem::path& relative)
{
    if (relative.is_absolute())
        return true;
    for (const auto& part : relative) {
        if (part == "..")
            return true;
    }
    return false;
}

}  // namespace

CTestServer::CTestServer()
    : CTestServer(SOptions{})
{ }

CTestServer::CTestServer(SOptions options)
    : m_options(std::move(options))
    , m_staticFiles(m_options.dataDir.empty() ? std::filesystem::path{} : m_options.dataDir / "www")
    , m_log(m_options.log)
    , m_state(std::make_shared<CStateStore>(m_options.stateDir, m_options.log))
{
    OnGet(kHealthPath,
        [](const httplib::Request&, httplib::Response& response) { response.set_content("ok\n", "text/plain"); });
    if (m_options.control)
        CFaultControl::Register(*this);
}

void CTestServer::NoteOnLogLine(const httplib::Request& request, const std::string& note)
{
    std::string& line = TraceOf(request).note;
    line += line.empty() ? note : " " + note;
}

CTestServer::~CTestServer()
{
    Stop();
}

void CTestServer::OnGet(const std::string& path, Handler handler)
{
    Add("GET", path, std::move(handler));
}

void CTestServer::OnPost(const std::string& path, Handler handler)
{
    Add("POST", path, std::move(handler));
}

void CTestServer::OnAny(const std::string& path, Handler handler)
{
    Add(kAnyMethod, path, std::move(handler));
}

void CTestServer::SetJobKeyOf(const std::string& path, JobKeyOf jobKeyOf)
{
    std::unique_lock lock(m_handlersMutex);
    m_jobKeys[path] = std::move(jobKeyOf);
}

std::string CTestServer::JobKeyOfRequest(const httplib::Request& request) const
{
    JobKeyOf jobKeyOf;
    {
        std::shared_lock lock(m_handlersMutex);
        const auto it = m_jobKeys.find(request.path);
        if (it == m_jobKeys.end())
            return {};
        jobKeyOf = it->second;
    }
    return jobKeyOf(request);
}

void CTestServer::Add(const std::string& method, const std::string& path, Handler handler)
{
    std::unique_lock lock(m_handlersMutex);
    m_handlers[{method, path}] = std::move(handler);
}

int CTestServer::Start()
{
    if (m_server)
        throw std::runtime_error("test server already started");
    // A client that hangs up mid-answer must not kill the program the server runs in.
    std::signal(SIGPIPE, SIG_IGN);
    auto server = CreateServer();
    Configure(*server);
    const std::string& host = m_options.host;
    const int port = m_options.port == 0 ? server->bind_to_any_port(host)
                                         : (server->bind_to_port(host, m_options.port) ? m_options.port : -1);
    if (port <= 0) {
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(m_options.port));
    }
    // The port was free on 127.0.0.1, so it is on 127.0.0.2 but for a listener bound to that
    // address alone; then the server goes without its foreign twin. A server that listens on
    // another address itself has none.
    std::unique_ptr<httplib::Server> foreign;
    if (host == kHost) {
        foreign = CreateServer();
        Configure(*foreign);
        if (!foreign->bind_to_port(kForeignHost, port))
            foreign.reset();
    }
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = false;
    }
    m_server = std::move(server);
    m_foreignServer = std::move(foreign);
    m_port = port;
    // The sockets listen already, so connections wait in the backlog until the loops run.
    m_thread = std::thread([server = m_server.get()] { server->listen_after_bind(); });
    WaitUntilRunning(*m_server);
    if (m_foreignServer) {
        m_foreignThread = std::thread([server = m_foreignServer.get()] { server->listen_after_bind(); });
        WaitUntilRunning(*m_foreignServer);
    }
    return port;
}

// cpp-httplib's stop() does nothing before its loop has begun, so a Stop()
// right after Start() would leave the loop running for good.
void CTestServer::WaitUntilRunning(const httplib::Server& server)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void CTestServer::Stop()
{
    if (!m_server)
        return;
    {
        std::lock_guard lock(m_stopMutex);
        m_stopping = true;
    }
    m_stopSignal.notify_all();
    m_server->stop();
    if (m_foreignServer)
        m_foreignServer->stop();
    if (m_thread.joinable())
        m_thread.join();
    if (m_foreignThread.joinable())
        m_foreignThread.join();
    m_server.reset();
    m_foreignServer.reset();
}

std::string CTestServer::BaseUrl() const
{
    return std::string(IsHttps() ? "https://" : "http://") + m_options.host + ":" + std::to_string(m_port);
}

std::string CTestServer::ForeignBaseUrl() const
{
    if (!m_foreignServer)
        return {};
    return std::string(IsHttps() ? "https://" : "http://") + kForeignHost + ":" + std::to_string(m_port);
}

std::optional<std::string> CTestServer::ReadDataFile(const std::string& relativePath) const
{
    const std::filesystem::path relative(relativePath);
    if (relativePath.empty() || ClimbsOut(relative))
        return std::nullopt;
    std::ifstream in(m_options.dataDir / relative, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::filesystem::path CTestServer::DefaultDataDir()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        const auto besideProgram = program.parent_path() / "testserver-data";
        if (std::filesystem::is_directory(besideProgram, error))
            return besideProgram;
        const auto installed = program.parent_path().parent_path() / "share" / "velmora-testserver" / "data";
        if (std::filesystem::is_directory(installed, error))
            return installed;
    }
    return VEL_SERVER_DATA_DIR;
}

std::unique_ptr<httplib::Server> CTestServer::CreateServer() const
{
    if (m_options.certFile.empty() != m_options.keyFile.empty()) {
        throw std::runtime_error("HTTPS needs both a certificate and a key");
    }
    if (!IsHttps())
        return std::make_unique<httplib::Server>();
    auto server = std::make_unique<httplib::SSLServer>(m_options.certFile.c_str(), m_options.keyFile.c_str());
    if (!server->is_valid()) {
        throw std::runtime_error("cannot use certificate " + m_options.certFile + " with key " + m_options.keyFile);
    }
    return server;
}

void CTestServer::Configure(httplib::Server& server)
{
    server.set_keep_alive_timeout(kKeepAliveSeconds);
    // Headers and body leave in separate writes; without this the second waits for the
    // client's delayed acknowledgement (about 40 ms per answer on a kept-alive connection).
    server.set_tcp_nodelay(true);
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
        BeginTrace(request);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto dispatch = [this](const httplib::Request& request, httplib::Response& response) {
        Dispatch(request, response);
    };
    server.Get(".*", dispatch);
    server.Post(".*", dispatch);
    server.Put(".*", dispatch);
    server.Delete(".*", dispatch);
    server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        const SRequestTrace& trace = TraceOf(request);
        m_log.Write(request, response,
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - trace.start),
            trace.note);
        EndTrace();
    });
}

void CTestServer::Dispatch(const httplib::Request& request, httplib::Response& response)
{
    DeclineCompression(request);
    const bool isControlPath = request.path.rfind(CFaultControl::kPathPrefix, 0) == 0;
    const auto fault = isControlPath ? std::nullopt : m_faults.Take(request.path, JobKeyOfRequest(request));
    if (!fault) {
        Answer(request, response);
        return;
    }
    TraceOf(request).note = "fault=" + CFaultSwitch::NameOf(fault->kind);
    ApplyFault(*fault, request, response);
}

// cpp-httplib chooses the encoding from the request's Accept-Encoding once the handler has
// returned, and offers no switch of its own. The request is the server's own non-const object,
// handed to handlers as const, so taking the header away here is what turns compression off.
void CTestServer::DeclineCompression(const httplib::Request& request) const
{
    if (!m_options.compression)
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
}

void CTestServer::Answer(const httplib::Request& request, httplib::Response& response)
{
    if (const Handler handler = FindHandler(request.method, request.path)) {
        handler(request, response);
        return;
    }
    if ((request.method == "GET" || request.method == "HEAD") && m_staticFiles.Serve(request.path, response)) {
        return;
    }
    response.status = 404;
    response.set_content("no handler for " + request.path + "\n", "text/plain");
}

CTestServer::Handler CTestServer::FindHandler(const std::string& method, const std::string& path) const
{
    // cpp-httplib answers HEAD with the GET handler minus the body.
    const std::string lookupMethod = method == "HEAD" ? "GET" : method;
    std::shared_lock lock(m_handlersMutex);
    for (const auto& key : {std::pair{lookupMethod, path}, std::pair{std::string(kAnyMethod), path}}) {
        if (const auto it = m_handlers.find(key); it != m_handlers.end())
            return it->second;
    }
    return nullptr;
}

void CTestServer::ApplyFault(const SFault& fault, const httplib::Request& request, httplib::Response& response)
{
    switch (fault.kind) {
    case EFaultKind::Delay:
        Pause(fault.delay);
        Answer(request, response);
        return;
    case EFaultKind::Status500:
        response.status = 500;
        response.set_content("injected fault\n", "text/plain");
        return;
    case EFaultKind::TruncatedBody:
        Answer(request, response);
        SetTruncatedBody(response);
        return;
    case EFaultKind::GarbageBody:
        response.status = 200;
        response.set_content(GarbageBytes(), fault.contentType);
        return;
    case EFaultKind::ConnectionReset:
        response.status = 500;
        if (!CConnectionReset::Drop(request))
            TraceOf(request).note += " (connection not found)";
        return;
    }
}

void CTestServer::Pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_stopMutex);
    m_stopSignal.wait_for(lock, delay, [this] { return m_stopping; });
}
