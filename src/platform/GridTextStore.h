#pragma once

// The characters of a grid model's cell texts, back to back in large blocks: a page of cells
// costs a few block allocations instead of one per text, and a fill writes its texts one after
// the other instead of into blocks spread over the heap. A text stays where it is until the
// store is rewound; rewinding keeps the blocks for the next page.

#include <cstddef>
#include <memory>
#include <vector>

class CGridTextStore
{
public:
    CGridTextStore() = default;
    CGridTextStore(CGridTextStore&&) = default;
    CGridTextStore& operator=(CGridTextStore&&) = default;
    CGridTextStore(const CGridTextStore&) = delete;
    CGridTextStore& operator=(const CGridTextStore&) = delete;

    // Room for `characters` characters and their terminating 0.
    wchar_t* Room(std::size_t characters)
    {
        const std::size_t wanted = characters + 1;
        if (wanted > m_left) [[unlikely]]
            NextBlock(wanted);
        wchar_t* const room = m_free;
        m_free += wanted;
        m_left -= wanted;
        m_used += wanted;
        return room;
    }

    // Every text written so far is given up; the blocks are written again from the first.
    void Rewind();
    // Characters handed out since the last rewind (terminators included).
    std::size_t Used() const { return m_used; }

private:
    void NextBlock(std::size_t wanted);

    // A cell keeps at most a thousand characters, so one block holds many texts of any cell.
    static constexpr std::size_t kBlockCharacters = 64 * 1024;

    struct Block
    {
        std::unique_ptr<wchar_t[]> characters;
        std::size_t size = 0;
    };
    std::vector<Block> m_blocks;
    std::size_t m_current = 0;  // the block m_free lies in (when there is one)
    wchar_t* m_free = nullptr;
    std::size_t m_left = 0;
    std::size_t m_used = 0;
};
