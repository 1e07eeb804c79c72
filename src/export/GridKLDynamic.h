#pragma once

// CGridKLDynamic: the screen sub-mask. Its input field is a CKLVariableField holding the
// gateway's terminal screen; the agent edits the screen's variables one at a time, and the mask
// sends them back as "FieldEntry" lines with the cursor on the variable edited last.

#include "export/GridKLModel.h"

struct CKLVariable;

class CGridKLDynamic : public CGridKLModel
{
public:
    CGridKLDynamic(int rowCount, int firstRow, int lastRow);

    bool IsScreen() const override { return true; }
    // Writes every variable of every screen field:
    //   <VariableFields>\r\n
    //   <FieldEntry Row='r' Col='c' Dis='d' Len='l' Mark='text' />\r\n ...
    //   </VariableFields>\r\n
    //   <Cursor Col='c' Row='r' />       (the current variable's place)
    void WriteInputXml(CMaskXmlWriter& out, int flagMask) const override;

    int currentVariable = 0;
    // The first screen field (the one that holds the variables); nullptr when none.
    CKLField* ScreenField() const;
    // The variable of the screen field at that index; nullptr when none.
    CKLVariable* Variable(int index) const;
    int VariableCount() const;
    // The first variable the agent may type into; -1 when there is none.
    int FirstInputVariable() const;
    // The index after (before) the current one, wrapping; display-only variables count.
    int StepVariable(bool up) const;
    // The input variable whose box strictly contains the point (the last such one); -1 when none.
    int VariableAt(int x, int y) const;

protected:
    std::unique_ptr<CKLField> NewField() const override;
    void AfterFieldRead(CKLField& field, const CMaskXmlElement& document) override;
};
