/*
 * Holds rows of fields and an ordered lookup table, and runs placement, keyboard movement,
 * service-row editing and XML exchange over them. AddField builds both structures, so it comes
 * before the other operations; the rows own the fields, and the table only points to them. Layout
 * computes the pixel spans that FieldAt and VerticalTarget compare. Writing and reading both walk
 * the table in the order of the AddField calls, which therefore decides how structures nest, and
 * both end with the sub-mask if one is open.
 */
#include "export/GridKLModel.h"

#include <algorithm>
#include <cmath>

#include "export/GridKLDynamic.h"
#include "export/MaskAnswer.h"
#include "export/MaskXmlWriter.h"

namespace {

constexpr std::size_t kMaxChildData = 4095;
constexpr std::size_t kMaxAttribute = 4094;

bool IsContinuation(const SGridLookup& entry)
{
    return entry.name == L"+";
}

bool IsParameter(const SGridLookup& entry)
{
    return !entry.name.empty() && entry.name[0] == L'#';
}

bool IsStructureEnd(const SGridLookup& entry)
{
    return !entry.name.empty() && entry.name[0] == L'/';
}

std::wstring TrimTrailingBlanks(std::wstring text)
{
    while (
        !text.empty() && (text.back() == L' ' || text.back() == L'\t' || text.back() == L'\r' || text.back() == L'\n'))
        text.pop_back();
    return text;
}

// Whether the field overlaps `from` the way the arrow keys look for one: its left edge lies in
// from's span, or its span holds from's left edge (up to 2 pixels before its own right edge).
bool OverlapsHorizontally(const CKLField& field, const CKLField& from)
{
    // With from at 100 to 200, a field spanning 40 to 102 matches through the second test (100 <=
    // 100), while one spanning 40 to 101 does not.
    return (field.left >= from.left && field.left <= from.right) ||
        (field.left <= from.left && from.left <= field.right - 2);
}

}  // namespace

// A negative count gives a grid without rows; cast unclamped, it would become a huge vector size.
CGridKLModel::CGridKLModel(int rowCount, int firstRow, int lastRow)
    : m_rows(static_cast<std::size_t>(std::max(rowCount, 0)))
    , m_firstRow(firstRow)
    , m_lastRow(lastRow)
{ }

CGridKLModel::~CGridKLModel() = default;

std::unique_ptr<CKLField> CGridKLModel::NewField() const
{
    return std::make_unique<CKLField>();
}

void CGridKLModel::AfterFieldRead(CKLField&, const CMaskXmlElement&) { }

CKLField* CGridKLModel::AddField(int row, int flags, const CString& text, int width, int id, const CString& xmlName,
    int index, int childCount, int maxLength)
{
    CKLField* field = nullptr;
    if ((flags & CKLField::kStructure) == 0 && row >= 0 && row < RowCount()) {
        auto created = NewField();
        created->width = width;
        created->flags = flags;
        created->SetText(text);
        created->childCount = childCount;
        created->id = id;
        created->maxLength = maxLength;
        // The row's vector may move its unique_ptrs when it grows, but the field itself stays in
        // place, so this pointer remains valid for the lookup table.
        field = created.get();
        Row(row).fields.push_back(std::move(created));
    }
    // Plain labels get no entry, so tabbing, name searches and the XML walks do not see them.
    if ((flags & (CKLField::kInput | CKLField::kStructure)) != 0)
        m_lookups.push_back(SGridLookup{xmlName.Std(), field, row, index});
    return field;
}

// ---------------------------------------------------------------- layout

int CGridKLModel::FontHeightFor(float unitHeight, int styleBits)
{
    const int inset = (styleBits & 2) != 0 ? 4 : 0;
    // Halving, truncating and doubling keeps the result even. With style bit 2 set, a unit height
    // of 27 gives 2 * 11 - 4 = 18, and one of 20 gives 2 * 8 - 4 = 12.
    const int height = 2 * static_cast<int>((unitHeight - static_cast<float>(inset)) / 2.0F) - 4;
    return std::clamp(height, 12, 18);
}

