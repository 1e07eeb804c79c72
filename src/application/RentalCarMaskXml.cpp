/*
 * Turns the argument text of a rental-car call into booking-mask XML in two independent steps.
 * SplitFields cuts the URL into six raw strings, and Build puts them into a fixed template,
 * escaping them on the way. The array order is the only contract between the two, so a changed
 * index has to change in both the caller's URL and the template.
 */
#include "application/RentalCarMaskXml.h"

#include "net/UrlEscaping.h"
#include "net/XmlSequence.h"

bool CRentalCarMaskXml::SplitFields(const CString& url, CString (&fields)[6])
{
    for (CString& field : fields)
        field.Empty();
    const int first = url.Find(L'=');
    if (first < 0)
        return false;
    const int second = url.Find(L'=', first + 1);
    CString text = second < 0 ? url.Mid(first + 1) : url.Mid(first + 1, second - first - 1);
    text.Replace(L"%7C", L"|");
    UrlUnescapeSpecialChars(text);
    int start = 0;
    for (CString& field : fields) {
        // After the last field start lies one past the end, which stops the loop. "A|" still reads
        // a second, empty field, because start 2 equals the length.
        if (start > text.GetLength())
            break;
        const int bar = text.Find(L'|', start);
        field = bar < 0 ? text.Mid(start) : text.Mid(start, bar - start);
        start = bar < 0 ? text.GetLength() + 1 : bar + 1;
    }
    return true;
}

CString CRentalCarMaskXml::Build(const CString (&fields)[6])
{
    const auto x = [](const CString& text) { return CXmlSequence::EscapeXml(text); };
    const CString& tourOperator = fields[0];
    CString xml = L"<?xml version=\"1.0\"?><TourOperator>" + x(tourOperator);
    xml += L"</TourOperator><TravelType></TravelType><Action>BA</Action><NumberOfPersons>1</NumberOfPersons>"
           L"<ServicesBlock mode='set'><Data><Row><Request>MW</Request><Service>" +
        x(fields[1]);
    xml += CString(L"</Service><Accomodation>") + (tourOperator == L"HOLI" ? L"1000" : L"0925");
    xml += L"</Accomodation><DateOfDeparture>" + x(fields[2]) + L"</DateOfDeparture><DateOfReturn>" + x(fields[3]);
    xml += L"</DateOfReturn></Row><Row><Request>T</Request><Service>APT XX000</Service></Row></Data></ServicesBlock>";
    // Fields 4 and 5 reach the XML for this operator only; for others they are dropped.
    if (tourOperator == L"SCAR")
        xml += L"<PersonBlock><Data><Row><Address>" + x(fields[4]) + L"</Address><Name>" + x(fields[5]) +
            L"</Name></Row></Data></PersonBlock>";
    return xml;
}
