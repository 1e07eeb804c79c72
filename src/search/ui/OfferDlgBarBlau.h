#pragma once

// The blue view bar: a thin decorative strip along the top of workspaces that bring no search
// bar of their own. A dark-blue rule, a white band under it in the compact and thin modes, and
// in the tall mode a picture at the right end. The frame's layout takes GetBarHeight() as the
// strip's height.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include "shell/BlueBarMode.h"

class wxDC;

class COfferDlgBarBlau : public wxPanel
{
public:
    explicit COfferDlgBarBlau(wxWindow* parent);

    // One of 0x10 (tall, 59), 0x20 (compact, 33), 0x40 (thin, 15); anything else changes nothing.
    void SetViewMode(int modeFlags);
    // Picture kind 1 to 7: kind 4 is the picture of markets outside Germany, Austria and
    // Switzerland. Nothing is redrawn.
    void SetPicture(int kind);
    int GetBarHeight() const { return m_mode.Height(); }

    const CBlueBarMode& Mode() const { return m_mode; }
    bool HasPicture() const { return m_picture.IsOk(); }
    void Render(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);

    CBlueBarMode m_mode;
    wxBitmap m_picture;
};
