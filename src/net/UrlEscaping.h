#pragma once

// Percent encoding for query strings, and the program's older fixed-list escaping of form
// values, which later steps (and the servers) undo with the matching fixed list.

#include <string>

#include "platform/CString.h"

// Copies "A"-"Z", "a"-"z", "0"-"9", "-", ".", "_" and "~"; every other byte becomes "%HH"
// (upper-case hex). Always true.
bool UrlEncode(const std::string& bytes, std::string& out);

// Replaces < ? = ' " > CR LF TAB + / & { } # ; [ ] * by their "%HH" codes, the space by "+",
// and ä Ä ü Ü ö Ö £ by their ISO-8859-1 codes; every other character, "%" included, stays.
void UrlEscapeSpecialChars(CString& text);

// Undoes most of UrlEscapeSpecialChars: "+" becomes a space and the codes of
// < ? = ' > CR LF + / & ; ä Ä ü Ü ö Ö [ ] £ * their characters (upper-case hex only). The codes
// of " TAB { } # stay coded.
void UrlUnescapeSpecialChars(CString& text);
