#pragma once

// Helpers of the HTTP client tests: in-process cpp-httplib servers on 127.0.0.1 (plain, TLS,
// TLS that demands a client certificate, and a small proxy stand-in), a latch to hold a
// handler until the test lets it go, a scripted proxy-password prompt, and client
// certificates made at test time.

#include "net/ProxyCredentialPrompt.h"
#include "support/TestCertificates.h"
#include "support/Patience.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace nettest {

inline std::string Base64(const std::string& bytes)
{
    std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    encoded.resize(static_cast<size_t>(length));
    return encoded;
}

inline std::string BasicCredential(const std::string& userName, const std::string& password)
{
    return "Basic " + Base64(userName + ":" + password);
}

// A flag a server handler can wait on (bounded), released by the test.
class CLatch
{
public:
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    bool WaitFor(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [this] { return m_released; });
    }
    bool IsReleased()
    {
        std::lock_guard lock(m_mutex);
        return m_released;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
};

// A cpp-httplib server on a free loopback port, served from a thread of its own until the
// object goes. Connections are not kept open after an answer unless asked, so that stopping
// never waits for an idle client connection to time out.
class CLoopbackServer
{
public:
    explicit CLoopbackServer(std::unique_ptr<httplib::Server> server, bool secure, bool keepAlive = false)
        : m_server(std::move(server))
        , m_secure(secure)
    {
        if (!m_server->is_valid())
            throw std::runtime_error("loopback server: certificate or key not usable");
        if (!keepAlive)
            m_server->set_keep_alive_max_count(1);
        m_server->set_keep_alive_timeout(1);
    }
    ~CLoopbackServer() { Stop(); }

    static std::unique_ptr<CLoopbackServer> Http(bool keepAlive = false)
    {
        return std::make_unique<CLoopbackServer>(std::make_unique<httplib::Server>(), false, keepAlive);
    }
    static std::unique_ptr<CLoopbackServer> Https(
        const std::string& certFile, const std::string& keyFile, const std::string& clientCaFile = {})
    {
        auto server = clientCaFile.empty()
            ? std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str())
            : std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str(), clientCaFile.c_str());
        return std::make_unique<CLoopbackServer>(std::move(server), true);
    }

    httplib::Server& operator*() { return *m_server; }
    httplib::Server* operator->() { return m_server.get(); }

    int Start()
    {
        m_port = m_server->bind_to_any_port("127.0.0.1");
        if (m_port <= 0)
            throw std::runtime_error("loopback server: no port");
        m_thread = std::thread([this] { m_server->listen_after_bind(); });
        // The socket listens already; wait for the accept loop so that Stop can end it.
        if (!vel::test::PollUntil(
                [this] { return m_server->is_running(); }, std::chrono::seconds(10), std::chrono::milliseconds(1)))
            throw std::runtime_error("loopback server: no accept loop");
        return m_port;
    }

    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_server->stop();
        m_thread.join();
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& path) const
    {
        return std::string(m_secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) + path;
    }

private:
    std::unique_ptr<httplib::Server> m_server;
    bool m_secure;
    int m_port = 0;
    std::thread m_thread;
};

// Answers every connection with the same raw bytes, for answers a server library would not
// send as they are (no Content-Type at all, for one).
class CRawAnswerServer
{
public:
    explicit CRawAnswerServer(std::string rawAnswer)
        : m_answer(std::move(rawAnswer))
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("raw answer server: no socket");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CRawAnswerServer()
    {
        m_stop = true;
        ::shutdown(m_socket, SHUT_RDWR);
        m_thread.join();
        ::close(m_socket);
    }
    int Port() const { return m_port; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    void Serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_socket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
                if (got <= 0)
                    break;
                request.append(buffer, static_cast<size_t>(got));
            }
            ::send(client, m_answer.data(), m_answer.size(), MSG_NOSIGNAL);
            ::close(client);
        }
    }

    std::string m_answer;
    int m_socket = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A forward proxy stand-in: it wants Basic credentials and, once given, answers every
// request itself with the text "via proxy" and the target it was asked for.
class CProxyStandIn
{
public:
    CProxyStandIn(std::string userName, std::string password)
        : m_expected(BasicCredential(userName, password))
        , m_server(CLoopbackServer::Http())
    {
        (*m_server)->Get(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
        (*m_server)->Post(
            ".*", [this](const httplib::Request& request, httplib::Response& response) { Answer(request, response); });
        m_server->Start();
    }

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server->Port()); }
    int Challenges() const { return m_challenges.load(); }
    int Accepted() const { return m_accepted.load(); }
    std::string LastTarget()
    {
        std::lock_guard lock(m_mutex);
        return m_lastTarget;
    }

private:
    void Answer(const httplib::Request& request, httplib::Response& response)
    {
        if (request.get_header_value("Proxy-Authorization") != m_expected) {
            ++m_challenges;
            response.status = 407;
            response.set_header("Proxy-Authenticate", "Basic realm=\"stand-in\"");
            response.set_content("proxy login needed", "text/plain");
            return;
        }
        ++m_accepted;
        {
            std::lock_guard lock(m_mutex);
            m_lastTarget = request.target;
        }
        response.set_content("via proxy " + request.target, "text/plain; charset=utf-8");
    }

    std::string m_expected;
    std::unique_ptr<CLoopbackServer> m_server;
    std::atomic<int> m_challenges{0};
    std::atomic<int> m_accepted{0};
    std::mutex m_mutex;
    std::string m_lastTarget;
};

