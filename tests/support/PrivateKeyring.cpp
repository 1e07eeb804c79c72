#include "support/PrivateKeyring.h"

#include <signal.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace vel::test {

PrivateKeyring::PrivateKeyring(const PrivateSessionBus& bus)
{
    // --unlock reads the login keyring's password from stdin up to its end and creates the
    // keyring with it when there is none; the new keyring becomes the default collection. An
    // empty password creates nothing, and every store would then ask for a prompt.
    m_daemon.emplace("gnome-keyring-daemon",
        ChildProcess::Options{.arguments = {"--foreground", "--components=secrets", "--unlock"},
            .environment = {{"DBUS_SESSION_BUS_ADDRESS", bus.Address()}},
            .pipeStdin = true});
    m_daemon->WriteStdin("velmora-test-keyring");
    m_daemon->CloseStdin();
    if (!bus.WaitForName("org.freedesktop.secrets", 15s)) {
        m_daemon->Stop();
        throw std::runtime_error("gnome-keyring-daemon did not offer the Secret Service on the test bus");
    }
}

PrivateKeyring::~PrivateKeyring()
{
    if (m_daemon)
        m_daemon->Stop();
}

void PrivateKeyring::Pause()
{
    m_daemon->Signal(SIGSTOP);
}

void PrivateKeyring::Resume()
{
    m_daemon->Signal(SIGCONT);
}

bool PrivateKeyring::IsInstalled()
{
    return ChildProcess::FindInPath("gnome-keyring-daemon").has_value();
}

}  // namespace vel::test
