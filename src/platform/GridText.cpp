/*
 * Holds a text as a pointer, a length and a room word that also carries the flag for a heap block
 * of its own. Only a flagged block is freed or written over by an assignment; an empty text
 * without one points at a shared constant terminator. Assigning by copy reuses the block where it
 * fits, while moving takes the pointer over and leaves the source empty.
 */
#include "platform/GridText.h"

#include <cwchar>
#include <utility>

#include "platform/GridTextStore.h"

const wchar_t CGridText::kNoText[1] = {L'\0'};

CGridText::CGridText(CGridText&& other) noexcept
    : m_data(std::exchange(other.m_data, const_cast<wchar_t*>(kNoText)))
    , m_length(std::exchange(other.m_length, 0))
    , m_room(std::exchange(other.m_room, 0))
{ }

CGridText& CGridText::operator=(const CGridText& other)
{
    if (this != &other)
        Assign(other.View());
    return *this;
}

CGridText& CGridText::operator=(CGridText&& other) noexcept
{
    // Without this check a self-move would free the block and then keep pointing at it.
    if (this != &other) {
        FreeOwn();
        m_data = std::exchange(other.m_data, const_cast<wchar_t*>(kNoText));
        m_length = std::exchange(other.m_length, 0);
        m_room = std::exchange(other.m_room, 0);
    }
    return *this;
}

int CGridText::Find(wchar_t ch, int start) const
{
    if (start < 0 || static_cast<std::uint32_t>(start) >= m_length)
        return -1;
    const std::size_t found = View().find(ch, static_cast<std::size_t>(start));
    return found == std::wstring_view::npos ? -1 : static_cast<int>(found);
}

int CGridText::Find(const wchar_t* sub, int start) const
{
    // Unlike the character search, a start equal to the length is allowed: an empty `sub` in "ab"
    // from 2 is found at 2.
    if (sub == nullptr || start < 0 || static_cast<std::uint32_t>(start) > m_length)
        return -1;
    const std::size_t found = View().find(ViewOf(sub), static_cast<std::size_t>(start));
    return found == std::wstring_view::npos ? -1 : static_cast<int>(found);
}

void CGridText::Assign(std::wstring_view text)
{
    const std::size_t length = text.size();
    if (IsOwn() && length <= Room()) {
        // A piece of this very text may overlap its new place.
        std::wmemmove(m_data, text.data(), length);
        m_data[length] = L'\0';
        m_length = static_cast<std::uint32_t>(length);
        return;
    }
    if (length == 0) {
        FreeOwn();
        m_data = const_cast<wchar_t*>(kNoText);
        m_length = 0;
        m_room = 0;
        return;
    }
    // The old block goes only after the copy, since `text` may lie inside it; a throwing
    // allocation also leaves the old text intact.
    wchar_t* const own = new wchar_t[length + 1];
    std::wmemcpy(own, text.data(), length);
    own[length] = L'\0';
    FreeOwn();
    m_data = own;
    m_length = static_cast<std::uint32_t>(length);
    m_room = static_cast<std::uint32_t>(length) | kOwnBit;
}

std::size_t CGridText::ClearOwn(std::size_t keptRoom)
{
    if (Room() <= keptRoom) {
        // An empty text may point at the constant kNoText, which must not be written.
        if (m_length != 0) {
            m_data[0] = L'\0';
            m_length = 0;
        }
        return 0;
    }
    FreeOwn();
    m_data = const_cast<wchar_t*>(kNoText);
    m_length = 0;
    return 0;
}

void CGridText::FreeOwn()
{
    if (IsOwn())
        delete[] m_data;
    m_room = 0;
}
