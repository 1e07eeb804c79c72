#include "net/ODR_Identification.h"

CString& CODR_Identification::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElement(xml, L"AgencyID", m_strAgencyID);
    AppendElement(xml, L"OfficeID", m_strOfficeID);
    AppendElement(xml, L"ComputerID", m_strComputerID);
    AppendElement(xml, L"TerminalID", m_strTerminalID);
    AppendElement(xml, L"TravelAgentID", m_strTravelAgentID);
    AppendElement(xml, L"KLKID", m_strKLKID);
    AppendElement(xml, L"KLCID", m_strKLCID);
    if (!m_strKLUSERID.IsEmpty())
        AppendElement(xml, L"KLUSERID", m_strKLUSERID);
    if (!m_strUsername.IsEmpty())
        AppendElement(xml, L"Username", m_strUsername);
    return xml;
}

void CODR_Identification::Clear()
{
    *this = CODR_Identification();
}
