/*
 * Escapes query parameter values and finds a day's local midnight.
 */
#include "search/ParamText.h"

#include "net/UrlEscaping.h"

CString EscapedParam(CString text)
{
    UrlEscapeSpecialChars(text);
    return text;
}

CString EscapedParamList(const CString& text, wchar_t separator)
{
    CString result;
    int start = 0;
    // Empty parts are kept: "A,,B" gives three parts and both separators.
    while (true) {
        const int end = text.Find(separator, start);
        result += EscapedParam(end == -1 ? text.Mid(start) : text.Mid(start, end - start));
        if (end == -1)
            return result;
        result += separator;
        start = end + 1;
    }
}

std::time_t LocalMidnight(std::tm date)
{
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    // -1 lets mktime work out whether daylight saving time applies that day.
    date.tm_isdst = -1;
    return std::mktime(&date);
}
