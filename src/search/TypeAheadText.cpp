#include "search/TypeAheadText.h"

namespace {

constexpr wchar_t kSeparators[] = {L' ', L';', L',', L'+', L'|'};

// The first of the separators, in their order of precedence, that occurs in `text`; 0 for none.
wchar_t FirstSeparatorIn(const CString& text)
{
    for (const wchar_t separator : kSeparators) {
        if (text.Find(separator) >= 0)
            return separator;
    }
    return 0;
}

}  // namespace

bool CTypeAheadText::AsksNoSuggestions(const CString& hotelName)
{
    if (hotelName.IsEmpty())
        return true;
    for (const wchar_t* code : {L"CRS:", L"crs:", L"iff:", L"IFF:"}) {
        if (hotelName.Find(code) >= 0)
            return true;
    }
    return hotelName[0] == L':' || hotelName[0] == L'?';
}

CString CTypeAheadText::KeptPrefix(const CString& lastSetText)
{
    if (lastSetText.GetLength() <= 3)
        return CString();
    const wchar_t separator = FirstSeparatorIn(lastSetText);
    if (separator == 0)
        return CString();
    return lastSetText.Left(lastSetText.ReverseFind(separator) + 1);
}

CString CTypeAheadText::FilterNeedle(const CString& text, bool& cut)
{
    CString needle = text;
    needle.TrimLeft();
    cut = false;
    if (needle.GetLength() <= 3)
        return needle;
    const wchar_t separator = FirstSeparatorIn(needle);
    if (separator == 0)
        return needle;
    cut = true;
    // After the last entry typed: "MUC;FRA;ST" looks for "ST", as a chosen row then keeps
    // "MUC;FRA;" in front of it.
    return needle.Mid(needle.ReverseFind(separator) + 1);
}

CString CTypeAheadText::AirportChoice(const CString& lastSetText, const CString& rowText)
{
    return KeptPrefix(lastSetText) + rowText.Left(3);
}

CString CTypeAheadText::OperatorChoice(const CString& lastSetText, const CString& rowText)
{
    return KeptPrefix(lastSetText) + rowText;
}
