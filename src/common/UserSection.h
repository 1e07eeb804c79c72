#pragma once

// The profile keeps each agent's own choices in a section named after the agent's user name,
// "USERS\<user>"; every reader and writer of those choices names it through this one function.

#include "platform/CString.h"

CString UserSection(const CString& userName);
