#pragma once

// The travellers of a booking mask hand-over. Empty rows are kept but not written; the rows
// written are numbered from 0.

#include <vector>

#include "net/ODR_PersonRow.h"

class CODR_PersonBlock : public CXmlSequence
{
public:
    CString& ToXml(CString& xml) const override;
    bool HasContent() const override;
    void Clear() override { m_rows.clear(); }

    std::vector<CODR_PersonRow> m_rows;
};
