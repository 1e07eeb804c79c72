// velmora-testserver: serves the test endpoints on 127.0.0.1 until SIGINT or
// SIGTERM. Prints one line "listening on 127.0.0.1:<port> (http|https)" once
// it accepts connections, so that a parent can start it on port 0. A second line,
// "car-rental partner on 127.0.0.1:<port> (http)", names the port of the car-rental
// partner's stand-in, a plain HTTP server of its own. With --stand-ins, one line per stand-in
// of a local reservation client follows (CLocalClientStandIns::BannerLines).

#include <pthread.h>
#include <signal.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "server/CarRentalPartnerEndpoints.h"
#include "server/Endpoints.h"
#include "server/LocalClientStandIns.h"
#include "server/TestServer.h"
#include "server/TestServerCommandLine.h"

namespace {

CRequestLog::Sink LogSink(const std::string& logFile)
{
    if (logFile.empty()) {
        return [](const std::string& line) { std::cerr << line << std::endl; };
    }
    auto file = std::make_shared<std::ofstream>(logFile, std::ios::app);
    if (!*file)
        throw std::runtime_error("cannot write the log " + logFile);
    return [file](const std::string& line) { *file << line << std::endl; };
}

// Blocked in every thread (the server's workers inherit the mask), so that
// only the main thread's sigwait sees them.
sigset_t StopSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const auto commandLine = CTestServerCommandLine::Parse({argv + 1, argv + argc}, error);
    if (!commandLine) {
        std::cerr << "velmora-testserver: " << error << '\n' << CTestServerCommandLine::kSynopsis;
        return 2;
    }
    if (commandLine->showHelp) {
        std::cout << CTestServerCommandLine::kSynopsis << CTestServerCommandLine::kOptions;
        return 0;
    }
    // A parent that read the lines it wanted may close its end of the pipe: a later line must
    // not end the server.
    signal(SIGPIPE, SIG_IGN);
    const sigset_t stopSignals = StopSignals();
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    try {
        CTestServer::SOptions options = commandLine->serverOptions;
        options.log = LogSink(commandLine->logFile);
        CTestServer server(options);
        RegisterAllEndpoints(server);
        const int port = server.Start();
        CTestServer::SOptions partnerOptions;
        partnerOptions.log = options.log;
        CTestServer partner(partnerOptions);
        RegisterCarRentalPartnerEndpoints(partner);
        const int partnerPort = partner.Start();
        std::cout << "listening on " << CTestServer::kHost << ':' << port << (server.IsHttps() ? " (https)" : " (http)")
                  << std::endl;
        std::cout << "car-rental partner on " << CTestServer::kHost << ':' << partnerPort << " (http)" << std::endl;
        std::unique_ptr<CLocalClientStandIns> standIns;
        if (!commandLine->standInsFolder.empty()) {
            standIns = std::make_unique<CLocalClientStandIns>(commandLine->standInsFolder);
            for (const std::string& line : standIns->BannerLines())
                std::cout << line << std::endl;
        }
        int signal = 0;
        sigwait(&stopSignals, &signal);
        partner.Stop();
        server.Stop();
    } catch (const std::exception& failure) {
        std::cerr << "velmora-testserver: " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
