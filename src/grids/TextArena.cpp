#include "grids/TextArena.h"

#include <algorithm>
#include <cwchar>

wchar_t* CTextArena::Room(std::size_t characters)
{
    if (characters > m_left) {
        // A text longer than a block gets a block of its own; what is left of the current one
        // is given up (at most one block's end per long text).
        const std::size_t size = std::max(characters, kBlockCharacters);
        m_blocks.push_back(std::make_unique_for_overwrite<wchar_t[]>(size));
        m_free = m_blocks.back().get();
        m_left = size;
    }
    wchar_t* const room = m_free;
    m_free += characters;
    m_left -= characters;
    return room;
}

std::wstring_view CTextArena::Keep(std::wstring_view text)
{
    return Join(text, {});
}

std::wstring_view CTextArena::Join(std::wstring_view first, std::wstring_view second, std::wstring_view third)
{
    const std::size_t length = first.size() + second.size() + third.size();
    if (length == 0)
        return {};
    wchar_t* const room = Room(length);
    wchar_t* out = room;
    for (const std::wstring_view piece : {first, second, third}) {
        // An empty view may have no characters at all to copy from.
        if (!piece.empty())
            std::wmemcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    return std::wstring_view(room, length);
}
