#pragma once

// What the main menu needs of the frame that carries it.

#include "platform/CString.h"

class IApplicationShell;
class wxMenuBar;
class wxWindow;

class IMainMenuHost
{
public:
    virtual ~IMainMenuHost() = default;
    // The frame window: parent of the menu's dialogs.
    virtual wxWindow* MenuParentWindow() = 0;
    // The frame's menu bar; null when it has none.
    virtual wxMenuBar* MenuBar() = 0;
    virtual void SetStatusPaneText(int pane, const CString& text) = 0;
    // Opens pages in the browser and mail links in the mail program.
    virtual IApplicationShell* Shell() = 0;
};
