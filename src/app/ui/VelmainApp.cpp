#include "app/ui/VelmainApp.h"

#include "ui/ui/MainFrame.h"

bool CVelmainApp::OnInit()
{
    if (!wxApp::OnInit())
        return false;
    auto* frame = new CMainFrame();
    SetTopWindow(frame);
    frame->Show();
    return true;
}

int CVelmainApp::OnExit()
{
    return wxApp::OnExit();
}
