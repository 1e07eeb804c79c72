#pragma once

// The page functions a browser view calls by small ids, the script text of one call, and what
// the page answered. The script runs in the page's own world and always answers with a JSON
// text: {"type": <typeof the result>, "value": <the result>}, {"missing": true} when the
// function does not exist, or {"error": <text>} when the page threw.

#include <string>

#include "platform/CString.h"

class CPageFunctions
{
public:
    // Names by id; null for an id outside the table.
    static const wchar_t* VoidFunctionName(int id);    // 2..8
    static const wchar_t* StringFunctionName(int id);  // 1..10
    static const wchar_t* LongFunctionName(int id);    // 1

    // Calls window[name](argument) in the document.
    static std::string CallScript(const CString& functionName, const CString& argument);
    // Calls KLVRRESULT(argument) in the document or, when the document has none and at least
    // two frames, in its frame "VRBODY".
    static std::string ResultScript(const CString& argument);

    struct SAnswer
    {
        enum class EKind
        {
            Value,
            Missing,
            Error,
            Unreadable
        };
        EKind kind = EKind::Unreadable;
        std::string type;   // typeof of the value
        CString text;       // the value when it is a string; the message of an error
        double number = 0;  // the value when it is a number
    };
    static SAnswer Decode(const std::string& json);

    // The value as a text: only a string is one.
    static bool AsText(const SAnswer& answer, CString& text);
    // The value as a number: only an integer from -2^31 to 2^31-1 is one.
    static bool AsLong32(const SAnswer& answer, long& value);

    // The application-log lines of a failed call. `handling` is the call as
    // "CallJSStringFunction( 1, arg )", or the loaded page as "OnDocumentComplete( url )".
    // Session ids, passwords and tokens in the argument, the address or the engine's message
    // are masked ("SID=***").
    static CString Handling(const wchar_t* operation, int id, const CString& argument);
    static CString Handling(const wchar_t* operation, const CString& name, const CString& argument);
    static CString DocumentHandling(const CString& url);
    static CString BrowserErrorLine(unsigned long code, const CString& message, const CString& handling);
    static CString UnknownExceptionLine(const CString& handling);
};
