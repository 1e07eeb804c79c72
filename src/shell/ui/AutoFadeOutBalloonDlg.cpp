/*
 * Drives a fade state object with two timers and applies its opacity to the balloon. PopUp
 * restarts the state and the watch timer; each watch tick reports whether the cursor is inside and
 * may start the fade timer, whose ticks advance the fade until the state asks to hide.
 */
#include "shell/ui/AutoFadeOutBalloonDlg.h"

#include <wx/utils.h>

namespace korvell {

CAutoFadeOutBalloonDlg::CAutoFadeOutBalloonDlg(int templateId, wxWindow* parent, COLORREF background, COLORREF border)
    : CBalloonDlg(templateId, parent, background, border)
{
    m_watchTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnWatchTick(); });
    m_fadeTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnFadeTick(); });
}

CAutoFadeOutBalloonDlg::~CAutoFadeOutBalloonDlg()
{
    StopTimers();
}

void CAutoFadeOutBalloonDlg::PopUp(const POINT* point)
{
    const bool firstTime = !HasWindow();
    CBalloonDlg::PopUp(point);
    if (!HasWindow())
        return;
    // Bound only once, and after the base has created the window; a second binding would run
    // OnShow twice for one event.
    if (firstTime)
        Bind(wxEVT_SHOW, &CAutoFadeOutBalloonDlg::OnShow, this);
    m_fade.Restart();
    ApplyAlpha();
    m_fadeTimer.Stop();
    m_watchTimer.Start(CBalloonFade::WatchPeriodMs);
}

void CAutoFadeOutBalloonDlg::PopUpKeepVisible(const POINT* point, const RECT* keep)
{
    PopUp(point);
    if (keep != nullptr)
        m_fade.SetKeepVisible(*keep);
}

bool CAutoFadeOutBalloonDlg::IsCursorInside() const
{
    const wxPoint cursor = wxGetMousePosition();
    const wxRect window = GetScreenRect();
    // GetRight and GetBottom name the last pixel inside, while the RECT edges lie one past it: x =
    // 100 with width 50 gives GetRight 149 and a right edge of 150.
    return m_fade.IsCursorInside({cursor.x, cursor.y},
        {window.x, window.y, window.GetRight() + 1, window.GetBottom() + 1},
        [this](POINT point) { return ShapeContains(point); });
}

void CAutoFadeOutBalloonDlg::OnWatchTick()
{
    m_fadeTimer.Stop();
    const CBalloonFade::SWatchResult result = m_fade.OnWatchTick(IsCursorInside());
    if (result.alphaChanged)
        ApplyAlpha();
    if (result.startFade)
        m_fadeTimer.Start(CBalloonFade::FadePeriodMs);
}

void CAutoFadeOutBalloonDlg::OnFadeTick()
{
    const CBalloonFade::SFadeResult result = m_fade.OnFadeTick();
    if (result.alphaChanged)
        ApplyAlpha();
    if (result.hide) {
        StopTimers();
        Hide();
    }
}

void CAutoFadeOutBalloonDlg::ApplyAlpha()
{
    // Without a compositing desktop the balloon stays opaque until it hides.
    if (HasWindow() && CanSetTransparent())
        SetTransparent(m_fade.Alpha());
}

void CAutoFadeOutBalloonDlg::StopTimers()
{
    m_watchTimer.Stop();
    m_fadeTimer.Stop();
}

void CAutoFadeOutBalloonDlg::OnShow(wxShowEvent& event)
{
    // Covers hides from elsewhere too, such as the base's on closing, so the timers do not run on
    // behind a hidden balloon.
    if (!event.IsShown())
        StopTimers();
    event.Skip();
}

}  // namespace korvell
