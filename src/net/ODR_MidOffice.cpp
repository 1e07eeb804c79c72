#include "net/ODR_MidOffice.h"

CString& CODR_MidOffice::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElementIfSet(xml, L"SystemName", m_strSystemName);
    AppendElementIfSet(xml, L"AgencyNo", m_strAgencyNo);
    AppendElementIfSet(xml, L"CustomerID", m_strCustomerID);
    AppendElementIfSet(xml, L"OrderID", m_strOrderID);
    return xml;
}

bool CODR_MidOffice::HasContent() const
{
    return !m_strSystemName.IsEmpty() || !m_strAgencyNo.IsEmpty() || !m_strCustomerID.IsEmpty() ||
        !m_strOrderID.IsEmpty();
}

void CODR_MidOffice::Clear()
{
    *this = CODR_MidOffice();
}

bool CODR_MidOffice::IsSameCustomer(const CODR_MidOffice& other) const
{
    return m_strSystemName == other.m_strSystemName && m_strAgencyNo == other.m_strAgencyNo &&
        m_strCustomerID == other.m_strCustomerID && m_strOrderID == other.m_strOrderID;
}
