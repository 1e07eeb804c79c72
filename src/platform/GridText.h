#pragma once

// A text of a grid cell (its value, drop-down choices or tooltip), read as a CString is read.
// The characters, always followed by a 0, lie either in the text store of the model that holds
// the cell (CGridModel::SetValue of a data row writes there, so a page of cells takes no
// allocation per text) or in a block of the text's own (a text assigned directly, as through
// CGridModel::MutableCell, and every copy: a copy outlives any refill of the model).
// Embedded NULs are kept: the length counts every character.

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/CString.h"
#include "platform/GridTextStore.h"

class CGridText
{
public:
    CGridText() = default;
    // Explicit: a text read from a cell then turns into a CString wherever the two meet.
    explicit CGridText(std::wstring_view text) { Assign(text); }
    explicit CGridText(const CString& text) { Assign(text.Std()); }
    explicit CGridText(const wchar_t* text) { Assign(ViewOf(text)); }
    CGridText(const CGridText& other) { Assign(other.View()); }
    CGridText(CGridText&& other) noexcept;
    ~CGridText()
    {
        if (IsOwn())
            FreeOwn();
    }

    CGridText& operator=(const CGridText& other);
    CGridText& operator=(CGridText&& other) noexcept;
    CGridText& operator=(std::wstring_view text)
    {
        Assign(text);
        return *this;
    }
    CGridText& operator=(const CString& text) { return *this = text.Std(); }
    CGridText& operator=(const std::wstring& text) { return *this = std::wstring_view(text); }
    CGridText& operator=(const wchar_t* text) { return *this = ViewOf(text); }

    int GetLength() const { return static_cast<int>(m_length); }
    bool IsEmpty() const { return m_length == 0; }
    void Empty() { Assign({}); }
    const wchar_t* GetString() const { return m_data; }
    std::wstring_view View() const { return {m_data, m_length}; }
    std::wstring Std() const { return std::wstring(View()); }
    CString Str() const { return CString(View()); }
    operator CString() const { return Str(); }  // NOLINT(google-explicit-constructor)
    // The first `ch` at or after `start`, -1 when there is none (as CString::Find).
    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    // The first `count` characters (all when there are fewer, none for a negative count).
    CString Left(int count) const { return CString(View().substr(0, static_cast<std::size_t>(std::max(count, 0)))); }

    friend bool operator==(const CGridText& left, const CGridText& right) { return left.View() == right.View(); }
    friend bool operator==(const CGridText& left, const CString& right) { return left.View() == right.Std(); }
    friend bool operator==(const CGridText& left, const wchar_t* right) { return left.View() == ViewOf(right); }
    friend bool operator==(const CGridText& left, std::wstring_view right) { return left.View() == right; }
    friend CString operator+(const CGridText& left, const CString& right) { return left.Str() + right; }
    friend CString operator+(const CString& left, const CGridText& right) { return left + right.Str(); }
    friend CString operator+(const CGridText& left, const wchar_t* right) { return left.Str() + right; }
    friend CString operator+(const wchar_t* left, const CGridText& right) { return left + right.Str(); }
    friend std::strong_ordering operator<=>(const CGridText& left, const CGridText& right)
    {
        return left.View() <=> right.View();
    }

    // The text as `text`, written into `store`: into the room this text already has there when
    // it is large enough (a cell written again with a text as long keeps its place), else at the
    // store's end. `text` may be a piece of this or any other text of the store. Returns the
    // characters of the store this text gave up.
    std::size_t AssignInStore(std::wstring_view text, CGridTextStore& store)
    {
        const std::size_t length = text.size();
        if (IsInStore() && length <= m_room) {
            std::wmemmove(m_data, text.data(), length);
            m_data[length] = L'\0';
            m_length = static_cast<std::uint32_t>(length);
            return 0;
        }
        const std::size_t givenUp = IsInStore() ? m_room + 1 : 0;
        // Copied before a block of this text's own goes: `text` may lie in it.
        wchar_t* const room = length != 0 ? store.Room(length) : const_cast<wchar_t*>(kNoText);
        if (length != 0) {
            CopyCharacters(room, text);
            room[length] = L'\0';
        }
        if (IsOwn()) [[unlikely]]
            FreeOwn();
        m_data = room;
        m_length = static_cast<std::uint32_t>(length);
        m_room = static_cast<std::uint32_t>(length);
        return givenUp;
    }
    // Empty, as a text of a cell that came back for a new page: a room in the store is given up
    // (the store is rewound between pages), a block of its own up to `keptRoom` characters kept.
    // Returns the characters of the store this text gave up; its characters there are not read.
    std::size_t ClearKeepingOwnRoom(std::size_t keptRoom)
    {
        // An empty text is left untouched: writing into its block would fetch it from memory.
        if (m_room == 0)
            return 0;
        if (IsOwn()) [[unlikely]]
            return ClearOwn(keptRoom);
        const std::size_t givenUp = m_room + 1;
        m_data = const_cast<wchar_t*>(kNoText);
        m_length = 0;
        m_room = 0;
        return givenUp;
    }
    // True when the characters lie in a store.
    bool IsInStore() const { return m_room != 0 && !IsOwn(); }

private:
    static std::wstring_view ViewOf(const wchar_t* text)
    {
        return text != nullptr ? std::wstring_view(text) : std::wstring_view();
    }
    // The text as `text` in a block of its own (the one it has when large enough).
    void Assign(std::wstring_view text);
    void FreeOwn();
    std::size_t ClearOwn(std::size_t keptRoom);
    // Cell texts are mostly a few characters: those are copied one by one, which costs less
    // than a call of the library copy.
    static void CopyCharacters(wchar_t* to, std::wstring_view text)
    {
        if (text.size() <= kCopiedOneByOne) {
            for (std::size_t index = 0; index < text.size(); ++index)
                to[index] = text[index];
        } else {
            std::wmemcpy(to, text.data(), text.size());
        }
    }
    static constexpr std::size_t kCopiedOneByOne = 16;
    bool IsOwn() const { return (m_room & kOwnBit) != 0; }
    std::uint32_t Room() const { return m_room & ~kOwnBit; }

    static constexpr std::uint32_t kOwnBit = 0x80000000U;
    static const wchar_t kNoText[1];

    wchar_t* m_data = const_cast<wchar_t*>(kNoText);  // never written through while it is kNoText
    std::uint32_t m_length = 0;
    // Characters (before the terminator) the text may take in place; kOwnBit when the room is a
    // block of the text's own, else it lies in a store.
    std::uint32_t m_room = 0;
};
