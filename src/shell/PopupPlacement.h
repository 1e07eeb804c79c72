#pragma once

// Where a reusable popup window (region and hotel information, vacancy, web popup) was last and
// how large it was, kept across runs in the profile value "UI\popup"/<name>: 16 bytes, the left,
// top, right and bottom edge as signed 32-bit little-endian integers. It hands out a rectangle
// that is usable: at least the minimum size, and at least half of it on a monitor's work area.
//
// Monitors come from GetMonitorLayout(); the window side (apply, remember) is in
// shell/ui/WxPopupPlacement.h.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CPopupPlacement
{
public:
    static constexpr const wchar_t* ProfileSection = L"UI\\popup";

    // Reads the stored rectangle; without one (or one of another length) the rectangle is
    // 0, 0, default width, default height.
    CPopupPlacement(const CString& name, SIZE defaultSize, SIZE minimumSize);
    // Writes the rectangle back, always.
    ~CPopupPlacement();
    CPopupPlacement(const CPopupPlacement&) = delete;
    CPopupPlacement& operator=(const CPopupPlacement&) = delete;

    // The rectangle made usable (and kept); true when it had to be changed.
    bool GetValidRect(RECT& rect);
    // Only a size above the minimum is taken.
    void SetWidth(int width);
    void SetHeight(int height);
    void ResetToDefaultSize();
    // A new default size (never below the minimum). A rectangle of the agent's (read from the
    // profile or remembered from a window) stays: the login sets the defaults at every start,
    // and the place and size the agent gave a window would never come back. Otherwise the
    // rectangle becomes empty at its top-left corner, so that the next GetValidRect gives the new
    // default size there.
    void ResetDefaultSize(SIZE size);
    // Takes the window's screen rectangle, unless the window is minimised or maximised.
    void Remember(const RECT& windowRect, bool minimisedOrMaximised);
    // Centres the rectangle in the work area of the monitor it overlaps most.
    void CenterOnMonitor();

    const CString& GetName() const { return m_name; }
    const RECT& Rect() const { return m_rect; }

private:
    void Load();
    void Save() const;

    CString m_name;
    SIZE m_minimum;
    SIZE m_default;
    bool m_agentsRect = false;  // the rectangle came from the profile or from a window
    RECT m_rect;
};
