/*
 * Runs a dbus-daemon from a configuration written into the given folder and takes the bus address
 * from the first line it prints. Publish puts that stored address into the environment, while
 * WaitForName hands it to dbus-send processes. Shared keeps one such bus in a function-local
 * static, together with the temporary folder that holds its socket.
 */
#include "support/PrivateSessionBus.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/TempHome.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace vel::test {

namespace {

// A session bus that lets its clients talk freely, listens only on its socket and knows no
// service files (no <servicedir>, no <standard_session_servicedirs/>).
void WriteConfiguration(const fs::path& file, const fs::path& socket)
{
    std::ofstream out(file);
    out << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:path="
        << socket.string()
        << "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

PrivateSessionBus::PrivateSessionBus(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::path configuration = folder / "session-bus.conf";
    WriteConfiguration(configuration, folder / "bus");
    // --print-address=1 sends the address to descriptor 1, the captured stdout; --nofork keeps the
    // daemon as the started child, so that stopping the child stops the bus.
    m_daemon.emplace("dbus-daemon",
        ChildProcess::Options{.arguments = {"--config-file=" + configuration.string(), "--nofork", "--print-address=1"},
            .captureStdout = true});
    std::optional<std::string> address = m_daemon->ReadStdoutLine(10s);
    // Throwing here skips this class's destructor, but m_daemon is already built, so its own
    // destructor kills the child.
    if (!address || address->empty())
        throw std::runtime_error("dbus-daemon did not report its address");
    m_address = *address;
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_daemon)
        m_daemon->Stop();
}

void PrivateSessionBus::Publish(ScopedEnvironment& environment) const
{
    environment.Set("DBUS_SESSION_BUS_ADDRESS", m_address);
}

bool PrivateSessionBus::WaitForName(std::string_view busName, std::chrono::milliseconds timeout) const
{
    auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        ChildProcess ask("dbus-send",
            {.arguments = {"--bus=" + m_address, "--print-reply", "--reply-timeout=2000", "--dest=org.freedesktop.DBus",
                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:" + std::string(busName)},
                .captureStdout = true});
        std::string reply = ask.ReadStdoutToEnd(5s);
        ask.Wait(5s);
        // A failed or timed-out query prints no "boolean true" on stdout and so counts as not
        // owned yet.
        if (reply.find("boolean true") != std::string::npos)
            return true;
        std::this_thread::sleep_for(20ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

PrivateSessionBus& PrivateSessionBus::Shared()
{
    struct Holder
    {
        // Declared before bus, since members are initialised in this order and the bus needs the
        // folder.
        fs::path folder = MakeFolder();
        PrivateSessionBus bus{folder};
        ~Holder()
        {
            // The daemon ends before its folder is removed; the bus destructor, which runs after
            // this body, then finds m_daemon empty and skips Stop.
            bus.m_daemon.reset();
            RemoveTree(folder);
        }
        static fs::path MakeFolder()
        {
            // mkdtemp replaces the six X in place, so pattern holds the created folder's path
            // afterwards.
            std::string pattern = (fs::temp_directory_path() / "velmora-test-bus-XXXXXX").string();
            if (mkdtemp(pattern.data()) == nullptr)
                throw std::runtime_error("cannot create a folder for the test bus");
            return pattern;
        }
    };
    static Holder holder;
    return holder.bus;
}

bool PrivateSessionBus::IsInstalled()
{
    return ChildProcess::FindInPath("dbus-daemon").has_value() && ChildProcess::FindInPath("dbus-send").has_value();
}

}  // namespace vel::test
