#pragma once

// A Secret Service of the test's own: gnome-keyring-daemon (secrets component only) on a
// PrivateSessionBus, with its login keyring created and unlocked with a fixed test password, so
// that stores and look-ups never prompt. Its files go to $XDG_DATA_HOME/keyrings and its
// control socket to $XDG_RUNTIME_DIR/keyring, so use it inside a TempHome. It runs as a child of
// the test and is stopped with this object (before the bus goes).
//
//   TempHome home;
//   PrivateSessionBus::Shared().Publish(home.Environment());   // see PrivateSessionBus.h
//   PrivateKeyring keyring(PrivateSessionBus::Shared());

#include <optional>

#include "support/ChildProcess.h"
#include "support/PrivateSessionBus.h"

namespace vel::test {

class PrivateKeyring
{
public:
    // Throws std::runtime_error when the daemon cannot be started or does not claim the
    // org.freedesktop.secrets name on the bus.
    explicit PrivateKeyring(const PrivateSessionBus& bus);
    ~PrivateKeyring();

    // Stops the daemon where it is (SIGSTOP) and lets it go on: a paused keyring keeps its bus
    // name but answers nothing, like a keyring that hangs.
    void Pause();
    void Resume();

    static bool IsInstalled();

private:
    std::optional<ChildProcess> m_daemon;
};

}  // namespace vel::test
