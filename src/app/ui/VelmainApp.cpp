#include "app/ui/VelmainApp.h"

#include "platform/wx/WxMessagePump.h"
#include "ui/ui/MainFrame.h"

CVelmainApp::CVelmainApp() = default;
CVelmainApp::~CVelmainApp() = default;

bool CVelmainApp::OnInit()
{
    // The command line is the program's own (a number or a "velmora:" URL), not wx options,
    // so wx's own parser is not asked.
    m_messagePump = std::make_unique<CWxMessagePump>();
    auto* frame = new CMainFrame();
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CVelmainApp::OnExit()
{
    m_messagePump.reset();
    return wxApp::OnExit();
}
