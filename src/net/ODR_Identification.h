#pragma once

// Who hands an offer to the web booking mask: the agency, its office, computer and terminal,
// the travel agent and the program's own customer, cid and user. The application object keeps
// one; the main frame fills it for the mask.

#include "net/XmlSequence.h"

class CODR_Identification : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    // Always: the elements are written even when empty.
    bool HasContent() const override { return true; }
    void Clear() override;

    CString m_strAgencyID;
    CString m_strOfficeID;
    CString m_strComputerID;
    CString m_strTerminalID;
    CString m_strTravelAgentID;
    CString m_strKLKID;
    CString m_strKLCID;
    CString m_strKLUSERID;  // written only when not empty
    CString m_strUsername;  // written only when not empty
};
