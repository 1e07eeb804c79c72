#pragma once

// A server on 127.0.0.1 for the targets that fuzz what comes back over HTTP(S): it reads each
// request (head, and a body as long as its Content-Length), answers it with the next of the
// answers it was given, byte for byte as they are, and closes the connection. When the answers
// are used up it closes without a word, or repeats the last one if asked to. With a TLS context
// it speaks TLS first. One connection at a time, on its own thread;
// every wait is bounded, so a confused client never stalls a run for long.

#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The answers in a fuzzer's input, separated by a line of "~~~".
inline constexpr std::string_view kFuzzAnswerSeparator = "\n~~~\n";

inline std::vector<std::string> SplitFuzzAnswers(std::string_view text)
{
    std::vector<std::string> pieces;
    for (;;) {
        const std::size_t end = text.find(kFuzzAnswerSeparator);
        pieces.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            return pieces;
        text.remove_prefix(end + kFuzzAnswerSeparator.size());
    }
}

class CFuzzAnswerServer
{
public:
    // `tls` (kept by the caller) makes it an HTTPS server; null: plain HTTP.
    explicit CFuzzAnswerServer(SSL_CTX* tls = nullptr)
        : m_tls(tls)
    {
        // The clients must reach this server and nothing else: no proxy of the environment.
        for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY",
                 "ALL_PROXY", "NO_PROXY"})
            ::unsetenv(name);
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 16) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }

    ~CFuzzAnswerServer()
    {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }

    CFuzzAnswerServer(const CFuzzAnswerServer&) = delete;
    CFuzzAnswerServer& operator=(const CFuzzAnswerServer&) = delete;

    int Port() const { return m_port; }

    // The answers for the requests from now on, and forgets the requests seen so far.
    void SetAnswers(std::vector<std::string> answers, bool repeatLast)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers = std::move(answers);
        m_repeatLast = repeatLast;
        m_next = 0;
        m_requests.clear();
    }

    // The heads of the requests answered since SetAnswers.
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_requests;
    }

private:
    static constexpr std::size_t kMostRequestBytes = 1 << 20;

    class CConnection
    {
    public:
        CConnection(int fd, SSL_CTX* tls)
            : m_fd(fd)
        {
            const timeval patience{2, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            if (tls == nullptr)
                return;
            m_ssl = SSL_new(tls);
            SSL_set_fd(m_ssl, fd);
            m_ok = SSL_accept(m_ssl) == 1;
        }
        ~CConnection()
        {
            if (m_ssl != nullptr) {
                if (m_ok)
                    SSL_shutdown(m_ssl);
                SSL_free(m_ssl);
            }
            ::close(m_fd);
            ERR_clear_error();
        }
        CConnection(const CConnection&) = delete;
        CConnection& operator=(const CConnection&) = delete;

        bool IsOk() const { return m_ok; }
        long Read(char* buffer, std::size_t size)
        {
            if (m_ssl != nullptr)
                return SSL_read(m_ssl, buffer, static_cast<int>(size));
            return ::recv(m_fd, buffer, size, 0);
        }
        void Write(std::string_view bytes)
        {
            while (!bytes.empty()) {
                const long done = m_ssl != nullptr ? SSL_write(m_ssl, bytes.data(), static_cast<int>(bytes.size()))
                                                   : ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                if (done <= 0)
                    return;
                bytes.remove_prefix(static_cast<std::size_t>(done));
            }
        }

    private:
        int m_fd;
        SSL* m_ssl = nullptr;
        bool m_ok = true;
    };

    // The body length a request head announces (0 when none).
    static std::size_t ContentLength(const std::string& head)
    {
        std::string lower = head;
        for (char& ch : lower)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        const std::size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }

    // The whole request, or what came of it before the client stopped sending.
    static std::string ReadRequest(CConnection& connection)
    {
        std::string request;
        char buffer[4096];
        std::size_t wanted = 0;
        for (;;) {
            const std::size_t headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                if (wanted == 0)
                    wanted = headEnd + 4 + ContentLength(request.substr(0, headEnd + 2));
                if (request.size() >= wanted)
                    return request;
            }
            if (request.size() > kMostRequestBytes)
                return request;
            const long got = connection.Read(buffer, sizeof buffer);
            if (got <= 0)
                return request;
            request.append(buffer, static_cast<std::size_t>(got));
        }
    }

    std::string NextAnswer(const std::string& request)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_requests.push_back(request.substr(0, request.find("\r\n\r\n")));
        if (m_next < m_answers.size())
            return m_answers[m_next++];
        return m_repeatLast && !m_answers.empty() ? m_answers.back() : std::string();
    }

    void Serve()
    {
        while (!m_stop) {
            pollfd wait{m_listener, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            CConnection connection(fd, m_tls);
            if (!connection.IsOk())
                continue;
            const std::string request = ReadRequest(connection);
            if (!request.empty())
                connection.Write(NextAnswer(request));
        }
    }

    SSL_CTX* m_tls;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_lock;
    std::vector<std::string> m_answers;
    bool m_repeatLast = false;
    std::size_t m_next = 0;
    std::vector<std::string> m_requests;
    std::thread m_thread;
};
