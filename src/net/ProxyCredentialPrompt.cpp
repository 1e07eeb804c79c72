#include "net/ProxyCredentialPrompt.h"

#include <atomic>

namespace {

// Installed once by the user interface at start-up, read by any request's worker.
std::atomic<IProxyCredentialPrompt*> g_proxyCredentialPrompt{nullptr};

}  // namespace

void SetProxyCredentialPrompt(IProxyCredentialPrompt* prompt)
{
    g_proxyCredentialPrompt.store(prompt);
}

IProxyCredentialPrompt* GetProxyCredentialPrompt()
{
    return g_proxyCredentialPrompt.load();
}
