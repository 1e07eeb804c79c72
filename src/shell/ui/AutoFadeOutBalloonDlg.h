#pragma once

// A balloon that stays while the cursor is over it (or over a rectangle given with the pop-up)
// and otherwise fades out and hides itself, about 2.2 s after the cursor left. It is hidden, not
// destroyed, and can be popped up again. The rules are CBalloonFade's; this window runs its
// watch and fade timers and applies the opacity.

#include <wx/timer.h>

#include "shell/BalloonFade.h"
#include "shell/ui/BalloonDlg.h"

namespace korvell {

class CAutoFadeOutBalloonDlg : public CBalloonDlg
{
public:
    CAutoFadeOutBalloonDlg(int templateId, wxWindow* parent, COLORREF background, COLORREF border);
    ~CAutoFadeOutBalloonDlg() override;

    // The base placement, then opaque and watching the cursor.
    void PopUp(const POINT* point) override;
    // PopUp, and the balloon does not fade while the cursor is inside `keep` (screen coordinates).
    virtual void PopUpKeepVisible(const POINT* point, const RECT* keep);

    bool IsCursorInside() const;
    const CBalloonFade& Fade() const { return m_fade; }
    // One tick of each timer, as the timers run them.
    void OnWatchTick();
    void OnFadeTick();

private:
    void ApplyAlpha();
    void StopTimers();
    void OnShow(wxShowEvent& event);

    CBalloonFade m_fade;
    wxTimer m_watchTimer;
    wxTimer m_fadeTimer;
};

}  // namespace korvell