// Works in two passes: the first adds up widths and height units and decides whether the client is
// large enough, the second places rows and fields. The early returns lie between them, so a
// refused size leaves the previous positions in place.
bool CGridKLModel::Layout(int clientWidth, int clientHeight)
{
    int fixedRowPixels = 0;
    int totalUnits = 0;
    std::vector<int> proportional(m_rows.size(), 0);
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        SGridRow& row = m_rows[r];
        int fixedSum = 0;
        for (const auto& field : row.fields) {
            if ((field->flags & CKLField::kFixedWidth) != 0)
                fixedSum += field->width;
            else
                proportional[r] += field->width;
        }
        // A row without proportional width, such as an empty one, takes 5 pixels per height unit
        // and has no part in sharing out the remaining height.
        if (proportional[r] == 0) {
            fixedRowPixels += row.heightUnits * kEmptyRowPixels;
        } else {
            // Pixels per width weight: a client width of 640 with 40 fixed pixels and weights
            // totalling 30 gives 600 / 30 = 20.
            row.scale = static_cast<float>(clientWidth - fixedSum) / static_cast<float>(proportional[r]);
            totalUnits += row.heightUnits;
        }
    }
    // Without any proportional row there is nothing to share the height among, and the division
    // below would be by zero.
    if (totalUnits == 0)
        return false;
    const float unit = static_cast<float>(clientHeight - fixedRowPixels) / static_cast<float>(totalUnits);
    if (unit < static_cast<float>(kMinUnitHeight))
        return false;
    m_unitHeight = unit;

    float y = 0.0F;
    int previousBottom = 0;
    for (std::size_t r = 0; r < m_rows.size(); ++r) {
        SGridRow& row = m_rows[r];
        y += proportional[r] == 0 ? static_cast<float>(row.heightUnits * kEmptyRowPixels)
                                  : static_cast<float>(row.heightUnits) * unit;
        row.top = previousBottom;
        // Only the stored edge is rounded, while y keeps its fraction, so errors do not add up.
        // With a unit of 10.4, three single-unit rows end at 10, 21 and 31.
        row.bottom = static_cast<int>(y + 0.5F);
        previousBottom = row.bottom;
        int fixedSoFar = 0;
        int proportionalSoFar = 0;
        int x = 0;
        for (const auto& field : row.fields) {
            if ((field->flags & CKLField::kFixedWidth) != 0)
                fixedSoFar += field->width;
            else
                proportionalSoFar += field->width;
            field->left = x;
            // The right edge comes from the running sums, not from the previous edge plus a width,
            // so truncation does not accumulate: a scale of 10.5 and two weights of 3 give right
            // edges of 31 and 63.
            field->right = fixedSoFar + static_cast<int>(row.scale * static_cast<float>(proportionalSoFar));
            x = field->right;
            // The first mandatory field in row order is taken once. Later layouts leave the
            // current field alone, so resizing does not move the user's position; while no
            // mandatory field has been found, the search stays pending.
            if (m_initialPending && (field->flags & CKLField::kMandatory) != 0) {
                m_initialPending = false;
                initialField = field.get();
                initialRow = static_cast<int>(r);
                SetCurrent(field.get(), static_cast<int>(r));
            }
        }
    }
    return true;
}

CKLField* CGridKLModel::FieldAt(int x, int y, int& rowIndex) const
{
    for (int r = 0; r < RowCount(); ++r) {
        const SGridRow& row = Row(r);
        // Adjacent rows share an edge, and a point exactly on it belongs to neither. Rows do not
        // overlap, so once a row matches, no later one needs checking. rowIndex is written only on
        // a hit.
        if (y <= row.top || y >= row.bottom)
            continue;
        for (const auto& field : row.fields) {
            if (x > field->left && x < field->right) {
                rowIndex = r;
                return field.get();
            }
        }
        return nullptr;
    }
    return nullptr;
}

int CGridKLModel::RowOf(const CKLField* field) const
{
    for (int r = 0; r < RowCount(); ++r) {
        for (const auto& candidate : Row(r).fields) {
            if (candidate.get() == field)
                return r;
        }
    }
    return -1;
}

// ---------------------------------------------------------------- navigation

const SGridLookup* CGridKLModel::TabTarget(const CKLField* from, bool backwards) const
{
    const int count = static_cast<int>(m_lookups.size());
    int position = -1;
    for (int i = 0; i < count; ++i) {
        if (m_lookups[static_cast<std::size_t>(i)].field == from && from != nullptr) {
            position = i;
            break;
        }
    }
    if (position < 0)
        return nullptr;
    // The last step returns to the starting entry itself, so a grid with a single field yields
    // that field again. Going backwards from position 0 of 5 entries, the index becomes (-1 % 5 +
    // 5) % 5 = 4.
    for (int step = 1; step <= count; ++step) {
        const int i = ((position + (backwards ? -step : step)) % count + count) % count;
        const SGridLookup& entry = m_lookups[static_cast<std::size_t>(i)];
        if (entry.field != nullptr)
            return &entry;
    }
    return nullptr;
}

