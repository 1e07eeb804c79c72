#pragma once

// Where the main window opens: the rectangle and show state kept as "DESIGN"/"WINDOWPOS"
// ("left top right bottom showState"), made usable on the monitors there are now, and the text
// written back when the window goes away.

#include <span>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SFramePlacement
{
    RECT rect;
    bool maximized = false;
};

class CFramePlacement
{
public:
    // Show states as the value keeps them.
    static constexpr int ShowNormal = 1;
    static constexpr int ShowMinimized = 2;
    static constexpr int ShowMaximized = 3;
    static constexpr const wchar_t* DefaultText = L"0 0 0 0 3";

    // `workAreas`: the work area of every monitor (at least one). A rectangle under 200 pixels
    // wide or high gives the nearest work area shrunk by 20 pixels and a maximised window; one
    // that lies more than half outside its nearest work area is centred there, size kept. Every
    // state but maximised opens a normal window.
    static SFramePlacement FromProfileText(const CString& text, std::span<const RECT> workAreas);
    // "%d %d %d %d %d" of the normal rectangle and the show state masked with 3.
    static CString ToProfileText(const RECT& normalRect, int showState);
    // The work area whose monitor is nearest to the rectangle: the largest overlap, else the
    // shortest distance.
    static RECT NearestWorkArea(const RECT& rect, std::span<const RECT> workAreas);
};
