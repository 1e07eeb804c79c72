#pragma once

#include <wx/app.h>

#include <memory>

class CWxMessagePump;

// The wx application of velmain: owns the main frame and drives the UI thread's loop.
class CVelmainApp : public wxApp
{
public:
    CVelmainApp();
    ~CVelmainApp() override;

    bool OnInit() override;
    int OnExit() override;

private:
    // Delivers the program's posted window messages and timers on this thread.
    std::unique_ptr<CWxMessagePump> m_messagePump;
};

wxDECLARE_APP(CVelmainApp);
