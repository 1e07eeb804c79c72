#pragma once

// The automatic login: the login dialog in its small form (template 141). It takes the
// remembered user name, password and agency code and starts at once, with a running progress
// bar instead of input; the fields and the "Wiederholen" button only come back when a step
// fails, so the agent can correct the input and try again.

#include <wx/timer.h>

#include "net/ui/LoginDlg.h"

class wxGauge;

class CAutoLogin : public CLoginDlg
{
public:
    static constexpr UINT_PTR AnimationTimer = 10;
    static constexpr int AnimationPeriodMs = 200;
    static constexpr int ProgressSteps = 10;

    CAutoLogin(wxWindow* parent, INetContext& context);
    CAutoLogin(
        wxWindow* parent, INetContext& context, const CUrlDirectory& directory, CLoginSequence::SOptions options);
    ~CAutoLogin() override;

    int ProgressPosition() const;
    bool IsAnimating() const { return m_animation.IsRunning(); }

    // The next position of the running bar: 1 to 10, then again from 1.
    static int NextAnimationStep(int counter);

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void ApplyState(const SLoginState& state) override;
    void OnCancel() override;

private:
    void OnAnimationTick(wxTimerEvent& event);
    void OnHelp(wxCommandEvent& event);
    void HideProgress();

    wxGauge* m_progress = nullptr;
    CVRColorButton* m_helpButton = nullptr;
    wxTimer m_animation;
    int m_animationCounter = 0;
    bool m_inputTaken = false;
};
