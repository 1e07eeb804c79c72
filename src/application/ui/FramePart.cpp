/*
 * Builds the common base of the frame's parts from the main frame, handing it the frame itself
 * together with its workspaces, tab counts, bars, client area, keys, login runner and name prompt.
 */
#include "application/ui/FramePart.h"

#include "application/ui/MainFrame.h"

CFramePart::CFramePart(CMainFrame& frame)
    : m_frame(frame)
    , m_workspaces(frame.m_workspaces)
    , m_current(frame.m_current)
    , m_fixedTabs(frame.m_fixedTabs)
    , m_loggedTabId(frame.m_loggedTabId)
    , m_tabStrip(frame.m_tabStrip)
    , m_currentBar(frame.m_currentBar)
    , m_mainBar(frame.m_mainBar)
    , m_flightBar(frame.m_flightBar)
    , m_blueBar(frame.m_blueBar)
    , m_client(frame.m_client)
    , m_clientSizer(frame.m_clientSizer)
    , m_keys(frame.m_keys)
    , m_loginRunner(frame.m_loginRunner)
    , m_namePrompt(frame.m_namePrompt)
{ }
