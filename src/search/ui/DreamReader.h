#pragma once

// The application's name and airport search drop-down: one topmost list under a type-ahead
// field, filled from the server's name search or from the local airport and operator lists.
// Modes: 1 hotel name, 2 place, 3 departure airports, 4 destination airports, 5 operators.

#include <wx/frame.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CDreamReader : public wxFrame
{
public:
    // The drop-down of the running program: made at start (CreateInstance), gone at exit.
    static CDreamReader* Instance();
    static CDreamReader* CreateInstance();
    static void DestroyInstance();

    void SetMode(int mode) { m_nMode = mode; }
    int GetMode() const { return m_nMode; }
    // Hides the drop-down (the search trigger, Escape, an emptied field).
    void HideDropDown();

protected:
    CDreamReader();

private:
    int m_nMode = -1;
};
