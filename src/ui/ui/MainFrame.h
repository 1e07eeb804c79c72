#pragma once

#include <wx/frame.h>

// The program's main window.
class CMainFrame : public wxFrame
{
public:
    CMainFrame();
};
