/*
 * Counts ticks and opacity for a balloon and tells its window what to do, without touching a
 * window or timer. OnWatchTick asks for the fade, and OnFadeTick then lowers m_alpha until it
 * reports the hiding.
 */
#include "shell/BalloonFade.h"

#include "shell/MonitorLayout.h"

void CBalloonFade::Restart()
{
    // Empties the rectangle too, so SetKeepVisible must come after Restart.
    m_keepVisible = {};
    m_outsideCount = 0;
    m_alpha = Opaque;
}

CBalloonFade::SWatchResult CBalloonFade::OnWatchTick(bool cursorInside)
{
    SWatchResult result;
    if (cursorInside) {
        if (m_outsideCount > PatienceTicks) {
            m_alpha = Opaque;
            result.alphaChanged = true;
        }
        m_outsideCount = 0;
        return result;
    }
    ++m_outsideCount;
    result.startFade = m_outsideCount > PatienceTicks;
    return result;
}

CBalloonFade::SFadeResult CBalloonFade::OnFadeTick()
{
    SFadeResult result;
    // From 255, 25 steps lead to 5 and the 26th tick hides; the test keeps the byte from wrapping.
    if (m_alpha >= AlphaStep) {
        m_alpha = static_cast<BYTE>(m_alpha - AlphaStep);
        result.alphaChanged = true;
    } else {
        result.hide = true;
    }
    return result;
}

bool CBalloonFade::IsCursorInside(
    POINT cursor, const RECT& windowRect, const std::function<bool(POINT)>& shapeContains) const
{
    if (RectContains(m_keepVisible, cursor))
        return true;
    if (!RectContains(windowRect, cursor))
        return false;
    return shapeContains && shapeContains({cursor.x - windowRect.left, cursor.y - windowRect.top});
}
