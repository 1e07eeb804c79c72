#pragma once

// When a fading balloon fades and hides. A watch tick every 200 ms looks where the cursor is;
// after 11 ticks in a row with the cursor outside the balloon (and outside the rectangle that
// keeps it visible), a fade tick every 50 ms lowers the opacity by 10, and the step after the
// opacity fell below 10 hides the balloon. The cursor back inside restores full opacity at the
// next watch tick.
//
// Headless and driven by ticks; the window (shell/ui/AutoFadeOutBalloonDlg.h) runs the two timers,
// applies the opacity and hides itself as told.

#include <functional>

#include "platform/WinTypes.h"

class CBalloonFade
{
public:
    static constexpr UINT_PTR FadeTimer = 1;
    static constexpr UINT_PTR WatchTimer = 3;
    static constexpr UINT FadePeriodMs = 50;
    static constexpr UINT WatchPeriodMs = 200;
    static constexpr BYTE Opaque = 255;
    static constexpr BYTE AlphaStep = 10;
    // Watch ticks outside after which the fade runs.
    static constexpr int PatienceTicks = 10;

    struct SWatchResult
    {
        bool alphaChanged = false;  // apply Alpha()
        bool startFade = false;     // (re)start the fade timer
    };
    struct SFadeResult
    {
        bool alphaChanged = false;  // apply Alpha()
        bool hide = false;          // stop both timers and hide the window
    };

    // A new pop-up: opaque, nothing counted, no keep-visible rectangle.
    void Restart();
    void SetKeepVisible(const RECT& keep) { m_keepVisible = keep; }
    const RECT& KeepVisible() const { return m_keepVisible; }

    SWatchResult OnWatchTick(bool cursorInside);
    SFadeResult OnFadeTick();

    BYTE Alpha() const { return m_alpha; }
    int OutsideCount() const { return m_outsideCount; }

    // Whether the cursor counts as inside: in the keep-visible rectangle, or in the window's
    // rectangle and there inside its shape (`shapeContains` takes window coordinates; without a
    // shape the cursor is outside).
    bool IsCursorInside(POINT cursor, const RECT& windowRect, const std::function<bool(POINT)>& shapeContains) const;

private:
    RECT m_keepVisible{};
    int m_outsideCount = 0;
    BYTE m_alpha = Opaque;
};
