/*
 * Gives the frame's parts short access to the support log, the profile's numbers and the session's
 * switches. Without an application or an open profile, reads return 0 or the caller's fallback,
 * and writes are dropped.
 */
#include "application/ui/FrameSupport.h"

#include <wx/display.h>

#include "application/OfferViewApp.h"
#include "platform/Profile.h"
#include "shell/CustomerTabRules.h"

namespace FrameSupport {

void Log(const CString& text)
{
    COfferViewApp::WriteLog(text, false, false);
}

void LogTab(const wchar_t* what, const CString& paddedLabel)
{
    // The strip pads its labels, so the padding is taken off before the text is quoted.
    Log(CString(what) + L": '" + CCustomerTabRules::UnpadLabel(paddedLabel) + L"'");
}

int ProfileInt(const wchar_t* section, const wchar_t* name, int fallback)
{
    return CProfile::IsOpen() ? CProfile::Instance().GetInt(section, name, fallback) : fallback;
}

void WriteProfileInt(const wchar_t* section, const wchar_t* name, int value)
{
    if (CProfile::IsOpen())
        CProfile::Instance().WriteInt(section, name, value);
}

DWORD SwitchWord()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? app->Switches().m_dwSwitches : 0;
}

void SetSwitchBits(DWORD bits, bool on)
{
    if (COfferViewApp* app = AfxGetApp())
        app->SetSwitchBits(bits, on);
}

int SessionKid()
{
    const COfferViewApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->Agent().m_session.GetKid()) : 0;
}

int PrimaryScreenWidth()
{
    // Display 0 can only be asked when one exists; otherwise 1280 is assumed.
    if (wxDisplay::GetCount() == 0)
        return 1280;
    return wxDisplay(0u).GetGeometry().GetWidth();
}

}  // namespace FrameSupport