CKLField* CGridKLModel::VerticalTarget(const CKLField* from, int fromRow, bool up, int& targetRow) const
{
    if (from == nullptr)
        return nullptr;
    // Rows without a matching field are passed over, and the search ends at the grid's edge
    // without wrapping. Within a row the leftmost match wins, because fields are stored from left
    // to right. targetRow keeps its value when nothing is found.
    for (int r = fromRow + (up ? -1 : 1); r >= 0 && r < RowCount(); r += up ? -1 : 1) {
        for (const auto& field : Row(r).fields) {
            if (field->IsInput() && OverlapsHorizontally(*field, *from)) {
                targetRow = r;
                return field.get();
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- rows

void CGridKLModel::ClearInputFields()
{
    for (SGridRow& row : m_rows) {
        for (const auto& field : row.fields) {
            if (field->IsInput())
                field->SetText(CString());
        }
    }
}

void CGridKLModel::EmptyRow(int row)
{
    for (const auto& field : Row(row).fields) {
        if (field->IsInput())
            field->SetText(CString());
    }
}

// Fields are paired by position, not by name. Labels and positions that only one of the rows has
// stay as they are.
void CGridKLModel::CopyRow(int from, int to)
{
    const auto& source = Row(from).fields;
    auto& target = Row(to).fields;
    for (std::size_t i = 0; i < source.size() && i < target.size(); ++i) {
        if (source[i]->IsInput() && target[i]->IsInput())
            target[i]->SetText(source[i]->GetText());
    }
}

int CGridKLModel::LastServiceRowWithFields() const
{
    // The grid may be shorter than the service band: with 12 rows the search starts at row 11.
    // With fewer than 9 rows the result is -1, which makes the callers' row ranges empty.
    for (int r = std::min(kServiceLastRow, RowCount() - 1); r >= kServiceFirstRow; --r) {
        if (!Row(r).fields.empty())
            return r;
    }
    return -1;
}

bool CGridKLModel::RowHoldsInput(int row) const
{
    return std::any_of(Row(row).fields.begin(), Row(row).fields.end(),
        [](const auto& field) { return field->IsInput() && !field->GetText().IsEmpty(); });
}

CString CGridKLModel::ServiceKeyOf(int row) const
{
    CString request;
    CString service;
    for (const SGridLookup& entry : m_lookups) {
        if (entry.row != row || entry.field == nullptr)
            continue;
        if (entry.name == L"Request")
            request = entry.field->GetText();
        else if (entry.name == L"Service")
            service = entry.field->GetText();
    }
    // The separator keeps different pairs apart: "A" with "BC" and "AB" with "C" would otherwise
    // give the same key.
    return request + L"|" + service;
}

std::optional<int> CGridKLModel::JoinServiceRows(const CMaskAnswer& document, int* left)
{
    if (left != nullptr)
        *left = 0;
    const int last = LastServiceRowWithFields();
    bool holdsPackage = false;
    for (int r = kServiceFirstRow; r <= last; ++r)
        holdsPackage = holdsPackage || RowHoldsInput(r);
    const CMaskXmlElement* block = document.Find(L"ServicesBlock");
    if (!holdsPackage || block == nullptr)
        return std::nullopt;
    int added = 0;
    for (int i = 0;; ++i) {
        const CMaskXmlElement* source = block->Find(L"Row", i);
        if (source == nullptr)
            break;
        // Trailing blanks are removed here as they are in ReadWalk, so that padding in the
        // document does not make a service look different from one already read. An absent element
        // counts as empty text.
        const auto textOf = [source](std::wstring_view name) {
            const CMaskXmlElement* element = source->Find(name);
            return element != nullptr ? CString(TrimTrailingBlanks(element->text)) : CString();
        };
        const CString key = textOf(L"Request") + L"|" + textOf(L"Service");
        bool known = false;
        int target = -1;
        // The scan runs to the end even after a free row is found, because the same service may
        // stand below a gap. Rows filled in earlier rounds are compared too, so a service listed
        // twice in the document is added once.
        for (int r = kServiceFirstRow; r <= last; ++r) {
            if (!RowHoldsInput(r)) {
                if (target < 0)
                    target = r;
            } else if (ServiceKeyOf(r) == key) {
                known = true;
            }
        }
        // Tested before the lack of a free row, so a service already held is not counted in left.
        if (known)
            continue;
        if (target < 0) {
            if (left != nullptr)
                ++*left;
            continue;
        }
        // Each input field of the row is set, and those the document does not name become empty.
        // Continuation entries are skipped because "+" is not an element name.
        for (const SGridLookup& entry : m_lookups) {
            if (entry.row == target && entry.field != nullptr && entry.field->IsInput() && !IsContinuation(entry))
                entry.field->SetText(textOf(entry.name));
        }
        ++added;
    }
    return added;
}

void CGridKLModel::RowCommand(int row, int command)
{
    const int last = LastServiceRowWithFields();
    // Also covers a grid without service rows, where last is -1 and any row from 8 upwards lies
    // beyond it.
    if (row < kServiceFirstRow || row > last)
        return;
    switch (command) {
    case kRowEmpty:
        EmptyRow(row);
        break;
    case kRowKV: {
        const auto& fields = Row(row).fields;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // The index counts all fields of the row, labels included: the fourth receives the
            // text if it is an input field, and the other input fields are emptied.
            if (fields[i]->IsInput())
                fields[i]->SetText(i == 3 ? CString(L"KV") : CString());
        }
        break;
    }
    case kRowDelete:
        // Runs downwards so that each row is read before it is overwritten. Deleting row 13 with
        // last at 15 copies 14 to 13 and 15 to 14, then empties 15.
        for (int r = row; r < last; ++r)
            CopyRow(r + 1, r);
        EmptyRow(last);
        break;
    case kRowInsert:
    case kRowCopy:
        // Runs upwards from the bottom for the same reason; the other direction would spread one
        // row over all those below. The content of the last row is lost. A copy leaves the chosen
        // row and the one below it alike.
        for (int r = last; r > row; --r)
            CopyRow(r - 1, r);
        if (command == kRowInsert)
            EmptyRow(row);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- XML mapping

void CGridKLModel::SetParam(const CString& key, const CString& value)
{
    // Each key is kept once. Storing an empty value suppresses the parameter's element, since
    // WriteWalk skips empty ones.
    for (auto& [name, current] : m_params) {
        if (name == key) {
            current = value;
            return;
        }
    }
    m_params.emplace_back(key, value);
}

CString CGridKLModel::GetParam(const CString& key) const
{
    for (const auto& [name, value] : m_params) {
        if (name == key)
            return value;
    }
    return {};
}

CKLField* CGridKLModel::FindField(const CString& name) const
{
    // Names can repeat from row to row; the first entry with a field wins, whatever its index.
    for (const SGridLookup& entry : m_lookups) {
        if (entry.field != nullptr && entry.name == name.Std())
            return entry.field;
    }
    return nullptr;
}

CString CGridKLModel::GetFieldText(const CString& name) const
{
    const CKLField* field = FindField(name);
    return field != nullptr ? field->GetText() : CString();
}

bool CGridKLModel::SetFieldText(const CString& name, const CString& text)
{
    CKLField* field = FindField(name);
    if (field == nullptr)
        return false;
    field->SetText(text);
    return true;
}

const SGridLookup* CGridKLModel::FirstEmptyMandatory() const
{
    for (const SGridLookup& entry : m_lookups) {
        // Comparing both bits at once admits only fields that are mandatory and not read-only.
        if (entry.field != nullptr &&
            (entry.field->flags & (CKLField::kReadOnly | CKLField::kMandatory)) == CKLField::kMandatory &&
            entry.field->GetText().IsEmpty())
            return &entry;
    }
    return nullptr;
}

void CGridKLModel::WriteInputXml(CMaskXmlWriter& out, int flagMask) const
{
    WriteWalk(out, flagMask, false);
}

void CGridKLModel::WriteAllXml(CMaskXmlWriter& out, int flagMask) const
{
    WriteWalk(out, flagMask, true);
}

void CGridKLModel::WriteWalk(CMaskXmlWriter& out, int flagMask, bool all) const
{
    struct SLevel
    {
        std::wstring name;
        bool opened = false;
    };
    std::vector<SLevel> levels;
    // Structure starts are only remembered at first. Before something is written, the pending ones
    // are opened from the outermost inwards, so a structure without content leaves no tags.
    const auto openPending = [&] {
        for (SLevel& level : levels) {
            if (!level.opened) {
                out.Open(level.name);
                level.opened = true;
            }
        }
    };

    for (std::size_t i = 0; i < m_lookups.size(); ++i) {
        const SGridLookup& entry = m_lookups[i];
        if (entry.name.empty() || IsContinuation(entry))
            continue;
        if (entry.field == nullptr) {
            if (IsParameter(entry)) {
                const CString value = GetParam(CString(entry.name));
                if (!value.IsEmpty()) {
                    openPending();
                    out.Element(std::wstring_view(entry.name).substr(1), value.Std());
                }
            } else if (IsStructureEnd(entry)) {
                if (!levels.empty()) {
                    // A level that was never opened is dropped silently; closing it would write an
                    // end tag without a start tag.
                    if (levels.back().opened)
                        out.Close(std::wstring_view(entry.name).substr(1));
                    levels.pop_back();
                }
            } else {
                levels.push_back(SLevel{entry.name, false});
            }
            continue;
        }
        const CKLField& field = *entry.field;
        // The flag for fields that are always written overrides both the read-only test here and
        // the empty-text test below. The flag mask between them still applies to such fields.
        if (!all && (field.flags & (CKLField::kReadOnly | CKLField::kAlwaysWritten)) == CKLField::kReadOnly)
            continue;
        if (flagMask != 0 && (field.flags & flagMask) == 0)
            continue;
        if (!all && field.GetText().IsEmpty() && (field.flags & CKLField::kAlwaysWritten) == 0)
            continue;
        std::wstring text = field.GetText().Std();
        if (i + 1 < m_lookups.size() && IsContinuation(m_lookups[i + 1]) && m_lookups[i + 1].field != nullptr &&
            !m_lookups[i + 1].field->GetText().IsEmpty()) {
            // Padding up to the maximum length lets ReadWalk split the text at the same place.
            // With a length of 5, "ABC" continued by "XY" is written as "ABC", two blanks and
            // "XY".
            if (static_cast<int>(text.size()) < field.maxLength)
                text.append(static_cast<std::size_t>(field.maxLength) - text.size(), L' ');
            text += m_lookups[i + 1].field->GetText().Std();
        }
        openPending();
        out.Element(entry.name, text);
    }
    // The sub-mask is written by its own override, without a flag mask. It follows the input rules
    // even when this grid writes all its fields.
    if (m_subMask != nullptr)
        m_subMask->WriteInputXml(out, 0);
}

void CGridKLModel::ReadXml(const CMaskAnswer& answer, int readMask, bool emptyMissing)
{
    // An answer without a root element changes nothing, even when missing fields are to be
    // emptied.
    if (answer.Root() == nullptr)
        return;
    ReadWalk(*answer.Root(), readMask, emptyMissing);
    // The sub-mask is always read in full and emptied where elements are missing, whatever was
    // asked of this grid.
    if (m_subMask != nullptr)
        m_subMask->ReadXml(answer, 0, true);
}

void CGridKLModel::ReadWalk(const CMaskXmlElement& document, int readMask, bool emptyMissing)
{
    // The element the walk stands in; nullptr = the whole document (its root element included).
    std::vector<const CMaskXmlElement*> context{nullptr};
    const auto findIn = [&](std::wstring_view name, int index) -> const CMaskXmlElement* {
        const CMaskXmlElement* inside = context.back();
        if (inside != nullptr)
            return inside->Find(name, index);
        // Find is called on the root for what lies below it, so the root is matched here as number
        // 0. If it bears the name, the remaining index drops by one: index 1 becomes the first
        // match below.
        if (document.name == name) {
            if (index == 0)
                return &document;
            --index;
        }
        return document.Find(name, index);
    };
    const auto childData = [&](std::wstring_view name, int count, std::wstring& out) {
        bool found = false;
        for (int i = 0; i < std::max(count, 1); ++i) {
            const CMaskXmlElement* element = findIn(name, i);
            if (element == nullptr)
                break;
            // Tests found instead of the text's length, so an empty first element still
            // contributes its line. Joining stops at the first missing element.
            if (found)
                out += L"\r\n";
            out += TrimTrailingBlanks(element->text);
            found = true;
        }
        if (out.size() > kMaxChildData)
            out.resize(kMaxChildData);
        return found;
    };

    int skipDepth = 0;
    std::wstring carry;
    for (std::size_t i = 0; i < m_lookups.size(); ++i) {
        const SGridLookup& entry = m_lookups[i];
        if (entry.name.empty() || (entry.field == nullptr && IsParameter(entry)))
            continue;
        if (entry.field == nullptr) {
            if (IsStructureEnd(entry)) {
                // skipDepth counts the structures open inside a missing one, which were never
                // pushed to context. A nested start raises it from 1 to 2 and two ends bring it
                // back to 0. The bottom element of context is never popped, so back() stays valid.
                if (skipDepth > 0)
                    --skipDepth;
                else if (context.size() > 1)
                    context.pop_back();
            } else if (skipDepth > 0) {
                ++skipDepth;
            } else if (const CMaskXmlElement* element = findIn(entry.name, entry.index)) {
                context.push_back(element);
            } else {
                skipDepth = 1;
            }
            continue;
        }
        CKLField& field = *entry.field;
        const bool inGroup = readMask == 0 || (field.flags & readMask) != 0;
        if (skipDepth > 0) {
            if (emptyMissing && inGroup)
                field.SetText(CString());
            // A field bound to its block is locked while the block is missing, regardless of the
            // read mask; reading it with the block present unlocks it again below.
            if ((field.flags & CKLField::kBlockBound) != 0)
                field.flags |= CKLField::kReadOnly;
            continue;
        }
        // Receives what was cut from the field before it. If nothing was cut, carry is empty and
        // the continuation is emptied as well.
        if (IsContinuation(entry)) {
            field.SetText(CString(carry));
            carry.clear();
            continue;
        }
        if (!inGroup)
            continue;
        std::wstring text;
        bool found = false;
        // The search starts at 1, so a leading # is not taken as the separator. "Name#Type" reads
        // the attribute Type of the element Name.
        const std::size_t hash = entry.name.find(L'#', 1);
        if (hash != std::wstring::npos) {
            if (const CMaskXmlElement* element = findIn(std::wstring_view(entry.name).substr(0, hash), entry.index)) {
                text = element->Attribute(std::wstring_view(entry.name).substr(hash + 1));
                if (text.size() > kMaxAttribute)
                    text.resize(kMaxAttribute);
            }
            // Counts as found even without the element, so the field is then emptied regardless of
            // emptyMissing.
            found = true;
        } else {
            found = childData(entry.name, field.childCount, text);
        }
        if (found) {
            // A max length of 0 means "no limit": nothing is cut then.
            if (field.childCount == 1 && field.maxLength > 0 && static_cast<int>(text.size()) > field.maxLength) {
                // Without a continuation entry directly after this one, the text beyond the
                // maximum length is dropped. Texts joined from several elements are not cut here
                // at all.
                if (i + 1 < m_lookups.size() && IsContinuation(m_lookups[i + 1]))
                    carry = text.substr(static_cast<std::size_t>(field.maxLength));
                text.resize(static_cast<std::size_t>(field.maxLength));
            }
            field.SetText(CString(text));
            // Runs after SetText and receives the whole document, not the structure the walk
            // stands in.
            AfterFieldRead(field, document);
        } else if (emptyMissing) {
            field.SetText(CString());
        }
        if ((field.flags & CKLField::kBlockBound) != 0)
            field.flags &= ~CKLField::kReadOnly;
    }
}

// ---------------------------------------------------------------- sub-mask

CGridKLModel& CGridKLModel::OpenSubMask(int rowCount, int firstRow, int lastRow, bool clicksBlocked)
{
    // Replaces any sub-mask already open and destroys its fields, so pointers into the old one
    // must not be kept. The returned reference lasts until the next open or close.
    m_subMask = std::make_unique<CGridKLModel>(rowCount, firstRow, lastRow);
    m_subMask->sendOnEnter = false;
    m_clicksBlocked = clicksBlocked;
    return *m_subMask;
}

CGridKLModel& CGridKLModel::OpenScreenSubMask(int rowCount, int firstRow, int lastRow)
{
    m_subMask = std::make_unique<CGridKLDynamic>(rowCount, firstRow, lastRow);
    m_subMask->sendOnEnter = false;
    m_clicksBlocked = true;
    return *m_subMask;
}

void CGridKLModel::CloseSubMask()
{
    m_subMask.reset();
}
