/*
 * Supplies the plain field's behaviour: text without trailing white space, and no variables unless
 * a derived class overrides this.
 */
#include "export/KLField.h"

void CKLField::SetText(const CString& text)
{
    m_text = text;
    m_text.TrimRight();
}

void CKLField::ReadVariableFields(const CMaskXmlElement&) { }

CKLVariable* CKLField::GetVariable(int)
{
    return nullptr;
}

const CKLVariable* CKLField::GetVariable(int) const
{
    return nullptr;
}
