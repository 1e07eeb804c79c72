#pragma once

// CKLVariableField: the field of a screen sub-mask. It keeps the gateway's terminal screen as
// 48 lines of 80 columns, cuts the variables' values out of it (leaving blank holes where their
// boxes are drawn) and gives the variables to the mask for editing and for the write-back.
//
// Screen text beyond 48 lines or 80 columns is cut off; a variable whose place lies outside the
// screen keeps what part of it lies inside (possibly nothing).

#include <array>
#include <vector>

#include "export/KLField.h"
#include "export/KLVariable.h"

class CKLVariableField : public CKLField
{
public:
    static constexpr int kLines = 48;
    static constexpr int kColumns = 80;

    // Stores the text as it is (no trimming) and lays it out as the screen: one line per line
    // feed, a carriage return before it dropped, each line filled with blanks to 80 columns.
    void SetText(const CString& text) override;
    // Reads the "FieldEntry" elements of the answer's "VariableFields" and rebuilds the text
    // from the screen with the variables cut out.
    void ReadVariableFields(const CMaskXmlElement& document) override;
    CKLVariable* GetVariable(int index) override;
    const CKLVariable* GetVariable(int index) const override;
    int GetVariableCount() const override { return static_cast<int>(m_variables.size()); }

    int GetLineCount() const { return m_lineCount; }
    // The character at a 0-based screen position; 0 where the screen holds none.
    wchar_t ScreenAt(int line, int column) const;

private:
    CString ScreenText() const;

    std::array<std::array<wchar_t, kColumns>, kLines> m_screen{};
    int m_lineCount = 0;
    std::vector<CKLVariable> m_variables;
};
