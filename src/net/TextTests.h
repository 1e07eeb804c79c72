#pragma once

// Small tests on texts of the profile, the session and the input fields.

#include "platform/CString.h"

// The agencies that are shown total prices; exact, case-sensitive comparison.
bool IsSpecialAgencyCode(const CString& agencyCode);

// True when the text starts (after optional white space and "+") with digits; anything may
// follow. As with Boost's default Perl syntax, a line start inside the text counts as a start.
bool IsUnsignedNumberText(const CString& text);

// As IsUnsignedNumberText, with digits, any one character, and digits again ("1,5", "1.5" and
// "155" pass; "12" does not).
bool IsDecimalNumberText(const CString& text);

// Turns the profile's language name into the server's two-letter code: "LANG_FRENCH",
// "LANG_POLISH", "LANG_ENGLISH", "LANG_GERMAN" give FR, PL, GB, DE (lower case unless
// `upperCase`); an empty name gives "de" in both modes; any other name, "LANG_DUTCH" included,
// stays as it is.
void LanguageNameToCode(CString& language, bool upperCase);
