#pragma once

// A D-Bus session bus of the test's own: a dbus-daemon listening on a socket in a given folder,
// started as a child of the test and stopped with this object. It has no service activation, so
// a call to a service nobody started fails at once instead of starting one from the system's
// service files, and nothing of the user's session is reached.
//
// Publish() points DBUS_SESSION_BUS_ADDRESS at it for the test process (and the children it
// starts afterwards) until the given ScopedEnvironment restores it.
//
// GLib (and with it libsecret) connects to the session bus once per process and keeps that
// connection, also after the bus has gone. Tests that reach a bus through GLib must therefore
// all use one bus per process: Shared(). A bus of their own suits tests whose clients are other
// processes.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"

namespace vel::test {

class PrivateSessionBus
{
public:
    // Throws std::runtime_error when dbus-daemon cannot be started or does not answer.
    explicit PrivateSessionBus(const std::filesystem::path& folder);
    ~PrivateSessionBus();

    const std::string& Address() const { return m_address; }
    void Publish(ScopedEnvironment& environment) const;

    // Waits until some program owns `busName` on this bus (asks with dbus-send).
    bool WaitForName(std::string_view busName, std::chrono::milliseconds timeout) const;

    static bool IsInstalled();

    // The bus of this test process, started at first use and stopped when the program ends.
    static PrivateSessionBus& Shared();

private:
    std::optional<ChildProcess> m_daemon;
    std::string m_address;
};

}  // namespace vel::test
