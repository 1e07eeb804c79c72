#pragma once

#include <wx/app.h>

// The wx application of velmain: owns the main frame and drives the UI thread's loop.
class CVelmainApp : public wxApp
{
public:
    bool OnInit() override;
    int OnExit() override;
};

wxDECLARE_APP(CVelmainApp);
