#pragma once

// What the hotline dialog shows: its own text followed by the hotline text, and the support
// address when the last line holds one; plus the mail link that address opens.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class CHotlineContent
{
public:
    // `dialogText` is the dialog's own text, `hotline` the hotline as CHotlineText::Get gives it
    // (escapes already undone, so it is not unescaped twice). The last line is taken as the
    // mail address when an "@" lies after the last line feed.
    static CHotlineContent Compose(const CString& dialogText, const CString& hotline);

    const CString& Text() const { return m_text; }
    // Empty when the text holds no address.
    const CString& MailAddress() const { return m_mailAddress; }

    // "mailto:" with subject and body; every character of them outside the URL-safe set
    // percent-encoded (blanks as "%20", line breaks as "%0D%0A").
    static CString MailUrl(const CString& address, DWORD subAgencyId, const CString& version);

private:
    CString m_text;
    CString m_mailAddress;
};
