#pragma once

#include "platform/CString.h"

// A cell text that is exactly a decimal integer (printing the number with "%d" gives the text
// back): "12", "-3"; not "007", "", "12a", " 1".
bool ParseExactInt(const CString& text, int& value);
