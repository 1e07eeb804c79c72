#pragma once

// CGridKLModel: the form engine of the terminal booking mask without its window. A fixed number
// of rows, each holding fields placed from left to right by width weights; a lookup table that
// maps input fields and structure entries to XML names; named parameters that add elements
// without a field (the paging code); at most one sub-mask laid over a band of its rows. The
// window (CGridKL) draws it, edits its fields and turns keys into the operations here.
//
// XML mapping. Lookup entries are, by name:
//   "Name"        an input field's element, or (without a field) a structure start
//   "Elem#attr"   an input field read from an attribute
//   "+"           the continuation of the field before it (the text beyond its max length)
//   "/Name"       closes the innermost structure
//   "#Key"        the element "Key" holding the parameter "#Key"
// WriteInputXml writes the fields that have a value (read-only ones only with 0x400); a
// structure's tags are written only around fields actually written. ReadXml fills the fields
// from an answer; read masks (0x2000, 0x4000, 0x8000) limit it to groups of fields, and with
// "empty missing" a field whose element is absent is emptied.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export/KLField.h"
#include "platform/CString.h"

class CMaskAnswer;
class CMaskXmlElement;
class CMaskXmlWriter;

struct SGridRow
{
    int heightUnits = 1;
    int top = 0;
    int bottom = 1;
    float scale = 0.0F;
    std::vector<std::unique_ptr<CKLField>> fields;
};

struct SGridLookup
{
    std::wstring name;
    CKLField* field = nullptr;  // nullptr for structure entries
    int row = 0;
    int index = 0;  // which element of that name an answer provides
};

class CGridKLModel
{
public:
    // Row commands of the service rows' menu.
    static constexpr int kRowEmpty = 100;
    static constexpr int kRowKV = 101;
    static constexpr int kRowDelete = 102;
    static constexpr int kRowInsert = 103;
    static constexpr int kRowCopy = 104;
    static constexpr int kServiceFirstRow = 8;
    static constexpr int kServiceLastRow = 15;
    static constexpr int kEmptyRowPixels = 5;
    static constexpr int kMinUnitHeight = 8;
    // Read masks of the answers.
    static constexpr int kReadHeader = CKLField::kHeaderGroup;
    static constexpr int kReadHeaderAndServices = CKLField::kHeaderGroup | CKLField::kServiceGroup;
    static constexpr int kReadHeaderAndInfo = CKLField::kHeaderGroup | CKLField::kInfoGroup;
    static constexpr const wchar_t* kPagingParam = L"#BlaetterCode";

