/*
 * Turns the text form of a flag list into a table sorted by key and answers look-ups of two masks
 * in it. Parse moves a Cursor over the text, lets ReadEntry read one entry at a time and sorts
 * what it has collected; ToString writes the same form back. The queries go through Find, whose
 * binary search relies on the order Parse leaves behind, so code that fills the table in another
 * way must sort it too.
 */
#include "net/IrisFlagTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

// Characters past the end read as the terminating zero, so every look-ahead stays in bounds.
class Cursor
{
public:
    explicit Cursor(const std::wstring& text)
        : m_text(text)
    { }

    wchar_t Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : L'\0'; }
    bool Take(wchar_t expected)
    {
        if (Peek() != expected) {
            return false;
        }
        ++m_pos;
        return true;
    }

    // May return an empty key, which is no error here. A lower-case letter ends the key:
    // "Ab;1;2;3" yields "A", and ReadEntry then fails because no ";" follows.
    std::wstring TakeKey()
    {
        const std::size_t start = m_pos;
        while (IsKeyChar(Peek())) {
            ++m_pos;
        }
        return m_text.substr(start, m_pos - start);
    }

    // The C library's unsigned conversion in base 10 at 32 bits: leading white space and a sign
    // are accepted, a minus negates modulo 2^32, overflow gives the maximum. False when no digit
    // was read (nothing is consumed then).
    bool TakeNumber(DWORD& value)
    {
        std::size_t pos = m_pos;
        while (IsSpace(CharAt(pos))) {
            ++pos;
        }
        bool negative = false;
        if (CharAt(pos) == L'+' || CharAt(pos) == L'-') {
            negative = CharAt(pos) == L'-';
            ++pos;
        }
        const std::size_t digitsStart = pos;
        std::uint64_t magnitude = 0;
        bool overflow = false;
        for (; IsDigit(CharAt(pos)); ++pos) {
            magnitude = magnitude * 10 + static_cast<std::uint64_t>(CharAt(pos) - L'0');
            // Holding the magnitude at the maximum keeps the 64-bit sum from wrapping however many
            // digits follow. The flag stays set and wins over the sign, so "-4294967296" gives
            // 4294967295.
            if (magnitude > std::numeric_limits<DWORD>::max()) {
                overflow = true;
                magnitude = std::numeric_limits<DWORD>::max();
            }
        }
        if (pos == digitsStart) {
            return false;
        }
        m_pos = pos;
        if (overflow) {
            value = std::numeric_limits<DWORD>::max();
        } else {
            const auto low = static_cast<DWORD>(magnitude);
            // "-1" becomes 0 - 1 modulo 2^32, which is 4294967295.
            value = negative ? static_cast<DWORD>(0u - low) : low;
        }
        return true;
    }

private:
    static bool IsKeyChar(wchar_t ch) { return (ch >= L'A' && ch <= L'Z') || IsDigit(ch) || ch == L'_'; }
    static bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }
    static bool IsSpace(wchar_t ch) { return ch == L' ' || (ch >= L'\t' && ch <= L'\r'); }
    wchar_t CharAt(std::size_t pos) const { return pos < m_text.size() ? m_text[pos] : L'\0'; }

    const std::wstring& m_text;
    std::size_t m_pos = 0;
};

// One entry after its "#": key;first;iris;mid, ending at the next "#" (left for the caller).
bool ReadEntry(Cursor& cursor, CIrisFlagTable::Entry& entry)
{
    // The chain below stops at the first mismatch and leaves the entry partly filled, so the
    // caller must drop it on false. The closing "#" is only peeked at because it also opens the
    // next entry; a last entry without it fails.
    entry.key = cursor.TakeKey();
    return cursor.Take(L';') && cursor.TakeNumber(entry.first) && cursor.Take(L';') &&
        cursor.TakeNumber(entry.irisExportMask) && cursor.Take(L';') && cursor.TakeNumber(entry.midOfficeMask) &&
        cursor.Peek() == L'#';
}

std::wstring LookupKey(const std::wstring& code)
{
    // Without a "-" find gives npos and the whole code is the key; "-X" looks up the empty key.
    return code.substr(0, code.find(L'-'));
}

}  // namespace

void CIrisFlagTable::Parse(const std::wstring& text)
{
    m_entries.clear();
    Cursor cursor(text);
    while (cursor.Take(L'#')) {
        // A "#" with nothing after it is the regular end of the text, not a broken entry.
        if (cursor.Peek() == L'\0') {
            break;
        }
        Entry entry;
        if (!ReadEntry(cursor, entry)) {
            break;
        }
        m_entries.push_back(std::move(entry));
    }
    // Stable, so that of equal keys the one written first answers, and printing and parsing
    // again gives the same table.
    std::stable_sort(
        m_entries.begin(), m_entries.end(), [](const Entry& left, const Entry& right) { return left.key < right.key; });
}

std::wstring CIrisFlagTable::ToString() const
{
    std::wstring text;
    for (const Entry& entry : m_entries) {
        text += L'#';
        text += entry.key;
        for (DWORD number : {entry.first, entry.irisExportMask, entry.midOfficeMask}) {
            text += L';';
            text += std::to_wstring(number);
        }
    }
    // Without this mark Parse would reject the last entry. An empty table prints as "#", which
    // parses back to an empty table.
    text += L'#';
    return text;
}

const CIrisFlagTable::Entry* CIrisFlagTable::Find(const std::wstring& code) const
{
    const std::wstring key = LookupKey(code);
    // The search stops at the first key not less than the wanted one, which may be a different
    // key, hence the equality test. The pointer returned goes into m_entries and holds until the
    // next Parse.
    const auto hit = std::lower_bound(m_entries.begin(), m_entries.end(), key,
        [](const Entry& entry, const std::wstring& wanted) { return entry.key < wanted; });
    return hit != m_entries.end() && hit->key == key ? &*hit : nullptr;
}

bool CIrisFlagTable::Contains(const std::wstring& code) const
{
    return Find(code) != nullptr;
}

DWORD CIrisFlagTable::GetIrisExportMask(const std::wstring& code) const
{
    const Entry* entry = Find(code);
    // 0 stands for an unknown code as well as for a stored 0; Contains tells them apart.
    return entry != nullptr ? entry->irisExportMask : 0;
}

DWORD CIrisFlagTable::GetMidOfficeMask(const std::wstring& code) const
{
    const Entry* entry = Find(code);
    return entry != nullptr ? entry->midOfficeMask : 0;
}
