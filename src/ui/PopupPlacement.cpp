// STAND-IN: replaced by the real class at merge
#include "ui/PopupPlacement.h"

#include <algorithm>

CPopupPlacement::CPopupPlacement(const CString& name, SIZE defaultSize, SIZE minimumSize)
    : m_name(name)
    , m_default(defaultSize)
    , m_minimum(minimumSize)
{ }

CPopupPlacement::~CPopupPlacement() = default;

// The incoming rectangle is ignored and overwritten: the default size, placed at 0,0.
bool CPopupPlacement::GetValidRect(RECT& rect)
{
    rect = RECT{0, 0, m_default.cx, m_default.cy};
    return true;
}

void CPopupPlacement::SetWidth(int) { }
void CPopupPlacement::SetHeight(int) { }
void CPopupPlacement::ResetToDefaultSize() { }

// Width and height are raised to the minimum separately: with a minimum of 300 x 200, a size of
// 250 x 400 becomes 300 x 400. The constructor takes its default unchanged.
void CPopupPlacement::ResetDefaultSize(SIZE size)
{
    m_default = SIZE{std::max(size.cx, m_minimum.cx), std::max(size.cy, m_minimum.cy)};
}

void CPopupPlacement::Remember(const RECT&, bool) { }
void CPopupPlacement::CenterOnMonitor() { }

const CString& CPopupPlacement::GetName() const
{
    return m_name;
}
