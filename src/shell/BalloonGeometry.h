#pragma once

// The shape of a speech balloon: a rounded body round the client area and a triangular pointer
// whose tip touches a screen point. The window is always the client size plus 18 pixels in width
// (9-pixel borders) and 36 in height (the borders and 18 pixels of pointer above or below).
//
// Headless, so the placement rules can be tested without a display; the window
// (shell/ui/BalloonDlg.h) turns the result into its position, shape and painting.

#include <array>

#include "platform/WinTypes.h"

class CBalloonGeometry
{
public:
    // Where the pointer sits.
    static constexpr int PointerLowerLeft = 1;
    static constexpr int PointerLowerRight = 2;
    static constexpr int PointerTopLeft = 4;
    static constexpr int PointerTopRight = 8;

    static constexpr int InitialWidth = 234;
    static constexpr int InitialHeight = 123;
    static constexpr int PointerHeight = 18;
    static constexpr int Border = 9;
    static constexpr int CornerSize = 9;

    struct SMargins
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height);
    const SMargins& Margins() const { return m_margins; }
    int PointerFlags() const { return m_pointerFlags; }
    bool PointerOnTop() const { return (m_pointerFlags & (PointerTopLeft | PointerTopRight)) != 0; }
    SIZE WindowSize() const { return {m_width + 2 * Border, m_height + 2 * Border + PointerHeight}; }

    // The layout of a balloon that lays out nothing itself: the first time, the size of its
    // content and the margins of a balloon above its point; afterwards nothing changes.
    void ApplyDefaultLayout(SIZE contentSize);

    // Places the balloon with its pointer's tip at `point`: above the point when there is room
    // between it and the top of the work area, else below; the pointer at the right corner
    // when the body would reach the work area's right edge. Returns the window's top-left corner.
    POINT Place(POINT point, const RECT& workArea);

    // The window's outline in window coordinates: the rounded body (a rectangle with 9 x 9
    // corners) and the pointer triangle, whose union is the window's shape.
    RECT BodyRect() const;
    std::array<POINT, 3> PointerRegion() const;
    // The pointer as painted: its two outer edges run from the first point to the second and on
    // to the third; the line from the third back to the first joins the body.
    const std::array<POINT, 3>& PointerOutline() const { return m_outline; }
    // The painted frame of the body (the window without the pointer).
    RECT FrameRect() const;

private:
    void UpdateOutline();

    int m_width = InitialWidth;
    int m_height = InitialHeight;
    SMargins m_margins;
    int m_pointerFlags = PointerLowerLeft;
    std::array<POINT, 3> m_outline{{{18, 140}, {37, 140}, {18, 159}}};
};
