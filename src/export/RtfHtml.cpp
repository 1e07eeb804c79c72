/*
 * Turns RTF source into an HTML fragment in two stages. The reader walks the bytes once and builds
 * paragraphs of lines of cells, whose strings already hold escaped text and bold tags; ToHtml then
 * wraps that structure in paragraph, break or table markup. Text goes to the newest cell, and
 * control words open the next cell, line or paragraph. An opening brace saves the bold state and
 * its closing brace restores it.
 */
#include "export/RtfHtml.h"

#include <cctype>
#include <vector>

namespace {

using Line = std::vector<CString>;  // the cells of a line, split at its tabs
using Paragraph = std::vector<Line>;

class CRtfReader
{
public:
    // Keeps a reference to the text, not a copy, so the string must outlive the reader. Read does
    // not rewind the position, so a reader serves one call.
    explicit CRtfReader(const std::string& rtf)
        : m_rtf(rtf)
    { }

    std::vector<Paragraph> Read()
    {
        // Starts with one paragraph holding one line with one empty cell. New paragraphs and lines
        // are also created with a cell inside, which is why Cell() can use back() three times
        // without a check.
        m_paragraphs.assign(1, Paragraph(1, Line(1)));
        while (m_pos < m_rtf.size()) {
            const char c = m_rtf[m_pos++];
            if (c == '{') {
                m_stack.push_back(m_bold);
                if (StartsDestination())
                    SkipGroup();
            } else if (c == '}') {
                // A surplus closing brace finds the stack empty and is ignored.
                if (!m_stack.empty()) {
                    SetBold(m_stack.back());
                    m_stack.pop_back();
                }
            } else if (c == '\\') {
                ControlWord();
            } else if (c != '\r' && c != '\n') {
                Text(static_cast<wchar_t>(static_cast<unsigned char>(c)));
            }
        }
        // Closes a bold run that the text left open, so the last cell does not end inside the tag.
        SetBold(false);
        return m_paragraphs;
    }

private:
    // Looks ahead from just behind the opening brace without moving the position. Near the end of
    // the text compare sees a shorter piece and simply does not match.
    bool StartsDestination() const
    {
        return m_rtf.compare(m_pos, 2, "\\*") == 0 || m_rtf.compare(m_pos, 8, "\\fonttbl") == 0 ||
            m_rtf.compare(m_pos, 9, "\\colortbl") == 0 || m_rtf.compare(m_pos, 11, "\\stylesheet") == 0;
    }

    void SkipGroup()
    {
        // The opening brace is already consumed, so counting starts at 1.
        int depth = 1;
        while (m_pos < m_rtf.size() && depth > 0) {
            const char c = m_rtf[m_pos++];
            // Steps over the character after a backslash, so an escaped brace does not change the
            // depth.
            if (c == '\\' && m_pos < m_rtf.size())
                ++m_pos;
            else if (c == '{')
                ++depth;
            else if (c == '}')
                --depth;
        }
        // The closing brace was consumed here and never reaches Read, so the bold state saved for
        // this group has to be dropped here. Otherwise the next closing brace would restore the
        // wrong entry.
        m_stack.pop_back();
    }

