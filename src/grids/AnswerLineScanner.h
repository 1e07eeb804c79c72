#pragma once

// Reads the lines of a line-record answer in place, as CLineRecordReader does (same lines, same
// cut of long fields, same count line), for the readers of the offers, regions and one-way pages,
// whose records are many short lines. The line feeds are found 64 characters at a time as the bits
// of a mask, and each line's end is the next bit: a line costs no search of its own and no branch
// that depends on its length.
//
// Each line is a view into the answer text, which must outlive the scanner.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "grids/ResultAnswer.h"
#include "platform/CString.h"

class CAnswerLineScanner
{
public:
    explicit CAnswerLineScanner(std::wstring_view answer)
        : m_text(answer)
    { }
    explicit CAnswerLineScanner(const CString& answer)
        : m_text(answer.Std())
    { }
    // A temporary answer would leave the scanner's views dangling.
    explicit CAnswerLineScanner(CString&& answer) = delete;

    // Whether a further line begins at the position.
    bool HasMoreLines() const { return m_pos < m_text.size(); }

    // The rest of the current line, and the position after it; empty at the end. A line longer
    // than kMaxAnswerFieldLength is cut to that length (and counted).
    std::wstring_view NextLine()
    {
        const std::size_t start = m_pos;
        if (start >= m_text.size())
            return {};
        if (m_mask == 0) {
            const SBlock block = NextBlock();
            m_mask = block.mask;
            m_base = block.base;
        }
        const std::size_t stop = m_base + static_cast<std::size_t>(std::countr_zero(m_mask));
        m_mask &= m_mask - 1;
        m_pos = stop + 1;
        return Line(start, stop);
    }

    // The next `count` lines into `lines`, as many calls of NextLine would give them (the lines
    // after the end of the text empty). A record's lines are read with one call.
    void NextLines(std::wstring_view* lines, std::size_t count);

    // Line 0 as a count line only (ParseCountLine); nothing when it is no number.
    std::optional<int> ReadCountLine() { return ParseCountLine(NextLine()); }
    // The next line read as the C library's wide atoi does (FieldInt).
    int ReadCount();
    // Passes `lines` lines; false when the text ended before.
    bool SkipLines(int lines);
    // How many lines were cut to kMaxAnswerFieldLength so far.
    int CutFields() const { return m_cutFields; }

private:
    static constexpr std::size_t kMaxFieldLength = kMaxAnswerFieldLength;
    static constexpr std::size_t kBlock = 64;  // characters searched at once, one bit each

    // The line feeds of the next block of text that holds one (bit i: the character at `base` + i),
    // the blocks before it passed; at the end of the text the end itself (a last line without line
    // feed ends there). Returned by value, so the callers keep both in registers.
    struct SBlock
    {
        std::uint64_t mask;
        std::size_t base;
    };
    SBlock NextBlock();

    std::wstring_view Line(std::size_t start, std::size_t stop)
    {
        std::size_t length = stop - start;
        if (length > kMaxFieldLength) [[unlikely]] {
            length = kMaxFieldLength;
            ++m_cutFields;
        }
        return std::wstring_view(m_text.data() + start, length);
    }

    std::wstring_view m_text;
    std::size_t m_pos = 0;     // where the next line begins
    std::size_t m_scan = 0;    // the text before this is searched
    std::uint64_t m_mask = 0;  // the line feeds of the current block not yet passed
    std::size_t m_base = 0;    // where the current block begins
    int m_cutFields = 0;
};
