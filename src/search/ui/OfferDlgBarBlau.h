#pragma once

// The blue view bar: a thin decorative strip along the top of workspaces that bring no search
// bar of their own. A dark-blue rule, a white band under it in the compact and thin modes, and
// in the tall mode a picture at the right end. The frame's layout takes GetBarHeight() as the
// strip's height. Above the rule, in the tall and compact modes, its one command "Ansicht
// hinzufügen" brings back the widgets the agent closed; it is drawn as a link, enabled while the
// widget frame holds closed widgets.

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <functional>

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
    void EnableAddView(bool enable);
    bool IsAddViewEnabled() const { return m_addViewEnabled; }
    // What the add-view command does.
    void SetAddViewHandler(std::function<void()> handler) { m_onAddView = std::move(handler); }
    // Where the command is drawn; empty in the thin mode, which has no room for it.
    wxRect AddViewRect() const;

    const CBlueBarMode& Mode() const { return m_mode; }
    bool HasPicture() const { return m_picture.IsOk(); }
    void Render(wxDC& dc) const;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    CBlueBarMode m_mode;
    wxBitmap m_picture;
    bool m_addViewEnabled = false;
    std::function<void()> m_onAddView;
};