    CGridKLModel(int rowCount, int firstRow, int lastRow);
    virtual ~CGridKLModel();
    CGridKLModel(const CGridKLModel&) = delete;
    CGridKLModel& operator=(const CGridKLModel&) = delete;

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    SGridRow& Row(int row) { return m_rows[static_cast<std::size_t>(row)]; }
    const SGridRow& Row(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    int FirstRow() const { return m_firstRow; }
    int LastRow() const { return m_lastRow; }
    const std::vector<SGridLookup>& Lookups() const { return m_lookups; }

    // Adds a field (none for a structure entry, flag 0x40) and, for input fields and structure
    // entries, its lookup entry. Returns the field, nullptr for a structure entry.
    CKLField* AddField(int row, int flags, const CString& text, int width, int id, const CString& xmlName,
        int index = 0, int childCount = 1, int maxLength = 0);

    // ---- layout (client pixels)
    // Places rows and fields; false (nothing moved) when the client is too small for 8-pixel
    // units. The first Layout makes the mandatory field current.
    bool Layout(int clientWidth, int clientHeight);
    float UnitHeight() const { return m_unitHeight; }
    // The text height for a unit height: even, from 12 to 18.
    static int FontHeightFor(float unitHeight, int styleBits);
    int FontHeight() const { return FontHeightFor(m_unitHeight, styleBits); }
    // Style bit 1: input fields inset in a white margin; bit 0: no sunken edge.
    int styleBits = 3;
    // The field whose span strictly contains the point, with its row; nullptr when none.
    CKLField* FieldAt(int x, int y, int& row) const;
    // Row of a field; -1 when it is not in this grid.
    int RowOf(const CKLField* field) const;

    // ---- the current field
    CKLField* currentField = nullptr;
    int currentRow = -1;
    CKLField* initialField = nullptr;
    int initialRow = -1;
    void SetCurrent(CKLField* field, int row)
    {
        currentField = field;
        currentRow = field != nullptr ? row : -1;
    }
    // The lookup entry after (before) the field, wrapping, skipping structure entries.
    const SGridLookup* TabTarget(const CKLField* from, bool backwards) const;
    // The input field above (below) `from` that overlaps it horizontally; nullptr at the edge.
    CKLField* VerticalTarget(const CKLField* from, int fromRow, bool up, int& targetRow) const;

    // ---- fields and rows
    void ClearInputFields();
    void RowCommand(int row, int command);

    // ---- paging: 1 both ways, 2 forward only, 3 back only, other codes neither
    void SetPaging(int pageCode) { m_pageCode = pageCode; }
    bool CanPageBack() const { return m_pageCode == 1 || m_pageCode == 3; }
    bool CanPageForward() const { return m_pageCode == 1 || m_pageCode == 2; }

    // ---- XML mapping
    void SetParam(const CString& key, const CString& value);
    CString GetParam(const CString& key) const;
    // The input field of that XML name; nullptr when unknown.
    CKLField* FindField(const CString& name) const;
    CString GetFieldText(const CString& name) const;
    // False when the name is unknown (nothing changes then).
    bool SetFieldText(const CString& name, const CString& text);
    // The first mandatory (0x200, not read-only) input field that is empty; nullptr when the
    // mask may be sent.
    const SGridLookup* FirstEmptyMandatory() const;
    virtual void WriteInputXml(CMaskXmlWriter& out, int flagMask) const;
    void WriteAllXml(CMaskXmlWriter& out, int flagMask) const;
    virtual void ReadXml(const CMaskAnswer& answer, int readMask, bool emptyMissing);
    // A hand-over that adds services to the package the mask holds (the rental car): each
    // service row of the document goes into the next empty service row, the header, the
    // travellers and the rows already filled stay; a row the mask holds already (same request
    // and service) is not added twice. Without any filled service row there is no package to
    // join: nothing changes and the result is nullopt (the caller reads the document whole).
    // Otherwise the rows added, and in `left` the rows that found no empty service row.
    std::optional<int> JoinServiceRows(const CMaskAnswer& document, int* left = nullptr);

    // ---- sub-mask
    CGridKLModel* SubMask() const { return m_subMask.get(); }
    CGridKLModel& OpenSubMask(int rowCount, int firstRow, int lastRow, bool clicksBlocked);
    CGridKLModel& OpenScreenSubMask(int rowCount, int firstRow, int lastRow);
    void CloseSubMask();
    bool ClicksBlocked() const { return m_clicksBlocked; }
    void SetClicksBlocked(bool blocked) { m_clicksBlocked = blocked; }
    // The screen sub-mask draws and edits its variables.
    virtual bool IsScreen() const { return false; }
    // Enter sends the mask from the main grid only.
    bool sendOnEnter = true;

protected:
    virtual std::unique_ptr<CKLField> NewField() const;
    // Called after a field got its text from the answer.
    virtual void AfterFieldRead(CKLField& field, const CMaskXmlElement& document);
    void WriteWalk(CMaskXmlWriter& out, int flagMask, bool all) const;

private:
    void ReadWalk(const CMaskXmlElement& document, int readMask, bool emptyMissing);
    int LastServiceRowWithFields() const;
    bool RowHoldsInput(int row) const;
    CString ServiceKeyOf(int row) const;
    void CopyRow(int from, int to);
    void EmptyRow(int row);

    std::vector<SGridRow> m_rows;
    int m_firstRow = 0;
    int m_lastRow = 0;
    std::vector<SGridLookup> m_lookups;
    std::vector<std::pair<CString, CString>> m_params;
    std::unique_ptr<CGridKLModel> m_subMask;
    bool m_clicksBlocked = false;
    bool m_initialPending = true;
    float m_unitHeight = 0.0F;
    int m_pageCode = 0;
};
