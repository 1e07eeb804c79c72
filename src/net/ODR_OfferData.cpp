#include "net/ODR_OfferData.h"

namespace {

constexpr const wchar_t* kSourceNames[] = {L"CACHE", L"TOMABAUKASTEN", L"TOUROPERATOR", L"MIDOFFICE"};
constexpr const wchar_t* kTypeNames[] = {L"UNKNOWN", L"FLIGHT", L"HOTEL", L"PACKAGE", L"VILLAS"};

bool SameKey(const CString& key, const wchar_t* name, bool ignoreCase)
{
    return ignoreCase ? key.CompareNoCase(name) == 0 : key == name;
}

// The index of `word` in `names`, -1 when none matches. The words before `firstIgnoringCase` are
// matched with case unless `allIgnoreCase`.
template <std::size_t N>
int FindWord(const CString& word, const wchar_t* const (&names)[N], int firstIgnoringCase, bool allIgnoreCase)
{
    for (int i = 0; i < static_cast<int>(N); ++i) {
        const bool ignoreCase = allIgnoreCase || i >= firstIgnoringCase;
        if (ignoreCase ? word.CompareNoCase(names[i]) == 0 : word == names[i])
            return i;
    }
    return -1;
}

}  // namespace

const wchar_t* CODR_OfferData::SourceName(int source)
{
    return source >= 0 && source < 4 ? kSourceNames[source] : kSourceNames[0];
}

const wchar_t* CODR_OfferData::TypeName(int type)
{
    return type >= 0 && type < 5 ? kTypeNames[type] : kTypeNames[0];
}

CString& CODR_OfferData::ToXml(CString& xml) const
{
    xml.Empty();
    AppendNested(xml, L"OfferSource", SourceName(m_nOfferSource));
    AppendNested(xml, L"OfferType", TypeName(m_nOfferType));
    AppendElement(xml, L"OfferID", m_strOfferID);
    AppendElement(xml, L"OfferDestination", m_strOfferDestination);
    AppendElement(xml, L"Travellers", m_strTravellers);
    return xml;
}

bool CODR_OfferData::HasContent() const
{
    return !m_strOfferID.IsEmpty() || !m_strTravellers.IsEmpty() || !m_strOfferDestination.IsEmpty();
}

void CODR_OfferData::Clear()
{
    *this = CODR_OfferData();
}

void CODR_OfferData::ParseUrlQuery(const CString& url)
{
    Clear();
    const int question = url.Find(L'?');
    if (question < 0)
        return;
    ReadQuery(url.Mid(question + 1), false, false);
}

void CODR_OfferData::ReadUrlQuery(const CString& query)
{
    ReadQuery(query, true, true);
}

void CODR_OfferData::ReadQuery(const CString& query, bool keysIgnoreCase, bool allWordsIgnoreCase)
{
    int start = 0;
    while (start >= 0 && start <= query.GetLength()) {
        const int amp = query.Find(L'&', start);
        const CString part = amp < 0 ? query.Mid(start) : query.Mid(start, amp - start);
        start = amp < 0 ? -1 : amp + 1;
        const int equals = part.Find(L'=');
        if (equals < 0)
            continue;
        const CString key = part.Left(equals);
        const CString value = part.Mid(equals + 1);
        if (SameKey(key, L"offerId", keysIgnoreCase))
            m_strOfferID = value;
        else if (SameKey(key, L"OfferDestination", keysIgnoreCase))
            m_strOfferDestination = value;
        else if (SameKey(key, L"travellers", keysIgnoreCase))
            m_strTravellers = value;
        else if (SameKey(key, L"offerType", keysIgnoreCase)) {
            if (const int type = FindWord(value, kTypeNames, PACKAGE, allWordsIgnoreCase); type >= 0)
                m_nOfferType = type;
        } else if (SameKey(key, L"offerSource", keysIgnoreCase)) {
            if (const int source = FindWord(value, kSourceNames, TOUROPERATOR, allWordsIgnoreCase); source >= 0)
                m_nOfferSource = source;
        }
    }
}
