#pragma once

// The proxy-password prompt of the HTTP clients on wx. A request that meets a second 407 asks
// here, usually on its worker thread: the dialog (CProxyCredentialDlg) is shown modally on the
// UI thread, over the window the agent works in, and the worker waits for the answer. A request
// that runs on the UI thread itself gets the dialog directly.
//
// Install() makes the process's prompt the clients' one (start-up). Close() (the shut-down)
// answers every waiting worker with "cancel" at once and every later one as well, so that no
// worker waits for an event loop that no longer runs.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "net/ProxyCredentialPrompt.h"

class wxWindow;

class CWxProxyCredentialPrompt : public IProxyCredentialPrompt
{
public:
    static CWxProxyCredentialPrompt& Instance();
    // Installs it with SetProxyCredentialPrompt, answering again after a Close.
    void Install();
    void Close();

    bool AskProxyCredentials(HWND owner, std::wstring& userName, std::wstring& password) override;

    // The window a dialog goes over: the modal dialog on top (the login, for one), else the
    // application's top window; null when there is none.
    static wxWindow* ParentForDialog();

private:
    struct SQuestion;

    static bool AskOnThisThread(std::wstring& userName, std::wstring& password);
    bool AskOnUiThread(std::wstring& userName, std::wstring& password);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_closed = false;
};
