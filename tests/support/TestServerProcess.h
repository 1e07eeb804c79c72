#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

#include "server/FaultSwitch.h"

namespace vel::test {

// The velmora-testserver program as a child process on a free port, for tests
// that need the server exactly as the client meets it. Stops it (SIGTERM, then
// SIGKILL) when it goes out of scope.
class TestServerProcess
{
public:
    struct SOptions
    {
        // Both set = HTTPS; `caFile` then lets this helper's own clients trust it.
        std::string certFile{};
        std::string keyFile{};
        std::string caFile{};
        bool control = true;
        std::string dataDir{};  // empty = the program's default
        std::string logFile{};  // empty = the test's stderr
        std::vector<std::string> extraArguments{};
    };

    TestServerProcess();
    explicit TestServerProcess(SOptions options);
    ~TestServerProcess();
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;

    // Returns once the program has printed its port. Throws std::runtime_error
    // when it exits or stays silent instead.
    void Start();
    // SIGTERM, then SIGKILL after `grace`. Returns the exit code, or 128 + the
    // signal that ended the program (the shell's convention).
    int Stop(std::chrono::milliseconds grace = std::chrono::seconds(5));
    bool IsRunning();

    pid_t Pid() const { return m_pid; }
    int Port() const { return m_port; }
    // The car-rental partner's stand-in (plain HTTP on 127.0.0.1); 0 when it did not start.
    int CarRentalPort() const { return m_carRentalPort; }
    bool IsHttps() const { return !m_options.certFile.empty(); }
    std::string BaseUrl() const;
    // A client for this server; over HTTPS it trusts `caFile` and checks the host.
    std::unique_ptr<httplib::Client> NewClient() const;

    // The fault switch over the control path; throws when the server refuses.
    void SetFault(const std::string& path, const SFault& fault) const;
    void ClearFault(const std::string& path) const;
    void ClearFaults() const;

    static std::string ProgramPath();

private:
    std::vector<std::string> Arguments() const;
    void Spawn(int stdoutFd);
    std::string ReadFirstLine(int fd, std::chrono::milliseconds timeout);
    void CallControl(const std::string& method, const httplib::Params& fields) const;

    SOptions m_options;
    pid_t m_pid = -1;
    int m_port = 0;
    int m_carRentalPort = 0;
};

}  // namespace vel::test
