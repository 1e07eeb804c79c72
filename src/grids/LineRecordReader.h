#pragma once

// Reads the line-record answers of the search server in place: one field per line, lines
// separated by a line feed, line 0 a count, then header lines and records of a fixed number of
// lines. No copy of the answer and no split of all its lines: each field is a view into the
// answer text, which must outlive the reader.
//
// A field longer than kMaxAnswerFieldLength is cut to that length where it is read (the reader
// counts the cut fields): no cell, tooltip or record ever carries more of a hostile answer.

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "grids/AnswerField.h"
#include "grids/ResultAnswer.h"
#include "platform/CString.h"

class CLineRecordReader
{
public:
    explicit CLineRecordReader(const CString& answer);
    explicit CLineRecordReader(std::wstring_view answer);
    // A temporary answer would leave the reader's views dangling.
    explicit CLineRecordReader(CString&& answer) = delete;

    // Line 0 read as the C library's wide atoi does (leading blanks, an optional sign, digits up
    // to the first other character, none = 0); the position moves past line 0.
    int ReadCount();
    // Line 0 as a count line only (ParseCountLine); nothing when it is no number. The position
    // moves past the line either way.
    std::optional<int> ReadCountLine() { return ParseCountLine(NextLine()); }
    // Passes `lines` lines; false when the text ended before (the position is then at the end).
    bool SkipLines(int lines);
    // Whether a further line begins at the position (the text has a line feed before it, or
    // text after the last line feed).
    bool HasMoreLines() const { return m_pos < m_text.size(); }
    // The next record of `lines` lines into `fields` (resized to `lines`; fields missing at the
    // end of the text are empty); false, with nothing read, when no further line begins.
    bool NextRecord(int lines, std::vector<std::wstring_view>& fields);
    // The rest of the current line, and the position after it; empty at the end.
    // Inline, and short lines (most fields are a few characters) are scanned in place before
    // the library search takes over: the parsers call this once per field.
    std::wstring_view NextLine()
    {
        const std::size_t size = m_text.size();
        const std::size_t start = m_pos;
        if (start >= size)
            return {};
        const wchar_t* const text = m_text.data();
        const std::size_t scanEnd = std::min(size, start + 16);
        std::size_t stop = start;
        while (stop < scanEnd && text[stop] != L'\n')
            ++stop;
        if (stop == scanEnd && stop < size) {
            const std::size_t found = m_text.find(L'\n', stop);
            stop = found == std::wstring_view::npos ? size : found;
        }
        m_pos = stop == size ? size : stop + 1;
        std::size_t length = stop - start;
        if (length > kMaxFieldLength) [[unlikely]] {
            length = kMaxFieldLength;
            ++m_cutFields;
        }
        return m_text.substr(start, length);
    }
    // How many lines were cut to kMaxAnswerFieldLength so far.
    int CutFields() const { return m_cutFields; }

private:
    static constexpr std::size_t kMaxFieldLength = kMaxAnswerFieldLength;

    std::wstring_view m_text;
    std::size_t m_pos = 0;
    int m_cutFields = 0;
};

// A field as text; a carriage return at its end (answers written with CR LF) is dropped.
CString FieldText(std::wstring_view field);
// The leading number of a field as wide atoi reads it.
int FieldInt(std::wstring_view field);
