#pragma once

// Builds the wide text of a server answer as its decoder produces it, written once: characters
// gather in a small buffer that stays in the cache and go to the text in blocks, so the text is
// neither zero-filled first nor copied again. Most of an answer is plain ASCII, which becomes
// the same characters sixteen bytes at a time. A filter may rewrite each block on its way, while
// it is still in the cache, instead of a further pass over the whole text.

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Rewrites a text block by block as it is written, never longer: the filter appends each block's
// text, rewritten, to the final text itself, so a rewritten block is copied once, like any other.
// A rule that looks a few characters ahead may hold back the end of a block it cannot decide
// yet; that end comes again at the start of the next block. Only what begins with "&" is
// rewritten (character references), and a held-back end begins with it: blocks without one skip
// the filter.
class IWideTextFilter
{
public:
    // The held-back end of a block is never longer than this.
    static constexpr std::size_t kMostHeld = 64;

    virtual ~IWideTextFilter() = default;
    // Appends chars[0, count) rewritten to `out`, except the held-back end chars[heldFrom, count),
    // and returns heldFrom. `last`: no more text follows, so nothing may be held back.
    virtual std::size_t Filter(const wchar_t* chars, std::size_t count, bool last, std::wstring& out) = 0;
};

class CWideTextWriter
{
public:
    // Empties `text` and makes room for `mostCharacters`, which the decoder never exceeds.
    CWideTextWriter(std::wstring& text, std::size_t mostCharacters, IWideTextFilter* filter = nullptr)
        : m_text(text)
        , m_filter(filter)
    {
        m_text.clear();
        m_text.reserve(mostCharacters);
    }
    ~CWideTextWriter() { Finish(); }
    CWideTextWriter(const CWideTextWriter&) = delete;
    CWideTextWriter& operator=(const CWideTextWriter&) = delete;

    // Hands the rest to the text: it is complete now (the destructor does it too). A decoder that
    // gets its bytes in pieces calls it after the last piece, while the text is still its own.
    void Finish() { Flush(true); }

    void Put(wchar_t character)
    {
        if (m_used == kBufferSize)
            Flush(false);
        m_buffer[m_used++] = character;
        m_filterDue |= character == kFilterMark;
    }

    // Writes the leading bytes of [in, end) that are ASCII and not zero as the same characters
    // and returns where it stopped: at `end` or at the first other byte, which the caller's own
    // rules decode.
    const unsigned char* PutAsciiRun(const unsigned char* in, const unsigned char* end)
    {
        for (;;) {
            if (kBufferSize - m_used < kBlock)
                Flush(false);
            wchar_t* out = m_buffer + m_used;
            if (end - in < static_cast<std::ptrdiff_t>(kBlock))
                return PutAsciiTail(in, end);
            const unsigned int stops = StopBytes(in);
            m_filterDue |= m_filter && HasFilterMark(in);
            if (stops != 0) {
                // The whole block is widened (the buffer has room for it) and only its plain
                // start counted: cheaper than a character loop, and answers with umlauts stop
                // every few dozen bytes.
                const int plain = __builtin_ctz(stops);
                WidenBlock(in, out);
                m_used += static_cast<std::size_t>(plain);
                return in + plain;
            }
            WidenBlock(in, out);
            m_used += kBlock;
            in += kBlock;
        }
    }

private:
    // Hands what is gathered to the text, through the filter; `last` when the text is complete.
    void Flush(bool last)
    {
        // A block without the mark is left as it is: the filter would find nothing to do.
        if (!m_filter || !m_filterDue) {
            m_text.append(m_buffer, m_used);
            m_used = 0;
            return;
        }
        const std::size_t heldFrom = m_filter->Filter(m_buffer, m_used, last, m_text);
        const std::size_t held = m_used - heldFrom;
        std::wmemmove(m_buffer, m_buffer + heldFrom, held);
        m_used = held;
        m_filterDue = held > 0;
    }

    static constexpr std::size_t kBlock = 16;
    static constexpr std::size_t kBufferSize = 2048;
    // Whatever a filter rewrites begins with this character ("&" of a character reference):
    // a block without it goes to the text as it is.
    static constexpr char kFilterMark = '&';

    const unsigned char* PutAsciiTail(const unsigned char* in, const unsigned char* end)
    {
        while (in < end && *in != 0 && *in < 0x80) {
            m_filterDue |= *in == kFilterMark;
            m_buffer[m_used++] = static_cast<wchar_t>(*in++);
        }
        return in;
    }

    static bool HasFilterMark(const unsigned char* in)
    {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        return _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(kFilterMark))) != 0;
#else
        for (std::size_t k = 0; k < kBlock; ++k)
            if (in[k] == kFilterMark)
                return true;
        return false;
#endif
    }

    // One bit for each of the block's bytes that is not plain ASCII (zero, or from 0x80 up).
    static unsigned int StopBytes(const unsigned char* in)
    {
#if defined(__SSE2__)
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        const __m128i zeros = _mm_cmpeq_epi8(bytes, _mm_setzero_si128());
        return static_cast<unsigned int>(_mm_movemask_epi8(bytes) | _mm_movemask_epi8(zeros));
#else
        unsigned int stops = 0;
        for (std::size_t k = 0; k < kBlock; ++k)
            stops |= (in[k] == 0 || in[k] >= 0x80 ? 1u : 0u) << k;
        return stops;
#endif
    }

    static void WidenBlock(const unsigned char* in, wchar_t* out)
    {
#if defined(__SSE2__)
        if constexpr (sizeof(wchar_t) == 4) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
            const __m128i low = _mm_unpacklo_epi8(bytes, zero);
            const __m128i high = _mm_unpackhi_epi8(bytes, zero);
            auto* target = reinterpret_cast<__m128i*>(out);
            _mm_storeu_si128(target, _mm_unpacklo_epi16(low, zero));
            _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(low, zero));
            _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(high, zero));
            _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(high, zero));
            return;
        }
#endif
        for (std::size_t k = 0; k < kBlock; ++k)
            out[k] = static_cast<wchar_t>(in[k]);
    }

    static_assert(kBufferSize - kBlock > IWideTextFilter::kMostHeld, "a held-back end must leave room");

    std::wstring& m_text;
    IWideTextFilter* m_filter;
    bool m_filterDue = false;  // the gathered characters hold the mark
    wchar_t m_buffer[kBufferSize];
    std::size_t m_used = 0;
};
