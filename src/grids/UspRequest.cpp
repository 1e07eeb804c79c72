/*
 * Writes the request document as text by hand, so that layout and field order are under its
 * control. A CFieldList collects the lines of one object, and BuildUspRequestJson fills one for
 * the offer and one for the fallback numbers, then sets both into the outer frame. Values reach
 * the list ready for JSON: texts through Quoted, numbers through NumberOf.
 */
#include "grids/UspRequest.h"

#include <cwchar>

namespace {

// A JSON string: quotes, backslashes and control characters escaped, the rest as it is.
CString Quoted(const CString& text)
{
    // A text of a"b becomes "a\"b" with its surrounding quotes.
    CString quoted = L"\"";
    for (int i = 0; i < text.GetLength(); ++i) {
        const wchar_t ch = text[i];
        if (ch == L'"' || ch == L'\\') {
            quoted += L'\\';
            quoted += ch;
        } else if (ch < 0x20) {
            CString escaped;
            escaped.Format(L"\\u%04x", static_cast<unsigned>(ch));
            quoted += escaped;
        } else {
            quoted += ch;
        }
    }
    return quoted + L"\"";
}

CString NumberOf(const CString& text)
{
    CString number;
    // Reading and printing again guarantees a bare JSON number: " 007 " gives 7, and an empty text
    // or one without leading digits gives 0.
    number.Format(L"%llu", std::wcstoull(CString(text).Trim().GetString(), nullptr, 10));
    return number;
}

// The fields of one object, each on a line of its own two tabs in.
class CFieldList
{
public:
    void Add(const wchar_t* key, const CString& value)
    {
        // The comma goes before a field, not after it, so the last field has none behind it
        // whichever optional fields were skipped.
        m_text += m_text.IsEmpty() ? L"\n\t\t" : L",\n\t\t";
        // `value` is inserted as it is; the caller must pass valid JSON.
        m_text += Quoted(CString(key)) + L":" + value;
    }
    void AddWhenSet(const wchar_t* key, const CString& value)
    {
        // Trims a copy; the trimmed text is also what gets written.
        const CString trimmed = CString(value).Trim();
        if (!trimmed.IsEmpty())
            Add(key, Quoted(trimmed));
    }
    const CString& Text() const { return m_text; }

private:
    CString m_text;
};

}  // namespace

CString BuildUspRequestJson(const SUspRequest& request)
{
    // The service reads the document in this layout and field order.
    CFieldList data;
    data.AddWhenSet(L"TourOperator", request.tourOperator);
    data.AddWhenSet(L"TravelType", request.travelType);
    data.AddWhenSet(L"ProgramType", request.programType);
    data.AddWhenSet(L"Departure", request.departureAirport);
    data.AddWhenSet(L"HotelCode", request.hotelCode);
    data.AddWhenSet(L"BookingCode", request.bookingCode);
    // Tested here because NumberOf would turn a blank duration into 0 instead of leaving the field
    // out.
    if (!CString(request.duration).Trim().IsEmpty())
        data.Add(L"Duration", NumberOf(request.duration));
    // From here on the fields are written even when empty, as "".
    data.Add(L"TravelDate", Quoted(request.travelDate));
    data.Add(L"BookingDate", Quoted(request.bookingDate));
    data.Add(L"ProductType", Quoted(request.productType));
    data.Add(L"Destination", Quoted(request.destination));

    CFieldList fallback;
    fallback.Add(L"lcfilter", NumberOf(request.lcfilter));
    fallback.Add(L"zfilter", NumberOf(request.zfilter));

    return L"{\n\t\"UspRequestData\" : {" + data.Text() + L"\n\t},\n\t\"FallbackData\" : {" + fallback.Text() +
        L"\n\t},\n\t\"allowPV\":" + (request.allowPriceViews ? L"true" : L"false") + L"\n}\n";
}
