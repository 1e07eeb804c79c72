#pragma once

// Where the offer of an export came from: the screen that started it and the origin of the
// offer. Each starting screen sets both just before it sends the export; they travel as
// "tracker1" (screen) and "tracker2" (origin) and as the Selling Platform's markers.

#include "platform/CString.h"

struct ExportTracker
{
    int origin = 0;  // 1 BE, 2 MP, 3 FA, 4 FL
    int screen = 0;  // 1 PV, 2 PSV, 3 BA, 4 MBA, 5 SC, 6 VL, 7 MW

    // Screen codes of the starting screens.
    static constexpr int kVacancyList = 6;

    // The tracker of the offer being exported: each starting screen sets it just before it
    // sends the export (UI thread).
    static void SetCurrent(int origin, int screen);
    static ExportTracker Current();

    // "PV" … "MW", "---" for an unknown screen.
    CString& GetScreenCode(CString& out) const;
    // "1" and the two-letter origin, "1--" for an unknown origin.
    CString& GetOriginCode(CString& out) const;
};
