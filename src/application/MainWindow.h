#pragma once

// The program's main window as the application object reaches it. The frame of the ui
// implements it and start-up hands it to the application object (SetMainWindow).

#include <memory>

#include "net/LoginView.h"
#include "platform/WinTypes.h"

class CVakanzData;

class IMainWindow
{
public:
    virtual ~IMainWindow() = default;
    // Sets the window up for the agent who has just logged in (title, status bar, ...).
    virtual void HandelLogin(const SLoginResult& result) = 0;
    // The window as a receiver of the program's window messages.
    virtual HWND GetSafeHwnd() const = 0;
    // The vacancy list of the current customer tab; null when it has none.
    virtual std::shared_ptr<CVakanzData> CurrentVakanzData() { return nullptr; }
};
