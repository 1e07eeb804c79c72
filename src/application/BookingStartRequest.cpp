/*
 * Reads a booking start URL into customer number, login, booking id and port, and turns the last
 * two into query parameters. Parse resets the object first and stores values only after the checks
 * that can fail, so a false return leaves every member at its default. BookingParameters works on
 * what the last Parse stored.
 */
#include "application/BookingStartRequest.h"

#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "application/WebStartRequest.h"
#include "net/Base64.h"
#include "net/UrlEscaping.h"
#include "platform/CodePage.h"

namespace {

bool IsDigits(const CString& text, int maxLength)
{
    if (text.IsEmpty() || text.GetLength() > maxLength)
        return false;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    }
    return true;
}

}  // namespace

bool CBookingStartRequest::Parse(const CString& url)
{
    *this = CBookingStartRequest();
    const int colon = url.Find(L':');
    if (colon < 0)
        return false;
    CString text = url.Mid(colon + 1);
    if (text.Find(L"%7C") >= 0) {
        UrlUnescapeSpecialChars(text);
        text.Replace(L"%7C", L"|");
    }
    std::vector<CString> fields = CWebStartRequest::Fields(text);
    // The URL may carry fewer fields; padding to six lets the code below index 0 to 5 unchecked.
    fields.resize(std::max<std::size_t>(fields.size(), 6));
    if (fields[0] != L"D")
        return false;
    if (!fields[3].IsEmpty()) {
        if (!IsDigits(fields[3], 10))
            return false;
        // Ten digits can still exceed a DWORD: 4294967295 passes, 4294967296 is refused.
        const unsigned long long kid = std::wcstoull(fields[3].GetString(), nullptr, 10);
        if (kid > 0xFFFFFFFFull)
            return false;
        m_kid = static_cast<DWORD>(kid);
    }
    CString login = fields[4];
    // Taken before the prefix is cut, so a bare "tolog=" counts as a login with empty user and
    // password.
    m_carriesLogin = !login.IsEmpty();
    login.Replace(L"tolog=", L"");
    if (!login.IsEmpty()) {
        std::vector<char> buffer(Base64DecodedBufferSize(login.GetLength()));
        Base64DecodeWide(std::span<char>(buffer), login);
        const CString credentials(AnsiToWide(buffer.data()));
        // Only the first ":" splits, so "anna:x:y" gives user "anna" and password "x:y".
        const int separator = credentials.Find(L':');
        m_user = separator < 0 ? credentials : credentials.Left(separator);
        m_password = separator < 0 ? CString() : credentials.Mid(separator + 1);
    }
    m_bookingId = fields[1];
    // A bad port is dropped and does not make the URL invalid.
    m_port = IsDigits(fields[5], 6) ? fields[5] : CString();
    return true;
}

CString CBookingStartRequest::BookingParameters() const
{
    std::string encoded;
    UrlEncode(WideToUtf8(m_bookingId.Std()), encoded);
    CString params = L"&action=9&header=-1&Buchungs_ID=" + CString(Utf8ToWide(encoded));
    if (!m_port.IsEmpty())
        params += L"&port=" + m_port;
    return params;
}
