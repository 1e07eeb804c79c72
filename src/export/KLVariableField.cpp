/*
 * Lays a terminal text out on a fixed character grid and moves the values of its variables into
 * separate records. SetText must come first, since it fills the grid and clears the variables;
 * ReadVariableFields then cuts the values out and rebuilds the field's text from what is left.
 * Editing a record through GetVariable changes neither grid nor text.
 */
#include "export/KLVariableField.h"

#include <cwchar>

#include "export/MaskAnswer.h"

namespace {

// A decimal attribute as the gateway writes it; a missing or unreadable one counts as 0.
int NumberAttribute(const CMaskXmlElement& element, std::wstring_view name)
{
    const std::wstring value = element.Attribute(name).substr(0, 15);
    wchar_t* end = nullptr;
    const long number = std::wcstol(value.c_str(), &end, 10);
    // A number out of range is not clamped but counts as 0, as "200000" does; the bound also keeps
    // row and column sums far from int overflow.
    if (number > 100000 || number < -100000)
        return 0;
    return static_cast<int>(number);
}

}  // namespace

void CKLVariableField::SetText(const CString& text)
{
    m_text = text;
    // Zero marks the lines the text did not reach, while used lines are filled with blanks; the
    // reading loops stop at that zero.
    for (auto& line : m_screen)
        line.fill(L'\0');
    m_lineCount = 0;
    m_variables.clear();

    const std::wstring& all = text.Std();
    std::size_t start = 0;
    while (m_lineCount < kLines) {
        const std::size_t feed = all.find(L'\n', start);
        std::size_t end = feed == std::wstring::npos ? all.size() : feed;
        if (feed != std::wstring::npos && end > start && all[end - 1] == L'\r')
            --end;
        auto& line = m_screen[static_cast<std::size_t>(m_lineCount)];
        line.fill(L' ');
        for (std::size_t i = start; i < end && i - start < static_cast<std::size_t>(kColumns); ++i)
            line[i - start] = all[i];
        ++m_lineCount;
        // A text without a line feed still makes one line, even when empty, and "AB" with a line
        // feed makes two, the second blank.
        if (feed == std::wstring::npos)
            break;
        start = feed + 1;
    }
}

wchar_t CKLVariableField::ScreenAt(int line, int column) const
{
    if (line < 0 || line >= kLines || column < 0 || column >= kColumns)
        return L'\0';
    return m_screen[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)];
}

void CKLVariableField::ReadVariableFields(const CMaskXmlElement& document)
{
    m_variables.clear();
    const CMaskXmlElement* block = document.name == L"VariableFields" ? &document : document.Find(L"VariableFields");
    if (block != nullptr) {
        for (int index = 0;; ++index) {
            const CMaskXmlElement* entry = block->Find(L"FieldEntry", index);
            if (entry == nullptr)
                break;
            CKLVariable variable;
            variable.row = NumberAttribute(*entry, L"Row");
            variable.column = NumberAttribute(*entry, L"Col");
            variable.display = NumberAttribute(*entry, L"Dis");
            variable.length = NumberAttribute(*entry, L"Len");
            variable.rowOffset = NumberAttribute(*entry, L"ROff");
            const int line = variable.ScreenLine();
            for (int i = 0; i < variable.length; ++i) {
                const int column = variable.column - 1 + i;
                const wchar_t ch = ScreenAt(line, column);
                if (ch == L'\0')
                    break;
                variable.text.AppendChar(ch);
                // The cell is blanked as it is read, so a second entry over the same place, or a
                // second call without SetText, finds blanks.
                m_screen[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] = L' ';
            }
            m_variables.push_back(std::move(variable));
        }
    }
    m_text = ScreenText();
}

CString CKLVariableField::ScreenText() const
{
    CString text;
    for (int line = 0; line < m_lineCount; ++line) {
        for (int column = 0; column < kColumns - 1; ++column) {
            const wchar_t ch = ScreenAt(line, column);
            if (ch == L'\0')
                break;
            text.AppendChar(ch);
        }
        text += L"\r\n";
    }
    return text;
}

CKLVariable* CKLVariableField::GetVariable(int index)
{
    if (index < 0 || index >= GetVariableCount())
        return nullptr;
    // The pointer goes into the vector, so it holds only until the next SetText or
    // ReadVariableFields.
    return &m_variables[static_cast<std::size_t>(index)];
}

const CKLVariable* CKLVariableField::GetVariable(int index) const
{
    if (index < 0 || index >= GetVariableCount())
        return nullptr;
    return &m_variables[static_cast<std::size_t>(index)];
}
