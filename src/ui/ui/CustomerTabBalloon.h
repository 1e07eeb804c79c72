// STAND-IN: replaced by the real class at merge
#pragma once

// The naming balloon of the customer tab strip: only remembers what it was asked to do, so the
// strip can be built and tested before the real balloon arrives.

#include <wx/window.h>

#include "platform/CString.h"
#include "platform/WinTypes.h"

namespace korvell::balloons {

class CCustomerTabBalloon
{
public:
    CCustomerTabBalloon(wxWindow* owner, HWND tabStrip);
    virtual ~CCustomerTabBalloon() = default;
    void SetNewTabMode();
    void SetRenameMode(const wchar_t* currentName);
    virtual void PopUp(const POINT* screenPoint);
    void Hide();
    bool IsShown() const;

private:
    bool m_shown = false;
};

}  // namespace korvell::balloons
