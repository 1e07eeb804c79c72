#pragma once

// The customer of a booking mask hand-over.

#include "net/XmlSequence.h"

class CODR_Customer : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override;
    void Clear() override;

    // "LastName, FirstName": how the customer is named in tab labels and choices.
    CString DisplayName() const { return m_strLastName + L", " + m_strFirstName; }

    CString m_strLastName;
    CString m_strFirstName;
    CString m_strStreet;
    CString m_strZipCode;
    CString m_strLocation;
    CString m_strAdditional;
    CString m_strTelephone;
    CString m_strEMail;
    CString m_strMobilePhone;
};
