/*
 * Draws fills and thin lines in whole design pixels, each a square block of device pixels, by
 * shrinking the context's user scale for as long as the object lives. Shapes are multiplied up to
 * device pixels and end in FillDevice, which paints with the brush set last. Above scale 1,
 * diagonal steps also get small corner triangles. The destructor restores the scale, but the pen
 * and brush stay as last set.
 */
#include "platform/wx/DesignPixels.h"

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

CDesignPixels::CDesignPixels(wxDC& dc)
    : m_dc(dc)
    , m_scale(std::max(1, static_cast<int>(std::lround(dc.GetContentScaleFactor()))))
{
    m_dc.GetUserScale(&m_userScaleX, &m_userScaleY);
    if (m_scale > 1)
        m_dc.SetUserScale(m_userScaleX / m_scale, m_userScaleY / m_scale);
    // With a pen, each rectangle would get an outline besides its fill.
    m_dc.SetPen(*wxTRANSPARENT_PEN);
}

CDesignPixels::~CDesignPixels()
{
    if (m_scale > 1)
        m_dc.SetUserScale(m_userScaleX, m_userScaleY);
}

void CDesignPixels::FillDevice(int x, int y, int width, int height)
{
    if (width > 0 && height > 0)
        m_dc.DrawRectangle(x, y, width, height);
}

void CDesignPixels::Fill(const wxColour& colour, const wxRect& rect)
{
    m_dc.SetBrush(wxBrush(colour));
    FillDevice(rect.x * m_scale, rect.y * m_scale, rect.width * m_scale, rect.height * m_scale);
}

void CDesignPixels::Block(wxPoint pixel)
{
    FillDevice(pixel.x * m_scale, pixel.y * m_scale, m_scale, m_scale);
}

// Expects two blocks that touch only at a corner, and the brush already set. At scale 2, a step
// from (0,0) to (1,1) has its corner at device (2,2) and adds pixels (2,1) and (1,2), one in each
// neighbouring block; at scale 4 each block gets three.
void CDesignPixels::SmoothStep(wxPoint from, wxPoint to)
{
    const int dx = to.x - from.x;
    const int dy = to.y - from.y;
    // The corner the two blocks share, in device pixels.
    const int cornerX = (from.x + (dx > 0 ? 1 : 0)) * m_scale;
    const int cornerY = (from.y + (dy > 0 ? 1 : 0)) * m_scale;
    for (const wxPoint beside : {wxPoint(to.x, from.y), wxPoint(from.x, to.y)}) {
        // The device pixels of the block beside that are no further from the corner than half
        // a design pixel (counted along both axes): a triangle at the corner.
        for (int j = 0; j < m_scale; ++j) {
            for (int i = 0; i < m_scale; ++i) {
                const int x = beside.x * m_scale + i;
                const int y = beside.y * m_scale + j;
                // The half measures from the centre of the device pixel.
                const double distance = std::abs(x + 0.5 - cornerX) + std::abs(y + 0.5 - cornerY);
                if (distance <= m_scale / 2.0)
                    FillDevice(x, y, 1, 1);
            }
        }
    }
}

// Paints the start but not the end point. A slanted line advances one pixel on both axes at each
// step, so it must run at 45 degrees: (0,0) to (4,2) would head for (4,4).
void CDesignPixels::Line(const wxColour& colour, wxPoint from, wxPoint to)
{
    const int dx = Sign(to.x - from.x);
    const int dy = Sign(to.y - from.y);
    const int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    m_dc.SetBrush(wxBrush(colour));
    if (dy == 0 || dx == 0) {
        // The last pixel painted, one short of the end. From (5,2) to (2,2) it is (3,2), so the
        // rectangle covers x 3 to 5. Equal points give no steps and paint nothing.
        const wxPoint last(to.x - dx, to.y - dy);
        const int left = std::min(from.x, last.x);
        const int top = std::min(from.y, last.y);
        if (steps > 0)
            FillDevice(left * m_scale, top * m_scale, (std::abs(last.x - from.x) + 1) * m_scale,
                (std::abs(last.y - from.y) + 1) * m_scale);
        return;
    }
    wxPoint pixel = from;
    for (int step = 0; step < steps; ++step) {
        Block(pixel);
        const wxPoint next(pixel.x + dx, pixel.y + dy);
        // The step into the end point is left out, as that block is not painted here.
        if (m_scale > 1 && step + 1 < steps)
            SmoothStep(pixel, next);
        pixel = next;
    }
}

void CDesignPixels::Polyline(const wxColour& colour, const std::vector<wxPoint>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const wxPoint& from = points[i];
        const wxPoint& to = points[i + 1];
        Line(colour, from, to);
        // The line left its end point to the next one, and the step into it with it.
        const wxPoint last(to.x - Sign(to.x - from.x), to.y - Sign(to.y - from.y));
        // Both coordinates differ only after a diagonal segment; straight ones need no smoothing.
        if (m_scale > 1 && last.x != to.x && last.y != to.y)
            SmoothStep(last, to);
    }
    if (!points.empty()) {
        // Set again because a single point reaches this without any call to Line.
        m_dc.SetBrush(wxBrush(colour));
        Block(points.back());
    }
}
