#pragma once

// The service hotline as messages show it: the profile's "Hotline" value (the login answer
// stores the server's text there), else the deployment's default. Both are written URL-escaped
// ("Service-Hotline:+%2B49+221..."), so every text that shows the hotline takes it from here,
// unescaped, and never shows "%2B" or "+" for a blank.

#include "platform/CString.h"

class CHotlineText
{
public:
    // Any thread. The default is the deployment's, installed at start-up (SDeploymentSettings).
    static CString Get();
    static void SetDefault(const CString& escapedHotline);

    // The escapes of the stored form undone, "&&" shown as "&".
    static CString Unescaped(CString escapedHotline);
};
