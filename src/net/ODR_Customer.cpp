#include "net/ODR_Customer.h"

CString& CODR_Customer::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElementIfSet(xml, L"LastName", m_strLastName);
    AppendElementIfSet(xml, L"FirstName", m_strFirstName);
    AppendElementIfSet(xml, L"Street", m_strStreet);
    AppendElementIfSet(xml, L"ZipCode", m_strZipCode);
    AppendElementIfSet(xml, L"Location", m_strLocation);
    AppendElementIfSet(xml, L"Additional", m_strAdditional);
    AppendElementIfSet(xml, L"Telephone", m_strTelephone);
    AppendElementIfSet(xml, L"EMail", m_strEMail);
    AppendElementIfSet(xml, L"MobilePhone", m_strMobilePhone);
    return xml;
}

bool CODR_Customer::HasContent() const
{
    for (const CString* text : {&m_strLastName, &m_strFirstName, &m_strStreet, &m_strZipCode, &m_strLocation,
             &m_strAdditional, &m_strTelephone, &m_strEMail, &m_strMobilePhone}) {
        if (!text->IsEmpty())
            return true;
    }
    return false;
}

void CODR_Customer::Clear()
{
    *this = CODR_Customer();
}
