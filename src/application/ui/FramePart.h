#pragma once

// The common ground of the main frame's parts (CFrameWorkspaces, CFrameWebContent,
// CFrameCommands): the frame, and the state of the frame that they all work on. The frame owns
// that state: the workspace records with the current one, the tab strip, the bars and the client
// area. The bars and the strip are made anew on a language switch, so a part holds references to
// the frame's own members, never copies of the pointers. A part reaches the other parts through
// the frame's operations.

#include <functional>
#include <memory>
#include <vector>

#include "application/SPLITTER.h"
#include "platform/CString.h"

class CMainFrame;
class CMainFrameKeys;
class COfferDlgBar;
class COfferDlgBarBase;
class COfferDlgBarBlau;
class COfferDlgBarNurFlug;
class CTabDlgBar;
class wxBoxSizer;
class wxPanel;

class CFramePart
{
protected:
    explicit CFramePart(CMainFrame& frame);

    CMainFrame& m_frame;
    std::vector<SPLITTER>& m_workspaces;
    int& m_current;
    int& m_fixedTabs;
    int& m_loggedTabId;
    CTabDlgBar*& m_tabStrip;
    COfferDlgBarBase*& m_currentBar;
    COfferDlgBar*& m_mainBar;
    COfferDlgBarNurFlug*& m_flightBar;
    COfferDlgBarBlau*& m_blueBar;
    wxPanel*& m_client;
    wxBoxSizer*& m_clientSizer;
    std::unique_ptr<CMainFrameKeys>& m_keys;
    // The replaceable login and name input of the frame (tests answer them without a person).
    std::function<int(int)>& m_loginRunner;
    std::function<int(intptr_t mode, CString& text)>& m_namePrompt;
};
