#pragma once

// Texts that a parsed answer makes for its rows (cell texts, tooltips), kept back to back in a
// few large blocks: a page of rows costs a handful of allocations instead of one per text, and
// freeing it costs as few. A kept text stays where it is for the arena's life, also when the
// arena is moved; the arena is not copied.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

class CTextArena
{
public:
    CTextArena() = default;
    CTextArena(CTextArena&&) = default;
    CTextArena& operator=(CTextArena&&) = default;
    CTextArena(const CTextArena&) = delete;
    CTextArena& operator=(const CTextArena&) = delete;

    // A copy of `text` that lives as long as the arena.
    std::wstring_view Keep(std::wstring_view text);
    // The concatenation of the pieces, kept as one text.
    std::wstring_view Join(std::wstring_view first, std::wstring_view second, std::wstring_view third = {});

private:
    wchar_t* Room(std::size_t characters);

    static constexpr std::size_t kBlockCharacters = 4096;
    std::vector<std::unique_ptr<wchar_t[]>> m_blocks;
    wchar_t* m_free = nullptr;  // the unused end of the last block
    std::size_t m_left = 0;
};
