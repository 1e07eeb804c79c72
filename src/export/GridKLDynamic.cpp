/*
 * Keeps a list of variables inside the grid's fields and directs the grid's reading and writing to
 * that list. AddField in the base class creates the fields through NewField, ReadWalk hands each
 * field it has filled to AfterFieldRead, and WriteInputXml replaces the base walk with the
 * variables of the fields. The index queries all go through ScreenField, so they concern one field
 * only, whereas writing covers each field that has variables.
 */
#include "export/GridKLDynamic.h"

#include "export/KLVariableField.h"
#include "export/MaskXmlWriter.h"

CGridKLDynamic::CGridKLDynamic(int rowCount, int firstRow, int lastRow)
    : CGridKLModel(rowCount, firstRow, lastRow)
{ }

std::unique_ptr<CKLField> CGridKLDynamic::NewField() const
{
    return std::make_unique<CKLVariableField>();
}

void CGridKLDynamic::AfterFieldRead(CKLField& field, const CMaskXmlElement& document)
{
    field.ReadVariableFields(document);
}

CKLField* CGridKLDynamic::ScreenField() const
{
    for (const SGridLookup& entry : Lookups()) {
        if (entry.field != nullptr && entry.field->IsInput())
            return entry.field;
    }
    return nullptr;
}

CKLVariable* CGridKLDynamic::Variable(int index) const
{
    CKLField* field = ScreenField();
    return field != nullptr ? field->GetVariable(index) : nullptr;
}

int CGridKLDynamic::VariableCount() const
{
    const CKLField* field = ScreenField();
    return field != nullptr ? field->GetVariableCount() : 0;
}

int CGridKLDynamic::FirstInputVariable() const
{
    for (int i = 0; i < VariableCount(); ++i) {
        if (Variable(i)->IsInput())
            return i;
    }
    return -1;
}

int CGridKLDynamic::StepVariable(bool up) const
{
    const int count = VariableCount();
    if (count == 0)
        return 0;
    // A step up from 0 makes the inner remainder -1, so count is added before the second one: with
    // 4 variables, (-1 % 4 + 4) % 4 gives 3.
    return ((currentVariable + (up ? -1 : 1)) % count + count) % count;
}

int CGridKLDynamic::VariableAt(int x, int y) const
{
    int found = -1;
    for (int i = 0; i < VariableCount(); ++i) {
        const CKLVariable& variable = *Variable(i);
        if (variable.IsInput() && x > variable.left && x < variable.right && y > variable.top && y < variable.bottom)
            found = i;
    }
    return found;
}

// The parent grid's WriteWalk calls this after its own fields; the flag mask has no effect here.
void CGridKLDynamic::WriteInputXml(CMaskXmlWriter& out, int) const
{
    for (const SGridLookup& entry : Lookups()) {
        const CKLField* field = entry.field;
        if (field == nullptr || field->GetVariableCount() == 0)
            continue;
        out.Raw(L"<VariableFields>\r\n");
        for (int i = 0; i < field->GetVariableCount(); ++i) {
            const CKLVariable& variable = *field->GetVariable(i);
            CString line;
            // The mark is at least one character wide, as the gateway has always read it.
            const std::wstring mark =
                variable.text.IsEmpty() ? std::wstring(L" ") : CMaskXmlWriter::EscapeAttribute(variable.text.Std());
            line.Format(L"<FieldEntry Row='%d' Col='%d' Dis='%d' Len='%d' Mark='%s' />\r\n", variable.row,
                variable.column, variable.display, variable.length, mark.c_str());
            out.Raw(line.Std());
        }
        out.Raw(L"</VariableFields>\r\n");
        // currentVariable is a public index that may lie outside this field's list; the Cursor
        // element is left out then.
        if (currentVariable >= 0 && currentVariable < field->GetVariableCount()) {
            const CKLVariable& current = *field->GetVariable(currentVariable);
            CString cursor;
            cursor.Format(L"<Cursor Col='%d' Row='%d' />", current.column, current.row);
            out.Raw(cursor.Std());
        }
    }
}
