#pragma once

// The booking mask's own data of a hand-over: tour operator, next transaction, travel type,
// reservation number, the travellers and the customer.

#include "net/ODR_Customer.h"
#include "net/ODR_PersonBlock.h"

class CODR_MaskData : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override;
    void Clear() override { *this = CODR_MaskData(); }

    CString m_strTourOperator;
    CString m_strNextTransactionCode;
    CString m_strTravelType;
    CString m_strReservationNo;
    CODR_PersonBlock m_personBlock;
    CODR_Customer m_customer;
};
