/*
 * Hands out the hotline for display: the profile's value wins over a default that g_defaultMutex
 * guards, and either passes through Unescaped().
 */
#include "net/HotlineText.h"

#include <mutex>

#include "common/DeploymentSettings.h"
#include "net/UrlEscaping.h"
#include "platform/Profile.h"

namespace {

std::mutex g_defaultMutex;

// Call with g_defaultMutex held: the reference leads to the shared string itself.
CString& DefaultHotline()
{
    static CString hotline = SDeploymentSettings().hotline;
    return hotline;
}

}  // namespace

CString CHotlineText::Get()
{
    CString fallback;
    {
        std::lock_guard lock(g_defaultMutex);
        // Copied, so that the profile is read without the lock.
        fallback = DefaultHotline();
    }
    const CString stored = CProfile::IsOpen() ? CProfile::Instance().GetString(L"", L"Hotline", fallback) : fallback;
    return Unescaped(stored);
}

void CHotlineText::SetDefault(const CString& escapedHotline)
{
    std::lock_guard lock(g_defaultMutex);
    DefaultHotline() = escapedHotline;
}

CString CHotlineText::Unescaped(CString escapedHotline)
{
    UrlUnescapeSpecialChars(escapedHotline);
    escapedHotline.Replace(L"&&", L"&");
    return escapedHotline;
}
