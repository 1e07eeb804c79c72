/*
 * Sets up the main window with a status bar, hidden until shown.
 */
#include "ui/ui/MainFrame.h"

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, wxS("Velmora"), wxDefaultPosition, wxSize(1024, 700))
{
    SetName(wxS("CMainFrame"));
    CreateStatusBar();
}
