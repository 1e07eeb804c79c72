#include "net/ODR_PersonBlock.h"

CString& CODR_PersonBlock::ToXml(CString& xml) const
{
    xml.Empty();
    int travellerNo = 0;
    CString rowXml;
    for (const CODR_PersonRow& row : m_rows) {
        if (!row.HasContent())
            continue;
        xml.AppendFormat(
            L"<%s travellerNo=\"%d\">%s</%s>", L"PersonRow", travellerNo++, row.ToXml(rowXml), L"PersonRow");
    }
    return xml;
}

bool CODR_PersonBlock::HasContent() const
{
    for (const CODR_PersonRow& row : m_rows) {
        if (row.HasContent())
            return true;
    }
    return false;
}
