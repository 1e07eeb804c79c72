/*
 * Keeps a popup's rectangle between runs and repairs it on request. Construction loads it from the
 * profile and destruction saves it; in between, Remember, the setters and GetValidRect work on the
 * one m_rect. m_agentsRect decides whether a new default size may replace that rectangle. The
 * setters don't look at monitors, so a caller goes through GetValidRect before using the result.
 */
#include "shell/PopupPlacement.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "net/SmallHelpers.h"
#include "platform/Profile.h"
#include "shell/MonitorLayout.h"

namespace {

constexpr std::size_t kStoredSize = 16;

std::int64_t Area(const RECT& rect)
{
    return std::int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

LONG ReadLittleEndian(const std::vector<BYTE>& bytes, std::size_t offset)
{
    // Unsigned, so shifting the top byte by 24 cannot overflow into a sign bit.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{bytes[offset + i]} << (8 * i);
    return static_cast<LONG>(value);
}

void WriteLittleEndian(std::array<BYTE, kStoredSize>& bytes, std::size_t offset, LONG value)
{
    // Going through unsigned gives negative edges their two's complement bytes: -10 becomes F6 FF
    // FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<BYTE>(bits >> (8 * i));
}

// Centres `rect` in `area`. A rectangle larger than the area keeps its left and top edges on the
// area, so a window's title bar never ends up above or beside the screen.
void CentreInArea(RECT& rect, const RECT& area)
{
    PlaceRectInArea(rect, area, true);
    // Only a rectangle sticking out to the left or above moves: 1200 wide, centred on an area from
    // 0 to 1000, it starts at -100 and shifts by 100.
    const LONG dx = std::max(0, area.left - rect.left);
    const LONG dy = std::max(0, area.top - rect.top);
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}

}  // namespace

CPopupPlacement::CPopupPlacement(const CString& name, SIZE defaultSize, SIZE minimumSize)
    : m_name(name)
    , m_minimum(minimumSize)
    , m_default{std::max(defaultSize.cx, minimumSize.cx), std::max(defaultSize.cy, minimumSize.cy)}
    , m_rect{0, 0, defaultSize.cx, defaultSize.cy}
{
    Load();
    NormalizeRect(m_rect);
}

CPopupPlacement::~CPopupPlacement()
{
    Save();
}

void CPopupPlacement::Load()
{
    if (!CProfile::IsOpen())
        return;
    const auto stored = CProfile::Instance().GetBinary(ProfileSection, m_name);
    // The exact length check keeps the four reads below within the vector.
    if (!stored || stored->size() != kStoredSize)
        return;
    m_rect = {ReadLittleEndian(*stored, 0), ReadLittleEndian(*stored, 4), ReadLittleEndian(*stored, 8),
        ReadLittleEndian(*stored, 12)};
    // An empty one is what a run wrote that never showed the window.
    m_agentsRect = m_rect.left != m_rect.right && m_rect.top != m_rect.bottom;
}

void CPopupPlacement::Save() const
{
    if (!CProfile::IsOpen())
        return;
    std::array<BYTE, kStoredSize> bytes{};
    WriteLittleEndian(bytes, 0, m_rect.left);
    WriteLittleEndian(bytes, 4, m_rect.top);
    WriteLittleEndian(bytes, 8, m_rect.right);
    WriteLittleEndian(bytes, 12, m_rect.bottom);
    CProfile::Instance().WriteBinary(ProfileSection, m_name, bytes);
}

bool CPopupPlacement::GetValidRect(RECT& rect)
{
    bool changed = false;
    // One side below the minimum resets both: with minimum 200x100 and default 400x300, 500x50
    // becomes 400x300.
    if (IsRectEmpty(m_rect) || m_rect.right - m_rect.left < m_minimum.cx || m_rect.bottom - m_rect.top < m_minimum.cy) {
        m_rect.right = m_rect.left + m_default.cx;
        m_rect.bottom = m_rect.top + m_default.cy;
        changed = true;
    }
    const IMonitorLayout& layout = GetMonitorLayout();
    const RECT visible = IntersectRects(m_rect, layout.NearestToRect(m_rect).workArea);
    // Exactly half visible is still accepted; only less than half moves the popup.
    if (IsRectEmpty(visible) || static_cast<double>(Area(m_rect)) * 0.5 > static_cast<double>(Area(visible))) {
        const RECT mainArea = layout.MainWindowMonitor().workArea;
        const LONG width = m_rect.right - m_rect.left;
        const LONG height = m_rect.bottom - m_rect.top;
        // The size is kept, but the rectangle first goes to the main window's monitor, because
        // CenterOnMonitor picks the monitor nearest to where the rectangle lies.
        m_rect = {mainArea.left, mainArea.top, mainArea.left + width, mainArea.top + height};
        CenterOnMonitor();
        changed = true;
    }
    rect = m_rect;
    return changed;
}

void CPopupPlacement::SetWidth(int width)
{
    // A width equal to the minimum is ignored too. m_agentsRect stays as it is, so a later
    // ResetDefaultSize can still discard this width.
    if (width > m_minimum.cx)
        m_rect.right = m_rect.left + width;
}

void CPopupPlacement::SetHeight(int height)
{
    if (height > m_minimum.cy)
        m_rect.bottom = m_rect.top + height;
}

void CPopupPlacement::ResetToDefaultSize()
{
    m_rect.right = m_rect.left + m_default.cx;
    m_rect.bottom = m_rect.top + m_default.cy;
}

void CPopupPlacement::ResetDefaultSize(SIZE size)
{
    // Updated even when the agent's rectangle stays, since ResetToDefaultSize and GetValidRect
    // fall back on it.
    m_default = {std::max(size.cx, m_minimum.cx), std::max(size.cy, m_minimum.cy)};
    if (m_agentsRect)
        return;
    m_rect.right = m_rect.left;
    m_rect.bottom = m_rect.top;
}

void CPopupPlacement::Remember(const RECT& windowRect, bool minimisedOrMaximised)
{
    if (minimisedOrMaximised)
        return;
    m_rect = windowRect;
    NormalizeRect(m_rect);
    m_agentsRect = true;
}

void CPopupPlacement::CenterOnMonitor()
{
    CentreInArea(m_rect, GetMonitorLayout().NearestToRect(m_rect).workArea);
}
