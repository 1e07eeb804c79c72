// STAND-IN: replaced by the real class at merge
#pragma once

#include "platform/CString.h"
#include "platform/WinTypes.h"

// Keeps a default size and a minimum size under a name. GetValidRect hands out the default as a
// rectangle, and ResetDefaultSize replaces it for later calls.
class CPopupPlacement
{
public:
    CPopupPlacement(const CString& name, SIZE defaultSize, SIZE minimumSize);
    ~CPopupPlacement();
    bool GetValidRect(RECT& rect);
    void SetWidth(int width);
    void SetHeight(int height);
    void ResetToDefaultSize();
    void ResetDefaultSize(SIZE size);
    void Remember(const RECT& windowRect, bool minimisedOrMaximised);
    void CenterOnMonitor();
    const CString& GetName() const;

private:
    CString m_name;
    SIZE m_default;
    SIZE m_minimum;
};
