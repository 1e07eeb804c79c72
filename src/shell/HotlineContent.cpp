/*
 * Splits a hotline text into the text to show and a mail address, and builds the mailto link with
 * a prepared support message for such an address.
 */
#include "shell/HotlineContent.h"

#include <string>

#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

CString PercentEncoded(const CString& text)
{
    std::string encoded;
    UrlEncode(WideToUtf8(text.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

CHotlineContent CHotlineContent::Compose(const CString& dialogText, const CString& hotline)
{
    CHotlineContent content;
    content.m_text = dialogText + hotline;
    const int lastLineFeed = content.m_text.ReverseFind(L'\n');
    const int lastAt = content.m_text.ReverseFind(L'@');
    const bool textAfterLineFeed = lastLineFeed + 1 < content.m_text.GetLength();
    if (textAfterLineFeed && lastLineFeed < lastAt) {
        content.m_mailAddress = content.m_text.Mid(lastLineFeed + 1);
        content.m_mailAddress.Trim();
        // Without a line feed the whole text was the address, so nothing remains to show.
        content.m_text.Truncate(lastLineFeed < 0 ? 0 : lastLineFeed);
        content.m_text.TrimRight(L'\r');
    }
    return content;
}

CString CHotlineContent::MailUrl(const CString& address, DWORD subAgencyId, const CString& version)
{
    CString body;
    body.Format(L"\r\n\r\n\r\n\r\n\r\n\r\nZur schnelleren Bearbeitung Ihrer Anfrage bitte folgende Informationen nicht "
                L"entfernen.\r\nApplikation: KL-Velmora\r\nBüroID: %u\r\nVersion: %s",
        subAgencyId, version.GetString());
    return L"mailto:" + address + L"?subject=" + PercentEncoded(L"KL-Velmora Supportanfrage") + L"&body=" +
        PercentEncoded(body);
}
