#include "net/ODR_Application.h"

CString& CODR_Application::ToXml(CString& xml) const
{
    xml.Empty();
    AppendElement(xml, L"Domain", m_strDomain);
    AppendElement(xml, L"Target", m_strTarget);
    return xml;
}

void CODR_Application::Clear()
{
    *this = CODR_Application();
}
