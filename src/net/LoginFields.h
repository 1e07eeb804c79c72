#pragma once

// What the agent enters in the login dialog: the three texts and the two check boxes.

#include "platform/CString.h"

struct SLoginFields
{
    CString userName;
    CString password;
    CString agency;
    bool retainSettings = false;  // "Einstellungen merken"
    bool autoLogin = false;       // "Autologin"
};

// The input fields, for moving the focus.
enum class ELoginField
{
    UserName,
    Password,
    Agency
};
