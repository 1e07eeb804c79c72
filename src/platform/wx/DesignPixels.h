#pragma once

// The owner-drawn parts' one-pixel lines at the device's resolution. Their designs give every
// pixel of an outline (cut corners, edges of light and shadow); at a device scale of 2 each
// design pixel is a block of 2 x 2 device pixels, and a corner drawn pixel by pixel becomes a
// staircase of blocks. Drawn here, a line keeps its thickness of one design pixel, while its 45
// degree steps advance by one device pixel: the corner is as smooth as the screen can show it.
// At scale 1 every pixel is where the design puts it.
//
// Coordinates are design pixels (the window's logical ones). While the object lives the DC draws
// in device pixels: texts are drawn after it has gone.

#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

class CDesignPixels
{
public:
    explicit CDesignPixels(wxDC& dc);
    ~CDesignPixels();
    CDesignPixels(const CDesignPixels&) = delete;
    CDesignPixels& operator=(const CDesignPixels&) = delete;

    // Device pixels per design pixel (1 at scale 1, 2 at GDK_SCALE=2).
    int Scale() const { return m_scale; }

    void Fill(const wxColour& colour, const wxRect& rect);
    // A line as GDI draws it from `from` to `to`: without its end point; horizontal, vertical or
    // at 45 degrees.
    void Line(const wxColour& colour, wxPoint from, wxPoint to);
    // Lines through every point, each point drawn (a closed outline repeats its first point).
    void Polyline(const wxColour& colour, const std::vector<wxPoint>& points);

private:
    void FillDevice(int x, int y, int width, int height);
    void Block(wxPoint pixel);
    // Between two design pixels that touch at a corner: the device pixels of the two blocks
    // beside them that lie next to the corner, so the step is one device pixel and not a block.
    void SmoothStep(wxPoint from, wxPoint to);

    wxDC& m_dc;
    int m_scale = 1;
    double m_userScaleX = 1;
    double m_userScaleY = 1;
};
