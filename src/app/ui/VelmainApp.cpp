#include "app/ui/VelmainApp.h"

#include "ui/ui/MainFrame.h"

bool CVelmainApp::OnInit()
{
    // The command line is the program's own (a number or a "velmora:" URL), not wx options,
    // so wx's own parser is not asked.
    auto* frame = new CMainFrame();
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CVelmainApp::OnExit()
{
    return wxApp::OnExit();
}
