#pragma once

// A speech balloon: a borderless, shaped top-level window with a rounded body round its content
// and a pointer whose tip touches a screen point, placed above or below the point within the
// work area of the nearest monitor. Derived balloons put their controls on Content(), lay them
// out in CalcLayout (setting the content size through Geometry()) and show the balloon with
// PopUp; the window is created at the first PopUp and afterwards only shown and hidden.
//
// Controls other than edit fields, combo boxes, lists and trees take the balloon's background.

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/region.h>

#include "platform/WinTypes.h"
#include "shell/BalloonGeometry.h"

class wxDC;

namespace korvell {

class CBalloonDlg : public wxFrame
{
public:
    // The background of the program's balloons and of the customer-tab balloon.
    static constexpr COLORREF DefaultBackground = RGB(229, 232, 237);
    static constexpr COLORREF CustomerTabBackground = RGB(182, 194, 221);

    // No window yet: it is made at the first PopUp.
    CBalloonDlg(int templateId, wxWindow* parent, COLORREF background, COLORREF border);
    ~CBalloonDlg() override;

    // Shows the balloon with its pointer's tip at the screen point.
    virtual void PopUp(const POINT* point);
    // A balloon is never modal.
    int DoModal() { return 3; }

    // Sizes the balloon: the base takes its content's size the first time and then keeps it.
    virtual void CalcLayout();

    bool HasWindow() const { return m_created; }
    wxPanel* Content() const { return m_content; }
    const CBalloonGeometry& Geometry() const { return m_geometry; }
    COLORREF BackgroundColor() const { return m_background; }
    COLORREF BorderColor() const { return m_border; }
    int TemplateId() const { return m_templateId; }

    // Whether a point in window coordinates lies in the balloon's shape.
    bool ShapeContains(POINT windowPoint) const;

    // The body and pointer as painted, for the paint handler and for pictures.
    void RenderFrame(wxDC& dc) const;

    // Hidden balloons never hold the program open.
    bool ShouldPreventAppExit() const override { return false; }

protected:
    // A balloon shows beside what the agent works in and leaves the keyboard there; one that asks
    // for input takes it when it pops up.
    virtual bool TakesKeyboard() const { return false; }
    // Creates the controls on Content(); runs once, when the window is made.
    virtual void OnInitDialog() { }
    CBalloonGeometry& MutableGeometry() { return m_geometry; }
    // Gives every child except edit fields, combo boxes, lists and trees the balloon's background.
    void ColourChildren();

private:
    void CreateBalloonWindow();
    void UpdateWindowRegion();
    void PlaceContent();
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    int m_templateId;
    wxWindow* m_parent;
    COLORREF m_background;
    COLORREF m_border;
    bool m_created = false;
    wxPanel* m_content = nullptr;
    CBalloonGeometry m_geometry;
    wxRegion m_region;
};

}  // namespace korvell
