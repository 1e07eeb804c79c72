/*
 * Splits an answer into lines by turning its line feeds into bit masks, one block at a time.
 * NextBlock moves m_scan forward to a block that holds a line feed; the line readers take the
 * lowest bit of the mask as the next line end, clear it, and ask for another block once the mask
 * is 0. The search therefore runs ahead of m_pos, and m_mask and m_base must change together.
 */
#include "grids/AnswerLineScanner.h"

#include <bit>
#include <cstdint>

#include "grids/LineRecordReader.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i set where block[i] is a line feed, for the kBlock (64) characters of `block`.
std::uint64_t LineFeedMask(const wchar_t* block)
{
#if defined(__SSE2__)
    // One 32-bit lane holds one character only where wchar_t has four bytes; elsewhere the plain
    // loop below does the work.
    if constexpr (sizeof(wchar_t) == 4) {
        const __m128i lineFeed = _mm_set1_epi32(L'\n');
        std::uint64_t mask = 0;
        for (int part = 0; part < 64; part += 16) {
            const auto* const at = reinterpret_cast<const __m128i*>(block + part);
            const __m128i first = _mm_cmpeq_epi32(_mm_loadu_si128(at), lineFeed);
            const __m128i second = _mm_cmpeq_epi32(_mm_loadu_si128(at + 1), lineFeed);
            const __m128i third = _mm_cmpeq_epi32(_mm_loadu_si128(at + 2), lineFeed);
            const __m128i fourth = _mm_cmpeq_epi32(_mm_loadu_si128(at + 3), lineFeed);
            // Each 32-bit lane 0 or -1; packed with saturation to one byte per character, in order.
            const __m128i bytes = _mm_packs_epi16(_mm_packs_epi32(first, second), _mm_packs_epi32(third, fourth));
            mask |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes))) << part;
        }
        return mask;
    }
#endif
    std::uint64_t mask = 0;
    for (int i = 0; i < 64; ++i)
        mask |= static_cast<std::uint64_t>(block[i] == L'\n') << i;
    return mask;
}

}  // namespace

CAnswerLineScanner::SBlock CAnswerLineScanner::NextBlock()
{
    static_assert(kBlock == 64, "one bit per character of a block");
    const wchar_t* const text = m_text.data();
    const std::size_t size = m_text.size();
    while (m_scan < size) {
        const std::size_t base = m_scan;
        std::uint64_t mask = 0;
        if (size - m_scan >= kBlock) {
            mask = LineFeedMask(text + m_scan);
            m_scan += kBlock;
        } else {
            // The tail is read character by character, since a full block would reach past the end
            // of the text.
            for (std::size_t i = 0; m_scan < size; ++i, ++m_scan)
                mask |= static_cast<std::uint64_t>(text[m_scan] == L'\n') << i;
        }
        if (mask != 0)
            return {mask, base};
    }
    // Bit 0 at base size makes the end of the text act as a line feed. In "a\nbc" the second line
    // thus runs from 2 to 4, and the position moves to 5, past the end.
    return {1, size};
}

void CAnswerLineScanner::NextLines(std::wstring_view* lines, std::size_t count)
{
    const std::size_t size = m_text.size();
    // Kept in locals for the record's lines: the members are written once at the end.
    std::size_t pos = m_pos;
    std::uint64_t mask = m_mask;
    std::size_t base = m_base;
    std::size_t line = 0;
    for (; line < count && pos < size; ++line) {
        if (mask == 0) {
            const SBlock block = NextBlock();
            mask = block.mask;
            base = block.base;
        }
        const std::size_t stop = base + static_cast<std::size_t>(std::countr_zero(mask));
        // Clears the lowest set bit, so binary 1010 becomes 1000 and the next line end is in
        // front.
        mask &= mask - 1;
        lines[line] = Line(pos, stop);
        pos = stop + 1;
    }
    for (; line < count; ++line)
        lines[line] = {};
    m_pos = pos;
    m_mask = mask;
    m_base = base;
}

int CAnswerLineScanner::ReadCount()
{
    return FieldInt(NextLine());
}

bool CAnswerLineScanner::SkipLines(int lines)
{
    for (int line = 0; line < lines; ++line) {
        // Checked before each line, so skipping exactly the lines that are left still succeeds:
        // with three left, 3 gives true and 4 gives false.
        if (!HasMoreLines())
            return false;
        NextLine();
    }
    return true;
}