    void ControlWord()
    {
        if (m_pos >= m_rtf.size())
            return;
        const char first = m_rtf[m_pos];
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_pos;
            if (first == '\\' || first == '{' || first == '}')
                Text(static_cast<wchar_t>(first));
            return;
        }
        std::string word;
        while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])))
            word += m_rtf[m_pos++];
        bool hasNumber = false;
        long number = 0;
        bool negative = false;
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos]))) {
            hasNumber = true;
            // Further digits are consumed but no longer added, so the number stays at or below
            // 9999999 and cannot overflow.
            if (number < 1000000)
                number = number * 10 + (m_rtf[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            number = -number;
        // One space after a control word is its delimiter and not text; a second space would be
        // kept.
        if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ')
            ++m_pos;

        if (word == "b") {
            // A plain "\b" or a nonzero number turns bold on, "\b0" turns it off.
            SetBold(!hasNumber || number != 0);
        } else if (word == "line") {
            m_paragraphs.back().push_back(Line(1));
        } else if (word == "par") {
            m_paragraphs.push_back(Paragraph(1, Line(1)));
        } else if (word == "tab") {
            m_paragraphs.back().back().push_back(CString());
            ReopenBold();
        } else if (word == "u" && hasNumber) {
            // The number is a signed 16-bit value, so negative ones are shifted up: -10179 becomes
            // 55357, which is 0xD83D.
            Unicode(static_cast<char16_t>(number < 0 ? number + 65536 : number));
            if (m_pos < m_rtf.size() && m_rtf[m_pos] != '\\' && m_rtf[m_pos] != '{' && m_rtf[m_pos] != '}')
                ++m_pos;  // the fallback character
        }
    }

    void Unicode(char16_t unit)
    {
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_highSurrogate = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (m_highSurrogate != 0)
                Text(static_cast<wchar_t>(0x10000 + ((m_highSurrogate - 0xD800) << 10) + (unit - 0xDC00)));
            m_highSurrogate = 0;
            return;
        }
        m_highSurrogate = 0;
        Text(static_cast<wchar_t>(unit));
    }

    CString& Cell() { return m_paragraphs.back().back().back(); }

    void Text(wchar_t c)
    {
        switch (c) {
        case L'<':
            Cell() += L"&lt;";
            break;
        case L'>':
            Cell() += L"&gt;";
            break;
        case L'&':
            Cell() += L"&amp;";
            break;
        case L'"':
            Cell() += L"&quot;";
            break;
        default:
            Cell() += c;
        }
    }

    void SetBold(bool bold)
    {
        // Writes a tag on a change only, so a repeated "\b" or a group that left bold alone adds
        // no markup.
        if (bold == m_bold)
            return;
        Cell() += bold ? L"<b>" : L"</b>";
        m_bold = bold;
    }

    // A new cell starts outside the markup of the one before.
    void ReopenBold()
    {
        if (!m_bold)
            return;
        // The tab branch has already appended the new cell, so the one before it is second from
        // the end.
        CString& previous = m_paragraphs.back().back()[m_paragraphs.back().back().size() - 2];
        previous += L"</b>";
        Cell() += L"<b>";
    }

    const std::string& m_rtf;
    std::size_t m_pos = 0;
    bool m_bold = false;
    char16_t m_highSurrogate = 0;
    std::vector<bool> m_stack;
    std::vector<Paragraph> m_paragraphs;
};

bool HasTabs(const Paragraph& paragraph)
{
    for (const Line& line : paragraph) {
        if (line.size() > 1)
            return true;
    }
    return false;
}

}  // namespace

CString CRtfHtml::ToHtml(const std::string& rtf)
{
    CString html;
    // Read returns its result by value, so the paragraphs stay alive through the loop although the
    // temporary reader is gone.
    for (const Paragraph& paragraph : CRtfReader(rtf).Read()) {
        if (paragraph.size() == 1 && paragraph[0].size() == 1 && CString(paragraph[0][0]).Trim().IsEmpty())
            continue;
        // One tab in any line turns the whole paragraph into a table; a line without tabs becomes
        // a row with a single cell.
        if (HasTabs(paragraph)) {
            html += L"<table cellspacing=\"0\" cellpadding=\"1\">";
            for (const Line& line : paragraph) {
                html += L"<tr>";
                for (const CString& cell : line)
                    html += L"<td>" + cell + L"</td>";
                html += L"</tr>";
            }
            html += L"</table>";
            continue;
        }
        html += L"<p>";
        for (std::size_t i = 0; i < paragraph.size(); ++i) {
            if (i > 0)
                html += L"<br>";
            // Without tabs each line has exactly one cell, so index 0 is the whole line.
            html += paragraph[i][0];
        }
        html += L"</p>";
    }
    return html;
}