// Answers the proxy-password dialog as a script says, and counts how often it was asked.
class CScriptedProxyPrompt : public IProxyCredentialPrompt
{
public:
    CScriptedProxyPrompt(bool retry, std::wstring userName, std::wstring password)
        : m_retry(retry)
        , m_userName(std::move(userName))
        , m_password(std::move(password))
    {
        SetProxyCredentialPrompt(this);
    }
    ~CScriptedProxyPrompt() override { SetProxyCredentialPrompt(nullptr); }

    bool AskProxyCredentials(HWND, std::wstring& userName, std::wstring& password) override
    {
        ++m_asked;
        userName = m_userName;
        password = m_password;
        return m_retry;
    }
    int Asked() const { return m_asked.load(); }

private:
    bool m_retry;
    std::wstring m_userName;
    std::wstring m_password;
    std::atomic<int> m_asked{0};
};

// A client-certificate authority whose subject carries an organisational unit, and one
// certificate with its key that it signed, written as PEM files.
class CClientCertificates
{
public:
    CClientCertificates(const std::filesystem::path& folder, const std::string& unit)
    {
        std::filesystem::create_directories(folder);
        EVP_PKEY* caKey = EVP_EC_gen("P-256");
        X509* ca = Make(caKey, nullptr, nullptr, "Client CA", unit, true);
        EVP_PKEY* clientKey = EVP_EC_gen("P-256");
        X509* client = Make(clientKey, ca, caKey, "Agency client", "", false);
        m_caFile = (folder / "client-ca.pem").string();
        m_clientFile = (folder / "client.pem").string();
        Write(m_caFile, ca, nullptr);
        Write(m_clientFile, client, clientKey);
        X509_free(client);
        EVP_PKEY_free(clientKey);
        X509_free(ca);
        EVP_PKEY_free(caKey);
    }
    const std::string& CaFile() const { return m_caFile; }
    // Certificate and private key in one file, as the store reads them.
    const std::string& ClientFile() const { return m_clientFile; }

private:
    static X509* Make(EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, const std::string& commonName,
        const std::string& unit, bool authority)
    {
        static long serial = 100;
        X509* certificate = X509_new();
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 30L * 24 * 3600);
        X509_set_pubkey(certificate, key);
        X509_NAME* name = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(
            name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Korvell Test"), -1, -1, 0);
        if (!unit.empty())
            X509_NAME_add_entry_by_txt(
                name, "OU", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(unit.c_str()), -1, -1, 0);
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
        X509_set_issuer_name(certificate, X509_get_subject_name(issuer ? issuer : certificate));
        X509V3_CTX context;
        X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
        const char* constraints = authority ? "critical,CA:TRUE" : "critical,CA:FALSE";
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_basic_constraints, constraints);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
        if (!authority) {
            extension = X509V3_EXT_conf_nid(nullptr, &context, NID_ext_key_usage, "clientAuth");
            X509_add_ext(certificate, extension, -1);
            X509_EXTENSION_free(extension);
        }
        X509_sign(certificate, issuerKey ? issuerKey : key, EVP_sha256());
        return certificate;
    }

    static void Write(const std::string& file, X509* certificate, EVP_PKEY* key)
    {
        FILE* out = std::fopen(file.c_str(), "w");
        PEM_write_X509(out, certificate);
        if (key)
            PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(out);
    }

    std::string m_caFile;
    std::string m_clientFile;
};

// A server that keeps connections open and notes the client port of every request, one port
// per connection. "/json" answers "{}" as JSON, "/hello" answers "hello" as text.
class CKeepAliveServer
{
public:
    explicit CKeepAliveServer(bool secure)
    {
        const auto& certificates = vel::test::TestCertificates::Shared();
        std::unique_ptr<httplib::Server> server = secure
            ? std::make_unique<httplib::SSLServer>(
                  certificates.Server().certFile.c_str(), certificates.Server().keyFile.c_str())
            : std::make_unique<httplib::Server>();
        m_server = std::make_unique<CLoopbackServer>(std::move(server), secure, true);
        // cpp-httplib closes a connection after five requests unless told otherwise.
        (*m_server)->set_keep_alive_max_count(100);
        Answer("/json", "{}", "application/json");
        Answer("/hello", "hello", "text/plain");
        m_server->Start();
    }
    std::string Url() const { return m_server->Url("/json"); }
    int Port() const { return m_server->Port(); }
    std::size_t Connections()
    {
        std::lock_guard lock(m_mutex);
        return m_clientPorts.size();
    }

private:
    void Answer(const char* path, std::string body, const char* contentType)
    {
        (*m_server)->Get(path, [this, body, contentType](const httplib::Request& request, httplib::Response& response) {
            {
                std::lock_guard lock(m_mutex);
                m_clientPorts.insert(request.remote_port);
            }
            response.set_content(body, contentType);
        });
    }

    std::unique_ptr<CLoopbackServer> m_server;
    std::mutex m_mutex;
    std::set<int> m_clientPorts;
};

}  // namespace nettest
