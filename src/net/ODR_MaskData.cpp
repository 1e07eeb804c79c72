#include "net/ODR_MaskData.h"

CString& CODR_MaskData::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElementIfSet(xml, L"TourOperator", m_strTourOperator);
    AppendElementIfSet(xml, L"NextTransactionCode", m_strNextTransactionCode);
    AppendElementIfSet(xml, L"TravelType", m_strTravelType);
    AppendElementIfSet(xml, L"ReservationNo", m_strReservationNo);
    CString inner;
    if (m_personBlock.HasContent())
        AppendNested(xml, L"PersonBlock", m_personBlock.ToXml(inner));
    if (m_customer.HasContent())
        AppendNested(xml, L"Customer", m_customer.ToXml(inner));
    return xml;
}

bool CODR_MaskData::HasContent() const
{
    return m_customer.HasContent() || m_personBlock.HasContent() || !m_strTourOperator.IsEmpty() ||
        !m_strNextTransactionCode.IsEmpty() || !m_strTravelType.IsEmpty() || !m_strReservationNo.IsEmpty();
}
