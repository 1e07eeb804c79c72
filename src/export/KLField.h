#pragma once

// CKLField: one field of the booking mask's form (CGridKLModel): a label, an input field, a
// button, an icon or a blank, with its place in its row and, for input fields, its text.
//
// The flags say what a field is and how the XML mapping treats it (CGridKLModel documents the
// mapping):
//   0x1 label          0x2 input field     0x4 blank          0x10 button     0x20 icon
//   0x40 structure entry (no field, only an XML name)        0x80 width in pixels
//   0x100 read-only    0x200 initial focus, mandatory        0x400 written even when empty
//   0x800 editable only while the last answer held its block 0x1000 bold
//   0x2000 / 0x4000 / 0x8000 read groups

#include <string>

#include "platform/CString.h"

class CMaskXmlElement;
struct CKLVariable;

class CKLField
{
public:
    static constexpr int kLabel = 0x1;
    static constexpr int kInput = 0x2;
    static constexpr int kBlank = 0x4;
    static constexpr int kButton = 0x10;
    static constexpr int kIcon = 0x20;
    static constexpr int kStructure = 0x40;
    static constexpr int kFixedWidth = 0x80;
    static constexpr int kReadOnly = 0x100;
    static constexpr int kMandatory = 0x200;
    static constexpr int kAlwaysWritten = 0x400;
    static constexpr int kBlockBound = 0x800;
    static constexpr int kBold = 0x1000;
    static constexpr int kHeaderGroup = 0x2000;
    static constexpr int kInfoGroup = 0x4000;
    static constexpr int kServiceGroup = 0x8000;

    virtual ~CKLField() = default;

    int left = 0;
    int right = 1;
    int flags = 0;
    int width = 0;
    int id = 0;
    int childCount = 1;
    int maxLength = 0;

    const CString& GetText() const { return m_text; }
    // Trailing white space goes: the mask compares and pads texts without it.
    virtual void SetText(const CString& text);

    bool IsInput() const { return (flags & kInput) != 0; }
    bool IsReadOnly() const { return (flags & kReadOnly) != 0; }
    // What the field draws as: label, input field, button, icon, else a white area.
    int DrawingKind() const { return flags & (kLabel | kInput | kButton | kIcon); }

    // The screen fields of a sub-mask take their variables from the answer; plain fields have none.
    virtual void ReadVariableFields(const CMaskXmlElement& document);
    virtual CKLVariable* GetVariable(int index);
    virtual const CKLVariable* GetVariable(int index) const;
    virtual int GetVariableCount() const { return 0; }

protected:
    CString m_text;
};
