#pragma once

// Shows an RTF text as HTML for the program's HTML views: the part of RTF that the program's
// own RTF texts use (groups, bold, line and paragraph breaks, tab stops, Unicode control words
// with one fallback character, escaped backslash and braces). Destination groups (font table,
// "\*" groups) are skipped and every other control word is ignored. Lines of a paragraph that
// hold tabs become the rows of a table, so the texts before and after the tab line up as on
// the RTF's tab stop.

#include <string>

#include "platform/CString.h"

class CRtfHtml
{
public:
    // The body of an HTML page (no <html> around it).
    static CString ToHtml(const std::string& rtf);
};
