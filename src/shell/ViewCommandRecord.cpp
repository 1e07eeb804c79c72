/*
 * Converts the record's texts between CString and UTF-16.
 */
#include "shell/ViewCommandRecord.h"

#include "platform/CodePage.h"

std::u16string CViewCommandRecord::Utf16(const CString& text)
{
    return WideToUtf16(text.Std());
}

// A text never set and one set to empty both come back empty.
CString CViewCommandRecord::Wide(const std::optional<std::u16string>& text)
{
    return text ? CString(Utf16ToWide(*text).c_str()) : CString();
}
