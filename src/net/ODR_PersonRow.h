#pragma once

// One traveller of a booking mask hand-over.

#include "net/XmlSequence.h"

class CODR_PersonRow : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override;
    void Clear() override;

    CString m_strSalutation;
    CString m_strName;
    CString m_strAge;
    CString m_strPrice;
};
