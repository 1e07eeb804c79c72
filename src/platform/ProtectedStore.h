#pragma once

// The protected store for passwords the agent typed (login, proxy): the desktop's keyring,
// reached over the Secret Service API (libsecret). An entry is found by a (section, name) pair,
// the same pair under which the program once kept the value in its profile, e.g. ("LOGIN",
// "Pass") or ("ProxyConfig", "Password").
//
// When no keyring answers (no session bus, no Secret Service on it, a locked keyring that would
// need a prompt, or no answer within the timeout) every call reports Status::Unavailable and
// nothing is stored anywhere: the agent types the password again. There is deliberately no
// fallback to a file or the profile, since that would keep the secret in clear text.
//
// Calls block the calling thread for at most the timeout given at construction. Any thread may
// use the store.

#include <chrono>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CProtectedStore
{
public:
    enum class Status
    {
        Ok,
        NotFound,
        Unavailable
    };

    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit CProtectedStore(std::chrono::milliseconds timeout = kDefaultTimeout);

    // Whether a Secret Service answers now (opens a session with it).
    bool IsAvailable() const;

    // Stores or replaces the secret of (section, name).
    Status Put(LPCTSTR section, LPCTSTR name, const CString& secret) const;
    // Ok with the secret; NotFound or Unavailable with `secret` emptied.
    Status Get(LPCTSTR section, LPCTSTR name, CString& secret) const;
    // Ok when an entry was removed, NotFound when there was none.
    Status Delete(LPCTSTR section, LPCTSTR name) const;

    // Releases libsecret's process-wide proxy, for shut-down. The store itself keeps no
    // connection state between calls, so tests need not call it between keyrings.
    static void Disconnect();

private:
    std::chrono::milliseconds m_timeout;
};
