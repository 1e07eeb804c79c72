#include "export/KLField.h"

void CKLField::SetText(const CString& text)
{
    m_text = text;
    m_text.TrimRight();
}

void CKLField::ReadVariableFields(const CMaskXmlElement&) { }

SKLVariable* CKLField::GetVariable(int)
{
    return nullptr;
}

const SKLVariable* CKLField::GetVariable(int) const
{
    return nullptr;
}
