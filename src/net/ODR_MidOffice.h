#pragma once

// The mid-office context of a hand-over: which system, agency, customer and order the booking
// mask works for. Two fragments name the same customer when all four texts are equal, case
// included.

#include "net/XmlSequence.h"

class CODR_MidOffice : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override;
    void Clear() override;

    bool IsSameCustomer(const CODR_MidOffice& other) const;

    CString m_strSystemName;
    CString m_strAgencyNo;
    CString m_strCustomerID;
    CString m_strOrderID;
};
