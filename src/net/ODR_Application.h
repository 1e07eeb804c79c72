#pragma once

// Which application of the web booking mask an offer goes to: its domain and target.

#include "net/XmlSequence.h"

class CODR_Application : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override { return true; }
    void Clear() override;

    CString m_strDomain;
    CString m_strTarget;
};
