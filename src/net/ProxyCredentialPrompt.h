#pragma once

// Asks the agent for the proxy's user name and password when the stored ones were refused.
// The user interface supplies the implementation; the core only knows this interface, so it
// stays free of window code. Until one is installed, a refused proxy login simply fails.
//
// Called on a worker thread (the request runs there): an implementation shows its dialog on
// the UI thread and blocks the caller until the agent has answered. It must never show or log
// the password it hands back.

#include "platform/WinTypes.h"

#include <string>

class IProxyCredentialPrompt
{
public:
    virtual ~IProxyCredentialPrompt() = default;

    // `owner` is the window to show the dialog over (null: no owner). The fields hold the
    // current values on entry. True: the agent chose to try again with the values in the fields.
    virtual bool AskProxyCredentials(HWND owner, std::wstring& userName, std::wstring& password) = 0;
};

// The prompt both HTTP clients use; null (the default) means "no dialog available".
void SetProxyCredentialPrompt(IProxyCredentialPrompt* prompt);
IProxyCredentialPrompt* GetProxyCredentialPrompt();
