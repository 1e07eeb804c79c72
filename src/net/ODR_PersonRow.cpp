#include "net/ODR_PersonRow.h"

CString& CODR_PersonRow::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElementIfSet(xml, L"Salutation", m_strSalutation);
    AppendElementIfSet(xml, L"Name", m_strName);
    AppendElementIfSet(xml, L"Age", m_strAge);
    AppendElementIfSet(xml, L"Price", m_strPrice);
    return xml;
}

bool CODR_PersonRow::HasContent() const
{
    return !m_strSalutation.IsEmpty() || !m_strName.IsEmpty() || !m_strAge.IsEmpty() || !m_strPrice.IsEmpty();
}

void CODR_PersonRow::Clear()
{
    *this = CODR_PersonRow();
}
