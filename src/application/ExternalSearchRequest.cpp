/*
 * Splits a request text into lines and turns each recognised one into a key and value, in order.
 * Link is tested first, then the table of value keys, then PORT and DIST. A separate lookup maps
 * travel-type codes to radio buttons.
 */
#include "application/ExternalSearchRequest.h"

namespace {

// The text after the first "=", up to a second "=".
CString ValueAfterEquals(const CString& line)
{
    const int first = line.Find(L'=');
    const int second = line.Find(L'=', first + 1);
    return second < 0 ? line.Mid(first + 1) : line.Mid(first + 1, second - first - 1);
}

}  // namespace

std::vector<CExternalSearchRequest::Line> CExternalSearchRequest::Parse(const CString& text)
{
    static constexpr std::pair<const wchar_t*, Key> kValueKeys[] = {{L"IFF=", Key::Iff},
        {L"HOTELNAME=", Key::HotelName}, {L"ZIELFLUGHAFEN=", Key::DestinationAirports}, {L"IFF_ORT=", Key::Place}};
    std::vector<Line> lines;
    int start = 0;
    while (start <= text.GetLength()) {
        const int feed = text.Find(L'\n', start);
        CString line = feed < 0 ? text.Mid(start) : text.Mid(start, feed - start);
        // One past the length ends the loop after a last line without a line feed.
        start = feed < 0 ? text.GetLength() + 1 : feed + 1;
        line.TrimRight(L'\r');
        if (line.Find(L"Link=") >= 0) {
            // A link may hold "=" itself, so all behind the five characters of the key is kept:
            // "Link=a?b=c" gives "a?b=c", where ValueAfterEquals would give "a?b".
            lines.push_back({Key::Link, line.Mid(5)});
            break;
        }
        bool taken = false;
        for (const auto& [name, key] : kValueKeys) {
            if (line.Find(name) >= 0) {
                lines.push_back({key, ValueAfterEquals(line)});
                taken = true;
                break;
            }
        }
        if (taken)
            continue;
        if (line.Find(L"PORT=") >= 0) {
            line.Replace(L"PORT=", L"");
            lines.push_back({Key::Port, line});
        } else if (line.Find(L"DIST=") >= 0) {
            line.Replace(L"DIST=", L"");
            lines.push_back({Key::Distance, line.Trim()});
        }
    }
    return lines;
}

int CExternalSearchRequest::RadioOfPort(const CString& port)
{
    // The same four pairs stand in both radio tables of CFrameCommandTables, so a changed button
    // id must be changed there too.
    static constexpr std::pair<const wchar_t*, int> kRadios[] = {
        {L"652", 2032}, {L"653", 2033}, {L"654", 2030}, {L"655", 2034}};
    for (const auto& [code, radio] : kRadios) {
        if (port == code)
            return radio;
    }
    return 0;
}
