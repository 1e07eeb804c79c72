#pragma once

// What the main frame itself offers its parts: its window (parent of the workspaces' windows,
// owner of the menu and status bars), the client area the workspaces fill, the agent's questions
// and the replaceable prompts, and the other parts, each seen through its own small interface.
// A part never sees the frame's members.

#include <wx/string.h>

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"
#include "shell/PopupPlacement.h"

class CMainFrameKeys;
class CMainMenu;
class IExternalDispatch;
class IFrameBarSet;
class IFramePages;
class IFrameTabs;
class wxBoxSizer;
class wxFrame;
class wxPanel;

class IFrameWindow
{
public:
    using LoginRunner = std::function<int(int kid)>;
    using Question = std::function<int(UINT question)>;
    // Mode 0 a tab name, 1 a booking number; IDOK with the text.
    using NamePrompt = std::function<int(intptr_t mode, CString& text)>;

    virtual wxFrame& Window() = 0;
    virtual HWND GetSafeHwnd() const = 0;
    virtual wxPanel* ClientArea() = 0;
    virtual wxBoxSizer* ClientSizer() = 0;
    virtual void RecalcLayout() = 0;
    // What the workspaces' pages see as window.external.
    virtual IExternalDispatch* GetPageDispatch() = 0;
    virtual void SetStatusText(const wxString& text, int number = 0) = 0;
    // Where the hotel info popup stands.
    virtual CPopupPlacement& HotelInfoPlacement() = 0;
    // The agent's answer to a question of a string id (IDYES/IDNO/IDOK/IDCANCEL).
    virtual int Ask(UINT question) = 0;
    // Empty unless a test replaced the questions, the modal login or the name input.
    virtual const Question& ReplacedQuestion() const = 0;
    virtual const LoginRunner& ReplacedLogin() const = 0;
    virtual const NamePrompt& ReplacedNamePrompt() const = 0;
    // Null until the frame has made them.
    virtual CMainFrameKeys* Keys() = 0;
    virtual CMainMenu* Menu() = 0;
    virtual void ShowLanguage(const CString& languageKey) = 0;
    // The bars are built in the interface language: after a switch they are made anew.
    virtual bool RecreateBars() = 0;

    virtual IFrameTabs& Workspaces() = 0;
    virtual IFramePages& WebContent() = 0;
    virtual IFrameBarSet& Bars() = 0;

protected:
    ~IFrameWindow() = default;
};
