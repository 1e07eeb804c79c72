#pragma once

// wx reports its own failures (a file it cannot write, a picture it cannot read, a catalogue it
// cannot load) through wxLog, whose default target in a GUI program shows each as a box in
// English. The agent is told of failures by the program in their language, once, where it knows
// what they mean; the toolkit's reports go to the application log, never to the screen.

#include <wx/log.h>

class CToolkitLog : public wxLog
{
public:
    // Makes a CToolkitLog the target of every wxLog call of the process and deletes the one
    // before (which may be the box-showing default).
    static void InstallForProcess();

protected:
    // The message as wx gave it: the application log adds its own time.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo& info) override;
};
